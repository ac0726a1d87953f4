// The FreeDOS harness itself: a run that never reaches the end of AUTOEXEC.BAT must fail in its
// time, with the screen it stopped at kept as a PNG picture that the failure names.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/freedos/freedos_harness.h"
#include "tests/freedos/image_files.h"

namespace {

class FreedosHarness : public FreedosTest {};

uint32_t bigEndian(const std::vector<uint8_t>& bytes, size_t at)
{
    return (uint32_t)bytes[at] << 24 | (uint32_t)bytes[at + 1] << 16 | (uint32_t)bytes[at + 2] << 8 | bytes[at + 3];
}

TEST_F(FreedosHarness, ARunThatHangsFailsInTimeAndKeepsItsScreenAsAPicture)
{
    FreedosRun dos;
    // PAUSE waits for a key that never comes.
    dos.addCommand("ECHO waiting for ever");
    dos.addCommand("PAUSE");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(dos.run(4));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(20)) << "the run was not ended";

    const std::string failure = dos.failure();
    EXPECT_NE(failure.find("did not reach the end of AUTOEXEC.BAT in 4 s"), std::string::npos) << failure;
    EXPECT_NE(screenText(dos.lastScreen).find("waiting for ever"), std::string::npos) << screenText(dos.lastScreen);
    const size_t at = failure.find("its screen then: ");
    ASSERT_NE(at, std::string::npos) << failure;
    const std::string picture = failure.substr(at + 17, failure.find('\n', at) - at - 17);
    EXPECT_EQ(std::filesystem::path(picture).parent_path(), builtFile("Testing/Temporary"));
    // A PNG of QEMU's text display: 720 x 400 pixels.
    std::vector<uint8_t> png = readHostBytes(picture);
    ASSERT_GE(png.size(), 24u) << picture;
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(bigEndian(png, 16), 720u);
    EXPECT_EQ(bigEndian(png, 20), 400u);
    std::filesystem::remove(picture);
}

}  // namespace
