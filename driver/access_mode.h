// The five access modes: the codes a ModeCell stores and the image's mode bytes hold, in the order
// of the filter's modeDispatch.
#pragma once

#include <stdint.h>

enum AccessMode : uint16_t { modeWrite = 0, modeRead = 1, modeSystem = 2, modeHidden = 3, modeIgnore = 4 };

// The highest code: the filter refuses a mode byte above it as if it were Hidden.
enum : uint16_t { largestMode = modeIgnore };
