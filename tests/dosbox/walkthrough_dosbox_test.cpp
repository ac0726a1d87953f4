// The README's way from the sample disk to a protected one, in DOSBox: DSKWARD.COM saves the
// surveyed table (F2, Enter) and ends (Alt-X), the saved ZONLOK.COM is run as a program, and
// TRYWRITE's writes of the master boot record and of C's boot sector, which went through before,
// are now refused with status 03h after the warning (answered with ESC). The Linux build's --dump
// accepts the file DOS saved.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"

namespace fs = std::filesystem;

namespace {
std::vector<uint8_t> keyScript(const std::vector<uint16_t>& keys)
{
    std::vector<uint8_t> script;
    for (uint16_t k : keys) {
        script.push_back((uint8_t)k);
        script.push_back((uint8_t)(k >> 8));
    }
    return script;
}

int run(const std::string& command)
{
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
}  // namespace

TEST(WalkThroughInDosbox, TheSavedDriverFileRefusesWritesToTheBootSectors)
{
    DosboxRun dos;
    // The writes reach the image, so the run gets a copy of the sample disk of its own.
    const fs::path disk = dos.folder().parent_path() / "sample0.img";
    ASSERT_EQ(run("cp --sparse=always '" + builtFile("samples/sample0.img").string() + "' '" + disk.string() + "'"), 0);
    const std::string tryWrite = (fs::path(SOURCE_DIR) / "tools" / "try_write.asm").string();
    ASSERT_EQ(run("nasm -f bin -o '" + (dos.folder() / "TRYWRITE.COM").string() + "' '" + tryWrite + "'"), 0);
    dos.addFile(builtFile("probes/KEYFEED.COM"), "KEYFEED.COM");
    dos.addFile(builtProgram("DSKWARD.COM"), "DSKWARD.COM");
    // F2, Enter on the offered name, Alt-X; then ESC for each of the two warnings.
    dos.writeFile("KEYS.BIN", keyScript({0x3C00, 0x1C0D, 0x2D00, 0x011B, 0x011B}));
    dos.addDisk({disk, 1024, 16, 63});
    dos.addCommand("@echo off");
    dos.addCommand("KEYFEED.COM");
    dos.addCommand("TRYWRITE.COM > BEFORE.TXT");
    dos.addCommand("IF ERRORLEVEL 1 ECHO failed> BEFORE.ERR");
    dos.addCommand("DSKWARD.COM > EDITOR.TXT");
    dos.addCommand("ZONLOK.COM");
    dos.addCommand("TRYWRITE.COM > AFTER.TXT");
    dos.addCommand("IF ERRORLEVEL 1 ECHO failed> AFTER.ERR");
    ASSERT_TRUE(dos.run(120)) << dos.log();

    EXPECT_EQ(dos.readText("BEFORE.TXT"),
              "MBR of HD0 (0/0/1):     read done, write done\r\n"
              "Boot sector C: (0/1/1): read done, write done\r\n");
    // The shell opens an IF line's redirection whatever the condition: an empty file is a pass.
    EXPECT_EQ(dos.readText("BEFORE.ERR"), "");
    ASSERT_EQ(dos.readFile("ZONLOK.COM").size(), 782u);
    EXPECT_EQ(dos.readText("AFTER.TXT"),
              "MBR of HD0 (0/0/1):     read done, write refused, status 03h (write protected)\r\n"
              "Boot sector C: (0/1/1): read done, write refused, status 03h (write protected)\r\n");
    EXPECT_EQ(dos.readText("AFTER.ERR"), "failed\r\n");

    const std::string program = builtProgram("dskward").string();
    EXPECT_EQ(run("'" + program + "' --dump '" + (dos.folder() / "ZONLOK.COM").string() + "' > /dev/null"), 0);
}
