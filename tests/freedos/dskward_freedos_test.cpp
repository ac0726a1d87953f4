// DSKWARD.COM under FreeDOS, copied from the floppy image users get: its usage text and exit
// status, the installation from drive arguments (the resident block, and DOS's own writes to the
// disk refused by it), and the editor, whose saved driver file must be the one the Linux build
// saves for the same disk and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/dos_program_texts.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/resident_listing_texts.h"
#include "tests/freedos/dos_list.h"
#include "tests/freedos/fat_disk.h"
#include "tests/freedos/freedos_harness.h"
#include "tests/tmux/editor_key_script.h"

namespace {

class DskwardUnderFreedos : public FreedosTest {};

std::vector<uint8_t> pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; i++)
        bytes[i] = (uint8_t)(i * 13 + i / 512);
    return bytes;
}

TEST_F(DskwardUnderFreedos, UsageTextThenTheBannerAndExitStatus10)
{
    FreedosRun dos;
    dos.addFileFromImage(distributionFloppy(), "DSKWARD.COM");
    dos.addCommand("DSKWARD.COM /? > USAGE.TXT");
    dos.addExitStatusCommands("STATUS.TXT", {11, 10, 0});
    ASSERT_TRUE(dos.run()) << dos.failure();
    const std::string usage = dos.readText("USAGE.TXT");
    ASSERT_GE(usage.size(), dskwardUsageDos.size()) << usage;
    EXPECT_EQ(usage.substr(0, dskwardUsageDos.size()), dskwardUsageDos);
    const std::string banner = usage.substr(dskwardUsageDos.size());
    EXPECT_EQ(banner.substr(0, dskwardBannerTitleDos.size()), dskwardBannerTitleDos);
    EXPECT_EQ(dos.readText("STATUS.TXT"), "10 \r\n");
}

// A run with a FAT16 drive C that holds OLD.BIN, and on the floppy DSKWARD.COM (from the floppy
// users take), DOSLIST.COM and NEW.BIN to copy onto C.
struct RunWithDiskC {
    FreedosRun dos;
    FatDisk disk{dos.folder() / "disk.img", 0x06};
    const std::vector<uint8_t> old = pattern(3000);
    std::vector<uint8_t> before;   // the disk image as it was made

    RunWithDiskC()
    {
        if (!disk.error.empty() || !disk.putFile("OLD.BIN", old))
            return;
        before = disk.bytes();
        dos.setHardDisk(disk.path);
        dos.addFileFromImage(distributionFloppy(), "DSKWARD.COM");
        dos.addFile(builtFile("probes/DOSLIST.COM"), "DOSLIST.COM");
        dos.writeFile("NEW.BIN", pattern(2000));
    }
};

TEST_F(DskwardUnderFreedos, DriveArgumentsInstallTheFilterThatThenRefusesDosItsWrites)
{
    RunWithDiskC run;
    ASSERT_FALSE(run.before.empty()) << run.disk.error;
    FreedosRun& dos = run.dos;
    const std::vector<uint8_t>& old = run.old;
    dos.addCommand("DSKWARD.COM C:R > INSTALL.TXT");
    dos.addCommand("DOSLIST.COM > LIST.TXT");
    dos.addCommand("COPY C:\\OLD.BIN A:\\OLD.BIN");
    dos.addCommand("COPY A:\\NEW.BIN C:\\NEW.BIN");
    ASSERT_TRUE(dos.run()) << dos.failure();
    EXPECT_EQ(dos.readText("INSTALL.TXT"), dskwardInstalledDos);

    // C's data area Read: reading C goes on, DOS's write is refused (its critical error) and
    // nothing reaches the disk.
    EXPECT_TRUE(dos.readFile("OLD.BIN") == old);
    EXPECT_GE(dos.criticalErrors, 1) << screenText(dos.lastScreen);
    EXPECT_EQ(dos.warnings, 0);
    EXPECT_TRUE(run.disk.bytes() == run.before) << "a write reached the disk";

    // The merged table: the floppies Write, the master boot record and C's boot sector System,
    // C's data Read: 3 entries.
    const std::string text = dos.readText("LIST.TXT");
    expectResidentProgram(parseDosList(text), 3, text);
}

// The table DSKWARD.COM builds from C:R on a one-partition disk: the floppies Write, the master boot
// record and C's boot sector System, C's data Read; and from C:W, the same with C's data Write.
const std::vector<ExpectedRow> readC = {{0, 0, 0, 0, 0x00}, {0, 2, 0, 1, 0x80}, {0, 1, 1, 2, 0x80}};
const std::string firstRows = "  1  A:       0     0    0  Write   00000000   A: 0/0/0       up to HD0 0/0/1\n"
                              "  2  HD0      0     0    1  System  80000001   HD0 0/0/1      up to HD0 0/1/2\n";
// The third row, C's data to the end of all disks, takes 80 columns: DOS's lines take 79, so it
// goes on under the covers column.
std::string lastRow(const std::string& mode)
{
    return "  3  HD0      0     1    2  " + mode + "80000042   HD0 0/1/2 to the end of all\n" + std::string(47, ' ') +
           "disks\n";
}

// DOSLIST's device chain and memory control blocks, without the vector.
std::string chainsOf(const std::string& list)
{
    std::string kept;
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find('\n', at);
        std::string line = list.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        if (line.rfind("I13 ", 0) != 0)
            kept += line;
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return kept;
}

TEST_F(DskwardUnderFreedos, ListsTheDriverFromConfigSysAndInstallsAgainOnlyADifferentTable)
{
    using namespace resident_texts;
    RunWithDiskC run;
    ASSERT_FALSE(run.before.empty()) << run.disk.error;
    FreedosRun& dos = run.dos;
    dos.writeFile("ZONLOK.COM", expectedDriverFile(readBytes(builtFile("driver/image.bin").string()), readC));
    dos.addConfigLine("DEVICE=A:\\ZONLOK.COM");
    dos.addCommand("DSKWARD.COM /L > LISTED1.TXT");
    dos.addExitStatusCommands("STATUS1.TXT", {1, 0});
    dos.addCommand("DOSLIST.COM > LIST1.TXT");
    dos.addCommand("DSKWARD.COM C:R > SAME.TXT");
    dos.addExitStatusCommands("STATUS2.TXT", {1, 0});
    dos.addCommand("DOSLIST.COM > LIST2.TXT");
    dos.addCommand("DSKWARD.COM C:W > SECOND.TXT");
    dos.addCommand("DOSLIST.COM > LIST3.TXT");
    dos.addCommand("DSKWARD.COM /L > LISTED2.TXT");
    dos.addCommand("COPY C:\\OLD.BIN A:\\OLD.BIN");
    dos.addCommand("COPY A:\\NEW.BIN C:\\NEW.BIN");
    ASSERT_TRUE(dos.run()) << dos.failure();

    const std::string first = dos.readText("LIST1.TXT");
    const DosList list = parseDosList(first);
    ASSERT_TRUE(list.complete) << first;
    uint16_t device = 0;
    for (const DosDevice& d : list.devices)
        if (d.name == "Kolvex .")
            device = d.segment;
    ASSERT_NE(device, 0) << first;
    const std::string readTable =
        deviceLine(device, 3) + tableHead + firstRows + lastRow("Read    ");
    EXPECT_EQ(dos.readText("LISTED1.TXT"), dosLines(readTable));
    EXPECT_EQ(dos.readText("STATUS1.TXT"), "0 \r\n");

    // The table DEVICE= loaded: nothing installed, status 0, DOS's chains as they were.
    EXPECT_EQ(dos.readText("SAME.TXT"), dosLines(alreadyResident));
    EXPECT_EQ(dos.readText("STATUS2.TXT"), "0 \r\n");
    EXPECT_EQ(chainsOf(dos.readText("LIST2.TXT")), chainsOf(first));
    EXPECT_EQ(parseDosList(dos.readText("LIST2.TXT")).vectorSegment, device - 0x10);

    // C:W goes in front and says both apply: C's data stays Read, so DOS still cannot write there.
    EXPECT_EQ(dos.readText("SECOND.TXT"), dosLines(anotherResident) + dskwardInstalledDos);
    const std::string third = dos.readText("LIST3.TXT");
    const DosList after = parseDosList(third);
    expectResidentProgram(after, 3, third);
    EXPECT_EQ(dos.readText("LISTED2.TXT"),
              dosLines(severalResident(2) + programLine(after.vectorSegment, 3) + tableHead + firstRows +
                       lastRow("Write   ") + "\n" + readTable));
    EXPECT_TRUE(dos.readFile("OLD.BIN") == run.old);
    EXPECT_GE(dos.criticalErrors, 1) << screenText(dos.lastScreen);
    EXPECT_TRUE(run.disk.bytes() == run.before) << "a write reached the disk";
}

TEST_F(DskwardUnderFreedos, EditorSavesTheDriverFileTheLinuxBuildSavesAndGivesTheScreenBack)
{
    FreedosRun dos;
    FatDisk disk(dos.folder() / "disk.img", 0x06);
    ASSERT_EQ(disk.error, "");
    dos.setHardDisk(disk.path);
    dos.addFileFromImage(distributionFloppy(), "DSKWARD.COM");
    dos.addFile(builtFile("probes/SCRDUMP.COM"), "SCRDUMP.COM");
    dos.addCommand("SCRDUMP.COM BEFORE.BIN");
    dos.addCommand("DSKWARD.COM > OUT.TXT");
    dos.addCommand("SCRDUMP.COM AFTER.BIN");
    // Each key once the editor shows the effect of the one before.
    const char* waitFor = editorReady;
    for (const EditorKey& key : savingSessionKeys) {
        dos.addKey(key.qemuName, waitFor ? waitFor : "");
        waitFor = key.effect;
    }
    ASSERT_TRUE(dos.run(60)) << dos.failure();
    EXPECT_EQ(dos.keysSent, (int)savingSessionKeys.size()) << screenText(dos.lastScreen);

    // Independently of either build: the disk's rows (the floppies, then the master boot
    // record, C's boot sector and data area), row 1 Hidden and row 2 duplicated.
    enum { W = 0, S = 2, H = 3 };
    std::vector<ExpectedRow> rows = {
        // cylinder mode head sector drive
        {0, W, 0, 0, 0x00},   // A boot
        {0, H, 0, 2, 0x00},   // A data
        {0, W, 0, 1, 0x01},   // B boot
        {0, W, 0, 1, 0x01},
        {0, W, 0, 2, 0x01},   // B data
        {0, S, 0, 1, 0x80},   // MBR
        {0, S, 1, 1, 0x80},   // C boot
        {0, W, 1, 2, 0x80},   // C data
    };
    const std::vector<uint8_t> inDos = dos.readFile("ZONLOK.COM");
    EXPECT_EQ(inDos, expectedDriverFile(readBytes(builtFile("driver/image.bin").string()), rows));
    EXPECT_EQ(savedByLinuxEditor(disk.path), inDos);

    const std::vector<uint8_t> screenBefore = dos.readFile("BEFORE.BIN");
    ASSERT_EQ(screenBefore.size(), 4002u);
    EXPECT_TRUE(screenBefore == dos.readFile("AFTER.BIN")) << "the screen and the cursor come back after the editor";
    EXPECT_EQ(dos.readText("OUT.TXT").substr(0, dskwardBannerTitleDos.size()), dskwardBannerTitleDos);
}

}  // namespace
