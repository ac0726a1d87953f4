; SCRDUMP.COM NAME: writes the colour text screen and the cursor to the file NAME.
;
; The file holds the 4000 bytes of segment B800h (80 x 25 cells: character, attribute), then the
; cursor column and row of page 0 (video function 03h). Exit status 0, or 1 when the file
; cannot be written.
        cpu 386
        org 100h

screenBytes equ 80 * 25 * 2
tailLength  equ 80h                     ; command tail: length byte, then the text, then CR
tailText    equ 81h

; dumpScreen: the whole program.
;   in:  DS = ES = CS = the program segment, the command tail at 80h
;   out: exits through int 21h function 4Ch
;   changed: everything
dumpScreen:
        cld
        mov si, tailText                ; skip blanks in front of the name
skipBlank:
        lodsb
        cmp al, ' '
        je skipBlank
        dec si
        mov di, si
findNameEnd:
        lodsb
        cmp al, ' '
        jbe nameEndFound
        jmp findNameEnd
nameEndFound:
        mov byte [si - 1], 0            ; NUL-terminate the name in place
        mov [namePointer], di

        push ds                         ; copy the text buffer behind the program
        mov ax, 0B800h
        mov ds, ax
        xor si, si
        mov di, screenCopy
        mov cx, screenBytes / 2
        rep movsw
        pop ds

        mov ah, 03h                     ; cursor of page 0: DH row, DL column
        mov bh, 0
        int 10h
        mov [screenCopy + screenBytes], dl
        mov [screenCopy + screenBytes + 1], dh

        mov ah, 3Ch                     ; create the file
        xor cx, cx
        mov dx, [namePointer]
        int 21h
        jc dumpFailed
        mov bx, ax
        mov ah, 40h                     ; write screen and cursor
        mov cx, screenBytes + 2
        mov dx, screenCopy
        int 21h
        jc dumpFailed
        cmp ax, screenBytes + 2
        jne dumpFailed
        mov ah, 3Eh
        int 21h
        mov ax, 4C00h
        int 21h

dumpFailed:
        mov ax, 4C01h
        int 21h

namePointer:    dw 0
screenCopy:

%if tailLength != 80h || tailText != tailLength + 1
%error the command tail lies at 80h in the program segment prefix
%endif
