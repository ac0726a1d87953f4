; DOSLIST.COM: writes what DOS holds in memory, one item a line with CR LF, on standard output
; (redirectable), for the tests that run under a real DOS:
;
;   I13 SSSS:OOOO                    the interrupt 13h vector, read from the vector table itself
;   DEV SSSS:OOOO AAAA NNNNNNNN      each device header of DOS's chain, from the NUL device on
;                                    (its address, attribute word and 8-byte name)
;   MCB SSSS T OOOO PPPP NNNNNNNN    each memory control block: its segment, type letter (M, or Z
;                                    for the last), owner (0 for free memory), size in paragraphs
;                                    and the 8 name bytes at offset 8
;   SUB SSSS T OOOO PPPP NNNNNNNN    inside a block of DOS's own data (named "SD"), each of its
;                                    sub-blocks the same way (type D: a device driver loaded from
;                                    CONFIG.SYS, owned by the driver's segment)
;
; Numbers are four upper-case hexadecimal digits; a name byte outside 20h-7Eh shows as ".". The
; chain of devices and the first memory control block are found through DOS's list of lists
; (function 52h: the NUL device header at ES:BX+22h, the first block's segment at ES:BX-2). Each
; walk stops after 100 items, so a broken chain cannot run on for ever. Exit status 0.
        cpu 186
        org 100h

listNulDevice   equ 22h                 ; NUL device header inside the list of lists
listFirstBlock  equ -2                  ; segment of the first memory control block
maxItems        equ 100

; start: the whole probe.
;   in:  CS = DS = ES = SS = the program segment prefix
;   out: ends through DOS function 4Ch with exit code 0
start:
        cld
        mov di, line
        mov si, vectorText
        call putText
        xor ax, ax
        mov es, ax
        mov ax, [es:13h * 4 + 2]
        call putHexWord
        mov al, ':'
        call putChar
        mov ax, [es:13h * 4]
        call putHexWord
        call writeLine

        mov ah, 52h                     ; ES:BX = the list of lists
        int 21h
        mov ax, [es:bx + listFirstBlock]
        mov [firstBlock], ax
        lea si, [bx + listNulDevice]
        mov [deviceOffset], si
        mov [deviceSegment], es
        mov word [itemsLeft], maxItems

nextDevice:
        mov di, line
        mov si, deviceText
        call putText
        mov ax, [deviceSegment]
        call putHexWord
        mov al, ':'
        call putChar
        mov ax, [deviceOffset]
        call putHexWord
        mov al, ' '
        call putChar
        les bx, [deviceOffset]
        mov ax, [es:bx + 4]             ; attributes
        call putHexWord
        mov al, ' '
        call putChar
        les si, [deviceOffset]
        add si, 0Ah                     ; name
        call putName
        call writeLine
        les bx, [deviceOffset]
        mov ax, [es:bx]                 ; next header's offset; FFFFh ends the chain
        mov dx, [es:bx + 2]
        mov [deviceOffset], ax
        mov [deviceSegment], dx
        cmp ax, 0FFFFh
        je blocks
        dec word [itemsLeft]
        jnz nextDevice

blocks:
        mov word [itemsLeft], maxItems
        mov ax, [firstBlock]
nextBlock:
        mov [blockSegment], ax
        mov si, blockText
        call writeBlockLine
        mov es, [blockSegment]
        cmp word [es:8], 'SD'
        jne .plain
        call listSubBlocks
.plain: mov es, [blockSegment]
        cmp byte [es:0], 'M'
        jne done
        mov ax, [blockSegment]
        add ax, [es:3]
        inc ax
        dec word [itemsLeft]
        jnz nextBlock
done:
        mov ax, 4C00h
        int 21h

; listSubBlocks: the sub-blocks of DOS's data block at blockSegment, one SUB line each.
;   in:  blockSegment, itemsLeft
;   out: itemsLeft counted down by the lines written
;   changed: AX, BX, CX, DX, SI, DI, ES
listSubBlocks:
        mov es, [blockSegment]
        mov ax, [blockSegment]
        inc ax
        mov [subSegment], ax
        add ax, [es:3]
        mov [subEnd], ax                ; the paragraph behind the block
.next:  mov ax, [subSegment]
        cmp ax, [subEnd]
        jae .done
        cmp word [itemsLeft], 1         ; the block walk needs the last one
        jbe .done
        dec word [itemsLeft]
        mov si, subText
        call writeBlockLine
        mov es, [subSegment]
        mov ax, [subSegment]
        add ax, [es:3]
        inc ax
        mov [subSegment], ax
        jmp .next
.done:  ret

; writeBlockLine: one line for the memory control block at AX: the text at SI, the block's
; segment, type letter, owner, size in paragraphs and name.
;   in:  AX the block's segment, SI the line's first word ("MCB ", "SUB ")
;   out: the line written
;   changed: AX, BX, CX, DX, SI, DI, ES
writeBlockLine:
        mov di, line
        push ax
        call putText
        pop ax
        mov es, ax
        call putHexWord
        mov al, ' '
        call putChar
        mov al, [es:0]                  ; type letter
        call putNameByte
        mov al, ' '
        call putChar
        mov ax, [es:1]                  ; owner
        call putHexWord
        mov al, ' '
        call putChar
        mov ax, [es:3]                  ; size in paragraphs
        call putHexWord
        mov al, ' '
        call putChar
        mov si, 8
        call putName
        jmp writeLine

; putName: the 8 bytes at ES:SI as characters.
;   in:  ES:SI the name, DI output position
;   out: DI behind the 8 characters
;   changed: AX, CX, SI, DI
putName:
        mov cx, 8
.byte:  mov al, [es:si]
        inc si
        call putNameByte
        loop .byte
        ret

; putNameByte: AL as itself when printable, else ".".
;   in:  AL, DI output position
;   out: DI one further
;   changed: AL, DI
putNameByte:
        cmp al, 20h
        jb .other
        cmp al, 7Eh
        jbe .store
.other: mov al, '.'
.store: jmp putChar
        ret

; putText: the zero-terminated text at DS:SI.
;   in:  SI the text, DI output position
;   out: DI behind it
;   changed: AL, SI, DI
putText:
        lodsb
        test al, al
        jz .done
        call putChar
        jmp putText
.done:  ret

; putChar: AL into the line. Output goes through DS, so ES may point anywhere meanwhile.
;   in:  AL, DI output position
;   out: DI one further
;   changed: DI
putChar:
        mov [di], al
        inc di
        ret

; putHexWord: AX as four hexadecimal digits.
;   in:  AX, DI output position
;   out: DI four further
;   changed: AX, BX, CX, DI
putHexWord:
        mov cx, 4
.digit: rol ax, 4
        mov bx, ax
        and bx, 0Fh
        mov bl, [hexDigits + bx]
        mov [di], bl
        inc di
        loop .digit
        ret

; writeLine: the line from `line` up to DI, then CR LF, on standard output.
;   in:  DI the end of the line
;   out: nothing
;   changed: AX, BX, CX, DX, DI
writeLine:
        mov word [di], 0A0Dh
        add di, 2
        mov ah, 40h
        mov bx, 1
        mov cx, di
        sub cx, line
        mov dx, line
        int 21h
        ret

hexDigits:      db "0123456789ABCDEF"
vectorText:     db "I13 ", 0
deviceText:     db "DEV ", 0
blockText:      db "MCB ", 0
subText:        db "SUB ", 0

firstBlock:     dw 0
blockSegment:   dw 0
subSegment:     dw 0
subEnd:         dw 0
deviceOffset:   dw 0
deviceSegment:  dw 0
itemsLeft:      dw 0
line:           times 64 db 0

%if listNulDevice != 22h || listFirstBlock != -2
%error the NUL device and the first memory block lie where DOS 3.1 and later keep them
%endif
