// The disk survey over the scripted disk: which sectors it reads, and the initial table it leaves.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "screen/bios_dos.h"
#include "screen/text_window.h"
#include "table/disk_survey.h"
#include "table/survey_state.h"
#include "table/interval_table.h"
#include "table/survey_notice.h"
#include "tests/fake/fake_disk.h"
#include "tests/fake/fake_dos.h"
#include "tests/fake/fake_memory.h"
#include "tests/fixtures/crowded_disks.h"
#include "tests/fixtures/disk_builder.h"
#include "tests/fixtures/table_rows.h"

namespace {
using namespace table_rows;

// The four floppy rows every survey starts with.
const std::vector<Row> floppyRows = {
    {0, 0, 0, 0, boot, 'A', W},
    {0, 0, 0, 2, data, 'A', W},
    {1, 0, 0, 1, boot, 'B', W},
    {1, 0, 0, 2, data, 'B', W},
};

std::vector<Row> with(std::vector<Row> rows, const std::vector<Row>& more)
{
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

std::vector<Row> surveyedRows() { return rowsOf(initialTable); }

FakeDisk::Address at(uint8_t drive, uint16_t cylinder, uint8_t head, uint8_t sector)
{
    return FakeDisk::address(drive, cylinder, head, sector);
}

// The example disk: a primary partition, and an extended chain of two links with one logical
// drive each. The entries carry boot indicators and ending addresses, which the survey replaces.
DiskBuilder exampleDisk()
{
    DiskBuilder disk(1024, 16, 63);
    disk.setEntry({0, 0, 1}, 0, 0x06, {0, 1, 1}, {499, 15, 63});
    disk.sector({0, 0, 1})[446] = 0x80;
    disk.setEntry({0, 0, 1}, 1, 0x05, {500, 0, 1}, {1023, 15, 63});
    disk.setEntry({500, 0, 1}, 0, 0x06, {500, 1, 1}, {799, 15, 63});
    disk.setEntry({500, 0, 1}, 1, 0x05, {800, 0, 1}, {1023, 15, 63});
    disk.setEntry({800, 0, 1}, 0, 0x06, {800, 1, 1}, {1023, 15, 63});
    return disk;
}

const std::vector<Row> exampleRows = {
    {0x80, 0, 0, 1, mbr, 'A', S},
    {0x80, 0, 1, 1, boot, 'C', S},
    {0x80, 0, 1, 2, data, 'C', W},
    {0x80, 500, 0, 1, extnd, 'A', S},
    {0x80, 500, 1, 1, boot, 'D', S},
    {0x80, 500, 1, 2, data, 'D', W},
    {0x80, 800, 0, 1, extnd, 'A', S},
    {0x80, 800, 1, 1, boot, 'E', S},
    {0x80, 800, 1, 2, data, 'E', W},
};

class DiskSurvey : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakeDisk.reset();
        fakeDos.reset();
        fakeMemory.reset();
    }
    void TearDown() override { fakeMemory.reset(); }

    static void attach(uint8_t drive, const DiskBuilder& disk)
    {
        disk.forEachSector([&](uint16_t c, uint8_t h, uint8_t s, const DiskBuilder::Sector& bytes) {
            fakeDisk.setSector(drive, c, h, s, bytes);
        });
    }
};

TEST_F(DiskSurvey, WithoutHardDisksLeavesTheFourFloppyRows)
{
    runSurvey();
    EXPECT_EQ(surveyedRows(), floppyRows);
    EXPECT_EQ(initialTable.count, 4);
    ASSERT_EQ(fakeDisk.reads.size(), 1u);
    EXPECT_EQ(fakeDisk.reads[0], at(0x80, 0, 0, 1));
    EXPECT_EQ(fakeDos.output, "");
}

TEST_F(DiskSurvey, WorkedExampleGivesThirteenRowsInWalkOrder)
{
    attach(0x80, exampleDisk());
    runSurvey();
    EXPECT_EQ(initialTable.count, 13);
    EXPECT_EQ(surveyedRows(), with(floppyRows, exampleRows));
    const std::vector<FakeDisk::Address> reads = {at(0x80, 0, 0, 1), at(0x80, 500, 0, 1), at(0x80, 800, 0, 1),
                                                   at(0x81, 0, 0, 1)};
    EXPECT_EQ(fakeDisk.reads, reads);
    EXPECT_EQ(fakeDos.output, "");
}

// A data area starts at the sector after the boot sector in the drive's geometry: at the last
// sector of a track, on the next head; at the last of a cylinder, on the next cylinder. Sector 0
// of the same head would sort below the boot row and leave the partition under its System.
TEST_F(DiskSurvey, DataRowOfAPartitionAtTheEndOfATrackStartsOnTheNextTrack)
{
    DiskBuilder disk(1024, 16, 63);
    disk.setStart({0, 0, 1}, 0, 0x06, {0, 1, 63});
    disk.setStart({0, 0, 1}, 1, 0x01, {700, 2, 63});    // cylinder bits 8-9 share the sector byte
    disk.setStart({0, 0, 1}, 2, 0x06, {800, 15, 63});   // the last sector of cylinder 800
    attach(0x80, disk);
    runSurvey();
    EXPECT_EQ(surveyedRows(), with(floppyRows, {
                                                   {0x80, 0, 0, 1, mbr, 'A', S},
                                                   {0x80, 0, 1, 63, boot, 'C', S},
                                                   {0x80, 0, 2, 1, data, 'C', W},
                                                   {0x80, 700, 2, 63, boot, 'D', S},
                                                   {0x80, 700, 3, 1, data, 'D', W},
                                                   {0x80, 800, 15, 63, boot, 'E', S},
                                                   {0x80, 801, 0, 1, data, 'E', W},
                                               }));
}

// DOS letters each disk's first primary partition before any logical drive: the second disk's
// primary is D, the first disk's logical drives E and F, the second disk's other primary G.
TEST_F(DiskSurvey, SecondDiskFollowsTheFirstAndItsPrimaryTakesTheNextLetter)
{
    attach(0x80, exampleDisk());
    DiskBuilder second(100, 16, 63);
    second.setStart({0, 0, 1}, 0, 0x06, {0, 1, 1});
    second.setStart({0, 0, 1}, 3, 0x0B, {50, 0, 1});
    attach(0x81, second);
    runSurvey();
    EXPECT_EQ(surveyedRows(), with(floppyRows, {
                                                   {0x80, 0, 0, 1, mbr, 'A', S},
                                                   {0x80, 0, 1, 1, boot, 'C', S},
                                                   {0x80, 0, 1, 2, data, 'C', W},
                                                   {0x80, 500, 0, 1, extnd, 'A', S},
                                                   {0x80, 500, 1, 1, boot, 'E', S},
                                                   {0x80, 500, 1, 2, data, 'E', W},
                                                   {0x80, 800, 0, 1, extnd, 'A', S},
                                                   {0x80, 800, 1, 1, boot, 'F', S},
                                                   {0x80, 800, 1, 2, data, 'F', W},
                                                   {0x81, 0, 0, 1, mbr, 'A', S},
                                                   {0x81, 0, 1, 1, boot, 'D', S},
                                                   {0x81, 0, 1, 2, data, 'D', W},
                                                   {0x81, 50, 0, 1, boot, 'G', S},
                                                   {0x81, 50, 0, 2, data, 'G', W},
                                               }));
    EXPECT_EQ(fakeDisk.reads.back(), at(0x82, 0, 0, 1));
}

// DOS follows extended partitions of types 05h and 0Fh; 85h is a partition like any other, without
// a letter.
TEST_F(DiskSurvey, ChainsOfType0FhAreFollowedAnd85hIsNot)
{
    DiskBuilder disk(1024, 16, 63);
    disk.setEntry({0, 0, 1}, 0, 0x0F, {100, 0, 1}, {199, 15, 63});
    disk.setEntry({0, 0, 1}, 1, 0x85, {200, 0, 1}, {299, 15, 63});
    // The tables a follower of 0Fh and of 85h would read.
    disk.setEntry({100, 0, 1}, 0, 0x06, {100, 1, 1}, {199, 15, 63}, disk.blockOf({100, 0, 1}));
    disk.setEntry({200, 0, 1}, 0, 0x06, {200, 1, 1}, {299, 15, 63}, disk.blockOf({200, 0, 1}));
    attach(0x80, disk);
    runSurvey();
    EXPECT_EQ(surveyedRows(), with(floppyRows, {
                                                   {0x80, 0, 0, 1, mbr, 'A', S},
                                                   {0x80, 100, 0, 1, extnd, 'A', S},
                                                   {0x80, 100, 1, 1, boot, 'C', S},
                                                   {0x80, 100, 1, 2, data, 'C', W},
                                                   {0x80, 200, 0, 1, boot, '`', S},   // no letter
                                                   {0x80, 200, 0, 2, data, '`', W},
                                               }));
    const std::vector<FakeDisk::Address> reads = {at(0x80, 0, 0, 1), at(0x80, 100, 0, 1), at(0x81, 0, 0, 1)};
    EXPECT_EQ(fakeDisk.reads, reads);
}

// A link back to a table already read ends the chain: each table is read and listed once.
TEST_F(DiskSurvey, ChainPointingAtItselfIsReadOnce)
{
    DiskBuilder disk(1024, 16, 63);
    disk.setStart({0, 0, 1}, 0, 0x05, {10, 0, 1});
    disk.setStart({0, 0, 1}, 1, 0x06, {20, 0, 1});   // comes after the chain: no room left
    disk.setStart({10, 0, 1}, 0, 0x05, {10, 0, 1});
    attach(0x80, disk);
    DiskBuilder second(10, 16, 63);
    second.setStart({0, 0, 1}, 0, 0x06, {1, 0, 1});
    attach(0x81, second);
    runSurvey();

    EXPECT_EQ(surveyedRows(), with(floppyRows, {
                                                   {0x80, 0, 0, 1, mbr, 'A', S},
                                                   {0x80, 10, 0, 1, extnd, 'A', S},
                                                   {0x80, 20, 0, 1, boot, 'C', S},
                                                   {0x80, 20, 0, 2, data, 'C', W},
                                                   {0x81, 0, 0, 1, mbr, 'A', S},
                                                   {0x81, 1, 0, 1, boot, 'D', S},
                                                   {0x81, 1, 0, 2, data, 'D', W},
                                               }));
    EXPECT_EQ(surveyState.firstDriveLeftOut, noDriveLeftOut);
    const std::vector<FakeDisk::Address> reads = {at(0x80, 0, 0, 1), at(0x80, 10, 0, 1), at(0x81, 0, 0, 1),
                                                   at(0x82, 0, 0, 1)};
    EXPECT_EQ(fakeDisk.reads, reads);
}

TEST_F(DiskSurvey, UnreadableExtendedTableKeepsItsRowAndSkipsOnlyThatChain)
{
    DiskBuilder disk(1024, 16, 63);
    disk.setStart({0, 0, 1}, 0, 0x05, {300, 0, 1});   // no table there
    disk.setStart({0, 0, 1}, 1, 0x06, {400, 0, 1});
    attach(0x80, disk);
    runSurvey();
    EXPECT_EQ(surveyedRows(), with(floppyRows, {
                                                   {0x80, 0, 0, 1, mbr, 'A', S},
                                                   {0x80, 300, 0, 1, extnd, 'A', S},
                                                   {0x80, 400, 0, 1, boot, 'C', S},
                                                   {0x80, 400, 0, 2, data, 'C', W},
                                               }));
    EXPECT_EQ(fakeDos.output, "");
}

TEST_F(DiskSurvey, NoBufferForTheFirstDiskEndsTheSurveyWithTheMessage)
{
    attach(0x80, exampleDisk());
    fakeMemory.failFrom = 1;
    runSurvey();
    EXPECT_EQ(surveyedRows(), floppyRows);
    EXPECT_TRUE(fakeDisk.reads.empty());
    EXPECT_EQ(fakeDos.output, "\nInsufficient memory \n");
}

TEST_F(DiskSurvey, NoBufferInsideAChainSkipsTheChainOnly)
{
    DiskBuilder disk = exampleDisk();
    disk.setStart({0, 0, 1}, 2, 0x01, {900, 0, 1});
    attach(0x80, disk);
    DiskBuilder second(10, 16, 63);
    second.setStart({0, 0, 1}, 0, 0x06, {1, 0, 1});
    attach(0x81, second);
    fakeMemory.failFrom = 2;   // the buffer for the table at 500/0/1
    fakeMemory.failOnce = true;
    runSurvey();
    EXPECT_EQ(surveyedRows(), with(floppyRows, {
                                                   {0x80, 0, 0, 1, mbr, 'A', S},
                                                   {0x80, 0, 1, 1, boot, 'C', S},
                                                   {0x80, 0, 1, 2, data, 'C', W},
                                                   {0x80, 500, 0, 1, extnd, 'A', S},
                                                   {0x80, 900, 0, 1, boot, 'E', S},
                                                   {0x80, 900, 0, 2, data, 'E', W},
                                                   {0x81, 0, 0, 1, mbr, 'A', S},
                                                   {0x81, 1, 0, 1, boot, 'D', S},
                                                   {0x81, 1, 0, 2, data, 'D', W},
                                               }));
    EXPECT_EQ(fakeDos.output, "\nInsufficient memory \n");
}

TEST_F(DiskSurvey, MessageGoesIntoScreenWindowOnceItIsOpen)
{
    for (uint16_t cell = 0; cell < 80 * 25; cell++)
        textMemoryWrite(cell, 0x0720);
    screenWindow.open(0, 0, 79, 23, 1, 0x3F, 0);
    screenWindow.textAttribute = 0x1E;
    fakeMemory.failFrom = 1;
    runSurvey();

    // The leading line feed moves to the second inner row: screen row 2, from column 1.
    const char expected[] = "Insufficient memory ";
    for (int i = 0; expected[i]; i++) {
        uint16_t cell = textMemoryRead((uint16_t)(2 * 80 + 1 + i));
        EXPECT_EQ(cell & 0xFF, (uint8_t)expected[i]) << "column " << 1 + i;
        EXPECT_EQ(cell >> 8, 0x1E) << "column " << 1 + i;
    }
    EXPECT_EQ(fakeDos.output, "");
    screenWindow.close();
    screenWindow.width = 0;   // as never opened, for the tests that follow
}

TEST_F(DiskSurvey, EnumerationEndsAfterDriveFFh)
{
    // Every hard disk number answers with an empty master boot record.
    fakeDisk.answer = [](const uint8_t address[4], uint8_t* buffer) {
        for (int i = 0; i < 512; i++)
            buffer[i] = 0;
        return address[0] >= 0x80 ? 1 : 0;
    };
    runSurvey();
    ASSERT_EQ(fakeDisk.reads.size(), 128u);
    EXPECT_EQ(fakeDisk.reads.front(), at(0x80, 0, 0, 1));
    EXPECT_EQ(fakeDisk.reads.back(), at(0xFF, 0, 0, 1));
    // 60 disks fill the 64 rows; the master boot record of BBh takes the last, and it covers
    // every later disk as System.
    ASSERT_EQ(initialTable.count, 64);
    EXPECT_EQ(surveyedRows()[62], (Row{0xBA, 0, 0, 1, mbr, 'A', S}));
    EXPECT_EQ(surveyedRows()[63], (Row{0xBB, 0, 0, 1, mbr, 'A', S}));
    EXPECT_EQ(surveyState.firstDriveLeftOut, 0xBB);
}

std::string noticeOf()
{
    char text[surveyNoticeRoom];
    int said = surveyLeftOutNotice(text);
    EXPECT_EQ(said, text[0] != 0) << text;
    return text;
}

// Drive 80h: a chain of lettered logical drives (three rows each), then disks with one primary
// partition (three rows). Where the 64 rows do not hold them all, the rows in front stay as they
// are and the last one stands for the rest as System.
TEST_F(DiskSurvey, WhenTheRowsRunOutTheRestIsLeftToTheLastRowAsSystem)
{
    struct Case {
        const char* what;
        int links;          // of drive 80h's chain
        int laterDisks;     // with one partition each
        size_t count;
        Row last;
        std::string notice;
    };
    const std::string systemNotice = " on: partitions not listed stay System";
    const std::vector<Case> cases = {
        {"62 rows, nothing left out", 19, 0, 62, {0x80, 190, 1, 2, data, 'U', W}, ""},
        {"the second disk's boot row takes the last row", 19, 1, 64, {0x81, 0, 1, 1, boot, 'C', S},
         "Table full from HD1" + systemNotice},
        {"the first disk's last boot row takes it", 20, 0, 64, {0x80, 200, 1, 1, boot, 'V', S},
         "Table full from HD0" + systemNotice},
        {"and covers the later disks", 20, 2, 64, {0x80, 200, 1, 1, boot, 'X', S}, "Table full from HD0" + systemNotice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        surveyState = SurveyState();
        attach(0x80, chainDisk(c.links));
        for (int d = 0; d < c.laterDisks; d++)
            attach((uint8_t)(0x81 + d), onePartitionDisk());
        runSurvey();

        std::vector<Row> expected = with(floppyRows, {{0x80, 0, 0, 1, mbr, 'A', S}});
        // Every later disk's primary partition is lettered before 80h's logical drives, listed
        // or not.
        char letter = (char)('C' + c.laterDisks);
        for (int i = 0; i < c.links; i++, letter++) {
            uint16_t cylinder = (uint16_t)(10 * (i + 1));
            expected.push_back({0x80, cylinder, 0, 1, extnd, 'A', S});
            expected.push_back({0x80, cylinder, 1, 1, boot, letter, S});
            expected.push_back({0x80, cylinder, 1, 2, data, letter, W});
        }
        letter = 'C';
        for (int d = 0; d < c.laterDisks; d++, letter++) {
            uint16_t drive = (uint16_t)(0x81 + d);
            expected.push_back({drive, 0, 0, 1, mbr, 'A', S});
            expected.push_back({drive, 0, 1, 1, boot, letter, S});
            expected.push_back({drive, 0, 1, 2, data, letter, W});
        }
        expected.resize(c.count);
        expected.back() = c.last;
        EXPECT_EQ(surveyedRows(), expected);
        EXPECT_EQ(noticeOf(), c.notice);
        // Every disk is read, and every link of the chain: the letters depend on them all.
        EXPECT_EQ(fakeDisk.reads.back(), at((uint8_t)(0x81 + c.laterDisks), 0, 0, 1));
        EXPECT_EQ(fakeDisk.reads.size(), (size_t)(1 + c.links + c.laterDisks + 1));
    }
}

// The editor saves its table as it stands: where even merged it is over 50 rows, the notice names
// the drives whose rows lie behind the 50th entry.
TEST_F(DiskSurvey, RowsOverAFilesFiftyEvenMergedAreNamedForTheEditor)
{
    std::vector<Row> rows = {{0, 0, 0, 0, boot, 'A', W}, {0, 0, 0, 2, data, 'A', W}, {1, 0, 0, 1, boot, 'B', W},
                             {1, 0, 0, 2, data, 'B', W}, {0x80, 0, 0, 1, mbr, 'A', S}};
    // The floppies (1 entry), the MBR with the first boot row (2), its data row (3), then a boot
    // and a data row for each next partition: 26 partitions make 53 entries.
    for (uint16_t p = 0; p < 26; p++) {
        char letter = (char)('A' + p % 24 + 2);
        rows.push_back({0x80, (uint16_t)(p + 1), 0, 1, boot, letter, S});
        rows.push_back({0x80, (uint16_t)(p + 1), 0, 2, data, letter, W});
    }
    fill(initialTable, rows);
    char text[surveyNoticeRoom];
    ASSERT_EQ(surveyOverFileNotice(text), 1);
    // Entry 51 is the 25th partition's data row (letter C again, after C to Z), then the 26th's
    // two rows (D).
    EXPECT_STREQ(text, "Over 50 rows even merged (F7): C: D: left to the last row");

    rows.resize(rows.size() - 4);   // 24 partitions: 49 entries
    fill(initialTable, rows);
    EXPECT_EQ(surveyOverFileNotice(text), 0);
    EXPECT_STREQ(text, "");
}

TEST_F(DiskSurvey, TheNoticeNamesTheDiskAsTheDriveCellsDo)
{
    const struct {
        uint8_t drive;
        const char* name;
    } cases[] = {{0x80, "HD0"}, {0x89, "HD9"}, {0x8A, "HD10"}, {0xE3, "HD99"}, {0xE4, "HD100"}, {0xFF, "HD127"}};
    for (const auto& c : cases) {
        surveyState.firstDriveLeftOut = c.drive;
        std::string notice = noticeOf();
        EXPECT_EQ(notice, "Table full from " + std::string(c.name) + " on: partitions not listed stay System");
        EXPECT_LT(notice.size(), (size_t)surveyNoticeRoom);
    }
    surveyState.firstDriveLeftOut = 0;
    EXPECT_EQ(noticeOf(), "");
}

// A platform whose hard disks are only those named to it says, when there is none, what the
// table then does; DOS says nothing, and with a hard disk there is nothing to say.
TEST_F(DiskSurvey, WithoutAHardDiskThePlatformsLineIsTheNotice)
{
    const std::string line = "No disk named: the last row covers all of them";
    struct Case {
        const char* what;
        bool hardDisk;
        const char* platformLine;
        std::string notice;
    } cases[] = {
        {"no hard disk, a platform with a line", false, line.c_str(), line},
        {"no hard disk, a platform without one", false, nullptr, ""},
        {"a hard disk", true, line.c_str(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        fakeDisk.noHardDiskNotice = c.platformLine;
        if (c.hardDisk)
            attach(0x80, onePartitionDisk());
        runSurvey();
        char text[surveyNoticeRoom] = "unchanged";
        EXPECT_EQ(surveyNoHardDiskNotice(text), c.notice.empty() ? 0 : 1);
        EXPECT_EQ(std::string(text), c.notice);
    }
    fakeDisk.reset();
}
}  // namespace
