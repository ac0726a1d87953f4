// The fixed layout of the 782-byte resident image: file offsets of its regions and patch fields.
// driver/image.asm asserts the same offsets, so the two cannot drift apart unnoticed.
#pragma once

#include <stdint.h>

enum ImageLayout : uint16_t {
    imageLength = 0x30E,            // 782 bytes: the driver file
    programOffsetBase = 0x100,      // program offset = file offset + 0x100

    headerNextOffset = 0x000,       // EBh 10h: also the short jump of program mode
    headerNextSegment = 0x002,
    headerAttributes = 0x004,
    headerStrategy = 0x006,
    headerInterrupt = 0x008,
    headerName = 0x00A,             // 8 bytes, the last one a far return (CBh)
    farReturnByte = 0x011,
    programJump = 0x012,            // E9h 52h 02h: to the program entry
    filterEntry = 0x015,            // AccessFilter, the interrupt 13h handler (program offset 0x115)
    traceText = 0x114,              // 21 bytes
    warningText = 0x129,            // 37 bytes
    modeDispatch = 0x14E,           // five words
    classTable = 0x158,             // 16 bytes
    tableArea = 0x168,              // 250 bytes: keys, then mode bytes
    earlyExit = 0x262,
    programEntry = 0x267,
    strategyRoutine = 0x297,
    interruptRoutine = 0x2A6,

    entryCountField = 0x06A,        // operand of B9h (mov cx, imm16) at 0x069
    extendedJumpField = 0x032,      // operand of E9h (jmp near, relative) at 0x031: 42h and 43h go
                                    // to the extended-request routine or to a fallback
    savedVectorField = 0x0A7,       // operand of EAh (jmp far) at 0x0A6: offset, then segment
    warnJumpField = 0x0AC,          // operand of E9h at 0x0AB (systemMode): the one-warning rule,
                                    // or plainWarning, the next instruction
    stampJumpField = 0x0F2,         // operand of E9h at 0x0F1, behind the warning screen: the rule's
                                    // stamp, or refuse, the next instruction
    keepEndField = 0x28F,           // operand of BAh (mov dx, imm16) at 0x28E
    requestPointerField = 0x2A2,
    breakOffsetField = 0x2D4,       // operand of C7h 47h 0Eh at 0x2D1

    // The two fallbacks for a table too long for the extended-request routine: 43h brings the
    // warning and is refused; 42h passes, or is refused (the template's own jump goes there).
    extendedReadsPassed = 0x0A1,
    extendedReadsRefused = 0x0AE,
    plainWarning = 0x0B0,           // the warning screen at once (warnJump without the rule)
    refuseAction = 0x0F4,           // refuse (stampJump without the rule)

    // What the one-warning rule writes while the filter runs, in the resident copy: the key and
    // function of the request refused last after the warning, and the BIOS tick count of the ESC.
    // Zero in the template and in every driver file.
    refusalState = 0x108,
    refusalStateLength = 7,

    tableCapacityField = imageLength,   // the word 50 behind the image in the template
    tableAreaLength = 250,
};

enum : uint16_t { tableCapacity = 50 };

// The little-endian word at offset of an image (a file's bytes, a resident copy, the template).
inline uint16_t imageWordAt(const uint8_t* image, uint16_t offset)
{
    return (uint16_t)(image[offset] | image[offset + 1] << 8);
}
