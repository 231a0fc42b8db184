// Start-up of a DOS program built with g++ -m16: sets up the small model
// (DS = ES = SS, code in its own segment), clears .bss, copies the command
// tail out of the PSP, runs the static constructors and calls main. Also
// the two interrupt handlers that DOS calls back: Ctrl-C (INT 23h) and a
// critical error (INT 24h).
#include <cstdint>

#include "platform/dos/start.h"

extern "C" {
char __command_tail[128];
std::uint16_t __psp_segment;
volatile std::uint8_t __break_held;
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
}

// The processor check reads FLAGS back after trying to clear bits 12-15
// (AX) and after trying to set them (BX): an 8086 or 80186 keeps them all
// set, a 286 in real mode keeps them all clear. Test builds put fixed
// values in their place, so that the refusal can be run on any processor.
#ifdef PFXSHIFT_PRETEND_FLAGS_CLEARED
#define PFX_TEXT(x) #x
#define PFX_EXPANDED_TEXT(x) PFX_TEXT(x)
#define PFX_FLAGS_PROBE \
  "    mov $" PFX_EXPANDED_TEXT(PFXSHIFT_PRETEND_FLAGS_CLEARED) ", %ax\n" \
  "    mov $" PFX_EXPANDED_TEXT(PFXSHIFT_PRETEND_FLAGS_SET) ", %bx\n"
#else
#define PFX_FLAGS_PROBE                       \
  "    pushf\n"                               \
  "    pop %ax\n"                             \
  "    mov %ax, %cx\n" /* as DOS left them */ \
  "    and $0x0fff, %ax\n"                    \
  "    push %ax\n"                            \
  "    popf\n"                                \
  "    pushf\n"                               \
  "    pop %ax\n"                             \
  "    mov %cx, %bx\n"                        \
  "    or $0xf000, %bx\n"                     \
  "    push %bx\n"                            \
  "    popf\n"                                \
  "    pushf\n"                               \
  "    pop %bx\n"                             \
  "    push %cx\n"                            \
  "    popf\n"
#endif

// The code is 16-bit real-mode code written by hand; everything else is
// compiled for -m16, whose assembler mode (.code16gcc) is restored after.
// Up to the processor check it is 8086 code: everything after needs a 386.
asm(R"(
    .pushsection .start,"ax",@progbits
    .code16
    .globl _start
_start:
)" PFX_FLAGS_PROBE R"(
    and $0xf000, %ax
    cmp $0xf000, %ax
    je older_processor
    test $0xf000, %bx
    jz older_processor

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
    mov $__command_tail, %di
    mov $128, %cx
    rep movsb
    mov %es, %ax
    mov %ax, %ds
    mov %bx, __psp_segment
    movzwl %sp, %esp            # gcc addresses the stack through ESP
    calll DosStart
    mov $0x4cff, %ax
    int $0x21

data_segment:
    .word 0

older_processor:
    push %cs
    pop %ds
    mov $0x4000, %ax            # on standard error, as every fatal message
    mov $2, %bx
    mov $older_processor_end - older_processor_message, %cx
    mov $older_processor_message, %dx
    int $0x21
    mov $0x4c01, %ax
    int $0x21
older_processor_message:
    .ascii "PFXSHIFT needs a 386 or later processor.\r\n"
older_processor_end:

    # INT 24h: fail the call that met the error, so that no "Abort, Retry,
    # Fail?" is ever asked and the program sees the error itself.
    .globl DosCriticalErrorHandler
DosCriticalErrorHandler:
    mov $3, %al
    iret

    # INT 23h: a Ctrl-C or Ctrl-Break. DOS calls it on the program's own
    # stack, from the call that met the key, before that call has done
    # anything, and lets the handler make DOS calls of its own. The run
    # ends here and now, so that a Ctrl-C at a console read needs no Enter
    # to take effect, unless it is held off: then DOS goes on with the call.
    .globl DosBreakHandler
DosBreakHandler:
    push %ds
    mov %cs:data_segment, %ds
    cmpb $0, __break_held
    jne 1f
    movb $1, __break_held       # a Ctrl-C in the ending's own calls waits
    push %ds
    pop %es
    movzwl %sp, %esp
    cld
    calll DosBreakExit
1:  pop %ds
    iret

    .code16gcc
    .popsection
)");

namespace {

// Splits the command tail into words, in place.
int SplitCommandTail(char** argv, int capacity) {
  const int length = static_cast<std::uint8_t>(__command_tail[0]);
  char* text = __command_tail + 1;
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

// Ends the run after a Ctrl-C, from inside INT 23h, with the status a shell
// gives a program ended by SIGINT elsewhere.
extern "C" [[noreturn]] void DosBreakExit() {
  pfx::dos::EndProcess(130);
}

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
