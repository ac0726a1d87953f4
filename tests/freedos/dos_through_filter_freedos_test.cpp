// DOS itself through the filter: FreeDOS's kernel reads and writes drive C (a FAT partition on
// hard disk 80h, and drive D behind it on some disks) through interrupt 13h, with a driver file
// loaded by DEVICE= in front of the BIOS. A refused write reaches DOS as a write-protected disk,
// which DOS reports with its critical-error prompt (answered Fail); a write into a System area
// brings the warning (answered ESC) first. The hard disk image shows afterwards what reached it.
//
// On a partition of type 06h the kernel uses the classic functions (02h, 03h); on one of type 0Eh
// or 0Ch the extended ones (42h, 43h), which the filter judges by the same table through the
// routine behind its mode bytes; a table too long for the routine gets the fallback, which
// refuses every extended write after the warning. DOS's tries of one refused write bring the
// warning once. Each case's outcome is data in the table below.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/dosbox/int13_results.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/freedos/fat_disk.h"
#include "tests/freedos/freedos_harness.h"

namespace {

enum Mode : uint8_t { Write = 0, Read = 1, System = 2, Hidden = 3 };

enum class Action {
    CopyToDisk,          // COPY A:\NEW.BIN C:\ : DOS creates and writes a file on C
    CopyFromDisk,        // COPY C:\OLD.BIN A:\ : DOS reads a file that was on C before the boot
    CopyFromD,           // COPY D:\OLD.BIN A:\ : the same from D, the disk's second partition
    WriteMbr,            // INT13.COM writes the master boot record (function 03h)
    ExtendedWriteBoot,   // INT13.COM writes C's boot sector (function 43h, sector 63)
};

enum class Outcome {
    Done,               // no warning, no error: the data arrived
    Refused,            // DOS's critical error (or the probe's carry), no warning, nothing arrived
    WarnedAndRefused,   // the warning first, then refused as above
};

struct FilterCase {
    const char* name;
    uint8_t partitionType;
    Mode dataMode;     // C's data area; the master boot record and C's boot sector are System
    bool hiddenRow;    // a Hidden interval besides, on hard disk 81h (not attached)
    Action action;
    Outcome expected;
    Mode dDataMode = Write;   // D's data area, for CopyFromD (its boot sector is System)
    bool longTable = false;   // 36 rows more for the floppies: too long for the routine
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

const FilterCase filterCases[] = {
    // Type 06h: the table governs every request by its address.
    {"Chs_WriteArea_TakesANewFile", 0x06, Write, false, Action::CopyToDisk, Outcome::Done},
    {"Chs_ReadArea_RefusesANewFile", 0x06, Read, false, Action::CopyToDisk, Outcome::Refused},
    {"Chs_SystemArea_WarnsAndRefusesANewFile", 0x06, System, false, Action::CopyToDisk, Outcome::WarnedAndRefused},
    {"Chs_ReadArea_GivesAFileBack", 0x06, Read, false, Action::CopyFromDisk, Outcome::Done},
    {"Chs_HiddenArea_RefusesToReadAFile", 0x06, Hidden, false, Action::CopyFromDisk, Outcome::Refused},
    {"Chs_MasterBootRecordWrite_IsWarnedAndRefused", 0x06, Write, false, Action::WriteMbr, Outcome::WarnedAndRefused},
    // Type 0Eh: the kernel writes with 43h and reads with 42h, judged by the same table.
    {"Lba_WriteArea_TakesANewFile", 0x0E, Write, false, Action::CopyToDisk, Outcome::Done},
    {"Lba_ReadArea_RefusesANewFile", 0x0E, Read, false, Action::CopyToDisk, Outcome::Refused},
    {"Lba_SystemArea_WarnsAndRefusesANewFile", 0x0E, System, false, Action::CopyToDisk, Outcome::WarnedAndRefused},
    {"Lba_WriteArea_GivesAFileBack", 0x0E, Write, false, Action::CopyFromDisk, Outcome::Done},
    {"Lba_ReadArea_GivesAFileBack", 0x0E, Read, false, Action::CopyFromDisk, Outcome::Done},
    {"Lba_WriteAreaWithAHiddenOneElsewhere_GivesAFileBack", 0x0E, Write, true, Action::CopyFromDisk, Outcome::Done},
    {"Lba_HiddenArea_RefusesToReadAFile", 0x0E, Hidden, false, Action::CopyFromDisk, Outcome::Refused},
    {"Lba_WriteD_GivesAFileBack", 0x0E, Write, false, Action::CopyFromD, Outcome::Done, Write},
    {"Lba_HiddenD_RefusesToReadAFile", 0x0E, Write, false, Action::CopyFromD, Outcome::Refused, Hidden},
    {"Lba_BootSectorExtendedWrite_IsWarnedAndRefused", 0x0E, Write, false, Action::ExtendedWriteBoot,
     Outcome::WarnedAndRefused},
    {"Lba_MasterBootRecordWrite_IsWarnedAndRefused", 0x0E, Write, false, Action::WriteMbr, Outcome::WarnedAndRefused},
    // A table too long for the routine: every extended write is warned about and refused; reads
    // pass unless a Hidden interval stands anywhere in the table.
    {"LbaLongTable_WriteArea_WarnsAndRefusesANewFile", 0x0E, Write, false, Action::CopyToDisk,
     Outcome::WarnedAndRefused, Write, true},
    {"LbaLongTable_WriteArea_GivesAFileBack", 0x0E, Write, false, Action::CopyFromDisk, Outcome::Done, Write, true},
    {"LbaLongTable_WithAHiddenOneElsewhere_RefusesToReadAFile", 0x0E, Write, true, Action::CopyFromDisk,
     Outcome::Refused, Write, true},
    // Type 0Ch, FAT32 addressed by LBA: the same extended functions.
    {"Fat32Lba_WriteArea_TakesANewFile", 0x0C, Write, false, Action::CopyToDisk, Outcome::Done},
    {"Fat32Lba_ReadArea_RefusesANewFile", 0x0C, Read, false, Action::CopyToDisk, Outcome::Refused},
    {"Fat32Lba_WriteArea_GivesAFileBack", 0x0C, Write, false, Action::CopyFromDisk, Outcome::Done},
    {"Fat32Lba_WriteAreaWithAHiddenOneElsewhere_GivesAFileBack", 0x0C, Write, true, Action::CopyFromDisk, Outcome::Done},
    {"Fat32Lba_WriteD_GivesAFileBack", 0x0C, Write, false, Action::CopyFromD, Outcome::Done, Write},
    {"Fat32Lba_HiddenD_RefusesToReadAFile", 0x0C, Write, false, Action::CopyFromD, Outcome::Refused, Hidden},
    {"Fat32Lba_BootSectorExtendedWrite_IsWarnedAndRefused", 0x0C, Write, false, Action::ExtendedWriteBoot,
     Outcome::WarnedAndRefused},
};

// Bytes of a file of several clusters, different from sector to sector.
std::vector<uint8_t> pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; i++)
        bytes[i] = (uint8_t)(i * 7 + i / 512 + seed);
    return bytes;
}

std::vector<uint8_t> driverFileFor(const FilterCase& c, const FatDisk& disk)
{
    // cylinder mode head sector drive, in ascending key order
    std::vector<ExpectedRow> rows = {{0, Write, 0, 0, 0x00}};   // the floppies
    for (uint16_t i = 1; c.longTable && i <= 36; i++)
        rows.push_back({i, Write, 0, 1, 0x00});
    rows.push_back({0, System, 0, 1, 0x80});       // master boot record
    rows.push_back({0, System, 1, 1, 0x80});       // C's boot sector
    rows.push_back({0, c.dataMode, 1, 2, 0x80});   // C's data area, to D or the end of the disk
    if (disk.partitions > 1) {
        rows.push_back({disk.cylindersEach, System, 0, 1, 0x80});      // D's boot sector
        rows.push_back({disk.cylindersEach, c.dDataMode, 0, 2, 0x80}); // D's data area
    }
    if (c.hiddenRow)
        rows.push_back({0, Hidden, 0, 1, 0x81});
    return expectedDriverFile(readBytes(builtFile("driver/image.bin").string()), rows);
}

// The warning as the filter draws it: three rows of CFh, its text at row 1, column 9.
void expectWarningScreen(const ScreenCells& screen)
{
    const std::string text = "protected fields writing ! Press ESC";
    for (int cell = 0; cell < 240; cell++) {
        int inText = cell - 80 - 9;
        uint8_t character = inText >= 0 && inText < (int)text.size() ? (uint8_t)text[inText] : 0;
        ASSERT_EQ(screen.cells[cell], 0xCF00 | character) << "row " << cell / 80 << ", column " << cell % 80 << "\n"
                                                          << screenText(screen);
    }
}

class DosThroughFilterUnderFreedos : public FreedosTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(DosThroughFilterUnderFreedos, OnAFatPartition)
{
    const FilterCase& c = GetParam();
    FreedosRun dos;
    const char drive = c.action == Action::CopyFromD ? 'D' : 'C';
    FatDisk disk(dos.folder() / "disk.img", c.partitionType, drive == 'D' ? 2 : 1);
    ASSERT_EQ(disk.error, "");
    const std::vector<uint8_t> oldFile = pattern(5000, 0x11), newFile = pattern(7000, 0x5A);
    ASSERT_TRUE(disk.putFile("OLD.BIN", oldFile, drive)) << disk.error;
    const std::vector<uint8_t> before = disk.bytes();
    dos.setHardDisk(disk.path);
    dos.writeFile("ZONLOK.COM", driverFileFor(c, disk));
    dos.addConfigLine("DEVICE=A:\\ZONLOK.COM");
    switch (c.action) {
    case Action::CopyToDisk:
        dos.writeFile("NEW.BIN", newFile);
        dos.addCommand("COPY A:\\NEW.BIN C:\\NEW.BIN");
        break;
    case Action::CopyFromDisk:
    case Action::CopyFromD:
        dos.addCommand(std::string("COPY ") + drive + ":\\OLD.BIN A:\\OLD.BIN");
        break;
    case Action::WriteMbr:
        dos.addFile(builtFile("probes/INT13.COM"), "INT13.COM");
        dos.writeFile("REQUESTS.TXT", std::string("W 0301 0001 0080 5A\r\n"));
        dos.addCommand("INT13.COM");
        break;
    case Action::ExtendedWriteBoot:
        dos.addFile(builtFile("probes/INT13.COM"), "INT13.COM");
        dos.writeFile("REQUESTS.TXT", std::string("E 4300 0080 0000 003F 0001 5A\r\n"));
        dos.addCommand("INT13.COM");
        break;
    }
    ASSERT_TRUE(dos.run(60)) << dos.failure();
    const std::vector<uint8_t> after = disk.bytes();
    ASSERT_EQ(after.size(), before.size());

    const bool byDos = c.action != Action::WriteMbr && c.action != Action::ExtendedWriteBoot;
    if (c.expected == Outcome::WarnedAndRefused) {
        // DOS tries a refused write again a few times before it asks what to do: the one-warning
        // rule keeps those tries from bringing the warning again. A table too long for the rule
        // behind its mode bytes warns at every try.
        if (c.longTable)
            EXPECT_GE(dos.warnings, 1);
        else
            EXPECT_EQ(dos.warnings, 1);
        expectWarningScreen(dos.firstWarning);
    } else {
        EXPECT_EQ(dos.warnings, 0);
    }
    if (byDos && c.expected != Outcome::Done) {
        EXPECT_GE(dos.criticalErrors, 1) << screenText(dos.lastScreen);
    } else {
        EXPECT_EQ(dos.criticalErrors, 0) << screenText(dos.lastScreen);
    }

    // Whatever happens, nothing outside the partition changes: the master boot record and the
    // sectors in front of the partition.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + FatDisk::partitionStart() * 512, before.begin()));
    if (c.expected != Outcome::Done) {
        EXPECT_TRUE(after == before) << "the image changed";
    }

    std::vector<uint8_t> got;
    switch (c.action) {
    case Action::CopyToDisk:
        if (c.expected == Outcome::Done) {
            ASSERT_TRUE(disk.readFile("NEW.BIN", got));
            EXPECT_TRUE(got == newFile);
            std::vector<uint8_t> old;
            EXPECT_TRUE(disk.readFile("OLD.BIN", old) && old == oldFile);
        }
        break;
    case Action::CopyFromDisk:
    case Action::CopyFromD:
        EXPECT_TRUE(after == before) << "a read changed the image";
        if (c.expected == Outcome::Done) {
            EXPECT_TRUE(dos.readFile("OLD.BIN") == oldFile);
        } else {
            EXPECT_FALSE(dos.readFile("OLD.BIN") == oldFile);
        }
        break;
    case Action::WriteMbr: {
        std::vector<std::string> r = resultLines(dos.readText("RESULTS.TXT"));
        ASSERT_EQ(r.size(), 1u) << dos.readText("RESULTS.TXT");
        EXPECT_EQ(r[0], c.expected == Outcome::Done ? "W AX=0001 CF=0" : "W AX=0301 CF=1");
        break;
    }
    case Action::ExtendedWriteBoot: {
        std::vector<std::string> r = resultLines(dos.readText("RESULTS.TXT"));
        ASSERT_EQ(r.size(), 1u) << dos.readText("RESULTS.TXT");
        EXPECT_EQ(r[0], c.expected == Outcome::Done ? "E AX=0000 CF=0 COUNT=0001" : "E AX=0300 CF=1 COUNT=0001");
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DosThroughFilterUnderFreedos, ::testing::ValuesIn(filterCases),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

}  // namespace
