/* A .COM program: one segment, loaded at offset 0x100 of its program segment prefix. */
OUTPUT_FORMAT(binary)
OUTPUT_ARCH(i386)
ENTRY(_start)

/* Installing the filter copies 871 bytes of the image over PSP:0100h, so the bytes from the
   entry jump up to 0x100 + 3 + 871 hold nothing that runs or is read after the copy. */
landingZoneEnd = 0x100 + 3 + 871;
/* Stack and heap need room above the program's data. */
stackReserve = 0x1000;

SECTIONS
{
    . = 0x100;
    .entry : { KEEP(*(.text.entry)) }
    .landing : { __landingStart = .; . = landingZoneEnd; }
    .text : { *(.text.startup) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : {
        . = ALIGN(4);
        __initArrayStart = .;
        KEEP(*(SORT(.init_array.*)))
        KEEP(*(.init_array))
        __initArrayEnd = .;
        *(.data .data.*)
    }
    .bss (NOLOAD) : {
        __bssStart = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(2);
        __bssEnd = .;
    }
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) }
}

ASSERT(__bssEnd <= 0x10000 - stackReserve, "the .COM program does not fit its 64 KB segment")
