// Lines of text built piece by piece, for output laid out in columns, and where such lines go.
// Core code has no printf: the listing of a driver table (--dump, DSKWARD.COM /L) is built here.
#pragma once

#include <stdint.h>

struct TextLine {
    enum { room = 127 };        // characters; what goes beyond is dropped
    char text[room + 1];
    uint8_t length = 0;

    TextLine() { text[0] = 0; }
    TextLine& add(const char* piece);
    TextLine& addChar(char c);
    // Decimal digits, right-aligned in a field of `width` (no padding for 0).
    TextLine& addDecimal(uint32_t value, uint8_t width = 0);
    // Upper-case hexadecimal digits, `digits` of them.
    TextLine& addHex(uint32_t value, uint8_t digits);
    // Blanks up to `column` (counted from 0); nothing when the line already reaches it.
    TextLine& padTo(uint8_t column);
};

// Where lines go: standard output, a string, a test's list.
class LineOutput {
public:
    virtual void line(const char* text) = 0;

protected:
    ~LineOutput() = default;
};
