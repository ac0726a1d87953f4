; The resident protector image: 782 bytes of 80186 code and data that run unchanged as a DOS
; program (loaded at offset 100h of its program segment) and as a character-device driver
; (loaded at offset 0 of its segment).
;
; Labels are program offsets (org 100h). The filter and the program-mode installer address the
; image's data by program offsets; the device routines address the header and requestPointer
; through CS by file offsets, which are the driver's own (file.NAME, from image_offsets.inc).
;
; Every fixed offset is written once, in image_offsets.inc, and asserted here by its name: a layout
; slip fails the build. The generator patches the table, entryCount, extendedJump, warnJump,
; stampJump, keepEnd and breakOffset in place (C++ reads the same offsets from the include), and
; places the extended-request routine (extended_request.asm) and the one-warning rule
; (one_warning.asm) behind the table's mode bytes when they fit there; keepEnd and breakOffset then
; keep them resident.

%include "resident_offsets.inc"

        bits 16
        cpu 186
        org file.programOffsetBase

; ---- layout assertions --------------------------------------------------------------------------
; assertAt OFFSET: the next byte sits at file offset OFFSET (division by zero otherwise).
%macro assertAt 1
  %%ok equ 1 / ((%1) == ($ - $$))
%endmacro
; padTo OFFSET: fill with NOPs up to file offset OFFSET; fails when the code already runs past it.
%macro padTo 1
        times (%1) - ($ - $$) nop
        assertAt %1
%endmacro

warningLength   equ 37
traceLength     equ 21

; ================================================================================================
; Device header (file offsets 00h-11h), which is also the first instruction in program mode.
; ================================================================================================
image:
        assertAt file.headerNextOffset
        db 0EBh, 10h                    ; next-driver link offset / jmp short programJump
        dw 0FFFFh                       ; next-driver link segment
        dw 8000h                        ; attributes: character device
        dw file.strategyRoutine         ; strategy routine (INIT makes it 0011h)
        dw file.interruptRoutine        ; interrupt routine (INIT makes it 0011h)
        db "Kolvex "                    ; device name, first seven bytes
farReturnByte:
        assertAt file.farReturnByte
        retf                            ; eighth name byte; later device calls return here

programJump:
        assertAt file.programJump
        jmp near programEntry

; ================================================================================================
; AccessFilter: the interrupt 13h handler.
; In:  a BIOS disk request (AH function, AL count, CH/CL/DH/DL address, ES:BX buffer; for the
;      extended functions DS:SI a disk address packet), the caller's interrupt frame on the stack,
;      interrupts disabled.
; Out: passOn - the previous handler runs with the caller's registers, flags and frame;
;      refuse - AH = 03h, CF = 1; fakeSuccess - CF = 0, AH the function number (00h for the
;      extended functions). Both return every other register as passed and the caller's own flags
;      from its frame (its interrupt flag among them) apart from the carry.
; Stack: 20 bytes of saves (plus, during the warning screen, what it and the BIOS use; for the
;      extended functions, what the routine and function 08h of the previous handler use; for the
;      one-warning rule, 2 bytes).
;
; Classic functions 00h-0Fh: by classTable and the interval of the first sector; the three formats
; (05h, 06h, 07h) alike.
; Extended functions 42h (read) and 43h (write): through extendedJump, which the builder points
; at the extended-request routine it placed behind the table's mode bytes (extended_request.asm:
; the packet's first sector as a cylinder, head and sector, then the classic path as 02h or 03h).
; A table too long to leave room for the routine gets a fallback instead, which does not pass on
; what it cannot check: 43h brings the warning and is refused; 42h passes, or is refused when the
; table holds a Hidden interval or a byte that is no mode (the builder picks which fallback).
; 44h (verify) and 47h (seek) move no data and pass, like 04h and 0Ch; so does every other
; function above 0Fh.
;
; A System interval goes through warnJump, which the builder points at the one-warning rule
; (one_warning.asm) when it placed that behind the table: the same request refused again at once is
; refused without a new warning. Behind every warning screen (the rule's, the tracing warning, the
; 43h fallback's), stampJump lets the rule note the time of the user's ESC and whether the warning
; was its own. Without the rule both jumps lead on to the next instruction.
;
; Anti-tracing check: a tracer single-stepping the handler gets a trap interrupt after every
; instruction, and the processor pushes that interrupt's frame on our stack, just below SP. The
; filter briefly raises SP over a word it has just set to 0 and then checks the word: only a
; trap between the two instructions can have changed it (to a flags image, which is never 0,
; since flags bit 1 always reads 1). Interrupts are disabled here, so no hardware interrupt can
; write there instead. A normal request pays seven instructions and sees nothing; a traced one
; never reaches the far jump to the previous handler: it gets the warning screen with traceText
; in front of the warning text and is refused.
; ================================================================================================
accessFilter:
        assertAt file.filterEntry
        cli                             ; also for callers that arrive through pushf/call far
        pushf
        push ds
        pusha                           ; AX CX DX BX SP BP SI DI
        mov bp, sp
        pop di                          ; DI's slot on top: make it a known 0 ...
        push byte 0
        pop bx                          ; ... and step over it: a trap now overwrites it
        cmp [bp + frameDI], bx
        push di                         ; DI's slot restored, flags kept (SI and DI as passed)
        jne traced

        mov al, ah                      ; the function, for classTable
        cmp al, 0Fh
        jbe classicRequest
        sub al, 42h                     ; 0 extended read, 1 extended write
        cmp al, 1
        ja passOn                       ; other functions above 0Fh: interrupts still off
; 42h and 43h, AL as above, ZF set for 43h, interrupts still off.
        assertAt file.extendedJumpField - 1
        jmp near extendedReadsRefused   ; extendedJump: the routine or a fallback, patched
extendedJump equ $ - 2
        assertAt file.extendedJumpField + 2

; A traced request: the warning screen with traceText (and the warning text behind it).
traced:
        mov bp, traceText
        jmp short warnScreen
        nop

; Where the extended-request routine ends, its own word (AL 0 read, 1 write) on the stack:
; lastAddress for a sector beyond cylinder 1023 (or beyond 2^32 sectors), asClassic with CH, CL and
; DH the sector's classic address. In: BP = frame. Out: classicRequest with AL 02h or 03h, AH 0,
; CX and DX the classic address. Changes AX CX DX.
lastAddress:
        assertAt file.lastAddress
        or cx, byte -1                  ; cylinder 1023, sector 63 ...
        mov dh, cl                      ; ... head 255: the drive's last interval governs
asClassic:
        assertAt file.asClassic
        mov dl, [bp + frameDX]          ; the drive
        pop ax
        add al, 2                       ; 02h read, 03h write
        cbw                             ; AH 0: an Ignored write answers with status 00h

; In: AL function 00h-0Fh, AH what an Ignored write reports, CX/DX the address; DS = anything.
classicRequest:
        sti
        mov bx, cs                      ; not through the stack: 20 bytes is all it takes
        mov ds, bx                      ; DS = image (program offsets)
        mov bx, classTable
        xlat                            ; AL = class: 0, 1 read, 2 write, 80h format
        test al, al
        jz passOn

; DiskKey of the request into DX (bits 31-16) : BX (bits 15-0).
        mov bh, ch                      ; cylinder bits 7-0
        mov bl, dh                      ; head
        shl bx, 6                       ; cylinder bits 1-0, head, six zero bits
        rol cl, 2                       ; CL: sector, cylinder bits 9-8
        ror cx, 2                       ; CH: cylinder bits 9-2; CL: cylinder bits 1-0, sector
        mov dh, dl                      ; drive
        mov dl, ch
        and cl, 3Fh                     ; sector
        or bl, cl

; Scan: the entry just before the first key (from the second on) that is greater than the request
; key governs; the last one when none is; the first one when the key lies below the second key, so
; also below its own (the lowest, in the ascending tables the generator builds).
; In:  DX:BX request key, AL class. Out: CL mode byte of the governing entry; DX:BX kept, the key
;      a warning names.
scanTable:
        assertAt file.entryCountField - 1
        mov cx, 0                       ; entryCount, patched
entryCount equ $ - 2
        assertAt file.entryCountField + 2
        jcxz passOn                     ; no table: nothing to protect
        imul di, cx, 5                  ; mode bytes end at tableArea + 5n
        mov si, tableArea               ; SI = governing candidate
        jmp short .next
.scan:  cmp dx, [si + 6]                ; next key, high words
        jne .decided
        cmp bx, [si + 4]                ; low words
.decided:
        jb .found                       ; request below the next key: the candidate governs
        add si, 4
.next:  loop .scan
.found: sub di, cx                      ; CX = entries behind the candidate
        mov cl, [di + tableArea - 1]    ; its mode byte; CH = 0 (at most 49 behind)
        cmp cl, 4
        ja refuse                       ; not a mode: refused as if Hidden
        cmp al, 1
        jne .dispatch
        cmp cl, 3
        jne passOn                      ; reads pass everywhere but in Hidden intervals
.dispatch:
        mov si, cx
        add si, si                      ; CF = 0 (SI at most 8): the one-warning rule relies on it
        jmp [si + modeDispatch]

        padTo file.extendedReadsPassed
; Fallback for a table with no Hidden interval: 42h passes.
extendedReadsPassed:
        assertAt file.extendedReadsPassed
        je extendedWrite                ; 43h: the warning, refused

; ---- the actions (modeDispatch): reached by writes and formats, and by reads of Hidden intervals;
; BP = frame ------------------------------------------------------------------------------------
writeMode:
passOn:
        assertAt file.passOn
        popa
        pop ds
        popf                            ; interrupts off, as the interrupt left them
        assertAt file.savedVectorField - 1
        jmp 0:0                         ; savedVector, written by every activation path
savedVector equ $ - 4
        assertAt file.savedVectorField + 4

; A System interval: the one-warning rule, or the warning at once. In: DX:BX the key, BP = frame.
systemMode:
        assertAt file.warnJumpField - 1
        jmp near plainWarning           ; warnJump: the rule or the next instruction, patched
warnJump equ $ - 2
        assertAt file.warnJumpField + 2

; Fallback for a table with a Hidden interval (or a byte that is no mode): 42h refused. Also the
; template's own: a table that was never built protects by refusing.
extendedReadsRefused:
        assertAt file.extendedReadsRefused
        jne refuse                      ; 42h
extendedWrite:
plainWarning:
        assertAt file.plainWarning
        mov bp, warningText

; Warning screen, then refuse.
; In: CS:BP text, which runs to the end of warningText. Changes AX BX CX DX; keeps ES; BP = SP
; (the frame) behind it.
warnScreen:
        sti
        push es
        mov ah, 0Fh
        int 10h                         ; AL = current video mode
        push ax
        mov ax, 0083h                   ; mode 3, video memory kept
        int 10h
        mov ah, 02h
        mov bx, 00CFh                   ; page 0; BL the attribute for function 09h
        cwd                             ; row 0, column 0 (AX is positive)
        int 10h
        mov ax, 0900h                   ; character 00h
        mov cx, 240                     ; three rows
        int 10h
        mov ax, 1301h                   ; characters only, cursor moved
        mov cx, warningText + warningLength
        sub cx, bp
        mov dx, 0109h                   ; row 1, column 9
        push cs
        pop es
        int 10h
.key:   mov ah, 0
        int 16h
        cmp ax, 011Bh                   ; ESC
        jne .key
        pop ax
        or al, 80h                      ; the old mode, video memory kept
        mov ah, 0
        int 10h
        pop es
        mov bp, sp
        jmp near refuse                 ; stampJump: the rule notes the time of the ESC, or on
stampJump equ $ - 2
        assertAt file.stampJumpField + 2

; refuse and fakeSuccess write AH and the carry into the frame and return to the caller.
readMode:
hiddenMode:
refuse:
        assertAt file.refuseAction
        mov sp, bp                      ; the extended-request routine may have left words there
        mov ah, 03h                     ; write protected
        stc
        db 0B1h                         ; mov cl, imm8: steps over the clc
ignoreMode:
fakeSuccess:
        clc                             ; AH: the function number, or 00h from asClassic
        mov [bp + frameAH], ah
        rcr byte [bp + frameFlagsLow], 1        ; the caller's carry into bit 7 ...
        rol byte [bp + frameFlagsLow], 1        ; ... and CF in its place: the caller's CF = CF
returnToCaller:
        popa
        pop ds
        popf
        iret                            ; the caller's flags, with the carry as set

; What the one-warning rule keeps between requests (one_warning.asm): the key of the request
; refused last (4 bytes), the BIOS clock's low word and hour at the last refusal or ESC, the
; function of the request spared and of the one whose warning is on the screen. Zero in every file;
; nothing but the rule writes it, in the copy that is resident.
refusalState:
        assertAt file.refusalState
        times file.refusalStateLength db 0

; The warning's program offset, for the rule's indirect jump (its own code cannot name it); the
; rule's jump to refuse goes through modeDispatch's readMode instead.
plainWarningVector:
        assertAt file.plainWarningVector
        dw plainWarning
%if readMode != refuse
  %error "the one-warning rule refuses through readMode's slot of modeDispatch (refuseVectorAt)"
%endif

        padTo file.traceText
filterEnd:

; ================================================================================================
; Texts and tables
; ================================================================================================
traceText:
        assertAt file.traceText
        db "No tracing allowed ! "
        assertAt file.traceText + traceLength
warningText:
        assertAt file.warningText
        db "protected fields writing ! ", 07h, "Press ESC"
        assertAt file.warningText + warningLength
modeDispatch:
        assertAt file.modeDispatch
        dw writeMode, readMode, systemMode, hiddenMode, ignoreMode
classTable:
        assertAt file.classTable
        db 0, 0, 1, 2, 0, 80h, 80h, 80h, 0, 0, 1, 2, 0, 0, 1, 2
tableArea:
        assertAt file.tableArea
        times file.tableAreaLength db 0 ; keys (4 bytes each), then mode bytes

; ================================================================================================
; Program entry (program mode): hook interrupt 13h and stay resident.
; ================================================================================================
earlyExit:
        assertAt file.earlyExit
        mov ax, 4C00h
        int 21h

; In: CS = DS = ES = program segment. Does not return.
; The carry test at this point is dropped on purpose: nothing in the system sets the carry flag
; before the program starts, so the test could only skip the installation at random, silently.
programEntry:
        assertAt file.programEntry
        push cs
        pop ds
        nop                             ; where the carry test stood
        nop
        mov ax, 3513h
        int 21h                         ; ES:BX = current handler
        mov [savedVector], bx
        mov [savedVector + 2], es
        mov ax, 2513h
        mov dx, accessFilter
        int 21h
        mov ah, 62h
        int 21h                         ; BX = program segment prefix
        mov ds, bx
        mov es, [2Ch]                   ; environment
        mov ah, 49h
        int 21h
        assertAt file.keepEndField - 1
        mov dx, 0367h                   ; keepEnd, patched
keepEnd equ $ - 2
        assertAt file.keepEndField + 2
        inc dx
        int 27h
        assertAt file.strategyRoutine - 3
        db 0EBh, 7Ah, 90h               ; never executed

; ================================================================================================
; Device strategy routine. In: ES:BX request header. Out: requestPointer. Changes nothing else.
; ================================================================================================
strategyRoutine:
        assertAt file.strategyRoutine
        mov [cs:file.requestPointerField], bx
        mov [cs:file.requestPointerField + 2], es
        retf
requestPointer:
        assertAt file.requestPointerField
        dd 0

; ================================================================================================
; Device interrupt routine. In: requestPointer. Out: the request's status 0100h; INIT also hooks
; interrupt 13h and keeps the image through the table's mode bytes. Changes nothing else.
; ================================================================================================
interruptRoutine:
        assertAt file.interruptRoutine
        pusha
        push ds
        push es
        lds bx, [cs:file.requestPointerField]
        mov word [bx + 3], 0100h        ; done, no error: every command
        cmp byte [bx + 2], 0
        jne .done                       ; only INIT does anything
        or word [cs:file.headerNextOffset], byte -1 ; FFFFh: last driver of the file
        mov word [cs:file.headerStrategy], file.farReturnByte
        mov word [cs:file.headerInterrupt], file.farReturnByte
        mov byte [bx + 0Dh], 0          ; no units
        assertAt file.breakOffsetField - 3
        mov word [bx + 0Eh], 040Eh      ; breakOffset, patched
breakOffset equ $ - 2
        assertAt file.breakOffsetField + 2
        mov [bx + 10h], cs
        mov ax, cs
        sub ax, file.programOffsetBase / 16 ; program offsets hold from here
        mov ds, ax
        push byte 0
        pop es                          ; interrupt vector table
        cli
        mov ax, [es:4Ch]
        mov [savedVector], ax
        mov ax, [es:4Eh]
        mov [savedVector + 2], ax
        mov word [es:4Ch], accessFilter
        mov [es:4Eh], ds
        sti
.done:  pop es
        pop ds
        popa
        padTo file.imageLength - 1
        retf
        assertAt file.imageLength
