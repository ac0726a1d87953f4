// A driver file under FreeDOS, in each of its three ways: as a device driver from CONFIG.SYS
// (DEVICE=), as a program from CONFIG.SYS (INSTALL=) and as a program from AUTOEXEC.BAT. What DOS
// then holds is read by DOSLIST.COM: the interrupt 13h vector, the device chain and the memory
// control blocks. And what DOS makes of a drive whose data the file's table makes Hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/expected_driver_file.h"
#include "tests/freedos/dos_list.h"
#include "tests/freedos/fat_disk.h"
#include "tests/freedos/freedos_harness.h"

namespace {

// A driver file of n rows, every one Write: the floppies from A: 0/0/0, then hard disk 80h from
// cylinder 0, 1, ... DOS runs unhindered with it; only the table's length matters here.
std::vector<uint8_t> driverFileOfRows(uint16_t n)
{
    std::vector<ExpectedRow> rows = {{0, 0, 0, 0, 0x00}};
    for (uint16_t i = 1; i < n; i++)
        rows.push_back({(uint16_t)(i - 1), 0, 0, 1, 0x80});
    return expectedDriverFile(readBytes(builtFile("driver/image.bin").string()), rows);
}

// The device name: seven characters, then the far return (CBh) that DOSLIST shows as ".".
const std::string deviceName = "Kolvex .";

unsigned paragraphsFor(unsigned bytes) { return (bytes + 15) / 16; }

class DriverFileUnderFreedos : public FreedosTest {};

TEST_F(DriverFileUnderFreedos, ByDeviceLinesEachDriverIsInTheChainKeepsItsBreakSizeAndTheLastHooksInterrupt13h)
{
    // Break offsets 0x168 + 5n: 375 bytes for 3 rows (not whole paragraphs), 400 for 8 (exactly 25).
    const uint16_t firstRows = 3, secondRows = 8;
    FreedosRun dos;
    dos.writeFile("DRIVER3.COM", driverFileOfRows(firstRows));
    dos.writeFile("DRIVER8.COM", driverFileOfRows(secondRows));
    dos.addFile(builtFile("probes/DOSLIST.COM"), "DOSLIST.COM");
    dos.addConfigLine("DEVICE=A:\\DRIVER3.COM");
    dos.addConfigLine("DEVICE=A:\\DRIVER8.COM");
    dos.addCommand("DOSLIST.COM > LIST.TXT");
    ASSERT_TRUE(dos.run()) << dos.failure();
    const std::string text = dos.readText("LIST.TXT");
    DosList list = parseDosList(text);
    ASSERT_TRUE(list.complete) << text;

    std::vector<DosDevice> ours;
    for (const DosDevice& d : list.devices)
        if (d.name == deviceName)
            ours.push_back(d);
    ASSERT_EQ(ours.size(), 2u) << text;
    // DOS puts each new driver right behind NUL: the one loaded last comes first.
    const DosDevice& second = ours[0];
    const DosDevice& first = ours[1];
    for (const DosDevice& d : ours) {
        EXPECT_EQ(d.offset, 0) << text;
        EXPECT_EQ(d.attributes, 0x8000) << "a character device\n" << text;
    }
    EXPECT_EQ(list.devices.front().name, "NUL     ") << text;
    EXPECT_EQ(list.devices[1].segment, second.segment) << text;

    // Each driver sits in a sub-block of DOS's data that holds exactly its break size, in whole
    // paragraphs; the next driver follows right behind it.
    const DosBlock* firstBlock = list.blockAt((uint16_t)(first.segment - 1));
    const DosBlock* secondBlock = list.blockAt((uint16_t)(second.segment - 1));
    ASSERT_TRUE(firstBlock && secondBlock) << text;
    EXPECT_TRUE(firstBlock->inside && firstBlock->type == 'D') << text;
    EXPECT_TRUE(secondBlock->inside && secondBlock->type == 'D') << text;
    EXPECT_EQ(firstBlock->owner, first.segment) << text;
    EXPECT_EQ(secondBlock->owner, second.segment) << text;
    EXPECT_EQ(firstBlock->paragraphs, paragraphsFor(residentImageBytes(firstRows))) << text;
    EXPECT_EQ(secondBlock->paragraphs, paragraphsFor(residentImageBytes(secondRows))) << text;
    EXPECT_EQ(secondBlock->segment, first.segment + firstBlock->paragraphs) << text;

    // The filter's program offset 0115h in a segment 10h below the driver's.
    EXPECT_EQ(list.vectorSegment, second.segment - 0x10) << text;
    EXPECT_EQ(list.vectorOffset, 0x0115) << text;
}

struct ProgramWay {
    const char* name;
    bool fromConfig;   // INSTALL= in CONFIG.SYS, else a command in AUTOEXEC.BAT
    uint16_t rows;
};

void PrintTo(const ProgramWay& way, std::ostream* out) { *out << way.name; }

class DriverProgramUnderFreedos : public FreedosTest, public ::testing::WithParamInterface<ProgramWay> {};

TEST_P(DriverProgramUnderFreedos, StaysResidentInABlockOfTheStatedSizeAndHooksInterrupt13h)
{
    const ProgramWay& way = GetParam();
    FreedosRun dos;
    dos.writeFile("ZONLOK.COM", driverFileOfRows(way.rows));
    dos.addFile(builtFile("probes/DOSLIST.COM"), "DOSLIST.COM");
    if (way.fromConfig)
        dos.addConfigLine("INSTALL=A:\\ZONLOK.COM");
    else
        dos.addCommand("ZONLOK.COM");
    dos.addCommand("DOSLIST.COM > LIST.TXT");
    ASSERT_TRUE(dos.run()) << dos.failure();
    const std::string text = dos.readText("LIST.TXT");
    expectResidentProgram(parseDosList(text), way.rows, text);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DriverProgramUnderFreedos,
    ::testing::Values(
        // 256 + 0x168 + 5 * 11 + 1 = 672 bytes: exactly 42 paragraphs.
        ProgramWay{"InstallLine", true, 11},
        // 632 bytes: 39.5 paragraphs, so DOS keeps 40.
        ProgramWay{"AutoexecCommand", false, 3}),
    [](const ::testing::TestParamInfo<ProgramWay>& info) { return std::string(info.param.name); });


// DOS letters its drives before CONFIG.SYS runs, so a driver file's table cannot keep a drive
// from DOS; disabling the drive does, if nothing has read the drive before. Drive D (from 20/0/1)
// Hidden, everything in front of it Write; the drive is then tried, and C: read.
struct HiddenDriveWay {
    const char* name;
    const char* configLine;             // or null
    std::vector<std::string> commands;  // in AUTOEXEC.BAT, the last one trying D
    const char* said;                   // what DOS says on the screen then, or null for its
                                        // critical-error prompt
};

void PrintTo(const HiddenDriveWay& way, std::ostream* out) { *out << way.name; }

class HiddenDriveUnderFreedos : public FreedosTest, public ::testing::WithParamInterface<HiddenDriveWay> {};

TEST_P(HiddenDriveUnderFreedos, IsAnInvalidDriveOnlyOnceDisabled)
{
    const HiddenDriveWay& way = GetParam();
    FreedosRun dos;
    FatDisk disk(dos.folder() / "disk.img", 0x06, 2);
    ASSERT_EQ(disk.error, "");
    ASSERT_EQ(disk.startOf('D'), 20u * FatDisk::heads * FatDisk::sectors);
    ASSERT_TRUE(disk.putFile("HERE.TXT", {'h', 'e', 'r', 'e'})) << disk.error;
    dos.setHardDisk(disk.path);
    dos.addFileFromImage(distributionFloppy(), "DSKWARD.COM");
    dos.addFileFromImage(distributionFloppy(), "HIDELETR.COM");
    dos.writeFile("ZONLOK.COM", expectedDriverFile(readBytes(builtFile("driver/image.bin").string()),
                                                   {{0, 0, 0, 0, 0x00}, {20, 3, 0, 1, 0x80}}));
    if (way.configLine)
        dos.addConfigLine(way.configLine);
    for (const std::string& command : way.commands)
        dos.addCommand(command);
    dos.addCommand("IF EXIST C:\\HERE.TXT ECHO seen >A:\\C.TXT");
    ASSERT_TRUE(dos.run()) << dos.failure();

    EXPECT_EQ(dos.readText("C.TXT"), "seen \r\n") << "C: in front of D stays usable";
    const std::string screen = screenText(dos.lastScreen);
    if (way.said) {
        EXPECT_EQ(dos.criticalErrors, 0) << screen;
        EXPECT_NE(screen.find(way.said), std::string::npos) << screen;
    } else {
        EXPECT_GE(dos.criticalErrors, 1) << screen;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HiddenDriveUnderFreedos,
    ::testing::Values(
        // Loaded before the shell all the same, the filter refuses D's boot sector once DOS reads
        // it, and DOS asks what to do.
        HiddenDriveWay{"DeviceLine", "DEVICE=A:\\ZONLOK.COM", {"DIR D:"}, nullptr},
        // Run as a program and followed at once by HIDELETR, before anything read D.
        HiddenDriveWay{"ProgramThenHideletr", nullptr, {"ZONLOK.COM", "HIDELETR.COM D:", "D:"}, "Invalid drive D:."},
        // DSKWARD.COM disables the drives it makes Hidden itself.
        HiddenDriveWay{"DriveArgument", nullptr, {"DSKWARD.COM D:H", "D:"}, "Invalid drive D:."}),
    [](const ::testing::TestParamInfo<HiddenDriveWay>& info) { return std::string(info.param.name); });

}  // namespace
