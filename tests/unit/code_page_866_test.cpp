// The glyphs the Linux screen shows for each byte, against the C library's code page 866.
#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

#include "screen/host/code_page_866.h"

namespace {

std::string libraryDecoding(uint8_t byte)
{
    iconv_t converter = iconv_open("UTF-8", "CP866");
    if (converter == (iconv_t)-1)
        return "<no CP866 converter>";
    char in[1] = {(char)byte};
    char out[8] = {};
    char* inPointer = in;
    char* outPointer = out;
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    return std::string(out, sizeof out - outLeft);
}

std::string shown(uint8_t byte)
{
    std::string text;
    appendUtf8(text, screenGlyph(byte));
    return text;
}

TEST(CodePage866, PrintableBytesShowAsTheCodePageHasThem)
{
    for (int byte = 0x20; byte <= 0xFF; byte++) {
        if (byte == 0x7F)
            continue;   // a control byte on screen, below
        EXPECT_EQ(shown((uint8_t)byte), libraryDecoding((uint8_t)byte)) << std::hex << byte;
    }
}

TEST(CodePage866, ControlBytesShowAsTheirScreenGlyphs)
{
    struct Case {
        uint8_t byte;
        const char* glyph;
    };
    const Case cases[] = {
        {0x00, " "}, {0x01, "\u263A"}, {0x07, "\u2022"}, {0x09, "\u25CB"}, {0x0A, "\u25D9"},
        {0x0D, "\u266A"}, {0x10, "\u25BA"}, {0x1B, "\u2190"}, {0x1F, "\u25BC"}, {0x7F, "\u2302"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.byte), c.glyph) << std::hex << (int)c.byte;
}

}  // namespace
