// The platform's primitives on MS-DOS 3.3 and later and FreeDOS, over
// Open Watcom's C library. DOS's rename never replaces a file, so the
// replacement sets the old file aside first; every name is in the current
// directory. A Ctrl-C ends the run at once unless held off.
#include <dos.h>
#include <stdlib.h>
#include <string.h>

#include <cstddef>

#include "platform/platform.h"

// The heap grows a kilobyte at a time, not the C library's 8 KB, so that
// a run needs only its image and the little heap that its header asks DOS
// for. Set here, in the data the EXE is loaded with, in place of the C
// library's own: the start-up code allocates the argument list before
// main, and with 8 KB steps it would find too little memory and pass on
// no arguments at all.
unsigned _amblksiz = 1024;

namespace pfx {

namespace {

const unsigned kFileExists = 80;  // DOS's error for a name already taken
const unsigned char kRename = 0x56, kDelete = 0x41;  // INT 21h's calls

const int kInterruptedStatus = 130;  // as a shell gives for SIGINT

void NoCleanup() {}
void (*g_cleanup)() = NoCleanup;
int g_break_checking = 0;     // DOS's setting when the run began
unsigned g_input_device = 0;  // standard input's IOCTL 4400h bits
// While held, a Ctrl-C waits for the release; held for good, it is lost.
volatile int g_hold_depth = 0;
volatile bool g_break_waits = false;

// Gets (AL 0) or sets (AL 1, to `on`) DOS's BREAK checking.
int BreakChecking(unsigned char function, int on) {
  union REGS regs;
  regs.h.ah = 0x33;
  regs.h.al = function;
  regs.h.dl = static_cast<unsigned char>(on);
  intdos(&regs, &regs);
  return regs.h.dl;
}

// INT 21h `function` on the name at DS:DX and a second at ES:DI; false
// when DOS reports an error.
bool NameCall(unsigned char function, const char* name, const char* second) {
  union REGS regs;
  struct SREGS segments;
  segread(&segments);
  segments.es = segments.ds;
  regs.h.ah = function;
  regs.h.al = 0;
  regs.x.dx = reinterpret_cast<unsigned>(name);
  regs.x.di = reinterpret_cast<unsigned>(second);
  intdosx(&regs, &regs, &segments);
  return regs.x.cflag == 0;
}

// Ends the process by any path, a Ctrl-C's included, leaving nothing
// unfinished and DOS's BREAK setting the Sysop's again.
void EndProcess(int status) {
  ++g_hold_depth;
  g_cleanup();
  BreakChecking(1, g_break_checking);
  union REGS regs;
  regs.h.ah = 0x4C;
  regs.h.al = static_cast<unsigned char>(status);
  intdos(&regs, &regs);
}

// INT 23h, Ctrl-C or Ctrl-Break, called on the program's stack from the
// DOS call that met the key before it did anything, and free to call DOS:
// the run ends at once, needing no Enter at a console read, unless held.
void __interrupt __far OnBreak() {
  if (g_hold_depth == 0) {
    EndProcess(kInterruptedStatus);
  }
  g_break_waits = true;
}

// INT 24h: fails the call that met the error, so that the program sees
// it and no "Abort, Retry, Fail?" is asked.
int __far OnCriticalError(unsigned, unsigned, unsigned __far*) {
  return _HARDERR_FAIL;
}

// IOCTL 4400h's bits for a device, the console's input and NUL.
const unsigned kDevice = 0x80, kConsoleInput = 0x01, kNulDevice = 0x04;

unsigned InputDevice() {
  union REGS regs;
  regs.x.ax = 0x4400;
  regs.x.bx = kStandardInput;
  intdos(&regs, &regs);
  return regs.x.cflag == 0 && (regs.x.dx & kDevice) != 0 ? regs.x.dx : 0;
}

unsigned Chunk(std::size_t count) {
  return count > 0x8000u ? 0x8000u : count;
}

// Reads the Sysop's answer, or any standard input, as ReadSome does.
long ReadStandardInput(char* bytes, std::size_t count) {
  // The NUL device gives nothing, though some DOSes fill the read.
  if ((g_input_device & kNulDevice) != 0) {
    return 0;
  }
  // Keys typed at the console before the question showed, as while the
  // input was read, never answer it: DOS drops them (INT 21h 0Ch) before
  // the first read, and only what is typed after the question counts.
  static bool typed_ahead_dropped = false;
  if ((g_input_device & kConsoleInput) != 0 && !typed_ahead_dropped) {
    typed_ahead_dropped = true;
    union REGS regs;
    regs.x.ax = 0x0C00;  // AL 0: flush the keyboard's buffer, read nothing
    intdos(&regs, &regs);
  }
  unsigned got = 0;
  if (_dos_read(kStandardInput, bytes, Chunk(count), &got) != 0) {
    return -1;
  }
  // A typed Ctrl-C that DOSBox hands over in the line, where a real DOS
  // breaks the read, ends the run as there.
  if ((g_input_device & kConsoleInput) != 0 && g_hold_depth == 0 &&
      memchr(bytes, 0x03, got) != nullptr) {
    EndProcess(kInterruptedStatus);
  }
  return static_cast<long>(got);
}

}  // namespace

void PrepareRun(void (*cleanup)()) {
  g_cleanup = cleanup;
  g_input_device = InputDevice();
  // DOS's handles carry bytes unchanged; its disk-error question and its
  // end of the run on Ctrl-C are taken over.
  _harderr(OnCriticalError);
  _dos_setvect(0x23, OnBreak);
  // Ctrl-C is looked for in every call, so that it stops a long read too.
  g_break_checking = BreakChecking(0, 0);
  BreakChecking(1, 1);
}

void HoldInterrupts() {
  ++g_hold_depth;
}

void ReleaseInterrupts() {
  if (--g_hold_depth == 0 && g_break_waits) {
    EndProcess(kInterruptedStatus);
  }
}

bool WriteAll(Handle handle, const char* bytes, std::size_t count) {
  while (count > 0) {
    const unsigned chunk = Chunk(count);
    unsigned written = 0;
    // A short write is how DOS reports a full disk.
    if (_dos_write(handle, bytes, chunk, &written) != 0 || written != chunk) {
      return false;
    }
    bytes += chunk;
    count -= chunk;
  }
  return true;
}

long ReadSome(Handle handle, char* bytes, std::size_t count) {
  if (handle == kStandardInput) {
    return ReadStandardInput(bytes, count);
  }
  unsigned got = 0;
  if (_dos_read(handle, bytes, Chunk(count), &got) != 0) {
    return -1;
  }
  return static_cast<long>(got);
}

Block InputBlock() {
  // Small: it shares the 64 KB data segment with every list full.
  static char block[2048];
  Block input = {block, sizeof block};
  return input;
}

// DOS's names ignore case: the exact name is the one.
bool ListNames(bool (*)(void*, const char*), void*) {
  return true;
}

Handle OpenInput(const char* name) {
  int handle = kNoHandle;
  return _dos_open(name, 0, &handle) == 0 ? handle : kNoHandle;
}

Look LookAt(Handle, const char* leaf) {
  Look look = {kNothing, false, 0, 0};
  unsigned attributes = 0;
  if (_dos_getfileattr(leaf, &attributes) == 0) {
    // DOS will not let the program replace a read-only file, a directory
    // or a volume label.
    look.kind =
        (attributes & (_A_SUBDIR | _A_VOLID)) != 0 ? kOtherFile : kRegularFile;
    look.writable = (attributes & _A_RDONLY) == 0;
  }
  return look;
}

Handle CreateNewFile(Handle, const char* leaf, Look& made) {
  int handle = kNoHandle;
  const unsigned error = _dos_creatnew(leaf, _A_NORMAL, &handle);
  if (error == 0) {
    made.kind = kRegularFile;
  }
  return error == 0 ? handle : error == kFileExists ? kNameTaken : kNoHandle;
}

bool CloseFile(Handle handle, bool flush) {
  const bool flushed = !flush || _dos_commit(handle) == 0;
  return _dos_close(handle) == 0 && flushed;
}

Step Rename(Handle, const char* from, const char* to, RenameWay way) {
  if (way != kNew) {
    return kStepUnsupported;
  }
  return NameCall(kRename, from, to) ? kStepDone : kStepFailed;
}

Step RemoveName(Handle directory, const char* leaf) {
  NameCall(kDelete, leaf, leaf);
  // Looked at again: MS-DOS 4.00 reports no error for a delete that a
  // write-protected disk refused.
  return LookAt(directory, leaf).kind == kNothing ? kStepDone : kStepFailed;
}

DateTime LocalTimeNow() {
  struct dosdate_t date;
  struct dostime_t time;
  _dos_getdate(&date);
  _dos_gettime(&time);
  DateTime now = {date.year, date.month,  date.day,   date.dayofweek,
                  time.hour, time.minute, time.second};
  return now;
}

void ExitProcess(int status) {
  EndProcess(status);
}

}  // namespace pfx
