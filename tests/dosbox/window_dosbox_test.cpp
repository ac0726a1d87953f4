// The same window run on the PC screen in DOSBox and on the Linux cell grid leaves the same text
// memory, byte for byte, and the same hardware cursor.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/dosbox/dosbox_harness.h"

namespace {

std::vector<uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// The cells that differ, as "column,row: DOS cccc, Linux cccc" (character low, attribute high).
std::string differences(const std::vector<uint8_t>& dos, const std::vector<uint8_t>& host)
{
    std::ostringstream out;
    int shown = 0;
    for (size_t cell = 0; cell * 2 + 1 < dos.size() && cell * 2 + 1 < host.size(); cell++) {
        if (dos[2 * cell] == host[2 * cell] && dos[2 * cell + 1] == host[2 * cell + 1])
            continue;
        if (shown++ < 20) {
            char line[80];
            std::snprintf(line, sizeof line, "%zu,%zu: DOS %02X%02X, Linux %02X%02X\n", cell % 80, cell / 80,
                          dos[2 * cell + 1], dos[2 * cell], host[2 * cell + 1], host[2 * cell]);
            out << line;
        }
    }
    out << shown << " cells differ\n";
    return out.str();
}

TEST(WindowsInDosbox, TextMemoryMatchesTheLinuxGrid)
{
    DosboxRun dos;
    dos.addFile(builtFile("tests/programs/WINDEMO.COM"), "WINDEMO.COM");
    dos.addCommand("WINDEMO.COM");
    ASSERT_TRUE(dos.run()) << dos.log();
    std::vector<uint8_t> dosScreen = dos.readFile("SCREEN.BIN");
    std::vector<uint8_t> dosCursor = dos.readFile("CURSOR.BIN");
    ASSERT_EQ(dosScreen.size(), 4000u) << dos.log();
    ASSERT_EQ(dosCursor.size(), 2u);

    std::filesystem::path screenFile = dos.folder() / "host_screen.bin";
    std::filesystem::path cursorFile = dos.folder() / "host_cursor.bin";
    std::string command = builtFile("tests/programs/window_demo").string() + " --dump '" + screenFile.string() + "' '" +
                          cursorFile.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<uint8_t> hostScreen = readBytes(screenFile);
    ASSERT_EQ(hostScreen.size(), 4000u);

    EXPECT_TRUE(dosScreen == hostScreen) << differences(dosScreen, hostScreen);
    EXPECT_EQ(dosCursor, readBytes(cursorFile));
    // The run drew frames: the comparison is not between two untouched screens.
    EXPECT_EQ(dosScreen[(1 * 80 + 1) * 2], 0xDA);
}

std::vector<uint16_t> words(const std::vector<uint8_t>& bytes)
{
    std::vector<uint16_t> out;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.push_back((uint16_t)(bytes[i] | bytes[i + 1] << 8));
    return out;
}

// The key run's results (tests/screen_demo/key_demo.h) as the key operations must give them.
void expectKeyRun(const std::vector<uint16_t>& results, const char* platform)
{
    SCOPED_TRACE(platform);
    ASSERT_EQ(results.size(), 1u + 16 + 32 + 5);
    EXPECT_EQ(results[0], 0) << "peek on the empty buffer";
    // The buffer holds 15 keys: the 16th push is refused with status 1.
    for (int i = 0; i < 15; i++)
        EXPECT_EQ(results[1 + i], 0) << "push " << i;
    EXPECT_EQ(results[16], 1) << "push on the full buffer";
    for (int i = 0; i < 15; i++) {
        EXPECT_EQ(results[17 + 2 * i], 0x1E61 + i) << "peek " << i;
        EXPECT_EQ(results[18 + 2 * i], 0x1E61 + i) << "read " << i;
    }
    EXPECT_EQ(results[47], 0) << "the refused key never arrives";
    // a, 0000h, b waiting, then a flush: it stops in front of 0000h, which stays to be read.
    EXPECT_EQ(results[49], 0) << "peekKey";
    EXPECT_EQ(results[50], 1) << "a key waits";
    EXPECT_EQ(results[51], 0x0000) << "and it is 0000h";
    EXPECT_EQ(results[52], 0x0000) << "read";
    EXPECT_EQ(results[53], 0x3062) << "then b";
}

TEST(KeysInDosbox, PushGoesToTheTailAFullBufferRefusesAndAZeroKeyStopsTheFlush)
{
    DosboxRun dos;
    dos.addFile(builtFile("tests/programs/WINDEMO.COM"), "WINDEMO.COM");
    dos.addCommand("WINDEMO.COM KEYS");
    ASSERT_TRUE(dos.run()) << dos.log();
    expectKeyRun(words(dos.readFile("KEYS.BIN")), "DOS");

    // The Linux keyboard's buffer behaves the same; no terminal input reaches it.
    std::filesystem::path keysFile = dos.folder() / "host_keys.bin";
    std::string command = builtFile("tests/programs/window_demo").string() + " --keys-run '" + keysFile.string() + "' < /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    expectKeyRun(words(readBytes(keysFile)), "Linux");
}

}  // namespace
