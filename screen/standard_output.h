// Text on standard output, through the platform's DOS service.
#pragma once

#include <stdint.h>

// 1 when the whole text was written.
int writeText(const char* text);
// The text and one line end.
int writeLine(const char* text);
