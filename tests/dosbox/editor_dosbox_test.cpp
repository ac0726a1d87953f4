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
#include "tests/tmux/editor_key_script.h"

namespace fs = std::filesystem;

namespace {

TEST(EditorInDosbox, SavesTheDriverFileTheLinuxBuildSavesAndGivesTheScreenBack)
{
    const fs::path disk = builtFile("samples/sample0.img");
    ASSERT_TRUE(fs::exists(disk));
    DosboxRun dos;
    dos.addFile(builtFile("probes/KEYFEED.COM"), "KEYFEED.COM");
    dos.addFile(builtFile("probes/SCRDUMP.COM"), "SCRDUMP.COM");
    dos.addFile(builtProgram("DSKWARD.COM"), "DSKWARD.COM");
    std::vector<uint8_t> script;
    for (const EditorKey& k : savingSessionKeys) {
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
    EXPECT_EQ(savedByLinuxEditor(disk), inDos);

    const std::vector<uint8_t> before = dos.readFile("BEFORE.BIN");
    const std::vector<uint8_t> after = dos.readFile("AFTER.BIN");
    ASSERT_EQ(before.size(), 4002u);
    EXPECT_TRUE(before == after) << "the screen and the cursor come back after the editor";
    EXPECT_NE(dos.readText("OUT.TXT").find("Protect driver instalator."), std::string::npos)
        << dos.readText("OUT.TXT");
}
}  // namespace
