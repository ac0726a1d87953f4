// Text on standard output, through the platform's DOS service, in lines no wider than the
// platform's standard output takes (standardOutputColumns): a wider line goes on, indented, in
// the next one.
#pragma once

#include <stdint.h>

#include "screen/text_line.h"

// 1 when the whole text was written.
int writeText(const char* text);
// The text and one line end.
int writeLine(const char* text);

// Lines to standard output; written stays 1 while every line was written whole.
struct StandardOutputLines : LineOutput {
    int written = 1;
    void line(const char* text) override { written = writeLine(text) && written; }
};
