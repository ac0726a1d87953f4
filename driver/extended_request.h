// The extended-request routine, assembled from driver/extended_request.asm at build time: the
// resident code that judges the extended disk functions 42h and 43h by the table. The builder
// places it behind the table's mode bytes (driver/place_extended_request.h).
#pragma once

#include <stdint.h>

#include "driver/image_layout.h"
#include "extended_request_length.h"   // generated: extendedRequestLength

extern const uint8_t extendedRequestRoutine[extendedRequestLength];

// The most entries a table may have and still leave room for the routine behind its mode bytes.
enum : uint16_t { largestTableWithExtendedRequest = (tableAreaLength - extendedRequestLength) / tableEntryLength };
