#include "driver/place_extended_request.h"

#include "driver/image_template.h"
#include "driver/set_image_sizes.h"

ExtendedHandling extendedHandlingFor(uint16_t n, const uint8_t* modes)
{
    if (extendedRequestFits(n))
        return extendedByTable;
    // A read of a Hidden interval is refused, and so is one of a byte that is no mode.
    for (uint16_t i = 0; i < n; i++)
        if (modes[i] == 3 || modes[i] > 4)
            return extendedReadsAndWritesRefused;
    return extendedWritesRefused;
}

uint16_t extendedTargetOf(ExtendedHandling handling, uint16_t n)
{
    switch (handling) {
    case extendedByTable:
        return (uint16_t)(tableArea + 5 * n);
    case extendedWritesRefused:
        return extendedReadsPassed;
    case extendedReadsAndWritesRefused:
        break;
    }
    return extendedReadsRefused;
}

uint16_t residentEndOf(ExtendedHandling handling, uint16_t n)
{
    return (uint16_t)(tableArea + 5 * n + (handling == extendedByTable ? extendedRequestLength : 0));
}

uint16_t placeExtendedRequest(uint16_t n)
{
    uint16_t modesEnd = (uint16_t)(tableArea + 5 * n);
    ExtendedHandling handling = extendedHandlingFor(n, imageTemplate + tableArea + 4 * n);
    if (handling == extendedByTable)
        for (uint16_t i = 0; i < extendedRequestLength; i++)
            imageTemplate[modesEnd + i] = extendedRequestRoutine[i];
    // A near jump's operand counts from the byte behind it.
    setTemplateWord(extendedJumpField, (uint16_t)(extendedTargetOf(handling, n) - (extendedJumpField + 2)));
    return setImageSizes(n, (uint16_t)(residentEndOf(handling, n) - modesEnd));
}
