#include "driver/place_extended_request.h"

#include "driver/image_template.h"
#include "driver/set_image_sizes.h"

namespace {
// A read of a Hidden interval is refused, and so is one of a byte that is no mode.
int refusesReads(uint16_t n)
{
    const uint8_t* modes = imageTemplate + tableArea + 4 * n;
    for (uint16_t i = 0; i < n; i++)
        if (modes[i] == 3 || modes[i] > 4)
            return 1;
    return 0;
}
}  // namespace

uint16_t placeExtendedRequest(uint16_t n)
{
    uint16_t modesEnd = (uint16_t)(tableArea + 5 * n);
    uint16_t target, resident = 0;
    if (extendedRequestFits(n)) {
        for (uint16_t i = 0; i < extendedRequestLength; i++)
            imageTemplate[modesEnd + i] = extendedRequestRoutine[i];
        target = modesEnd;
        resident = extendedRequestLength;
    } else {
        target = refusesReads(n) ? extendedReadsRefused : extendedReadsPassed;
    }
    // A near jump's operand counts from the byte behind it.
    setTemplateWord(extendedJumpField, (uint16_t)(target - (extendedJumpField + 2)));
    return setImageSizes(n, resident);
}
