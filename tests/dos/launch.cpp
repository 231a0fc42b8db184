// LAUNCH.EXE, a test-only DOS program for every PC from the 8088 on, built
// by Open Watcom as PFXSHIFT.EXE is: runs another DOS program with its
// standard input, output and error on files, and writes its exit status to
// a file, since a DOS shell can redirect neither standard error nor the
// status. It also writes the trace of the program's DOS calls, and can make
// a Ctrl-C or a disk error happen at one of them, as real DOS does when the
// Sysop presses Ctrl-C there or when the disk fails there; DOSBox's own DOS
// does neither.
//   LAUNCH IN OUT ERR STATUS TRACE FAULT PROGRAM [ARGUMENTS...]
// OUT and ERR may name the same file, which then gets both streams. IN of
// the form =KEYS leaves standard input on the console and types KEYS and
// Enter there first, into the BIOS's keyboard buffer, as the Sysop would
// at the program's question; "^C" among them is a Ctrl-C. IN of the form
// @KEYS types them at the program's first read of standard input instead,
// as the Sysop types at the question itself; =AHEAD@KEYS types AHEAD and
// Enter first, as keys typed ahead of the question, and KEYS at the read.
// FAULT is "-" for
// none, or KIND:FUNCTION:N, the Nth call of the function (AH, in hex; 00
// for every call), or KIND:FUNCTION:N+, every call from the Nth on: KIND
// is BREAK (Ctrl-C), PROTECT (write-protected disk), NOTREADY (drive not
// ready) or READFAULT, as the hook plays them; or, for a real DOS, KEY (a
// Ctrl-C keystroke for DOS to find) or WAIT (a wait for a key, WAIT on the
// screen's last line, so that the host can change the disk meanwhile).
// The hook counts only the calls of the program, and of the handle calls
// only those on handles 5 and up, so that the standard streams never
// count; with function 00, every call counts.
//
// The trace, a line of up to 16 entries: each call as its function in hex,
// a handle call with ":" and its handle, and the hook's marks as "!" and a
// letter: K the Ctrl-C key put in; W the key awaited came; C Ctrl-C raised,
// c not, BREAK being off, then i when the Ctrl-C handler returned (the call
// goes on); after INT 24h, its answer as a digit (0 ignore, 1 retry, 2
// abort, 3 fail).
#include <bios.h>
#include <dos.h>
#include <i86.h>
#include <process.h>
#include <string.h>

namespace {

const unsigned kTraceCapacity = 512;
const unsigned char kNoHandle = 0xFF;
const unsigned char kMark = 0x00;

// What the hook makes happen at the chosen call, and its own state. The
// hook runs on the program's stack, so all it touches is here, in
// LAUNCH's data segment: no pointer to the program's stack may be taken.
struct Hook {
  char fault;  // 'C' Ctrl-C, 'E' a critical error, 'K' a key, 'W' a wait
  unsigned char function;     // AH of the call; 0 for every call
  unsigned call;              // its Nth call, 1 for the first
  bool onward;                // every call from the Nth on
  unsigned char error_flags;  // AH as INT 24h gets it
  unsigned char error_code;   // DI: 0 write-protected, 2 not ready, 0Bh
  bool armed;          // the program runs: EXEC was called, its exit not yet
  const char* answer;  // typed at the first read of standard input
  bool busy;           // the hook makes a DOS call of its own
  unsigned calls;
  unsigned length;
  unsigned char handles[kTraceCapacity];
  unsigned char functions[kTraceCapacity];
  void(__interrupt __far* old)();
  union REGS regs;
  struct SREGS segments;
};

Hook g_hook;

void Record(unsigned char handle, unsigned char function) {
  if (g_hook.length < kTraceCapacity) {
    g_hook.handles[g_hook.length] = handle;
    g_hook.functions[g_hook.length] = function;
    ++g_hook.length;
  }
}

void Mark(char letter) {
  Record(static_cast<unsigned char>(letter), kMark);
}

// A DOS call of the hook's own, which it does not count.
void OwnCall() {
  g_hook.busy = true;
  intdos(&g_hook.regs, &g_hook.regs);
  g_hook.busy = false;
}

// What real DOS does at a call that meets a Ctrl-C with BREAK on: ^C and
// a line end on standard output, then INT 23h, whose handler ends the run
// from inside it, or returns for the call to go on.
void RaiseBreak() {
  g_hook.regs.x.ax = 0x3300;
  OwnCall();
  if (g_hook.regs.h.dl == 0) {
    Mark('c');
    return;
  }
  Mark('C');
  static const char kCaretC[] = "^C\r\n";
  g_hook.regs.h.ah = 0x40;
  g_hook.regs.x.bx = 1;
  g_hook.regs.x.cx = 4;
  g_hook.regs.x.dx = reinterpret_cast<unsigned>(kCaretC);
  OwnCall();
  int86(0x23, &g_hook.regs, &g_hook.regs);
  Mark('i');
}

// A block device's header, as DOS hands INT 24h one at BP:SI for a disk:
// its attribute word's bit 15 clear.
const unsigned char kDeviceHeader[18] = {0xFF, 0xFF, 0xFF, 0xFF};

// INT 24h as DOS calls it: AH the flags, AL the drive, DI the error code,
// BP:SI the device's header; the handler's answer comes back in AL. The
// one thing here that C cannot say: BP is the compiler's own.
extern "C" unsigned char CallInt24(unsigned ax, unsigned di,
                                   const unsigned char* header,
                                   unsigned segment);
#pragma aux CallInt24 =                                                      \
    "push bp"                                                                \
    "mov bp, cx"                                                             \
    "int 24h"                                                                \
    "pop bp" __parm[__ax][__di][__si][__cx] __value[__al] __modify[__bx __dx \
                                                                       __es]

// What real DOS does at a call that meets a disk error: INT 24h, and as
// its handler answers: the call fails, goes on, or the program ends.
// Returns the answer.
unsigned char RaiseCriticalError() {
  segread(&g_hook.segments);
  const unsigned char answer =
      CallInt24(static_cast<unsigned>(g_hook.error_flags << 8 | 2),
                g_hook.error_code, kDeviceHeader, g_hook.segments.ds);
  Mark(static_cast<char>('0' + answer));
  return answer;
}

// Puts a key into the BIOS's keyboard buffer, as typed, which every BIOS
// keeps at 0040:001E (head at 001A, tail at 001C); false when it is full.
bool TypeKey(unsigned char scan_code, unsigned char character) {
  unsigned short __far* const head =
      static_cast<unsigned short __far*>(MK_FP(0x40, 0x1A));
  unsigned short __far* const tail =
      static_cast<unsigned short __far*>(MK_FP(0x40, 0x1C));
  const unsigned next = *tail + 2 == 0x3E ? 0x1E : *tail + 2;
  if (next == *head) {
    return false;
  }
  unsigned short __far* const slot =
      static_cast<unsigned short __far*>(MK_FP(0x40, *tail));
  *slot = static_cast<unsigned short>(scan_code << 8 | character);
  *tail = static_cast<unsigned short>(next);
  return true;
}

void WaitForKey() {
  unsigned short __far* const line =
      static_cast<unsigned short __far*>(MK_FP(0xB800, 3840));
  static const char kWait[] = "WAIT";
  for (int i = 0; i < 4; ++i) {
    line[i] = static_cast<unsigned short>(0x4F00 | kWait[i]);
  }
  _bios_keybrd(_KEYBRD_READ);
  for (int i = 0; i < 4; ++i) {
    line[i] = 0x0720;
  }
  Mark('W');
}

bool TypeLine(const char* keys);

// INT 21h, while LAUNCH runs the program: traces its calls and acts at the
// chosen one, then goes on to DOS.
void __interrupt __far OnDosCall(union INTPACK r) {
  if (g_hook.busy || !g_hook.armed) {
    g_hook.armed = g_hook.armed || (!g_hook.busy && r.h.ah == 0x4B);
    _chain_intr(g_hook.old);
  }
  const unsigned char function = r.h.ah;
  if (function == 0x4C) {
    g_hook.armed = false;
    _chain_intr(g_hook.old);
  }
  const bool handle_call = (function >= 0x3E && function <= 0x40) ||
                           function == 0x42 || function == 0x45 ||
                           function == 0x46 || function == 0x57 ||
                           function == 0x68;
  unsigned char handle = kNoHandle;
  if (handle_call) {
    handle = r.h.bl;
  }
  Record(handle, function);
  if (g_hook.answer != 0 && function == 0x3F && handle == 0) {
    TypeLine(g_hook.answer);
    g_hook.answer = 0;
  }
  if (g_hook.function != 0 &&
      (function != g_hook.function || (handle_call && handle < 5))) {
    _chain_intr(g_hook.old);
  }
  ++g_hook.calls;
  if (g_hook.calls < g_hook.call ||
      (g_hook.calls > g_hook.call && !g_hook.onward)) {
    _chain_intr(g_hook.old);
  }
  switch (g_hook.fault) {
    case 'C':
      RaiseBreak();
      break;
    case 'K':
      TypeKey(0x2E, 0x03);
      Mark('K');
      break;
    case 'W':
      WaitForKey();
      break;
    case 'E': {
      const unsigned char answer = RaiseCriticalError();
      if (answer == 3) {  // fail: the call returns error 53h
        r.w.flags |= INTR_CF;
        r.w.ax = 0x53;
        return;
      }
      if (answer == 2) {  // abort: DOS ends the program
        g_hook.armed = false;
        r.w.ax = 0x4C00;
      }
      break;
    }
  }
  _chain_intr(g_hook.old);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// What INT 24h is told of a call that fails: whether it wrote, and to
// which area of the disk. Fail, retry and ignore are all allowed.
unsigned char ErrorFlags(unsigned char function) {
  const unsigned char kAllowed = 0x38;
  const unsigned char kWrite = 0x01;
  const unsigned char kDirectory = 0x04;
  const unsigned char kData = 0x06;
  switch (function) {
    case 0x3F:  // read
      return kAllowed | kData;
    case 0x3D:  // open
    case 0x43:  // attributes
    case 0x4E:  // find first
      return kAllowed | kDirectory;
    case 0x3C:  // create
    case 0x3E:  // close
    case 0x41:  // delete
    case 0x56:  // rename
    case 0x5B:  // create new
      return kAllowed | kDirectory | kWrite;
    default:  // write, commit
      return kAllowed | kData | kWrite;
  }
}

struct Kind {
  const char* name;
  char fault;
  unsigned char error_code;  // DI for INT 24h
};
const Kind kKinds[] = {{"BREAK", 'C', 0},       {"KEY", 'K', 0},
                       {"WAIT", 'W', 0},        {"PROTECT", 'E', 0x00},
                       {"NOTREADY", 'E', 0x02}, {"READFAULT", 'E', 0x0B}};

// Reads FAULT into the hook; false if it is malformed.
bool ParseFault(const char* text) {
  if (strcmp(text, "-") == 0) {
    return true;
  }
  const char* colon = strchr(text, ':');
  if (colon == 0) {
    return false;
  }
  const unsigned kind = static_cast<unsigned>(colon - text);
  for (unsigned i = 0; i < sizeof kKinds / sizeof kKinds[0]; ++i) {
    if (strlen(kKinds[i].name) == kind &&
        memcmp(text, kKinds[i].name, kind) == 0) {
      g_hook.fault = kKinds[i].fault;
      g_hook.error_code = kKinds[i].error_code;
    }
  }
  const int high = HexDigit(colon[1]);
  const int low = high < 0 ? -1 : HexDigit(colon[2]);
  if (g_hook.fault == 0 || low < 0 || colon[3] != ':' || colon[4] == '\0') {
    return false;
  }
  g_hook.function = static_cast<unsigned char>(high * 16 + low);
  g_hook.error_flags = ErrorFlags(g_hook.function);
  for (const char* digit = colon + 4; *digit != '\0'; ++digit) {
    if (*digit == '+' && digit[1] == '\0') {
      g_hook.onward = true;
      break;
    }
    if (*digit < '0' || *digit > '9') {
      return false;
    }
    g_hook.call = g_hook.call * 10 + static_cast<unsigned>(*digit - '0');
  }
  return g_hook.call > 0;
}

// Types `keys` and Enter. Scan codes matter little to a console read: the
// answers' letters and Ctrl-C get their own, anything else none.
bool TypeLine(const char* keys) {
  bool typed = true;
  for (const char* key = keys; *key != '\0'; ++key) {
    if (key[0] == '^' && key[1] == 'C') {
      typed = TypeKey(0x2E, 0x03) && typed;
      ++key;
      continue;
    }
    const char c = *key;
    const unsigned char scan_code = c == 'y' || c == 'Y'   ? 0x15
                                    : c == 'n' || c == 'N' ? 0x31
                                    : c == ' '             ? 0x39
                                                           : 0;
    typed = TypeKey(scan_code, static_cast<unsigned char>(c)) && typed;
  }
  return TypeKey(0x1C, '\r') && typed;
}

// A key the program left unread, such as a Ctrl-C put in for it, must not
// reach the shell that runs the next case.
void DrainKeyboard() {
  while (_bios_keybrd(_KEYBRD_READY) != 0) {
    _bios_keybrd(_KEYBRD_READ);
  }
}

void WriteNewFile(const char* name, const char* bytes, unsigned count) {
  int handle = -1;
  unsigned written = 0;
  if (_dos_creat(name, _A_NORMAL, &handle) == 0) {
    _dos_write(handle, bytes, count, &written);
    _dos_close(handle);
  }
}

// Writes `number` and CR LF to the file `name`.
void WriteStatus(const char* name, int number) {
  char text[8];
  int at = sizeof text;
  text[--at] = '\n';
  text[--at] = '\r';
  do {
    text[--at] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  WriteNewFile(name, text + at, sizeof text - at);
}

void WriteTrace(const char* name) {
  static char text[kTraceCapacity * 7 + 2];
  static const char kHex[] = "0123456789ABCDEF";
  unsigned at = 0;
  for (unsigned i = 0; i < g_hook.length; ++i) {
    if (i > 0) {
      text[at++] = i % 16 == 0 ? '\r' : ' ';
      if (i % 16 == 0) {
        text[at++] = '\n';
      }
    }
    const unsigned char function = g_hook.functions[i];
    const unsigned char handle = g_hook.handles[i];
    if (function == kMark) {
      text[at++] = '!';
      text[at++] = static_cast<char>(handle);
      continue;
    }
    text[at++] = kHex[function >> 4];
    text[at++] = kHex[function & 15];
    if (handle != kNoHandle) {
      text[at++] = ':';
      if (handle >= 16) {
        text[at++] = kHex[handle >> 4];
      }
      text[at++] = kHex[handle & 15];
    }
  }
  text[at++] = '\r';
  text[at++] = '\n';
  WriteNewFile(name, text, at);
}

// Makes `handle` the standard stream `stream` (INT 21h 46h).
void MakeStream(int handle, int stream) {
  g_hook.regs.h.ah = 0x46;
  g_hook.regs.x.bx = static_cast<unsigned>(handle);
  g_hook.regs.x.cx = static_cast<unsigned>(stream);
  intdos(&g_hook.regs, &g_hook.regs);
}

void Say(const char* text) {
  unsigned written = 0;
  _dos_write(2, text, strlen(text), &written);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 8 || !ParseFault(argv[6])) {
    Say("usage: LAUNCH IN OUT ERR STATUS TRACE FAULT PROGRAM "
        "[ARGUMENTS...]\r\n");
    return 2;
  }
  const bool keyboard = argv[1][0] == '=' || argv[1][0] == '@';
  int in = 0;
  int out = -1;
  int err = -1;
  bool opened = (keyboard || _dos_open(argv[1], 0, &in) == 0) &&
                _dos_creat(argv[2], _A_NORMAL, &out) == 0;
  err = out;
  opened = opened && (strcmp(argv[2], argv[3]) == 0 ||
                      _dos_creat(argv[3], _A_NORMAL, &err) == 0);
  if (!opened) {
    Say("LAUNCH: cannot open the stream files\r\n");
    return 2;
  }
  char* const at_read = keyboard ? strchr(argv[1], '@') : 0;
  if (at_read != 0) {
    g_hook.answer = at_read + 1;
    *at_read = '\0';
  }
  if (argv[1][0] == '=' && !TypeLine(argv[1] + 1)) {
    Say("LAUNCH: the keyboard buffer is full\r\n");
    return 2;
  }
  if (!keyboard) {
    MakeStream(in, 0);
  }
  MakeStream(out, 1);
  MakeStream(err, 2);
  g_hook.old = _dos_getvect(0x21);
  _dos_setvect(0x21, reinterpret_cast<void(__interrupt __far*)()>(OnDosCall));
  const int status =
      spawnv(P_WAIT, argv[7], const_cast<const char* const*>(argv + 7));
  _dos_setvect(0x21, g_hook.old);
  DrainKeyboard();
  WriteTrace(argv[5]);
  WriteStatus(argv[4], status < 0 ? 127 : status & 0xFF);
  return status < 0 ? 127 : 0;
}
