// What the terminal sends for each key, and the BIOS key code the Linux keyboard makes of it.
#include <gtest/gtest.h>

#include <string>

#include "screen/host/key_mapping.h"

namespace {

// One row of the table: the bytes as the terminal sends them, the key they must give, and a name
// for the failure message.
struct KeyCase {
    const char* name;
    // Built from a literal, so it ends at the first zero byte; no row can hold one. Where a
    // hexadecimal digit follows \x1b the literal is split, as for Alt-1, or the escape would
    // swallow the digit.
    std::string bytes;
    // Ctrl-C, for example, is 2E03h: scan code 2Eh, character 03h. Alt-X has no character and is
    // 2D00h.
    uint16_t key;
};

// Scan code high, character low, as the PC keyboard service reports them with a US layout.
const KeyCase keyCases[] = {
    {"Enter", "\r", 0x1C0D},
    {"Enter as line feed", "\n", 0x1C0D},
    {"ESC after the delay", "\x1b", 0x011B},
    {"F1 (SS3)", "\x1bOP", 0x3B00},
    {"F1 (tilde)", "\x1b[11~", 0x3B00},
    {"F1 (Linux console)", "\x1b[[A", 0x3B00},
    {"F2", "\x1bOQ", 0x3C00},
    {"F3", "\x1bOR", 0x3D00},
    {"F4", "\x1bOS", 0x3E00},
    {"F5", "\x1b[15~", 0x3F00},
    {"F6", "\x1b[17~", 0x4000},
    {"F7", "\x1b[18~", 0x4100},
    {"F8", "\x1b[19~", 0x4200},
    {"F9", "\x1b[20~", 0x4300},
    {"F10", "\x1b[21~", 0x4400},
    {"Ctrl-F3", "\x1b[1;5R", 0x6000},
    {"Ctrl-F3 (tilde)", "\x1b[13;5~", 0x6000},
    {"Alt-F3", "\x1b[1;3R", 0x6A00},
    {"Alt-F3 (tilde)", "\x1b[13;3~", 0x6A00},
    {"Shift-F3", "\x1b[1;2R", 0x5600},
    {"Alt-X", "\x1bx", 0x2D00},
    {"Alt-X with Shift", "\x1bX", 0x2D00},
    {"Alt-1", "\x1b" "1", 0x7800},
    {"Ctrl-C", "\x03", 0x2E03},
    {"Ctrl-A", "\x01", 0x1E01},
    {"Up", "\x1b[A", 0x4800},
    {"Up (SS3)", "\x1bOA", 0x4800},
    {"Down", "\x1b[B", 0x5000},
    {"Right", "\x1b[C", 0x4D00},
    {"Left", "\x1b[D", 0x4B00},
    {"Ctrl-Left", "\x1b[1;5D", 0x7300},
    {"Home", "\x1b[H", 0x4700},
    {"Home (SS3)", "\x1bOH", 0x4700},
    {"Home (tilde)", "\x1b[1~", 0x4700},
    {"End", "\x1b[F", 0x4F00},
    {"End (tilde)", "\x1b[4~", 0x4F00},
    {"Ins", "\x1b[2~", 0x5200},
    {"Del", "\x1b[3~", 0x5300},
    {"Page Up", "\x1b[5~", 0x4900},
    {"Page Down", "\x1b[6~", 0x5100},
    {"Backspace", "\x7f", 0x0E08},
    {"Backspace as Ctrl-H", "\x08", 0x0E08},
    {"Tab", "\t", 0x0F09},
    {"Space", " ", 0x3920},
    {"a", "a", 0x1E61},
    {"A", "A", 0x1E41},
    {"m", "m", 0x326D},
    {"q", "q", 0x1071},
    {"s", "s", 0x1F73},
    {"y", "y", 0x1579},
    {"Y", "Y", 0x1559},
    {"n", "n", 0x316E},
    {"z", "z", 0x2C7A},
    {"1", "1", 0x0231},
    {"9", "9", 0x0A39},
    {"0", "0", 0x0B30},
    {".", ".", 0x342E},
    {"-", "-", 0x0C2D},
};

TEST(KeyMapping, EachSequenceIsOneKey)
{
    for (const KeyCase& c : keyCases) {
        // No row expects FFFFh, so a key the decoder never wrote shows up as a failure.
        uint16_t key = 0xFFFF;
        // The 1 says that the pause after these bytes is over. Without it a lone ESC would still
        // wait for the rest of a sequence.
        int used = decodeTerminalKey((const uint8_t*)c.bytes.data(), (int)c.bytes.size(), 1, &key);
        // The whole sequence must be used up. Anything left over would be decoded as further keys,
        // such as "11~" after an F1.
        EXPECT_EQ(used, (int)c.bytes.size()) << c.name;
        EXPECT_EQ(key, c.key) << c.name << std::hex << " got " << key;
    }
}

TEST(KeyMapping, SequencesCutShortWaitForTheirRest)
{
    // Beginnings of escape sequences, and D0h, the first byte of a two-byte UTF-8 character.
    const char* prefixes[] = {"\x1b", "\x1b[", "\x1b[1;5", "\x1b[13", "\x1bO", "\x1b[[", "\xd0"};
    for (const char* prefix : prefixes) {
        std::string bytes = prefix;
        uint16_t key = 0xFFFF;
        // With the pause flag 0, the answer 0 means that nothing was taken: the caller keeps the
        // bytes and asks again when more have come.
        EXPECT_EQ(decodeTerminalKey((const uint8_t*)bytes.data(), (int)bytes.size(), 0, &key), 0)
            << bytes.size() << " bytes";
    }
}

TEST(KeyMapping, EscapeFollowedByOtherKeysIsEscapeFirst)
{
    // `paused` goes in as the pause flag; `used` and `key` are what must come out. "\x1b[" with
    // the flag set gives up one byte as ESC and leaves the '[', while the test above has the same
    // two bytes wait with the flag 0.
    struct Case {
        std::string bytes;
        int paused;
        int used;
        uint16_t key;
    };
    const Case cases[] = {
        {"\x1b\x1b[A", 0, 1, 0x011B},   // ESC, then Up
        {"\x1b[", 1, 1, 0x011B},        // ESC and '[' typed one after the other
        {"\x1b\r", 0, 1, 0x011B},
        {"\x1bOP\r", 0, 3, 0x3B00},     // only the first key is taken
        {"ab", 0, 1, 0x1E61},
    };
    for (const Case& c : cases) {
        uint16_t key = 0xFFFF;
        // One call decodes one key: "ab" uses 1 byte and gives a, and the b is left for the next
        // call.
        EXPECT_EQ(decodeTerminalKey((const uint8_t*)c.bytes.data(), (int)c.bytes.size(), c.paused, &key), c.used);
        EXPECT_EQ(key, c.key);
    }
}

TEST(KeyMapping, BytesOfNoKnownKeyAreTakenAndDropped)
{
    const std::string dropped[] = {"\x1b[99~", "\x1b[23~", "\x1b[1;5Q\x01", "\xd0\xb4", "\xe2\x94\x80", "\x1b[M"};
    for (const std::string& bytes : dropped) {
        uint16_t key = 0xFFFF;
        int used = decodeTerminalKey((const uint8_t*)bytes.data(), (int)bytes.size(), 1, &key);
        // At least one byte must go, or a caller that loops over its input would meet the same
        // bytes forever.
        EXPECT_GT(used, 0);
        // The exception in the list: a known key with a Ctrl-A behind it. The sequence is 6 bytes
        // long, so the seventh must be left.
        if (bytes == "\x1b[1;5Q\x01") {
            EXPECT_EQ(used, 6);
            EXPECT_EQ(key, 0x5F00);   // Ctrl-F2
        } else {
            // Key 0 stands for no key. The decoder has to write it, since the variable starts as
            // FFFFh.
            EXPECT_EQ(key, 0) << used;
        }
    }
}

}  // namespace
