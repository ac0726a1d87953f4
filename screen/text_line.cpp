/*
 * Every piece goes through addChar, whose single bounds check keeps the text within room and
 * zero-terminated.
 */
#include "screen/text_line.h"

TextLine& TextLine::addChar(char c)
{
    if (length < room) {
        text[length++] = c;
        text[length] = 0;
    }
    return *this;
}

TextLine& TextLine::add(const char* piece)
{
    while (*piece)
        addChar(*piece++);
    return *this;
}

TextLine& TextLine::addDecimal(uint32_t value, uint8_t width)
{
    // Ten digits hold the largest value, 4294967295; 305 is stored as 5, 0, 3 and read backwards.
    char digits[10];
    uint8_t count = 0;
    do {
        digits[count++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (; width > count; width--)
        addChar(' ');
    while (count > 0)
        addChar(digits[--count]);
    return *this;
}

TextLine& TextLine::addHex(uint32_t value, uint8_t digits)
{
    while (digits > 0) {
        digits--;
        addChar("0123456789ABCDEF"[(value >> (4 * digits)) & 0xF]);
    }
    return *this;
}

TextLine& TextLine::padTo(uint8_t column)
{
    // A full line stops growing, so without the room test a column above 127 would loop forever.
    while (length < column && length < room)
        addChar(' ');
    return *this;
}
