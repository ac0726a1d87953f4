; The extended-request routine: the resident filter's way of judging an extended read (42h) or
; write (43h) by the table. The builder places these bytes right behind the table's mode bytes,
; wherever the table ends, and points the filter's extendedJump at them; so the code is position
; independent and reaches the image only through the fixed program offsets of
; resident_offsets.inc (image.asm asserts them).
;
; The packet's first sector becomes a cylinder, head and sector with the drive's geometry from
; function 08h of the previous handler, and the request then takes the classic path as a read
; (02h) or write (03h) of that address: the same table scan, the same actions. A sector beyond
; cylinder 1023 stands for the drive's last address, so the drive's last interval governs it; so
; does a read of a sector of 2^32 or more, while a write there is refused. The request is refused
; when the drive's geometry is unknown, and when its packet does not lie whole in its segment.

        bits 16
        cpu 186

%include "resident_offsets.inc"

; In:  BP = SP = the filter's frame, AL 0 for 42h or 1 for 43h, DL the drive, DS:SI the disk
;      address packet (its sector number, 64 bits, at +8), interrupts off.
; Out: asClassic or lastAddress with its word (AL) on the stack and CH, CL, DH the classic
;      address; or refuse.
; Changes AX BX CX DX DI DS, which the frame gives back; keeps ES, SI and BP (function 08h of the
; previous handler keeps SI, DS and BP, as the BIOS's does).
; Stack: 4 bytes of its own, then the previous handler's (6 and its own).
extendedRequest:
        cmp si, byte -15
        jae .refused                    ; the packet runs past its segment's end: the BIOS reads
                                        ; it there, the routine's offsets would wrap
        push ax
        push es                         ; function 08h of the previous handler; floppy drives
        mov ah, 08h                     ; answer with ES:DI
        pushf                           ; interrupts off: entered as by an interrupt
        call far [cs:savedVectorAt]
        pop es
        jc .refused                     ; no geometry to go by
        and cx, 3Fh                     ; CX sectors per track, DH highest head
        jz .refused
        mov al, dh
        mul cl
        add ax, cx
        xchg ax, di                     ; DI = heads x sectors per track, at most 256 x 63
        mov ax, [si + 12]
        or ax, [si + 14]
        jnz .beyond2to32
        lds ax, [si + 8]                ; AX sector number bits 15-0 ...
        mov dx, ds                      ; ... DX bits 31-16
        cmp dx, di
        jae .lastAddress                ; beyond cylinder 65535, where the division overflows
        div di                          ; AX cylinder, DX sector within the cylinder
        cmp ax, 3FFh
        ja .lastAddress                 ; beyond cylinder 1023
        xchg ax, cx                     ; CX cylinder, AX sectors per track
        xchg ax, dx
        div dl                          ; AL head, AH sector - 1
        xchg cl, ch                     ; CH cylinder bits 7-0
        ror cl, 2                       ; CL bits 7-6: cylinder bits 9-8
        or cl, ah
        inc cx                          ; CL bits 5-0: the sector
        mov dh, al
        push word asClassicAt
        ret
.beyond2to32:
        cmp byte [bp + frameAH], 43h
        je .refused                     ; a write there: refused, for a BIOS that drops the upper
                                        ; half would write near the start of the disk
.lastAddress:
        push word lastAddressAt
        ret
.refused:
        push word refuseAt
        ret
