; QUIT.COM: ends the virtual machine. QEMU's debug-exit device on port F4h ends QEMU when a byte
; is written there (QEMU's exit status is then twice the byte plus one: 1 here). The harness puts
; it last in AUTOEXEC.BAT, so a run ends as soon as its commands are done.
        cpu 186
        org 100h

debugExitPort   equ 0F4h

; quitMachine: the whole program.
;   in:  nothing
;   out: does not return under QEMU; elsewhere ends through DOS function 4Ch with exit code 0
;   changed: everything
quitMachine:
        mov dx, debugExitPort
        mov al, 0
        out dx, al
        mov ax, 4C00h                   ; without the device: an ordinary end
        int 21h
