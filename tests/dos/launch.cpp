// LAUNCH.EXE, a test-only DOS program: runs another DOS program with its
// standard input, output and error on files, and writes its exit status to
// a file, since the DOSBox shell can redirect neither standard error nor
// the status.
//   LAUNCH IN OUT ERR STATUS PROGRAM [ARGUMENTS...]
// OUT and ERR may name the same file, which then gets both streams.
#include <cstdint>
#include <cstring>

#include "platform/dos/int21.h"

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
  const long handle = dos::Create(name);
  if (handle >= 0) {
    dos::Write(static_cast<int>(handle), text + at,
               static_cast<std::uint16_t>(sizeof text - at));
    dos::Close(static_cast<int>(handle));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    Say("usage: LAUNCH IN OUT ERR STATUS PROGRAM [ARGUMENTS...]\r\n");
    return 2;
  }
  const long in = dos::Open(argv[1], 0);
  const long out = dos::Create(argv[2]);
  const long err =
      std::strcmp(argv[2], argv[3]) == 0 ? out : dos::Create(argv[3]);
  if (in < 0 || out < 0 || err < 0) {
    Say("LAUNCH: cannot open the stream files\r\n");
    return 2;
  }
  static char tail[128];
  std::size_t length = 0;
  for (int i = 6; i < argc; ++i) {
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
  dos::ForceDuplicate(static_cast<int>(in), 0);
  dos::ForceDuplicate(static_cast<int>(out), 1);
  dos::ForceDuplicate(static_cast<int>(err), 2);
  const long failed = DosExec(argv[5], &block);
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
