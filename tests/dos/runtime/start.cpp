// Start-up of the DOS test tools, built with g++ -m16 for a 386 or later
// (LAUNCH.EXE, EAT.EXE, FLOOR.EXE): sets up the small model (DS = ES = SS,
// code in its own segment), clears .bss, copies the command tail out of
// the PSP, runs the static constructors and calls main.
#include <cstdint>

#include "tests/dos/runtime/start.h"

extern "C" {
char g_command_tail[128];
std::uint16_t g_psp_segment;
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
}

// The code is 16-bit real-mode code written by hand; everything else is
// compiled for -m16, whose assembler mode (.code16gcc) is restored after.
asm(R"(
    .pushsection .start,"ax",@progbits
    .code16
    .globl _start
_start:
    mov %ds, %bx                # DOS starts us with DS = ES = the PSP
    mov %ss, %ax                # and SS = our data segment
    mov %ax, %es
    mov %ax, %cs:data_segment
    cld
    mov $__bss_start, %di       # DOS hands over memory as it was
    mov $__bss_end, %cx
    sub %di, %cx
    xor %al, %al
    rep stosb
    mov $0x80, %si              # PSP:80h, the command tail
    mov $g_command_tail, %di
    mov $128, %cx
    rep movsb
    mov %es, %ax
    mov %ax, %ds
    mov %bx, g_psp_segment
    movzwl %sp, %esp            # gcc addresses the stack through ESP
    calll DosStart
    mov $0x4cff, %ax
    int $0x21

data_segment:
    .word 0

    .code16gcc
    .popsection
)");

namespace {

// Splits the command tail into words, in place.
int SplitCommandTail(char** argv, int capacity) {
  const int length = static_cast<std::uint8_t>(g_command_tail[0]);
  char* text = g_command_tail + 1;
  text[length < 126 ? length : 126] = '\0';
  int argc = 1;
  for (char* p = text; *p != '\0' && argc < capacity - 1;) {
    while (*p == ' ' || *p == '\t' || *p == '\r') {
      *p++ = '\0';
    }
    if (*p == '\0') {
      break;
    }
    argv[argc++] = p;
    while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\r') {
      ++p;
    }
  }
  argv[argc] = nullptr;
  return argc;
}

}  // namespace

extern "C" [[noreturn]] void DosStart() {
  for (void (**init)() = __init_array_start; init != __init_array_end; ++init) {
    (*init)();
  }
  static char program_name[] = "PFXSHIFT";
  char* argv[64] = {program_name};
  const int argc = SplitCommandTail(argv, 64);
  int status;
  // main is an ordinary function here, called as the C library would.
  asm volatile(
      "pushl %2\n\t"
      "pushl %1\n\t"
      "calll main\n\t"
      "addl $8, %%esp"
      : "=a"(status)
      : "r"(argc), "r"(argv)
      : "memory", "ecx", "edx", "cc");
  pfx::dos::EndProcess(status);
}
