#include "driver/place_extended_request.h"

#include "driver/access_mode.h"
#include "driver/image_template.h"
#include "driver/set_image_sizes.h"

namespace {
uint16_t routineEndOf(ExtendedHandling handling, uint16_t n)
{
    return (uint16_t)(modesEndOf(n) + (handling == extendedByTable ? extendedRequestLength : 0));
}

// A near jump's operand counts from the byte behind it.
void pointJump(uint16_t field, uint16_t target) { setTemplateWord(field, (uint16_t)(target - (field + 2))); }

void copyBehind(uint16_t at, const uint8_t* code, uint16_t length)
{
    for (uint16_t i = 0; i < length; i++)
        imageTemplate[at + i] = code[i];
}
}  // namespace

ExtendedHandling extendedHandlingFor(uint16_t n, const uint8_t* modes)
{
    if (extendedRequestFits(n))
        return extendedByTable;
    // A read of a Hidden interval is refused, and so is one of a byte that is no mode.
    for (uint16_t i = 0; i < n; i++)
        if (modes[i] == modeHidden || modes[i] > largestMode)
            return extendedReadsAndWritesRefused;
    return extendedWritesRefused;
}

uint16_t extendedTargetOf(ExtendedHandling handling, uint16_t n)
{
    switch (handling) {
    case extendedByTable:
        return modesEndOf(n);
    case extendedWritesRefused:
        return extendedReadsPassed;
    case extendedReadsAndWritesRefused:
        break;
    }
    return extendedReadsRefused;
}

uint16_t oneWarningAt(ExtendedHandling handling, uint16_t n)
{
    uint16_t at = routineEndOf(handling, n);
    return at + oneWarningLength <= tableAreaEnd ? at : 0;
}

uint16_t warnTargetOf(ExtendedHandling handling, uint16_t n)
{
    uint16_t rule = oneWarningAt(handling, n);
    return rule ? (uint16_t)(rule + oneWarningRuleOffset) : (uint16_t)plainWarning;
}

uint16_t stampTargetOf(ExtendedHandling handling, uint16_t n)
{
    uint16_t rule = oneWarningAt(handling, n);
    return rule ? (uint16_t)(rule + oneWarningStampOffset) : (uint16_t)refuseAction;
}

uint16_t residentEndOf(ExtendedHandling handling, uint16_t n)
{
    uint16_t rule = oneWarningAt(handling, n);
    return rule ? (uint16_t)(rule + oneWarningLength) : routineEndOf(handling, n);
}

uint16_t placeExtendedRequest(uint16_t n)
{
    ExtendedHandling handling = extendedHandlingFor(n, imageTemplate + modesAt(n));
    if (handling == extendedByTable)
        copyBehind(modesEndOf(n), extendedRequestRoutine, extendedRequestLength);
    if (uint16_t rule = oneWarningAt(handling, n))
        copyBehind(rule, oneWarningRoutine, oneWarningLength);
    pointJump(extendedJumpField, extendedTargetOf(handling, n));
    pointJump(warnJumpField, warnTargetOf(handling, n));
    pointJump(stampJumpField, stampTargetOf(handling, n));
    return setImageSizes(n, (uint16_t)(residentEndOf(handling, n) - modesEndOf(n)));
}
