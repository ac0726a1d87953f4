// The two size fields of the image: how much of it stays resident in program mode (keepEnd) and in
// device mode (breakOffset).
#pragma once

#include <stdint.h>

// n: number of table entries (1 to 50). Writes keepEnd = 0x268 + 5n and breakOffset = 0x168 + 5n
// into imageTemplate, both naming the first byte behind the table's mode bytes. Returns 782, the
// length of the driver file.
uint16_t setImageSizes(uint16_t n);
