// A line of text put together piece by piece in a fixed buffer, cut at its room.
#pragma once

#include <stdint.h>

template <int room> struct LineText {
    char text[room];
    int length = 0;

    LineText() { text[0] = 0; }
    LineText& add(const char* piece)
    {
        while (*piece)
            addChar(*piece++);
        return *this;
    }
    LineText& addChar(char c)
    {
        if (length < room - 1) {
            text[length++] = c;
            text[length] = 0;
        }
        return *this;
    }
    LineText& addNumber(uint16_t value)
    {
        char digits[5];
        int count = 0;
        do {
            digits[count++] = (char)('0' + value % 10);
            value = (uint16_t)(value / 10);
        } while (value);
        while (count)
            addChar(digits[--count]);
        return *this;
    }
    // "D:" for logical drive number 3.
    LineText& addDrive(uint8_t letter) { return addChar((char)('A' + letter)).addChar(':'); }
    // "HD0" for drive 80h, as the editor's drive cells name hard disks.
    LineText& addHardDisk(uint8_t drive) { return add("HD").addNumber((uint16_t)(drive & 0x7F)); }
};
