; The one-warning rule: the resident filter's way of sparing the user a second warning for a
; request the user has just seen refused. DOS retries a refused write a few times before it asks
; what to do, and every try used to bring the warning screen again. The builder places these bytes
; behind the table's mode bytes (behind the extended-request routine when that is there too) and
; points the filter's warnJump at rule and its stampJump at stamp; the code is position
; independent and reaches the image only through the fixed program offsets of
; resident_offsets.inc (image.asm asserts them).
;
; The rule: a request that a System interval refuses brings the warning, unless it is the request
; refused last after the warning (the same key, so the same drive and sector, and the same
; function) and at most a second (18 ticks of the BIOS clock at 0040:006Ch) has passed since that
; refusal ended; then it is refused without a new warning, and the second runs on from this
; refusal. Any other request brought to a warning ends that, and so does the time passing. The
; state lives at refusalState in the filter's own bytes.

        bits 16
        cpu 186

%include "resident_offsets.inc"

ticksAgain      equ 18              ; about one second of the BIOS clock

; The state's fields, from refusalStateAt.
stateKey        equ 0               ; 4 bytes, low word first
stateFunction   equ 4
stateTicks      equ 5               ; the BIOS tick count (low word) when the refusal ended

oneWarning:
        jmp short rule                  ; warnJump: this module's first byte; stampJump: stamp

; From the end of the warning screen (stampJump): note the time of the user's ESC.
; In: BP = SP = frame. Out: refuse. Changes AX DS.
stamp:
%if stamp - oneWarning != 2
  %error "stampJump leads to the module's byte 2 (oneWarningStampOffset in one_warning.h)"
%endif
        call biosTicks
        mov [refusalStateAt + stateTicks], ax
refused:
        push word refuseAt
        ret

; From a System interval (warnJump, for systemMode).
; In: DX:BX the request's key, BP = SP = frame. Out: refuse, or the warning screen (plainWarning).
; Changes AX CX DI DS.
rule:
        call biosTicks
        mov di, refusalStateAt
        sub ax, [di + stateTicks]       ; ticks since the last refusal ended ...
        add [di + stateTicks], ax       ; ... and a refusal at once renews the second
        mov cl, [bp + frameAH]
        cmp ax, ticksAgain
        jae .warn
        cmp bx, [di + stateKey]
        jne .warn
        cmp dx, [di + stateKey + 2]
        jne .warn
        cmp cl, [di + stateFunction]
        je refused                      ; the same request again at once: no new warning
.warn:  mov [di + stateKey], bx
        mov [di + stateKey + 2], dx
        mov [di + stateFunction], cl
        push word plainWarningAt
        ret

; Out: AX the low word of the BIOS tick count, DS = CS. Changes nothing else.
biosTicks:
        push byte 0
        pop ds
        mov ax, [046Ch]
        push cs
        pop ds
        ret
