/* A .COM program: one segment, loaded at offset 0x100 of its program segment prefix. Linked as an
   ELF file, since the linker drops unused sections only for ELF output; objcopy then takes the flat
   binary from it (code and data from 0x100 on; BSS is cleared at start-up). */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

/* The generator (linked with installsIntoMemory defined) copies the driver image over its own
   PSP:0100h when it installs into memory, so the bytes from the entry jump up to 0x100 + 3 + 871
   hold nothing that runs or is read after the copy: the landing zone. Any other program has none. */
landingZoneEnd = DEFINED(installsIntoMemory) ? 0x100 + 3 + 871 : 0x100;
/* Stack and heap need room above the program's data. */
stackReserve = 0x1000;

SECTIONS
{
    . = 0x100;
    .entry : { KEEP(*(.text.entry)) }
    /* Code that has finished by the time the image is copied (start-up, argument splitting, the
       survey, the command line, the editor): the landing zone holds the first of it. */
    .text : { *(.text .text.*) }
    /* What runs during and after the copy: installIntoMemory and the DOS services it calls, marked
       RUNS_AFTER_COPY (screen/bios_dos.h). It starts behind the landing zone, and it calls or
       reads nothing in .entry or .text (checked below), so the copy can overwrite none of it. */
    .textAfterCopy MAX(., landingZoneEnd) : { *(.afterCopy) }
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

/* A reference from the code that runs after the copy into code the copy may have overwritten fails
   the link (a call to a helper of another file, a compiler-emitted memcpy, an inline function kept
   from another object), and so does a generator whose installIntoMemory lost its mark. */
NOCROSSREFS_TO(.entry .textAfterCopy)
NOCROSSREFS_TO(.text .textAfterCopy)
ASSERT((DEFINED(_Z17installIntoMemoryh) ? _Z17installIntoMemoryh : ADDR(.textAfterCopy)) >= ADDR(.textAfterCopy),
       "installIntoMemory must lie behind the landing zone, in .textAfterCopy")
ASSERT(__bssEnd <= 0x10000 - stackReserve, "the .COM program does not fit its 64 KB segment")
