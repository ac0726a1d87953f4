// The one-warning rule, assembled from driver/one_warning.asm at build time: the resident code that
// refuses a request the user has just seen refused without a second warning. The builder places it
// behind the table's mode bytes, behind the extended-request routine when that is there too
// (driver/place_extended_request.h).
#pragma once

#include <stdint.h>

#include "driver/image_layout.h"
#include "one_warning_length.h"   // generated: oneWarningLength

extern const uint8_t oneWarningRoutine[oneWarningLength];

// Where the filter's two jumps lead into it: stampJump (behind the warning screen) to the stamp,
// its first byte, and warnJump (a System interval) to the rule, the next one (one_warning.asm
// asserts both offsets).
enum : uint16_t { oneWarningStampOffset = 0, oneWarningRuleOffset = 1 };
