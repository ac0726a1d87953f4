// Entry of a .COM program. DOS starts us at PSP:0100h with CS = DS = ES = SS and SP near the top of
// the segment. The compiled code addresses memory through 32-bit registers, so ESP must hold the
// plain 16-bit stack offset before any of it runs.
asm(R"(
    .section .text.entry, "ax"
    .code16
    .globl _start
_start:
    jmp     startRuntime            # near jump over the landing zone

    .text
startRuntime:
    cld
    movzwl  %sp, %esp
    xorl    %ebp, %ebp
    movw    $__bssStart, %di        # clear BSS
    movw    $__bssEnd, %cx
    subw    %di, %cx
    xorb    %al, %al
    rep stosb
    calll   dosRuntimeMain          # ends through int 21h function 4Ch
    hlt
    .code16gcc
)");
