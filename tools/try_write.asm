; TRYWRITE.COM: a DOS program for trying a protector out by hand. For two sectors of the first
; hard disk (80h), the master boot record at 0/0/1 and the boot sector of the first partition at
; 0/1/1, it reads the sector through the BIOS disk service and writes the same bytes back, and
; prints what each request returned. The disk's contents stay as they were when the write passes.
; A filter that warns paints the top three rows and leaves the cursor there, so the program keeps
; its own lines below them and puts the cursor back after every request.
; Exit status: 0 when every request was answered with success, 1 otherwise.
        cpu     8086
        org     100h

start:
        mov     ah, 03h                 ; cursor of page 0: DH = row
        mov     bh, 0
        int     10h
        cmp     dh, 3
        jae     below_warning_rows
        mov     dx, line_end
        call    print
        jmp     start
below_warning_rows:
        mov     si, targets
next_target:
        lodsw                           ; AX = CX value (cylinder, sector) of the request
        or      ax, ax
        jz      finish
        mov     [address_cx], ax
        lodsw                           ; AX = DX value (head, drive)
        mov     [address_dx], ax
        lodsw                           ; AX = name of the sector
        mov     dx, ax
        call    print
        push    si

        mov     ax, 0201h               ; read one sector
        call    disk_request
        mov     dx, read_text
        call    report
        jc      skip_write              ; nothing read, nothing to write back
        mov     ax, 0301h               ; write the same sector back
        call    disk_request
        mov     dx, write_text
        call    report
skip_write:
        mov     dx, line_end
        call    print
        pop     si
        jmp     next_target

finish:
        mov     al, [failures]
        mov     ah, 4Ch
        int     21h

; disk_request: one request for the sector in address_cx/address_dx into buffer.
;   in: AX = function and count. out: CF and AH as the disk service returned them; the cursor
;   where it was before. changed: AX, BX, CX, DX, ES.
disk_request:
        push    ax
        mov     ah, 03h                 ; keep the cursor, which a warning would move
        mov     bh, 0
        int     10h
        mov     [cursor], dx
        pop     ax
        push    ds
        pop     es
        mov     bx, buffer
        mov     cx, [address_cx]
        mov     dx, [address_dx]
        int     13h
        pushf
        push    ax
        mov     ah, 02h
        mov     bh, 0
        mov     dx, [cursor]
        int     10h
        pop     ax
        popf
        ret

; report: prints the request's name (DX) and its outcome.
;   in: DX = name text, CF and AH = the request's result. out: CF as it came in.
;   changed: AX, BX, CX, DX.
report:
        pushf
        mov     bl, ah
        call    print
        popf
        pushf
        jc      report_failure
        mov     dx, ok_text
        call    print
        popf
        ret
report_failure:
        mov     byte [failures], 1
        mov     dx, refused_text
        call    print
        mov     al, bl
        call    print_hex
        mov     dx, status_end
        cmp     bl, 03h
        jne     report_failure_text
        mov     dx, protected_text
report_failure_text:
        call    print
        popf
        ret

; print: a '$'-terminated text through DOS function 09h.
;   in: DX = text. changed: AX.
print:
        mov     ah, 09h
        int     21h
        ret

; print_hex: AL as two hexadecimal digits.
;   in: AL. changed: AX, CX, DX.
print_hex:
        mov     cl, 4
        mov     ah, al
        shr     al, cl
        call    print_digit
        mov     al, ah
        and     al, 0Fh
print_digit:
        push    ax
        add     al, '0'
        cmp     al, '9'
        jbe     print_digit_out
        add     al, 'A' - '9' - 1
print_digit_out:
        mov     dl, al
        mov     ah, 02h
        int     21h
        pop     ax
        ret

; Requests: CX (cylinder 0, sector 1), DX (head, drive 80h), name; a zero word ends the list.
targets:
        dw      0001h, 0080h, mbr_name
        dw      0001h, 0180h, boot_name
        dw      0

mbr_name        db      'MBR of HD0 (0/0/1):     $'
boot_name       db      'Boot sector C: (0/1/1): $'
read_text       db      'read $'
write_text      db      ', write $'
ok_text         db      'done$'
refused_text    db      'refused, status $'
status_end      db      'h$'
protected_text  db      'h (write protected)$'
line_end        db      13, 10, '$'

failures        db      0
address_cx      dw      0
address_dx      dw      0
cursor          dw      0
buffer:                                 ; 512 bytes behind the program, inside its 64 KB
