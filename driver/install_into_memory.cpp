#include "driver/install_into_memory.h"

#include "driver/image_template.h"
#include "screen/bios_dos.h"

namespace {
enum : uint16_t { diskVector = 0x13, environmentField = 0x2C };
}

// Visible by name to the link, which checks where it lies (dos/com.ld).
[[gnu::externally_visible]] RUNS_AFTER_COPY void installIntoMemory(uint8_t exitStatus)
{
    uint16_t program = dosProgramSegment();
    // The image lands at PSP:0100h, where it runs as if DOS had loaded the driver file. Only the
    // image's own bytes are copied: what follows the resident part is released anyway.
    farCopyTo(program, programOffsetBase, imageTemplate, imageLength);

    // The copy must hold the previous handler before the vector points at it.
    uint16_t previousSegment, previousOffset;
    dosGetVector(diskVector, &previousSegment, &previousOffset);
    farWriteWord(program, programOffsetBase + savedVectorField, previousOffset);
    farWriteWord(program, programOffsetBase + savedVectorField + 2, previousSegment);
    dosSetVector(diskVector, program, programOffsetBase + filterEntry);

    dosReleaseBlock(farReadWord(program, environmentField));
    // DOS keeps the prefix, the image through its last mode byte, and one byte more.
    dosKeepResident((uint16_t)(farReadWord(program, programOffsetBase + keepEndField) + 1), exitStatus);
}
