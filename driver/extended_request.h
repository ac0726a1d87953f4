// The extended-request routine, assembled from driver/extended_request.asm at build time: the
// resident code that judges the extended disk functions 42h and 43h by the table. The builder
// places it behind the table's mode bytes (driver/place_extended_request.h).
#pragma once

#include <stdint.h>

extern const uint8_t extendedRequestRoutine[];
extern const uint16_t extendedRequestLength;
