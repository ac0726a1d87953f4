; GEOMETRY.COM: writes the geometry the BIOS gives each hard disk (interrupt 13h function 08h),
; one line per drive from 80h on until the function fails: "80 HEADS SECTORS", in hex, heads
; being the highest head + 1 (so 0FF for 255 heads). The tests compare it with the survey's.
        cpu 186
        org 100h

; main: the whole program.
;   in:  nothing
;   out: the lines on standard output; ends through DOS function 4Ch with exit code 0
;   changed: everything
main:
        mov byte [drive], 80h
.next:
        mov ah, 08h
        mov dl, [drive]
        push es
        xor di, di
        mov es, di
        int 13h
        pop es
        jc .done
        mov al, cl
        and al, 3Fh
        jz .done                        ; no sectors: no geometry
        mov [sectors], al
        mov al, dh
        xor ah, ah
        inc ax
        mov [heads], ax
        mov al, [drive]
        call writeByte
        call writeBlank
        mov ax, [heads]
        mov al, ah
        call writeDigit
        mov ax, [heads]
        call writeByte
        call writeBlank
        mov al, [sectors]
        call writeByte
        mov dx, lineEnd
        call writeText
        inc byte [drive]
        cmp byte [drive], 84h
        jb .next
.done:
        mov ax, 4C00h
        int 21h

; writeByte: AL as two hex digits.   in: AL   changed: AX BX CX DX
writeByte:
        push ax
        shr al, 4
        call writeDigit
        pop ax
        and al, 0Fh
        ; fall through
; writeDigit: AL (0-15) as one hex digit.   in: AL   changed: AX BX CX DX
writeDigit:
        and al, 0Fh
        mov bx, digits
        xlat
        mov [character], al
        mov dx, character
        mov cx, 1
        jmp writeCount
; writeBlank: one blank.   changed: AX BX CX DX
writeBlank:
        mov dx, blank
        mov cx, 1
        jmp writeCount
; writeText: the two bytes at DX (CR LF).   in: DX   changed: AX BX CX DX
writeText:
        mov cx, 2
; writeCount: CX bytes at DX to standard output.   in: CX, DX   changed: AX BX
writeCount:
        mov ah, 40h
        mov bx, 1
        int 21h
        ret

digits          db "0123456789ABCDEF"
blank           db " "
lineEnd         db 13, 10
character       db 0
drive           db 0
sectors         db 0
heads           dw 0
