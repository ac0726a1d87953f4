// Screen texts in code page 866, written in the source as readable UTF-8.
//
//   constexpr auto logoTop = cp866(u8"█▀▀▀▀▀▀▀▀█");   // the bytes DB DF ... DF DB 00
//
// The conversion runs at compile time, so the binaries hold only code page 866 bytes. A character
// that the code page does not have stops the compilation (the call to codePage866HasNoSuchCharacter
// cannot be evaluated as a constant), which is why the result must initialise a constexpr object.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace cp866detail {

// The upper half of the code page, bytes 80h to FFh, sixteen to a line; the last one is the
// no-break space.
inline constexpr auto& upperHalf =
    u8"АБВГДЕЖЗИЙКЛМНОП"   // 80h
    u8"РСТУФХЦЧШЩЪЫЬЭЮЯ"   // 90h
    u8"абвгдежзийклмноп"   // A0h
    u8"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"   // B0h
    u8"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"   // C0h
    u8"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"   // D0h
    u8"рстуфхцчшщъыьэюя"   // E0h
    u8"ЁёЄєЇїЎў°∙·√№¤■\u00A0";  // F0h

// Not defined and not constexpr: reached only for a character outside the code page.
uint8_t codePage866HasNoSuchCharacter();

// Decodes the UTF-8 sequence at text[at], storing its length in *length.
template <typename Char>
constexpr uint32_t decodeUtf8(const Char* text, size_t at, size_t* length)
{
    uint8_t lead = (uint8_t)text[at];
    if (lead < 0x80) {
        *length = 1;
        return lead;
    }
    size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    uint32_t point = lead & (0x3F >> extra);
    for (size_t i = 1; i <= extra; ++i)
        point = (point << 6) | ((uint8_t)text[at + i] & 0x3F);
    *length = extra + 1;
    return point;
}

constexpr uint8_t byteOf(uint32_t point)
{
    if (point < 0x80)
        return (uint8_t)point;
    size_t at = 0;
    for (uint8_t byte = 0x80; upperHalf[at] != 0; ++byte) {
        size_t length = 0;
        if (decodeUtf8(upperHalf, at, &length) == point)
            return byte;
        at += length;
    }
    return codePage866HasNoSuchCharacter();
}

}  // namespace cp866detail

// A NUL-terminated code page 866 text; never longer than the UTF-8 literal it came from.
template <size_t N>
struct Cp866Text {
    char bytes[N];
    constexpr operator const char*() const { return bytes; }
};

template <typename Char, size_t N>
constexpr Cp866Text<N> cp866(const Char (&utf8)[N])
{
    Cp866Text<N> text{};
    size_t out = 0;
    for (size_t at = 0; at < N && utf8[at] != 0;) {
        size_t length = 0;
        text.bytes[out++] = (char)cp866detail::byteOf(cp866detail::decodeUtf8(utf8, at, &length));
        at += length;
    }
    return text;
}
