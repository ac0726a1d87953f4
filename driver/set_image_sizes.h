// The two size fields of the image: how much of it stays resident in program mode (keepEnd) and in
// device mode (breakOffset).
#pragma once

#include <stdint.h>

// n: number of table entries (1 to 50); behindModes: bytes of resident code behind the table's
// mode bytes (the extended-request routine's length, or 0). Writes keepEnd = 0x268 + 5n +
// behindModes and breakOffset = 0x168 + 5n + behindModes into imageTemplate, both naming the first
// byte the activations need not keep. Returns 782, the length of the driver file.
uint16_t setImageSizes(uint16_t n, uint16_t behindModes);
