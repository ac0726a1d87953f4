// The disk survey of DSKWARD.COM on DOSBox's own interrupt 13h: the editor is started, saves the
// table just as the survey left it (F2, Enter) and quits (ESC, N); the driver file's entries are
// then the survey's rows in address order (the walk order of these disks).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/fixtures/crowded_disks.h"
#include "tests/fixtures/disk_builder.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/out_of_order_disk.h"

namespace fs = std::filesystem;

namespace {
enum { W = 0, S = 2 };

// cylinder, mode, head, sector, drive
const std::vector<ExpectedRow> floppyRows = {
    {0, W, 0, 0, 0x00},
    {0, W, 0, 2, 0x00},
    {0, W, 0, 1, 0x01},
    {0, W, 0, 2, 0x01},
};

std::vector<uint8_t> savedUnchanged(DosboxRun& dos)
{
    std::string source = (fs::path(SOURCE_DIR) / "tests" / "dosbox" / "probes" / "keyfeed.asm").string();
    std::string command = "nasm -f bin -o '" + (dos.folder() / "KEYFEED.COM").string() + "' '" + source + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    dos.addFile(builtProgram("DSKWARD.COM"), "DSKWARD.COM");
    const uint16_t keys[] = {0x3C00, 0x1C0D, 0x011B, 0x314E};   // F2, Enter, ESC, N
    std::vector<uint8_t> script;
    for (uint16_t k : keys) {
        script.push_back((uint8_t)k);
        script.push_back((uint8_t)(k >> 8));
    }
    dos.writeFile("KEYS.BIN", script);
    dos.addCommand("@echo off");
    dos.addCommand("KEYFEED.COM");
    dos.addCommand("DSKWARD.COM > OUT.TXT");
    EXPECT_TRUE(dos.run(120)) << dos.log();
    return dos.readFile("ZONLOK.COM");
}

std::vector<uint8_t> expectedFile(const std::vector<ExpectedRow>& rows)
{
    return expectedDriverFile(readBytes(builtFile("driver/image.bin").string()), rows);
}

TEST(SurveyInDosbox, BothSampleDisksWithTheirOwnGeometries)
{
    DosboxRun dos;
    dos.addDisk({builtFile("samples/sample0.img"), 1024, 16, 63});
    dos.addDisk({builtFile("samples/sample1.img"), 100, 64, 32});
    std::vector<ExpectedRow> rows = floppyRows;
    const std::vector<ExpectedRow> disks = {
        {0, S, 0, 1, 0x80},   {0, S, 1, 1, 0x80},   {0, W, 1, 2, 0x80},    // MBR, C
        {500, S, 0, 1, 0x80}, {500, S, 1, 1, 0x80}, {500, W, 1, 2, 0x80},  // EXTND, E
        {800, S, 0, 1, 0x80}, {800, S, 1, 1, 0x80}, {800, W, 1, 2, 0x80},  // EXTND, F
        {0, S, 0, 1, 0x81},   {0, S, 1, 1, 0x81},   {0, W, 1, 2, 0x81},    // MBR, D
        // The chain of type 0Fh, by its LBA fields in the geometry of function 08h: G.
        {50, S, 0, 1, 0x81},  {50, S, 1, 1, 0x81},  {50, W, 1, 2, 0x81},
    };
    rows.insert(rows.end(), disks.begin(), disks.end());
    EXPECT_EQ(savedUnchanged(dos), expectedFile(rows));
}

TEST(SurveyInDosbox, ChainPointingAtItselfIsListedOnce)
{
    DosboxRun dos;
    DiskBuilder disk(20, 16, 63);
    disk.setStart({0, 0, 1}, 0, 0x05, {10, 0, 1});
    disk.setStart({10, 0, 1}, 0, 0x05, {10, 0, 1});
    fs::path image = dos.folder().parent_path() / "loop.img";
    ASSERT_EQ(disk.writeImage(image.string()), "");
    dos.addDisk({image, 20, 16, 63});
    std::vector<ExpectedRow> rows = floppyRows;
    rows.push_back({0, S, 0, 1, 0x80});
    rows.push_back({10, S, 0, 1, 0x80});   // the table, read once: its link leads back to it
    EXPECT_EQ(savedUnchanged(dos), expectedFile(rows));
}

TEST(SurveyInDosbox, PartitionsOutOfDiskOrderAndABackwardChainAreSavedByAddress)
{
    DosboxRun dos;
    fs::path image = dos.folder().parent_path() / "order.img";
    ASSERT_EQ(outOfOrderDisk().writeImage(image.string()), "");
    dos.addDisk({image, 1024, 16, 63});
    std::vector<ExpectedRow> rows = expectedRowsOf(outOfOrderRowsByAddress());
    EXPECT_EQ(savedUnchanged(dos), expectedFile(rows));
    // Each entry covers from its row up to the next one.
    EXPECT_EQ(dumpedTable(dos.folder() / "ZONLOK.COM"), listingOfAscendingRows(rows));
}

// A first disk of 14 logical drives and a second one: 50 rows, the second disk's among them, as
// many as a driver file holds, saved as they stand.
TEST(SurveyInDosbox, TwoDisksOfFiftyRowsKeepEveryRowAndTheFileHoldsThemAll)
{
    DosboxRun dos;
    fs::path first = dos.folder().parent_path() / "first.img", second = dos.folder().parent_path() / "second.img";
    ASSERT_EQ(chainDisk(14).writeImage(first.string(), 160ull * 16 * 63 * 512), "");
    ASSERT_EQ(onePartitionDisk().writeImage(second.string()), "");
    dos.addDisk({first, 160, 16, 63});
    dos.addDisk({second, 20, 16, 63});
    std::vector<ExpectedRow> rows = floppyRows;
    rows.push_back({0, S, 0, 1, 0x80});
    for (uint16_t c = 10; c <= 140; c += 10) {
        rows.push_back({c, S, 0, 1, 0x80});   // EXTND
        rows.push_back({c, S, 1, 1, 0x80});   // BOOT
        rows.push_back({c, W, 1, 2, 0x80});   // data
    }
    rows.push_back({0, S, 0, 1, 0x81});       // drive 81h: its master boot record, its partition
    rows.push_back({0, S, 1, 1, 0x81});
    rows.push_back({0, W, 1, 2, 0x81});
    EXPECT_EQ(savedUnchanged(dos), expectedFile(rows));
    std::vector<std::string> listing = dumpedTable(dos.folder() / "ZONLOK.COM");
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(listing.back(), " 50  HD1      0     1    2  Write   81000042   HD1 0/1/2 to the end of all disks");
}
}  // namespace
