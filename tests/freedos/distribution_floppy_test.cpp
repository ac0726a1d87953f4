// The floppy image a DOS user takes away (build/dist/dskward.img): a 1.44 MB FAT12 floppy with
// exactly the two programs as built and README.TXT in DOS form. Needs no FreeDOS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/freedos/freedos_harness.h"
#include "tests/freedos/image_files.h"

namespace {

uint16_t word(const std::vector<uint8_t>& b, size_t at) { return (uint16_t)(b[at] | b[at + 1] << 8); }

// UTF-8 text as DOS shows it in code page 866: ASCII as it is, the Russian letters where that
// code page keeps them. Anything else fails the conversion (ok = false).
std::string toCodePage866(const std::string& utf8, bool& ok)
{
    std::string out;
    ok = true;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char lead = (unsigned char)utf8[i];
        if (lead < 0x80) {
            out += (char)lead;
            i++;
            continue;
        }
        if ((lead & 0xE0) != 0xC0 || i + 1 >= utf8.size()) {
            ok = false;
            return out;
        }
        unsigned point = (lead & 0x1Fu) << 6 | ((unsigned char)utf8[i + 1] & 0x3Fu);
        i += 2;
        if (point >= 0x410 && point <= 0x43F)
            out += (char)(0x80 + point - 0x410);
        else if (point >= 0x440 && point <= 0x44F)
            out += (char)(0xE0 + point - 0x440);
        else if (point == 0x401 || point == 0x451)
            out += (char)(point == 0x401 ? 0xF0 : 0xF1);
        else
            ok = false;
    }
    return out;
}

TEST(DistributionFloppy, IsAFat12FloppyWithTheProgramsAsBuiltAndTheReadmeInDosForm)
{
    const std::string image = mtoolsImage(distributionFloppy());
    const std::vector<uint8_t> bytes = readHostBytes(distributionFloppy());
    ASSERT_EQ(bytes.size(), 1474560u);
    // The boot sector of a 1.44 MB floppy: 512-byte sectors, 2880 of them, media byte F0h, FAT12.
    EXPECT_EQ(word(bytes, 11), 512);
    EXPECT_EQ(word(bytes, 19), 2880);
    EXPECT_EQ(bytes[21], 0xF0);
    EXPECT_EQ(std::string(bytes.begin() + 54, bytes.begin() + 62), "FAT12   ");
    EXPECT_EQ(word(bytes, 510), 0xAA55);

    std::string listing;
    ASSERT_TRUE(runBounded("mdir -b -i '" + image + "' ::", listing)) << listing;
    EXPECT_EQ(listing, "::/DSKWARD.COM\n::/HIDELETR.COM\n::/README.TXT\n");

    for (const char* program : {"DSKWARD.COM", "HIDELETR.COM"}) {
        std::vector<uint8_t> onFloppy;
        ASSERT_TRUE(readFromImage(image, program, onFloppy)) << program;
        EXPECT_TRUE(onFloppy == readHostBytes(builtFile(std::string("bin/") + program))) << program;
    }

    std::vector<uint8_t> readme;
    ASSERT_TRUE(readFromImage(image, "README.TXT", readme));
    const std::vector<uint8_t> source = readHostBytes(std::string(SOURCE_DIR) + "/dist/README.TXT");
    bool convertible;
    std::string expected;
    for (char c : toCodePage866(std::string(source.begin(), source.end()), convertible))
        expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_TRUE(convertible) << "dist/README.TXT holds characters that code page 866 lacks";
    EXPECT_EQ(std::string(readme.begin(), readme.end()), expected);
    // Every line fits the 80 columns of a DOS screen (its CR counted as the 81st byte).
    size_t column = 0;
    for (uint8_t c : readme) {
        column = c == '\n' ? 0 : column + 1;
        ASSERT_LE(column, 81u) << "a line of README.TXT is longer than 80 columns";
    }
}

}  // namespace
