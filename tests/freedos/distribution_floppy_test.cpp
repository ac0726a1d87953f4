// The floppy image a DOS user takes away (build/dist/dskward.img): a 1.44 MB FAT12 floppy with
// exactly the two programs as built, README.TXT and the licence in DOS form. Needs no FreeDOS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/dos_texts.h"
#include "tests/freedos/freedos_harness.h"
#include "tests/freedos/image_files.h"

namespace {

uint16_t word(const std::vector<uint8_t>& b, size_t at) { return (uint16_t)(b[at] | b[at + 1] << 8); }

TEST(DistributionFloppy, IsAFat12FloppyWithTheProgramsAsBuiltAndTheTextsInDosForm)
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
    EXPECT_EQ(listing, "::/DSKWARD.COM\n::/HIDELETR.COM\n::/README.TXT\n::/LICENSE.TXT\n");

    for (const char* program : {"DSKWARD.COM", "HIDELETR.COM"}) {
        std::vector<uint8_t> onFloppy;
        ASSERT_TRUE(readFromImage(image, program, onFloppy)) << program;
        EXPECT_TRUE(onFloppy == readHostBytes(builtFile(std::string("bin/") + program))) << program;
    }

    std::vector<uint8_t> readme, licence;
    ASSERT_TRUE(readFromImage(image, "README.TXT", readme));
    ASSERT_TRUE(readFromImage(image, "LICENSE.TXT", licence));
    bool readmeConvertible, licenceConvertible;
    EXPECT_EQ(std::string(readme.begin(), readme.end()), expectedDosReadme(readmeConvertible));
    ASSERT_TRUE(readmeConvertible) << "dist/README.TXT holds characters that code page 866 lacks";
    EXPECT_EQ(std::string(licence.begin(), licence.end()), expectedDosLicense(licenceConvertible));
    ASSERT_TRUE(licenceConvertible) << "LICENSE holds characters that code page 866 lacks";
    // Every line fits the 80 columns of a DOS screen (its CR counted as the 81st byte).
    size_t column = 0;
    for (uint8_t c : readme) {
        column = c == '\n' ? 0 : column + 1;
        ASSERT_LE(column, 81u) << "a line of README.TXT is longer than 80 columns";
    }
}

}  // namespace
