// Installation by the generator: the filled image goes over the start of the generator's own
// program, hooks interrupt 13h and stays resident in its place.
#pragma once

#include <stdint.h>

// Call only after a successful buildDriverImage. Does not return: nothing of the generator runs
// afterwards, so its caller prints whatever it has to say first.
// The program ends with exitStatus, as DOS's ERRORLEVEL.
[[noreturn]] void installIntoMemory(uint8_t exitStatus = 0);
