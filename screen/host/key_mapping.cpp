#include "screen/host/key_mapping.h"

namespace {

enum : uint8_t { escape = 0x1B };
enum : uint16_t { keyEscapeCode = 0x011B, keyEnterCode = 0x1C0D, keyBackspaceCode = 0x0E08 };

// The scan code of the key that types each printable character, 20h to 7Eh, shifted or not.
const uint8_t printableScanCodes[95] = {
    //  sp    !     "     #     $     %     &     '     (     )     *     +     ,     -     .     /
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    //  0     1     2     3     4     5     6     7     8     9     :     ;     <     =     >     ?
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    //  @     A     B     C     D     E     F     G     H     I     J     K     L     M     N     O
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    //  P     Q     R     S     T     U     V     W     X     Y     Z     [     \     ]     ^     _
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    //  `     a     b     c     d     e     f     g     h     i     j     k     l     m     n     o
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    //  p     q     r     s     t     u     v     w     x     y     z     {     |     }     ~
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,
};

// Control bytes 00h to 1Fh (ESC aside): Ctrl with a letter gives the letter's scan code and the
// control character; the terminal cannot tell Backspace, Tab and Enter from Ctrl-H, -I and -M,
// so those bytes are the keys. 0: no key.
const uint16_t controlKeys[32] = {
    0x0000, 0x1E01, 0x3002, 0x2E03, 0x2004, 0x1205, 0x2106, 0x2207,   // 00h  ^@ ^A ... ^G
    0x0E08, 0x0F09, 0x1C0D, 0x250B, 0x260C, 0x1C0D, 0x310E, 0x180F,   // 08h  BS Tab LF ^K ^L CR ^N ^O
    0x1910, 0x1011, 0x1312, 0x1F13, 0x1414, 0x1615, 0x2F16, 0x1117,   // 10h  ^P ... ^W
    0x2D18, 0x1519, 0x2C1A, 0x0000, 0x2B1C, 0x1B1D, 0x071E, 0x0C1F,   // 18h  ^X ^Y ^Z ESC ^\ ^] ^^ ^_
};

// Function keys F1-F10 by modifier: none, Shift, Ctrl, Alt (first scan code of each run of ten).
enum { plain, shifted, control, alternate, modifierKinds };
const uint8_t functionKeyBase[modifierKinds] = {0x3B, 0x54, 0x5E, 0x68};

// The editing keys by modifier (none, Shift, Ctrl, Alt); 0 where the standard service reports nothing.
enum { up, down, right, left, home, end, insert, del, pageUp, pageDown, editingKeys };
const uint8_t editingScanCodes[editingKeys][modifierKinds] = {
    {0x48, 0x48, 0x00, 0x00},   // up
    {0x50, 0x50, 0x00, 0x00},   // down
    {0x4D, 0x4D, 0x74, 0x00},   // right
    {0x4B, 0x4B, 0x73, 0x00},   // left
    {0x47, 0x47, 0x77, 0x00},   // home
    {0x4F, 0x4F, 0x75, 0x00},   // end
    {0x52, 0x52, 0x00, 0x00},   // insert
    {0x53, 0x53, 0x00, 0x00},   // del
    {0x49, 0x49, 0x84, 0x00},   // page up
    {0x51, 0x51, 0x76, 0x00},   // page down
};

// Alt with a digit, 1 to 9 then 0: scan codes 78h to 81h, no character.
uint16_t altDigit(uint8_t digit) { return (uint16_t)((digit == '0' ? 0x81 : 0x78 + digit - '1') << 8); }

// The xterm modifier parameter (2 Shift, 3 Alt, 5 Ctrl, sums of 1 + bits for combinations) to
// one modifier kind; Ctrl wins over Alt over Shift, as the BIOS reports only one.
int modifierKind(int parameter)
{
    int bits = parameter > 1 ? parameter - 1 : 0;
    if (bits & 4)
        return control;
    if (bits & 2)
        return alternate;
    return bits & 1 ? shifted : plain;
}

uint16_t functionKey(int number, int kind)
{
    if (number < 1 || number > 10)
        return 0;   // F11 and F12 come only from the extended service
    return (uint16_t)((functionKeyBase[kind] + number - 1) << 8);
}

uint16_t editingKey(int which, int kind) { return (uint16_t)(editingScanCodes[which][kind] << 8); }

// The final letter of "ESC [ ... letter" or "ESC O letter".
uint16_t letterSequenceKey(uint8_t letter, int kind)
{
    switch (letter) {
    case 'A': return editingKey(up, kind);
    case 'B': return editingKey(down, kind);
    case 'C': return editingKey(right, kind);
    case 'D': return editingKey(left, kind);
    case 'H': return editingKey(home, kind);
    case 'F': return editingKey(end, kind);
    case 'P': return functionKey(1, kind);
    case 'Q': return functionKey(2, kind);
    case 'R': return functionKey(3, kind);
    case 'S': return functionKey(4, kind);
    case 'Z': return 0x0F00;   // Shift-Tab
    default: return 0;
    }
}

// The number of "ESC [ number ~".
uint16_t tildeSequenceKey(int number, int kind)
{
    switch (number) {
    case 1: case 7: return editingKey(home, kind);
    case 2: return editingKey(insert, kind);
    case 3: return editingKey(del, kind);
    case 4: case 8: return editingKey(end, kind);
    case 5: return editingKey(pageUp, kind);
    case 6: return editingKey(pageDown, kind);
    case 11: case 12: case 13: case 14: case 15: return functionKey(number - 10, kind);
    case 17: case 18: case 19: case 20: case 21: return functionKey(number - 11, kind);
    default: return 0;
    }
}

// "ESC [" parameters final: the length used, or 0 while it is not complete.
int decodeControlSequence(const uint8_t* bytes, int length, uint16_t* key)
{
    // The Linux console's F1 to F5: ESC [ [ A to E.
    if (length >= 3 && bytes[2] == '[') {
        if (length < 4)
            return 0;
        *key = bytes[3] >= 'A' && bytes[3] <= 'E' ? functionKey(bytes[3] - 'A' + 1, plain) : 0;
        return 4;
    }
    int parameters[2] = {0, 0};
    int count = 0;
    for (int at = 2; at < length; at++) {
        uint8_t b = bytes[at];
        if (b >= '0' && b <= '9') {
            if (count < 2 && parameters[count] < 1000)
                parameters[count] = parameters[count] * 10 + (b - '0');
        } else if (b == ';') {
            count++;
        } else if (b >= 0x20 && b <= 0x3F) {
            // other parameter and intermediate bytes: read over
        } else {
            int kind = modifierKind(parameters[1]);
            if (b == '~')
                *key = tildeSequenceKey(parameters[0], kind);
            else if (b >= 0x40 && b <= 0x7E)
                *key = letterSequenceKey(b, kind);
            else
                *key = 0;
            return at + 1;
        }
    }
    return 0;
}

uint16_t plainKey(uint8_t b)
{
    if (b < 0x20)
        return controlKeys[b];
    if (b == 0x7F)
        return keyBackspaceCode;
    if (b < 0x7F)
        return (uint16_t)(printableScanCodes[b - 0x20] << 8 | b);
    return 0;
}

// Bytes of one UTF-8 character from its lead byte; characters beyond ASCII make no key.
int utf8Length(uint8_t lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    return lead >= 0xC0 ? 2 : 1;
}

}  // namespace

int decodeTerminalKey(const uint8_t* bytes, int length, int inputPaused, uint16_t* key)
{
    *key = 0;
    if (length <= 0)
        return 0;
    uint8_t first = bytes[0];
    if (first != escape) {
        if (first < 0x80) {
            *key = plainKey(first);
            return 1;
        }
        int size = utf8Length(first);
        if (size > length)
            return inputPaused ? length : 0;
        return size;
    }
    if (length == 1) {
        if (!inputPaused)
            return 0;
        *key = keyEscapeCode;
        return 1;
    }
    uint8_t second = bytes[1];
    if (second == '[') {
        int used = decodeControlSequence(bytes, length, key);
        if (used || !inputPaused)
            return used;
        *key = keyEscapeCode;   // a sequence cut short: the ESC key, and the rest as typed
        return 1;
    }
    if (second == 'O') {
        if (length == 2) {
            if (!inputPaused)
                return 0;
            *key = (uint16_t)(printableScanCodes['O' - 0x20] << 8);   // Alt-O
            return 2;
        }
        *key = letterSequenceKey(bytes[2], plain);
        return 3;
    }
    // ESC before a letter or a digit is how terminals send Alt with it.
    if ((second >= 'a' && second <= 'z') || (second >= 'A' && second <= 'Z')) {
        *key = (uint16_t)(printableScanCodes[second - 0x20] << 8);
        return 2;
    }
    if (second >= '0' && second <= '9') {
        *key = altDigit(second);
        return 2;
    }
    *key = keyEscapeCode;
    return 1;
}
