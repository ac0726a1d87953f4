// DSKWARD.COM without arguments, its keys handed out one by one by a resident keyboard script
// whenever it waits on an empty type-ahead buffer: the editor must save the driver file that
// the Linux build saves for the same keys, and give the DOS screen back when it ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/tmux/tmux_session.h"

namespace fs = std::filesystem;

namespace {
// One key as the BIOS reports it, and the name tmux sends for it.
struct Key {
    uint16_t code;
    const char* tmuxName;
    const char* effect;   // text the Linux editor shows once the key has been handled
};

// Row 1's mode to Hidden, a row duplicated, then F2 and Enter; ESC and N leave.
const std::vector<Key> keys = {
    {0x4D00, "Right", "equialent log disk A"},
    {0x5000, "Down", "cylinder"},
    {0x5000, "Down", "rite - free acses"},
    {0x2368, "h", "iden  field - don't acsessible"},
    {0x4D00, "Right", "rite - free acses"},
    {0x5200, "IC", nullptr},
    {0x3C00, "F2", "Save configuration to file"},
    {0x1C0D, "Enter", nullptr},
    {0x011B, "Escape", "Save configuration to file(Y/N)?"},
    {0x314E, "N", "END-MARK"},
};

// The same keys to the Linux editor in a terminal; its driver file, or nothing.
std::vector<uint8_t> savedByLinuxBuild(const fs::path& disk)
{
    char pattern[] = "/tmp/editor-host-XXXXXX";
    fs::path folder = mkdtemp(pattern);
    const std::string program = (fs::path(BUILD_DIR) / "bin" / "dskward").string();
    std::vector<uint8_t> file;
    {
        TmuxSession s("cd " + shellQuote(folder.string()) + " && " + shellQuote(program) + " --disk " +
                      shellQuote(disk.string()) + "; echo END-MARK; exec sleep 600");
        bool ready = s.waitFor("F8 Sorting");
        for (size_t i = 0; ready && i < keys.size(); i++) {
            std::string before = s.capture();
            if (keys[i].tmuxName[1] == 0)
                s.sendText(keys[i].tmuxName);
            else
                s.sendKeys(keys[i].tmuxName);
            // The editor drops keys typed while it works: each waits for the last one's effect.
            if (keys[i].effect)
                ready = s.waitFor(keys[i].effect);
            else
                for (int t = 0; t < 100 && s.capture() == before; t++)
                    TmuxSession::pause(50);
            TmuxSession::pause(100);
        }
        EXPECT_TRUE(ready) << s.capture();
        file = readBytes((folder / "zonlok.com").string());
    }
    fs::remove_all(folder);
    return file;
}

TEST(EditorInDosbox, SavesTheDriverFileTheLinuxBuildSavesAndGivesTheScreenBack)
{
    const fs::path disk = builtFile("samples/sample0.img");
    ASSERT_TRUE(fs::exists(disk));
    DosboxRun dos;
    dos.addFile(builtFile("probes/KEYFEED.COM"), "KEYFEED.COM");
    dos.addFile(builtFile("probes/SCRDUMP.COM"), "SCRDUMP.COM");
    dos.addFile(builtProgram("DSKWARD.COM"), "DSKWARD.COM");
    std::vector<uint8_t> script;
    for (const Key& k : keys) {
        script.push_back((uint8_t)k.code);
        script.push_back((uint8_t)(k.code >> 8));
    }
    dos.writeFile("KEYS.BIN", script);
    dos.addDisk({disk, 1024, 16, 63});
    dos.addCommand("@echo off");
    dos.addCommand("KEYFEED.COM");
    dos.addCommand("SCRDUMP.COM BEFORE.BIN");
    dos.addCommand("DSKWARD.COM > OUT.TXT");
    dos.addCommand("SCRDUMP.COM AFTER.BIN");
    ASSERT_TRUE(dos.run(120)) << dos.log();

    // Independently of either build: the sample's rows with row 1 Hidden and duplicated.
    std::vector<ExpectedRow> rows = sample0Rows();
    rows[1].mode = 3;
    rows.insert(rows.begin() + 2, rows[2]);
    const std::vector<uint8_t> expected =
        expectedDriverFile(readBytes(builtFile("driver/image.bin").string()), rows);

    const std::vector<uint8_t> inDos = dos.readFile("ZONLOK.COM");
    EXPECT_EQ(inDos, expected);
    EXPECT_EQ(savedByLinuxBuild(disk), inDos);

    const std::vector<uint8_t> before = dos.readFile("BEFORE.BIN");
    const std::vector<uint8_t> after = dos.readFile("AFTER.BIN");
    ASSERT_EQ(before.size(), 4002u);
    EXPECT_TRUE(before == after) << "the screen and the cursor come back after the editor";
    EXPECT_NE(dos.readText("OUT.TXT").find("Protect driver instalator."), std::string::npos)
        << dos.readText("OUT.TXT");
}
}  // namespace
