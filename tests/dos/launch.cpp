// LAUNCH.EXE, a test-only DOS program: runs another DOS program with its
// standard input, output and error on files, and writes its exit status to
// a file, since the DOSBox shell can redirect neither standard error nor
// the status. It also writes the trace of the program's DOS calls, and can
// make a Ctrl-C or a disk error happen at one of them (int21_hook.h).
//   LAUNCH IN OUT ERR STATUS TRACE FAULT PROGRAM [ARGUMENTS...]
// OUT and ERR may name the same file, which then gets both streams. IN of
// the form =KEYS leaves standard input on the console and types KEYS and
// Enter there first, through the BIOS (INT 16h 05h), as the Sysop would
// at the program's question. FAULT
// is "-" for none, or KIND:FUNCTION:N, the Nth call of the function (AH,
// in hex; 00 for every call), or KIND:FUNCTION:N+, every call from the Nth
// on: KIND is BREAK (Ctrl-C), PROTECT
// (write-protected disk), NOTREADY (drive not ready) or READFAULT, as the
// hook plays them; or, for a real DOS, KEY (a Ctrl-C keystroke for DOS to
// find) or WAIT (a wait for a key, WAIT on the screen).
#include <cstdint>
#include <cstring>

#include "tests/dos/int21_hook.h"
#include "tests/dos/runtime/int21.h"

extern "C" long DosExec(const char* program, const void* block);

// EXEC (INT 21h 4B00h) may leave SS:SP changed, so they are kept in the
// code segment across the call.
asm(R"(
    .pushsection .text.dosexec,"ax",@progbits
    .code16
    .globl DosExec
DosExec:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    push %ds
    push %es
    movw 8(%bp), %dx
    movw 12(%bp), %bx
    mov %ss, %cs:saved_ss
    mov %sp, %cs:saved_sp
    mov $0x4b00, %ax
    int $0x21
    cli
    mov %cs:saved_ss, %ss
    mov %cs:saved_sp, %sp
    sti
    movzwl %sp, %esp
    pop %es
    pop %ds
    jc 1f
    xor %ax, %ax
1:
    movzwl %ax, %eax
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl
saved_ss:
    .word 0
saved_sp:
    .word 0
    .code16gcc
    .popsection
)");

namespace {

namespace dos = pfx::dos;

struct [[gnu::packed]] ExecBlock {
  std::uint16_t environment;  // 0: a copy of ours
  std::uint16_t tail_offset, tail_segment;
  std::uint16_t fcb1_offset, fcb1_segment;
  std::uint16_t fcb2_offset, fcb2_segment;
};

std::uint16_t DataSegment() {
  std::uint16_t segment;
  asm("mov %%ds, %0" : "=r"(segment));
  return segment;
}

void Say(const char* text) {
  dos::Write(2, text, static_cast<std::uint16_t>(std::strlen(text)));
}

// Writes `count` bytes to a new file `name`.
void WriteNewFile(const char* name, const char* bytes, std::size_t count) {
  const long handle = dos::Create(name);
  if (handle >= 0) {
    dos::Write(static_cast<int>(handle), bytes,
               static_cast<std::uint16_t>(count));
    dos::Close(static_cast<int>(handle));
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

// Puts one key into the BIOS keyboard buffer, from which DOS's console
// reads it as typed; false when the buffer is full.
bool TypeKey(std::uint8_t scan_code, char character) {
  std::uint8_t full;
  const std::uint16_t key = static_cast<std::uint16_t>(
      scan_code << 8 | static_cast<std::uint8_t>(character));
  asm volatile("int $0x16" : "=a"(full) : "a"(0x0500), "c"(key) : "cc");
  return full == 0;
}

// Types `keys` and Enter; "^C" among them is a Ctrl-C. Scan codes matter
// little to a console read: the answers' letters and Ctrl-C get their
// own, anything else none.
bool TypeLine(const char* keys) {
  struct Key {
    char character;
    std::uint8_t scan_code;
  };
  constexpr Key kScanCodes[] = {
      {'y', 0x15}, {'Y', 0x15}, {'n', 0x31}, {'N', 0x31}, {' ', 0x39}};
  bool typed = true;
  for (const char* key = keys; *key != '\0'; ++key) {
    if (key[0] == '^' && key[1] == 'C') {
      typed = TypeKey(0x2E, 0x03) && typed;
      ++key;
      continue;
    }
    std::uint8_t scan_code = 0;
    for (const Key& known : kScanCodes) {
      scan_code = known.character == *key ? known.scan_code : scan_code;
    }
    typed = TypeKey(scan_code, *key) && typed;
  }
  return TypeKey(0x1C, '\r') && typed;
}

void DrainKeyboard() {
  for (;;) {
    bool empty;
    std::uint16_t ax = 0x0100;  // is a key there?
    asm volatile("int $0x16" : "=@ccz"(empty), "+a"(ax) : : "cc");
    if (empty) {
      return;
    }
    ax = 0x0000;  // read it
    asm volatile("int $0x16" : "+a"(ax) : : "cc");
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// What INT 24h is told of a call that fails: whether it wrote, and to
// which area of the disk. Fail, retry and ignore are all allowed.
std::uint8_t ErrorFlags(std::uint8_t function) {
  constexpr std::uint8_t kAllowed = 0x38;
  constexpr std::uint8_t kWrite = 0x01;
  constexpr std::uint8_t kDirectory = 0x04;
  constexpr std::uint8_t kData = 0x06;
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

struct ErrorKind {
  const char* name;
  std::uint8_t code;  // DI for INT 24h
};
constexpr ErrorKind kErrorKinds[] = {
    {"PROTECT", 0x00}, {"NOTREADY", 0x02}, {"READFAULT", 0x0B}};

// Reads FAULT; false if it is malformed.
bool ParseFault(const char* text, launch::FaultPlan& plan) {
  if (std::strcmp(text, "-") == 0) {
    return true;
  }
  const char* colon = std::strchr(text, ':');
  if (colon == nullptr) {
    return false;
  }
  const auto kind = static_cast<std::size_t>(colon - text);
  struct Named {
    const char* name;
    launch::Fault fault;
  };
  constexpr Named kKinds[] = {{"BREAK", launch::Fault::kBreak},
                              {"KEY", launch::Fault::kKey},
                              {"WAIT", launch::Fault::kWait}};
  for (const Named& named : kKinds) {
    if (std::strlen(named.name) == kind &&
        std::memcmp(text, named.name, kind) == 0) {
      plan.fault = named.fault;
    }
  }
  for (const ErrorKind& error : kErrorKinds) {
    if (std::strlen(error.name) == kind &&
        std::memcmp(text, error.name, kind) == 0) {
      plan.fault = launch::Fault::kError;
      plan.error_code = error.code;
    }
  }
  const int high = HexDigit(colon[1]);
  const int low = HexDigit(colon[2]);
  if (plan.fault == launch::Fault::kNone || high < 0 || low < 0 ||
      colon[3] != ':' || colon[4] == '\0') {
    return false;
  }
  plan.function = static_cast<std::uint8_t>(high * 16 + low);
  plan.error_flags = ErrorFlags(plan.function);
  for (const char* digit = colon + 4; *digit != '\0'; ++digit) {
    if (*digit == '+' && digit[1] == '\0') {
      plan.onward = 1;
      break;
    }
    if (*digit < '0' || *digit > '9') {
      return false;
    }
    plan.call = static_cast<std::uint16_t>(plan.call * 10 + (*digit - '0'));
  }
  return plan.call > 0;
}

// Writes the trace as text: each call as its function in hex, a handle
// call with ":" and its handle, and the hook's marks as "!" and a letter.
void WriteTrace(const char* name) {
  static launch::TraceEntry entries[launch::kTraceCapacity];
  static char text[launch::kTraceCapacity * 7 + 2];
  const int count = launch::CopyTrace(entries);
  static const char kHex[] = "0123456789ABCDEF";
  std::size_t at = 0;
  for (int i = 0; i < count; ++i) {
    const launch::TraceEntry& entry = entries[i];
    if (i > 0) {
      text[at++] = i % 16 == 0 ? '\r' : ' ';
      if (i % 16 == 0) {
        text[at++] = '\n';
      }
    }
    if (entry.function == launch::kMark) {
      text[at++] = '!';
      text[at++] = static_cast<char>(entry.handle);
      continue;
    }
    text[at++] = kHex[entry.function >> 4];
    text[at++] = kHex[entry.function & 15];
    if (entry.handle != launch::kNoHandle) {
      text[at++] = ':';
      if (entry.handle >= 16) {
        text[at++] = kHex[entry.handle >> 4];
      }
      text[at++] = kHex[entry.handle & 15];
    }
  }
  text[at++] = '\r';
  text[at++] = '\n';
  WriteNewFile(name, text, at);
}

}  // namespace

int main(int argc, char** argv) {
  launch::FaultPlan plan;
  if (argc < 8 || !ParseFault(argv[6], plan)) {
    Say("usage: LAUNCH IN OUT ERR STATUS TRACE FAULT PROGRAM "
        "[ARGUMENTS...]\r\n");
    return 2;
  }
  const bool keyboard = argv[1][0] == '=';
  const long in = keyboard ? 0 : dos::Open(argv[1], 0);
  const long out = dos::Create(argv[2]);
  const long err =
      std::strcmp(argv[2], argv[3]) == 0 ? out : dos::Create(argv[3]);
  if (keyboard && !TypeLine(argv[1] + 1)) {
    Say("LAUNCH: the keyboard buffer is full\r\n");
    return 2;
  }
  if (in < 0 || out < 0 || err < 0) {
    Say("LAUNCH: cannot open the stream files\r\n");
    return 2;
  }
  static char tail[128];
  std::size_t length = 0;
  for (int i = 8; i < argc; ++i) {
    const std::size_t word = std::strlen(argv[i]);
    if (length + word + 2 > 126) {
      break;
    }
    tail[1 + length++] = ' ';
    std::memcpy(tail + 1 + length, argv[i], word);
    length += word;
  }
  tail[0] = static_cast<char>(length);
  tail[1 + length] = '\r';
  static char fcb[2][16];
  const std::uint16_t segment = DataSegment();
  const ExecBlock block = {
      0,       dos::Offset(tail),   segment, dos::Offset(fcb[0]),
      segment, dos::Offset(fcb[1]), segment,
  };
  if (!keyboard) {
    dos::ForceDuplicate(static_cast<int>(in), 0);
  }
  dos::ForceDuplicate(static_cast<int>(out), 1);
  dos::ForceDuplicate(static_cast<int>(err), 2);
  launch::InstallHook(plan);
  const long failed = DosExec(argv[7], &block);
  launch::RemoveHook();
  // A key the program left unread, such as a Ctrl-C put in for it, must
  // not reach the shell that runs the next case.
  DrainKeyboard();
  WriteTrace(argv[5]);
  if (failed != 0) {
    WriteStatus(argv[4], 127);
    return 127;
  }
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
  const long code = dos::Int21Regs(0x4D00, cx, dx);
  WriteStatus(argv[4], static_cast<int>(code & 0xFF));
  return 0;
}
