; INT13.COM - issues BIOS disk requests (interrupt 13h) listed in a text file and writes what came
; back into another text file, for tests that run under DOS (DOSBox) against mounted disk images.
;
; Usage:  INT13 [REQUESTS [RESULTS]]      defaults: REQUESTS.TXT and RESULTS.TXT
;
; Request file: one request a line; fields are hexadecimal numbers (1 to 4 digits) separated by
; blanks; the letter may be in either case; empty lines are skipped. At most 4096 bytes.
;
;   R ax cx dx          int 13h with AX, CX, DX as given and ES:BX = an 8 KB buffer filled with
;                       EEh first (a classic read: AH=02h, AL=count, CX/DX = address)
;   W ax cx dx fill     the same with the buffer filled with the byte `fill` (a classic write)
;   E ax dx high low count [fill]
;                       an extended request through a disk address packet at DS:SI: AX and DX as
;                       given (AH=42h read, 43h write, DL drive), starting sector high:low (32-bit
;                       LBA, upper 32 bits 0), `count` sectors (at most 16), buffer the 8 KB buffer,
;                       filled with `fill` (default EEh)
;   K key               puts the key code into the keyboard buffer (int 16h function 05h), for a
;                       request that waits for a key (for example 011B for ESC)
;   V                   dumps the first three text rows (B800:0000, 480 character/attribute cells)
;   D ax                an int 13h request with only AX given (BX, CX, DX = 0)
;
; Result file: one line per request, upper-case hexadecimal, CR LF after each line:
;
;   R AX=hhhh CF=c DATA=<1024 digits: the first 512 bytes of the buffer afterwards>
;   W AX=hhhh CF=c
;   E AX=hhhh CF=c COUNT=hhhh[ DATA=<1024 digits>]    (COUNT: the packet's count afterwards;
;                                                       DATA only for 42h)
;   K AL=hh
;   V CELLS=<1920 digits: character, attribute, character, ... from row 0, column 0>
;   D AX=hhhh CF=c
;   ? <the line's first letter>                        (an unknown request, nothing issued)
;
; AX is the register after the request, CF the carry flag (0 or 1). Exit code 0, or 1 when the
; request file could not be read or the result file not created.

        bits 16
        cpu 186
        org 100h

inputMax        equ 4096
bufferBytes     equ 8192

start:
        cld
        call readNames
        mov ax, 3D00h
        mov dx, inName
        int 21h
        jc fail
        mov bx, ax
        mov ah, 3Fh
        mov cx, inputMax
        mov dx, input
        int 21h
        jc fail
        add ax, input
        mov [inputEnd], ax
        mov ah, 3Eh
        int 21h

        mov si, input
        mov di, output
nextLine:
        call skipBlanks
        cmp si, [inputEnd]
        jae finish
        lodsb
        cmp al, 13
        je nextLine
        cmp al, 10
        je nextLine
        and al, 0DFh                    ; upper case
        cmp al, 'R'
        je opRead
        cmp al, 'W'
        je opWrite
        cmp al, 'E'
        je opExtended
        cmp al, 'K'
        je opKey
        cmp al, 'V'
        je opVideo
        cmp al, 'D'
        je opPlain
        mov ah, al
        mov al, '?'
        stosb
        mov al, ' '
        stosb
        mov al, ah
        stosb
endLine:
        call putNewline
.skip:  cmp si, [inputEnd]
        jae nextLine
        lodsb
        cmp al, 10
        jne .skip
        jmp nextLine

finish:
        mov ah, 3Ch
        xor cx, cx
        mov dx, outName
        int 21h
        jc fail
        mov bx, ax
        mov cx, di
        sub cx, output
        mov ah, 40h
        mov dx, output
        int 21h
        mov ah, 3Eh
        int 21h
        mov ax, 4C00h
        int 21h
fail:
        mov ax, 4C01h
        int 21h

; ---- requests ---------------------------------------------------------------------------------
opRead:
        mov [opLetter], al
        call readHex
        mov [regAX], ax
        call readHex
        mov [regCX], ax
        call readHex
        mov [regDX], ax
        mov al, 0EEh
        call fillBuffer
        call classicRequest
        call putStatus
        call putData
        jmp endLine

opWrite:
        mov [opLetter], al
        call readHex
        mov [regAX], ax
        call readHex
        mov [regCX], ax
        call readHex
        mov [regDX], ax
        call readHex
        call fillBuffer
        call classicRequest
        call putStatus
        jmp endLine

opPlain:
        mov [opLetter], al
        call readHex
        mov [regAX], ax
        xor ax, ax
        mov [regCX], ax
        mov [regDX], ax
        call classicRequest
        call putStatus
        jmp endLine

opExtended:
        mov [opLetter], al
        call readHex
        mov [regAX], ax
        call readHex
        mov [regDX], ax
        call readHex
        mov [packet + 10], ax           ; LBA bits 31-16
        call readHex
        mov [packet + 8], ax            ; LBA bits 15-0
        call readHex
        mov [packet + 2], ax            ; count
        call skipBlanks
        mov al, 0EEh
        call atHexDigit
        jc .fill
        call readHex
.fill:  call fillBuffer
        mov byte [packet], 16
        mov byte [packet + 1], 0
        mov word [packet + 4], buffer
        mov [packet + 6], ds
        xor ax, ax
        mov [packet + 12], ax
        mov [packet + 14], ax
        push si
        push di
        mov ax, [regAX]
        mov dx, [regDX]
        mov si, packet
        int 13h
        pushf
        pop word [resultFlags]
        mov [resultAX], ax
        pop di
        pop si
        call putStatus
        mov bx, countText
        call putText
        mov ax, [packet + 2]
        call putHexWord
        cmp byte [regAX + 1], 42h
        jne endLine
        call putData
        jmp endLine

opKey:
        mov [opLetter], al
        call readHex
        mov cx, ax
        mov ah, 05h
        int 16h
        mov ah, al
        mov al, 'K'
        stosb
        mov bx, alText
        call putText
        mov al, ah
        call putHexByte
        jmp endLine

opVideo:
        stosb
        mov bx, cellsText
        call putText
        push ds
        push si
        mov ax, 0B800h
        mov ds, ax
        xor si, si
        mov cx, 960
.cell:  lodsb
        call putHexByte
        loop .cell
        pop si
        pop ds
        jmp endLine

; classicRequest: int 13h with regAX, regCX, regDX and ES:BX = buffer; keeps SI, DI.
classicRequest:
        push si
        push di
        push ds
        pop es
        mov ax, [regAX]
        mov cx, [regCX]
        mov dx, [regDX]
        mov bx, buffer
        int 13h
        pushf
        pop word [resultFlags]
        mov [resultAX], ax
        push ds
        pop es
        pop di
        pop si
        ret

; ---- output -----------------------------------------------------------------------------------
; putStatus: "<op> AX=hhhh CF=c"
putStatus:
        mov al, [opLetter]
        stosb
        mov bx, axText
        call putText
        mov ax, [resultAX]
        call putHexWord
        mov bx, cfText
        call putText
        mov al, [resultFlags]
        and al, 1
        add al, '0'
        stosb
        ret

; putData: " DATA=" and the first 512 bytes of the buffer
putData:
        mov bx, dataText
        call putText
        push si
        mov si, buffer
        mov cx, 512
.byte:  lodsb
        call putHexByte
        loop .byte
        pop si
        ret

; putText: the zero-terminated text at BX
putText:
        mov al, [bx]
        inc bx
        test al, al
        jz .done
        stosb
        jmp putText
.done:  ret

putNewline:
        mov ax, 0A0Dh
        stosw
        ret

putHexWord:
        push ax
        mov al, ah
        call putHexByte
        pop ax
putHexByte:
        push ax
        shr al, 4
        call putHexDigit
        pop ax
        push ax
        and al, 0Fh
        call putHexDigit
        pop ax
        ret
putHexDigit:
        add al, '0'
        cmp al, '9'
        jbe .store
        add al, 'A' - '9' - 1
.store: stosb
        ret

; ---- input ------------------------------------------------------------------------------------
; skipBlanks: SI past spaces and tabs
skipBlanks:
        cmp si, [inputEnd]
        jae .done
        cmp byte [si], ' '
        je .next
        cmp byte [si], 9
        jne .done
.next:  inc si
        jmp skipBlanks
.done:  ret

; atHexDigit: CF clear when [SI] is a hexadecimal digit (AL kept)
atHexDigit:
        cmp si, [inputEnd]
        jae .no
        push ax
        mov al, [si]
        call digitValue
        pop ax
        ret
.no:    stc
        ret

; digitValue: AL digit -> AL value, CF set when AL is no hexadecimal digit
digitValue:
        cmp al, '0'
        jb .no
        cmp al, '9'
        jbe .decimal
        and al, 0DFh
        cmp al, 'A'
        jb .no
        cmp al, 'F'
        ja .no
        sub al, 'A' - 10
        clc
        ret
.decimal:
        sub al, '0'
        clc
        ret
.no:    stc
        ret

; readHex: AX = the hexadecimal number at SI (after blanks); 0 when there is none
readHex:
        call skipBlanks
        xor dx, dx
.digit: cmp si, [inputEnd]
        jae .done
        mov al, [si]
        call digitValue
        jc .done
        inc si
        shl dx, 4
        or dl, al
        jmp .digit
.done:  mov ax, dx
        ret

; fillBuffer: the whole buffer with AL
fillBuffer:
        push di
        push ds
        pop es
        mov di, buffer
        mov cx, bufferBytes
        rep stosb
        pop di
        ret

; readNames: up to two names from the command tail into inName and outName
readNames:
        mov si, 81h
        mov cl, [80h]
        xor ch, ch
        add cx, si
        mov di, inName
        call .name
        mov di, outName
.name:  cmp si, cx                      ; skip blanks
        jae .done
        cmp byte [si], ' '
        ja .copy
        inc si
        jmp .name
.copy:  mov bx, di
.char:  cmp si, cx
        jae .end
        lodsb
        cmp al, ' '
        jbe .end
        mov [bx], al
        inc bx
        jmp .char
.end:   mov byte [bx], 0
.done:  ret

; ---- data -------------------------------------------------------------------------------------
axText:     db " AX=", 0
cfText:     db " CF=", 0
alText:     db " AL=", 0
countText:  db " COUNT=", 0
dataText:   db " DATA=", 0
cellsText:  db " CELLS=", 0
inName:     db "REQUESTS.TXT", 0
            times 80 db 0
outName:    db "RESULTS.TXT", 0
            times 80 db 0

opLetter:   db 0
regAX:      dw 0
regCX:      dw 0
regDX:      dw 0
resultAX:   dw 0
resultFlags: dw 0
inputEnd:   dw 0
packet:     times 16 db 0

fileEnd:
input       equ fileEnd                         ; the request file, not in the program file
buffer      equ input + inputMax                ; 8 KB
output      equ buffer + bufferBytes            ; the results, up to the stack
