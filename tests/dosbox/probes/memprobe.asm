; MEMPROBE.COM: writes the size of the largest memory block DOS could still allocate, in
; paragraphs, as four hexadecimal digits and CR LF on standard output (redirectable).
;
; A .COM program owns all free memory when it starts, so the probe first shrinks its own block to
; 4 KB and then asks for 0FFFFh paragraphs, which fails and reports the largest free block.
        cpu 186
        org 100h

keptParagraphs  equ 100h                ; 4 KB: the probe's code, data and stack

; start: the whole probe.
;   in:  CS = DS = ES = SS = the program segment prefix
;   out: ends through DOS function 4Ch with exit code 0
start:
        mov sp, keptParagraphs * 16 - 2 ; the stack inside the block that stays
        mov ah, 4Ah                     ; resize the block at ES
        mov bx, keptParagraphs
        int 21h
        mov ah, 48h                     ; allocate more than DOS can have
        mov bx, 0FFFFh
        int 21h                         ; fails: BX = largest available
        mov ax, bx
        mov di, digits
        mov cx, 4
nextDigit:
        rol ax, 4
        mov bl, al
        and bx, 0Fh
        mov dl, [hexDigits + bx]
        mov [di], dl
        inc di
        loop nextDigit
        mov ah, 40h                     ; write digits and line end to handle 1
        mov bx, 1
        mov cx, lineLength
        mov dx, digits
        int 21h
        mov ax, 4C00h
        int 21h

hexDigits:      db "0123456789ABCDEF"
digits:         db "0000", 13, 10
lineLength      equ $ - digits
