#include "screen/standard_output.h"

#include "screen/bios_dos.h"

int writeText(const char* text)
{
    uint16_t length = 0;
    while (text[length])
        length++;
    return dosWriteStdout(text, length) == length;
}

int writeLine(const char* text)
{
    int written = writeText(text);
    return writeText("\n") && written;
}
