; The one-warning rule: the resident filter's way of sparing the user a second warning for a
; request the user has just seen refused. DOS retries a refused write a few times before it asks
; what to do, and every try used to bring the warning screen again. The builder places these bytes
; behind the table's mode bytes (behind the extended-request routine when that is there too) and
; points the filter's stampJump at stamp (byte 0) and its warnJump at rule (byte 1); the code is
; position independent and reaches the image only through the fixed program offsets of
; resident_offsets.inc (image.asm asserts them).
;
; The rule: a request that a System interval refuses brings the warning, unless it is the request
; whose warning the user ended last (the same key, so the same drive and sector, and the same
; function) and at most a second (18 ticks of the BIOS clock at 0040:006Ch) has passed since the
; last refusal or the end of a warning, in the same hour of the BIOS clock; then it is refused
; without a new warning, and the second runs on from this refusal. Any other request brought to a
; warning ends that, and so do the time passing and the clock's hour changing (at midnight the
; count goes back to 0, and its hour with it). A warning that is not the rule's own (the tracing
; warning, the 43h fallback's) leaves no request to spare: only the rule's warning names one, as
; pending, and the end of the next warning moves the pending request into place or, when there is
; none, leaves none in place. The state lives at refusalState in the filter's own bytes.
;
; The clock: the BIOS count is a doubleword of 1800B0h ticks a day; its low word turns every hour
; (65536 ticks), its third byte is the hour of the day (0 to 18h). The rule reads both with one lds
; (no timer interrupt between them) and keeps the low word and the hour; a count that stands (the
; timer held off) is no time passing.

        bits 16
        cpu 186

%include "resident_offsets.inc"

ticksAgain      equ 18              ; about one second of the BIOS clock

; The state's fields, from refusalStateAt.
stateKey        equ 0               ; 4 bytes, low word first: the key of the request refused last
stateTicks      equ 4               ; the BIOS count's low word at the last refusal or warning's end
stateHour       equ 6               ; the count's third byte (its hour) then
stateFunction   equ 7               ; the function of the request that is spared; 0: none
statePending    equ 8               ; the function of the one whose warning is on screen; 0: none

%if statePending + 1 != file.refusalStateLength
  %error "the state's fields fill refusalState (file.refusalStateLength in image_offsets.inc)"
%endif
; The rule compares stateHour and stateFunction as one word, and the stamp moves statePending into
; stateFunction by shifting the word they make.
%if stateFunction != stateHour + 1 || statePending != stateFunction + 1
  %error "stateHour, stateFunction and statePending follow each other"
%endif

oneWarning:

; From the end of every warning screen (stampJump): the time of the user's ESC, and the request
; that is spared from now on, the pending one or none.
; In: BP = SP = frame. Out: refuse. Changes AX CX DI DS.
stamp:
%if stamp - oneWarning != 0
  %error "stampJump leads to the module's byte 0 (oneWarningStampOffset in one_warning.h)"
%endif
        stc                             ; the stamp, for the branch behind the clock

; From a System interval (warnJump, for systemMode), where the filter's dispatch left CF = 0.
; In: DX:BX the request's key, BP = SP = frame. Out: refuse, or the warning screen (plainWarning).
; Changes AX CX DI DS.
rule:
%if rule - oneWarning != 1
  %error "warnJump leads to the module's byte 1 (oneWarningRuleOffset in one_warning.h)"
%endif
        push byte 0                     ; nothing here changes the flags before the jnc
        pop ds
        lds ax, [046Ch]                 ; AX the count's low word, DS its high word: the hour
        mov cx, ds
        push cs
        pop ds
        mov di, refusalStateAt
        xchg ax, [di + stateTicks]      ; the clock noted, for every refusal and every ESC;
        xchg cl, [di + stateHour]       ; AX and CL what it said before
        jnc .request
        shr word [di + stateFunction], 8        ; the pending request spared, or none
.refused:
        jmp [di + refuseVectorAt - refusalStateAt]

.request:
        mov ch, [bp + frameAH]          ; CX: the hour before, the function
        sub ax, [di + stateTicks]
        dec ax                          ; AX = before - now - 1: NOT (ticks since the last refusal)
        cmp ax, -ticksAgain             ; NOT 17
        jb .warn                        ; a second or more (or a clock that went back)
        cmp bx, [di + stateKey]
        jne .warn
        cmp dx, [di + stateKey + 2]
        jne .warn
        cmp cx, [di + stateHour]        ; the same hour, and the request spared has this function
        je .refused                     ; the same request again at once: no new warning
.warn:  mov [di + stateKey], bx
        mov [di + stateKey + 2], dx
        mov [di + statePending], ch
        jmp [di + plainWarningVectorAt - refusalStateAt]
