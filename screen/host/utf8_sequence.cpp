/*
 * Takes a character's length from its lead byte, then checks the bytes that follow.
 */
#include "screen/host/utf8_sequence.h"

size_t utf8SequenceAt(const std::string& s, size_t i)
{
    // Callers keep i below s.size(): at the size itself the terminating null would count as a
    // one-byte character.
    unsigned char lead = (unsigned char)s[i];
    if (lead < 0x80)
        return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF;   // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        // ED A0 80 would be the surrogate U+D800, so the second byte stops at 9F.
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; k++) {
        unsigned char c = (unsigned char)s[i + k];
        if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF))
            return 0;
    }
    return length;
}
