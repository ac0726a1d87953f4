; KEYFEED.COM: a resident keyboard script for end-to-end runs in DOSBox.
;
; Loads the key codes of KEYS.BIN (little-endian words, scan code high, character low), hooks
; interrupt 16h and stays resident. Whenever a program waits for a key (function 00h) while the
; BIOS type-ahead buffer is empty, the hook hands out the next scripted key at once. Keys that
; are waiting in the buffer (a program's own pushes through function 05h) come first, and every
; other function (01h peek, 05h push, ...) goes to the BIOS unchanged, so a program's flushes and
; pushes behave as they do on a real keyboard. After the script, ESC and N take turns, which
; leaves a program that asks before quitting on ESC.
        cpu 386
        org 100h

maxKeys equ 512

start:
        jmp install

; ---- resident part ---------------------------------------------------------------------------
previous16:     dd 0                    ; the BIOS keyboard service
nextKey:        dw scriptKeys           ; offset of the next scripted key
scriptEnd:      dw scriptKeys           ; offset just behind the last scripted key
fallbackTurn:   dw 0                    ; 0: ESC next, 1: N next

fallbackEscape  equ 011Bh
fallbackNo      equ 314Eh

; keyboardHook: the interrupt 16h handler.
;   in:  AH = function, other registers as the BIOS expects them
;   out: function 00h with an empty buffer: AX = next scripted key; otherwise as the BIOS returns
;   changed: AX (and what the BIOS changes); flags as the BIOS leaves them
keyboardHook:
        cmp ah, 00h
        je waitForKey
        jmp far [cs:previous16]

waitForKey:
        ; Ask the BIOS whether a key waits (function 01h, zero flag set when none).
        mov ah, 01h
        pushf
        call far [cs:previous16]
        jz handOutScripted
        mov ah, 00h
        jmp far [cs:previous16]

handOutScripted:
        push si
        mov si, [cs:nextKey]
        cmp si, [cs:scriptEnd]
        jae handOutFallback
        mov ax, [cs:si]
        add word [cs:nextKey], 2
        pop si
        iret

handOutFallback:
        mov ax, fallbackEscape
        xor word [cs:fallbackTurn], 1
        jnz fallbackChosen
        mov ax, fallbackNo
fallbackChosen:
        pop si
        iret

scriptKeys:
        times 2 * maxKeys db 0
residentEnd:

%if residentEnd - scriptKeys != 2 * maxKeys
%error the script area must hold exactly maxKeys words
%endif
%if residentEnd - start > 2048
%error the resident part grew unexpectedly
%endif

; ---- installation (dropped after going resident) ---------------------------------------------

; install: loads the script, hooks interrupt 16h, stays resident.
;   in:  DS = ES = CS = the program segment
;   out: does not return (interrupt 27h), or exits with status 1 when KEYS.BIN cannot be read
;   changed: everything
install:
        mov ax, 3D00h                   ; open KEYS.BIN for reading
        mov dx, scriptName
        int 21h
        jc installFailed
        mov bx, ax
        mov ah, 3Fh                     ; read at most maxKeys words
        mov cx, 2 * maxKeys
        mov dx, scriptKeys
        int 21h
        jc installFailed
        and ax, 0FFFEh                  ; whole words only
        add ax, scriptKeys
        mov [scriptEnd], ax
        mov ah, 3Eh                     ; close
        int 21h

        mov ax, 3516h                   ; keep the BIOS keyboard vector
        int 21h
        mov [previous16], bx
        mov [previous16 + 2], es
        mov ax, 2516h                   ; hook it
        mov dx, keyboardHook
        int 21h

        mov dx, residentEnd             ; bytes kept from the program segment prefix on
        int 27h

installFailed:
        mov ah, 09h
        mov dx, failedText
        int 21h
        mov ax, 4C01h
        int 21h

scriptName:     db "KEYS.BIN", 0
failedText:     db "KEYFEED: cannot read KEYS.BIN", 13, 10, "$"
