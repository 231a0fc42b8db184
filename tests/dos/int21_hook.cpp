/*
 * Traces the DOS calls of one program, and disturbs chosen ones, through an INT 21h handler in
 * 16-bit assembler with thin C++ functions around it. Installing copies the plan next to the
 * handler and takes over the vector. The next EXEC call arms it; from then on calls are recorded,
 * checked against the plan and counted, until function 4Ch disarms it. The order is install, run
 * the program, remove. The trace outlives the removal, but a new install empties it.
 */
#include "tests/dos/int21_hook.h"

#include <cstddef>

extern "C" {
// The argument lies at 8(%bp), past the saved EBP and the 32-bit return address. The fields are
// copied, so the plan need not outlive the call. Counters and the armed flag are cleared before
// the vector changes, so the handler finds them ready. A second install without HookRemove between
// would save the hook as its own old vector, and it would then chain to itself for ever.
void HookInstall(const launch::FaultPlan* plan);
// Needs an earlier HookInstall, since the saved vector is 0:0 until then. The call that restores
// the vector still enters the hook, which passes it on when not armed.
void HookRemove();
// The hook keeps the trace length in bytes, so it serves as the count for REP MOVSB and is halved
// for the result: 6 bytes are 3 entries. No size is passed, so the array must have room for
// kTraceCapacity entries.
int HookCopyTrace(launch::TraceEntry* entries);
}

// The hook runs in the program's context (its DS, its stack), so its own
// variables live in the code segment. It is entered by INT 21h with the
// caller's IRET frame on the stack, and leaves by jumping to the old
// vector, whose IRET then returns to the caller, unless it fails the call
// itself.
asm(R"(
    .pushsection .text.int21hook,"ax",@progbits
    .code16

    .macro hook_mark letter
    push %cx
    mov $\letter, %cx           # CH = 0: a mark, not a call
    call hook_record
    pop %cx
    .endm

    # HookInstall(const FaultPlan* plan), called with a 32-bit call.
    .globl HookInstall
HookInstall:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    push %es
    movw 8(%bp), %si
    movb (%si), %al
    movb %al, %cs:hook_fault
    movb 1(%si), %al
    movb %al, %cs:hook_function
    movw 2(%si), %ax
    movw %ax, %cs:hook_target_call
    movb 4(%si), %al
    movb %al, %cs:hook_error_flags
    movb 5(%si), %al
    xorb %ah, %ah
    movw %ax, %cs:hook_error_code
    movb 6(%si), %al
    movb %al, %cs:hook_onward
    movw $0, %cs:hook_calls
    movw $0, %cs:hook_trace_length
    movb $0, %cs:hook_armed
    mov $0x3521, %ax
    int $0x21
    mov %bx, %cs:hook_old_vector
    mov %es, %cs:hook_old_vector+2
    push %ds
    push %cs
    pop %ds
    mov $hook, %dx
    mov $0x2521, %ax
    int $0x21
    pop %ds
    pop %es
    popl %esi
    popl %ebx
    popl %ebp
    retl

    .globl HookRemove
HookRemove:
    push %ds
    lds %cs:hook_old_vector, %dx
    mov $0x2521, %ax
    int $0x21
    pop %ds
    retl

    # HookCopyTrace(TraceEntry* entries): the number of entries.
    .globl HookCopyTrace
HookCopyTrace:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    push %ds
    movw 8(%bp), %di            # ES = DS: the launcher's data segment
    mov %cs:hook_trace_length, %cx
    push %cx
    push %cs
    pop %ds
    mov $hook_trace, %si
    cld
    rep movsb
    pop %ax
    shr $1, %ax
    movzwl %ax, %eax
    pop %ds
    popl %edi
    popl %esi
    popl %ebp
    retl

    # Stores CX (CL the handle or mark, CH the function) in the trace;
    # keeps every register.
hook_record:
    push %di
    mov %cs:hook_trace_length, %di
    cmp $1024, %di
    jae 1f
    mov %cx, %cs:hook_trace(%di)
    add $2, %di
    mov %di, %cs:hook_trace_length
1:  pop %di
    ret

hook:
    cmpb $0, %cs:hook_armed
    jne hook_armed_call
    cmp $0x4b, %ah              # the launcher's EXEC: the program's calls follow
    jne hook_chain
    movb $1, %cs:hook_armed
    jmp hook_chain
hook_armed_call:
    cmp $0x4c, %ah              # the program ends
    jne hook_trace_call
    movb $0, %cs:hook_armed
    jmp hook_chain
hook_trace_call:
    push %cx
    mov $0xff, %cl              # a call that names no handle
    cmp $0x3e, %ah
    jb 1f
    cmp $0x40, %ah              # 3Eh close, 3Fh read, 40h write
    jbe 2f
    cmp $0x42, %ah              # seek
    je 2f
    cmp $0x45, %ah              # duplicate
    je 2f
    cmp $0x46, %ah              # force duplicate
    je 2f
    cmp $0x57, %ah              # time stamp
    je 2f
    cmp $0x68, %ah              # commit
    jne 1f
2:  mov %bl, %cl
1:  mov %ah, %ch
    call hook_record
    cmpb $0, %cs:hook_function  # 00h: every call counts
    je 4f
    cmp %cs:hook_function, %ah
    jne 3f
    cmp $5, %cl                 # the standard streams do not count
    jb 3f
4:  incw %cs:hook_calls
    mov %cs:hook_calls, %cx
    cmp %cs:hook_target_call, %cx
    je hook_fault_here
    jb 3f
    cmpb $0, %cs:hook_onward      # past the Nth: only when every one counts
    jne hook_fault_here
3:  pop %cx
hook_chain:
    ljmp *%cs:hook_old_vector

hook_fault_here:
    pop %cx
    cmpb $0x45, %cs:hook_fault  # 'E'
    je hook_critical_error
    cmpb $0x4b, %cs:hook_fault  # 'K'
    je hook_put_ctrl_c
    cmpb $0x57, %cs:hook_fault  # 'W'
    je hook_wait_for_key
    cmpb $0x43, %cs:hook_fault  # 'C'
    jne hook_chain
    # DOS looks for Ctrl-C in a call such as this one only with BREAK on.
    push %ax
    push %dx
    mov $0x3300, %ax
    pushf
    lcall *%cs:hook_old_vector
    mov %dl, %cs:hook_break_on
    pop %dx
    pop %ax
    cmpb $0, %cs:hook_break_on
    jne hook_raise_break
    hook_mark 0x63              # 'c'
    jmp hook_chain

hook_put_ctrl_c:                # the key as the keyboard gives it
    push %ax
    push %cx
    mov $0x0500, %ax
    mov $0x2e03, %cx
    int $0x16
    pop %cx
    pop %ax
    hook_mark 0x4b              # 'K'
    jmp hook_chain

hook_wait_for_key:
    push %ax
    push %di
    push %es
    mov $0xb800, %ax
    mov %ax, %es
    mov $3840, %di              # the last line of the text screen
    movw $0x4f57, %es:0(%di)    # "WAIT", white on red
    movw $0x4f41, %es:2(%di)
    movw $0x4f49, %es:4(%di)
    movw $0x4f54, %es:6(%di)
    xor %ah, %ah
    int $0x16
    movw $0x0720, %es:0(%di)
    movw $0x0720, %es:2(%di)
    movw $0x0720, %es:4(%di)
    movw $0x0720, %es:6(%di)
    pop %es
    pop %di
    pop %ax
    hook_mark 0x57              # 'W'
    jmp hook_chain

hook_raise_break:
    hook_mark 0x43              # 'C'
    push %ax                    # DOS echoes ^C on standard output
    push %bx
    push %cx
    push %dx
    push %ds
    push %cs
    pop %ds
    mov $0x4000, %ax
    mov $1, %bx
    mov $4, %cx
    mov $hook_caret_c, %dx
    pushf
    lcall *%cs:hook_old_vector
    pop %ds
    pop %dx
    pop %cx
    pop %bx
    pop %ax
    clc                         # then INT 23h, with the caller's registers
    mov %sp, %cs:hook_sp_before
    int $0x23
    pushf
    pop %cs:hook_handler_flags
    cmp %cs:hook_sp_before, %sp
    jne hook_break_retf
    hook_mark 0x69              # 'i': IRET, the call goes on
    jmp hook_chain
hook_break_retf:
    add $2, %sp                 # RETF left the flags on the stack
    testb $1, %cs:hook_handler_flags
    jnz hook_break_end
    hook_mark 0x67              # 'g': carry clear, the call goes on
    jmp hook_chain
hook_break_end:
    hook_mark 0x65              # 'e': carry set, DOS ends the program
    movb $0, %cs:hook_armed
    mov $0x4c00, %ax
    jmp hook_chain

hook_critical_error:
    push %es                    # the registers as DOS leaves them
    push %ds
    push %bp
    push %di
    push %si
    push %dx
    push %cx
    push %bx
    push %ax
    mov %cs:hook_error_code, %di
    mov %cs:hook_error_flags, %ah
    mov $2, %al                 # drive C:
    mov %cs, %bp
    mov $hook_device_header, %si
    int $0x24
    mov %al, %cs:hook_answer
    pop %ax
    pop %bx
    pop %cx
    pop %dx
    pop %si
    pop %di
    pop %bp
    pop %ds
    pop %es
    push %cx
    mov %cs:hook_answer, %cl
    add $0x30, %cl              # the answer as a digit
    xor %ch, %ch
    call hook_record
    pop %cx
    cmpb $3, %cs:hook_answer
    je hook_fail_call
    cmpb $2, %cs:hook_answer
    jne hook_chain              # ignore or retry: the call goes on
    movb $0, %cs:hook_armed     # abort: DOS ends the program
    mov $0x4c00, %ax
    jmp hook_chain
hook_fail_call:
    push %bp                    # fail: the call returns error 53h
    mov %sp, %bp
    orw $1, 6(%bp)              # carry in the caller's FLAGS
    pop %bp
    mov $0x53, %ax
    iret

hook_old_vector:
    .word 0, 0
hook_armed:
    .byte 0
hook_fault:
    .byte 0
hook_function:
    .byte 0
hook_break_on:
    .byte 0
hook_answer:
    .byte 0
hook_error_flags:
    .byte 0
hook_onward:
    .byte 0
    .balign 2
hook_target_call:
    .word 0
hook_calls:
    .word 0
hook_error_code:
    .word 0
hook_sp_before:
    .word 0
hook_handler_flags:
    .word 0
hook_trace_length:
    .word 0
hook_device_header:             # a block device: attribute bit 15 clear
    .word 0xffff, 0xffff, 0, 0, 0
    .byte 1
    .ascii "       "
hook_caret_c:
    .ascii "^C\r\n"
hook_trace:
    .space 1024

    .code16gcc
    .popsection
)");

namespace launch {

// The assembler reads the plan by fixed byte offsets, so a field moved in the header must be moved
// in HookInstall too.
static_assert(offsetof(FaultPlan, function) == 1);
// Compared with the running count: with 3 here, two matching calls go on to DOS, the third gets
// the fault, and the fourth gets it only if onward is set.
static_assert(offsetof(FaultPlan, call) == 2);
static_assert(offsetof(FaultPlan, error_flags) == 4);
// Widened to 16 bits for DI. Of the answers to INT 24h, 3 makes the call fail and 2 turns it into
// 4C00h; others let it go on. To fail it, carry is set in the FLAGS word on the stack, because
// IRET would overwrite a carry set in the register.
static_assert(offsetof(FaultPlan, error_code) == 5);
static_assert(offsetof(FaultPlan, onward) == 6);
// hook_record has the same limit of 1024 bytes: the last entry goes to offset 1022, and later ones
// are dropped while their calls still count.
static_assert(sizeof(TraceEntry) == 2 && kTraceCapacity * 2 == 1024);

// For a Ctrl-C, SP is compared around INT 23h: IRET restores it, while RETF leaves the flags word
// behind, and carry then decides whether the program ends. The handler makes its own DOS calls by
// PUSHF and a far call to the old vector, so they are neither traced nor counted. A call without a
// handle is given FFh, which passes the test for 5 and up.
void InstallHook(const FaultPlan& plan) {
  HookInstall(&plan);
}

// Must run before the launcher ends, since the vector points into its code segment and DOS may
// reuse that memory.
void RemoveHook() {
  HookRemove();
}

int CopyTrace(TraceEntry* entries) {
  return HookCopyTrace(entries);
}

}  // namespace launch
