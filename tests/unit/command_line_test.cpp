// The main routine over the scripted platform: usage text and banner, the drive arguments on the
// worked-example disk, and the installation they end in.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "driver/image_layout.h"
#include "editor/quit_commands.h"
#include "editor/table_view.h"
#include "screen/bios_dos.h"
#include "screen/host/text_grid.h"
#include "screen/text_window.h"
#include "table/command_line.h"
#include "table/dskward_main.h"
#include "tests/fake/fake_disk.h"
#include "tests/fake/fake_dos.h"
#include "tests/fake/fake_keyboard.h"
#include "tests/fake/fake_memory.h"
#include "tests/fake/fake_resident.h"
#include "tests/fixtures/argument_words.h"
#include "tests/fixtures/crowded_disks.h"
#include "tests/fixtures/disk_builder.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/resident_listing_texts.h"
#include "tests/fixtures/resident_machine.h"
#include "tests/fixtures/table_rows.h"

namespace {
using namespace table_rows;

std::vector<Row> workingRows() { return rowsOf(workingTable); }

const std::string usageText =
    "\n"
    "DSKWARD [/?] [D:M [D:M]]\n"
    "\t /L  lists the protectors resident in memory\n"
    "\t D: log disk\n"
    "\t M  acses mode:\n"
    "\t\tWrite - NO limits\n"
    "\t\tRead  - read only\n"
    "\t\tSystem   - same as,but warning to request write or formatting\n"
    "\t\tHidden - don't read/write\n"
    "\t\tIgnore - don't write, but return that is.\n"
    "\t Default - instalation of driver.\n"
    "\t Past cylinder 1023 tables and boot sectors share the area's mode.\n"
    "EXAMPLE:>DSKWARD A:I C:S E:H G:W\n"
    "A & B no write,without warning\n"
    "C and D - protected disks as SYStem\n"
    "E & H - not visible\n"
    "G and above - opened.\n";
const std::string bannerTitle = "\nProtect driver instalator.\tV 1.1\n";
const std::string installationNotice = "\nProtector installed into memory.\n\n";
// What the command line says as it installs: the notice, then that the built filter checks the
// extended disk functions by the table (its tables of at most 26 rows leave room for that).
const std::string installationMessage = installationNotice + "Extended disk functions: checked by the table.\n";

// The worked-example disk: C primary, then an extended chain of two links holding D and E.
DiskBuilder exampleDisk()
{
    DiskBuilder disk(1024, 16, 63);
    disk.setEntry({0, 0, 1}, 0, 0x06, {0, 1, 1}, {499, 15, 63});
    disk.setEntry({0, 0, 1}, 1, 0x05, {500, 0, 1}, {1023, 15, 63});
    disk.setEntry({500, 0, 1}, 0, 0x06, {500, 1, 1}, {799, 15, 63});
    disk.setEntry({500, 0, 1}, 1, 0x05, {800, 0, 1}, {1023, 15, 63});
    disk.setEntry({800, 0, 1}, 0, 0x06, {800, 1, 1}, {1023, 15, 63});
    return disk;
}

struct Outcome {
    bool installed = false;
    int status = -1;        // of a run that ended with the banner
    uint16_t bytesKept = 0;
    int exitStatus = -1;    // of a run that ended resident
};

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakeDisk.reset();
        fakeDos.reset();
        fakeMemory.reset();
        fakeResidentDos.reset();
        exampleDisk().forEachSector([](uint16_t c, uint8_t h, uint8_t s, const DiskBuilder::Sector& bytes) {
            fakeDisk.setSector(0x80, c, h, s, bytes);
        });
    }

    static Outcome run(std::vector<std::string> words)
    {
        ArgumentWords arguments(words);
        Outcome outcome;
        try {
            outcome.status = runDskward(arguments.count(), arguments.argv());
        } catch (const FakeResident& resident) {
            outcome.installed = true;
            outcome.bytesKept = resident.bytesKept;
            outcome.exitStatus = resident.status;
        }
        return outcome;
    }
};

// The survey's rows of the example disk, sorted, before optimize: floppies, then drive 80h.
// The tables below are what optimize leaves of them after the arguments.
const std::vector<Row> sixRows = {
    {0, 0, 0, 0, boot, 'A', S},      {0, 0, 0, 2, data, 'A', I},      {1, 0, 0, 1, boot, 'B', S},
    {1, 0, 0, 2, data, 'B', I},      {0x80, 0, 0, 1, mbr, 'A', S},    {0x80, 800, 1, 2, data, 'E', H},
};
const std::vector<Row> systemFromC = {
    {0, 0, 0, 0, boot, 'A', W},
    {0x80, 0, 0, 1, mbr, 'A', S},
};
const std::vector<Row> readFromC = {
    {0, 0, 0, 0, boot, 'A', W},          {0x80, 0, 0, 1, mbr, 'A', S},     {0x80, 0, 1, 2, data, 'C', R},
    {0x80, 500, 0, 1, extnd, 'A', S},    {0x80, 500, 1, 2, data, 'D', R},  {0x80, 800, 0, 1, extnd, 'A', S},
    {0x80, 800, 1, 2, data, 'E', R},
};
const std::vector<Row> surveyDefaults = {
    {0, 0, 0, 0, boot, 'A', W},          {0x80, 0, 0, 1, mbr, 'A', S},     {0x80, 0, 1, 2, data, 'C', W},
    {0x80, 500, 0, 1, extnd, 'A', S},    {0x80, 500, 1, 2, data, 'D', W},  {0x80, 800, 0, 1, extnd, 'A', S},
    {0x80, 800, 1, 2, data, 'E', W},
};

TEST_F(CommandLine, WorkedExampleArgumentsLeaveSixRowsAndInstall)
{
    // A screen and a cursor that the command line must leave as they are, and no key to read.
    gridReset(0x1741);
    biosSetCursor(7, 33);
    uint8_t screenBefore[4000];
    gridBytes(screenBefore);
    fakeKeyboard.reset();

    Outcome outcome = run({"A:I", "C:S", "E:H", "G:W"});
    ASSERT_TRUE(outcome.installed);
    uint8_t screenAfter[4000];
    gridBytes(screenAfter);
    EXPECT_TRUE(std::equal(screenAfter, screenAfter + 4000, screenBefore)) << "the screen changed";
    int column, row;
    gridCursor(&column, &row);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(column, 33);
    EXPECT_TRUE(fakeKeyboard.keysRead.empty());
    EXPECT_EQ(workingRows(), sixRows);
    // G names no drive of this disk: one line says so. E's data area is Hidden: DOS, which has it
    // mounted, gets it disabled after its buffers are written. Then the installation, with the
    // exit status that says an argument changed nothing.
    EXPECT_EQ(fakeDos.output, "'G:W' changes nothing: there is no drive G: (the drives are A: to E:)\n"
                              "Hidden, so disabled for DOS: E:\n" + installationMessage);
    EXPECT_EQ(fakeDos.disableCalls, (std::vector<uint8_t>{FakeDos::flushMark, 4}));
    EXPECT_EQ(outcome.exitStatus, 3);
    // keepEnd of six entries is 0268h + 30, the extended-request routine and the one-warning rule;
    // DOS keeps one byte more.
    EXPECT_EQ(outcome.bytesKept, 0x268 + 30 + assembledRoutine().size() + assembledRule().size() + 1);
    // The notice comes before the installation: nothing of the generator runs after it starts.
    // Only the look for a filter already resident, which reads the vector, goes before it.
    const std::vector<std::string>& calls = fakeResidentDos.calls;
    auto notice = std::find(calls.begin(), calls.end(), "notice");
    ASSERT_NE(notice, calls.end());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), notice), std::vector<std::string>{"getVector 13"});

    // The resident copy holds the six keys and modes.
    uint16_t base = fakeResidentDos.programSegment;
    const uint32_t keys[] = {0x00000000, 0x00000002, 0x01000001, 0x01000002, 0x80000001, 0x80C80042};
    const uint8_t modes[] = {S, I, S, I, S, H};
    EXPECT_EQ(fakeResidentDos.wordAt(base, 0x100 + entryCountField), 6);
    for (int i = 0; i < 6; i++) {
        uint16_t at = (uint16_t)(0x100 + tableArea + 4 * i);
        uint32_t key = (uint32_t)fakeResidentDos.wordAt(base, (uint16_t)(at + 2)) << 16 | fakeResidentDos.wordAt(base, at);
        EXPECT_EQ(key, keys[i]) << "entry " << i;
        EXPECT_EQ(fakeResidentDos.byteAt(base, (uint16_t)(0x100 + tableArea + 24 + i)), modes[i]) << "entry " << i;
    }
}

TEST_F(CommandLine, ArgumentFormsAndTheirTables)
{
    const std::string tooShort = " changes nothing: a drive argument is a letter, a separator and a mode letter, as C:S\n";
    const std::string drives = " (the drives are A: to E:)\n";
    struct Case {
        std::vector<std::string> arguments;
        const std::vector<Row>* rows;
        std::string said;   // before the installation message: one line per argument that changed nothing
    } cases[] = {
        {{"C:S"}, &systemFromC, ""},
        {{"C:R"}, &readFromC, ""},
        {{"c:r"}, &readFromC, ""},
        {{"C:"}, &surveyDefaults, "'C:'" + tooShort},
        {{"C"}, &surveyDefaults, "'C'" + tooShort},
        {{"C-S"}, &systemFromC, ""},
        {{"CxS"}, &systemFromC, ""},
        {{"C:Sys"}, &systemFromC, ""},
        {{"c:s"}, &systemFromC, ""},
        {{"1:W"}, &surveyDefaults, "'1:W' changes nothing: '1' is no drive letter (A to Z)\n"},
        {{"[:W"}, &surveyDefaults, "'[:W' changes nothing: '[' is no drive letter (A to Z)\n"},
        {{"@:I"}, &surveyDefaults, "'@:I' changes nothing: '@' is no drive letter (A to Z)\n"},
        {{"C:X"}, &surveyDefaults, "'C:X' changes nothing: 'X' is no mode letter (W, R, S, H, I)\n"},
        {{"X:W"}, &surveyDefaults, "'X:W' changes nothing: there is no drive X:" + drives},
        {{"J:I"}, &surveyDefaults, "'J:I' changes nothing: there is no drive J:" + drives},
        {{"F:R"}, &surveyDefaults, "'F:R' changes nothing: there is no drive F:" + drives},
        {{""}, &surveyDefaults, "''" + tooShort},
        {{"E:H", "C:S"}, &systemFromC, ""},
        {{"C:S", "/?"}, &systemFromC, "'/?'" + tooShort},
        {{"C:R", "C:"}, &readFromC, "'C:'" + tooShort},
        {{"E:R", "C:R", "z:h", "C:W", "C:R"}, &readFromC, "'z:h' changes nothing: there is no drive Z:" + drives},
        {{"C:Saaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}, &systemFromC, ""},
        {{"Q:Saaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}, &surveyDefaults,
         "'Q:Saaaaaaaaaaaaaaaaaaaaa...' changes nothing: there is no drive Q:" + drives},
    };
    for (const Case& c : cases) {
        SetUp();
        std::string shown;
        for (const std::string& a : c.arguments)
            shown += "'" + a + "' ";
        Outcome outcome = run(c.arguments);
        EXPECT_TRUE(outcome.installed) << shown;
        EXPECT_EQ(workingRows(), *c.rows) << shown;
        EXPECT_EQ(fakeDos.output, c.said + installationMessage) << shown;
        // Every argument applied: 0; one or more that changed nothing: 3, installed all the same.
        EXPECT_EQ(outcome.exitStatus, c.said.empty() ? 0 : 3) << shown;
        EXPECT_TRUE(fakeDos.disableCalls.empty()) << shown << ": no data area is Hidden";
    }
}

TEST_F(CommandLine, LaterArgumentsOverrideEarlierOnesFromTheirOwnStartRow)
{
    // D (row 9) Hidden, then C (row 6) Read: C's argument reaches D's and E's rows too.
    Outcome outcome = run({"D:H", "C:R"});
    ASSERT_TRUE(outcome.installed);
    EXPECT_EQ(workingRows(), readFromC);
    // Reversed, D's Hidden stays from row 9 on.
    SetUp();
    outcome = run({"C:R", "D:H"});
    ASSERT_TRUE(outcome.installed);
    EXPECT_EQ(workingRows(), sampleRowsAfterCReadDHidden());
}

TEST_F(CommandLine, UsageTextAndBannerWithoutTouchingTheDisks)
{
    for (const char* first : {"/?", "-?", "x?", "/?C:S", "??"}) {
        SetUp();
        Outcome outcome = run({first, "C:S"});
        EXPECT_FALSE(outcome.installed) << first;
        EXPECT_EQ(outcome.status, 10) << first;
        ASSERT_GE(fakeDos.output.size(), usageText.size()) << first;
        EXPECT_EQ(fakeDos.output.substr(0, usageText.size()), usageText) << first;
        std::string banner = fakeDos.output.substr(usageText.size());
        EXPECT_EQ(banner.substr(0, bannerTitle.size()), bannerTitle) << first;
        EXPECT_NE(banner.find("the dskward maintainers\n"), std::string::npos) << first;
        EXPECT_EQ(banner.back(), '\n');
        EXPECT_TRUE(fakeDisk.reads.empty()) << first;
        EXPECT_TRUE(fakeResidentDos.calls.empty()) << first;
    }
}

TEST_F(CommandLine, OnlyTheSecondCharacterOfTheFirstArgumentAsksForTheUsageText)
{
    for (std::vector<std::string> arguments : std::vector<std::vector<std::string>>{{"?"}, {"?/"}, {"C:S", "/?"}}) {
        SetUp();
        EXPECT_TRUE(run(arguments).installed) << arguments[0];
        EXPECT_FALSE(fakeDisk.reads.empty()) << arguments[0];
    }
}

TEST_F(CommandLine, ExitStatusIs255WhenTheBannerCannotBeWritten)
{
    struct Case {
        long room;
        int status;
    } cases[] = {
        {-1, 10},
        {(long)usageText.size() + 1, 255},   // the banner's first line end only
        {(long)usageText.size(), 255},
        {0, 255},
    };
    for (const Case& c : cases) {
        SetUp();
        fakeDos.outputRoom = c.room;
        EXPECT_EQ(run({"/?"}).status, c.status) << "room " << c.room;
    }
}

TEST_F(CommandLine, WithoutHardDisksTheFloppyRowsAreInstalled)
{
    fakeDisk.reset();
    Outcome outcome = run({"A:R"});
    ASSERT_TRUE(outcome.installed);
    EXPECT_EQ(workingRows(), (std::vector<Row>{{0, 0, 0, 0, boot, 'A', S},
                                               {0, 0, 0, 2, data, 'A', R},
                                               {1, 0, 0, 1, boot, 'B', S},
                                               {1, 0, 0, 2, data, 'B', R}}));
    EXPECT_EQ(outcome.bytesKept, 0x268 + 20 + assembledRoutine().size() + assembledRule().size() + 1);
}
TEST_F(CommandLine, WithoutArgumentsTheEditorRunsAndTheBannerFollows)
{
    fakeKeyboard.reset();
    fakeKeyboard.type({0x2D00});   // Alt-X: out of the editor at once
    editorRunning = 1;
    Outcome outcome = run({});
    workingTable.cursorBox.close();
    workingTable.listWindow.close();
    screenWindow.close();
    // Back to a window never opened, as at the start of a run, for the tests that follow.
    screenWindow.width = 0;
    editorRunning = 1;
    EXPECT_FALSE(outcome.installed);
    EXPECT_EQ(outcome.status, 10);
    EXPECT_EQ(fakeKeyboard.keysRead, std::vector<uint16_t>{0x2D00});
    // The editor surveyed the disk; the command line's own output is the banner alone.
    EXPECT_FALSE(fakeDisk.reads.empty());
    EXPECT_EQ(fakeDos.output.substr(0, bannerTitle.size()), bannerTitle);
    EXPECT_EQ(fakeDos.output.find("DSKWARD [/?]"), std::string::npos);
    EXPECT_TRUE(fakeResidentDos.calls.empty());
}

// The mode the resident filter gives a request key, read from the resident copy's table the way
// the filter scans it: the entry before the first key, from the second on, above the request.
uint8_t residentModeOf(uint16_t drive, uint16_t cylinder, uint16_t head, uint16_t sector)
{
    uint32_t request = (uint32_t)drive << 24 | (uint32_t)cylinder << 14 | (uint32_t)head << 6 | sector;
    uint16_t base = fakeResidentDos.programSegment;
    uint16_t n = fakeResidentDos.wordAt(base, 0x100 + entryCountField);
    auto keyAt = [&](uint16_t i) {
        uint16_t at = (uint16_t)(0x100 + tableArea + 4 * i);
        return (uint32_t)fakeResidentDos.wordAt(base, (uint16_t)(at + 2)) << 16 | fakeResidentDos.wordAt(base, at);
    };
    uint16_t governing = 0;
    while (governing + 1 < n && keyAt((uint16_t)(governing + 1)) <= request)
        governing++;
    return fakeResidentDos.byteAt(base, (uint16_t)(0x100 + tableArea + 4 * n + governing));
}

TEST_F(CommandLine, WhenTheSurveyRunsOutOfRowsItSaysSoAndLaterDisksStaySystem)
{
    const std::string systemNotice = " on: partitions not listed stay System\n";
    struct Case {
        const char* what;
        int links, laterDisks;
        std::string notice;
    };
    const std::vector<Case> cases = {
        {"the second disk's boot row takes the last row", 19, 1, "Table full from HD1" + systemNotice},
        {"and covers the third disk", 19, 2, "Table full from HD1" + systemNotice},
        {"the first disk's twentieth link takes it", 20, 2, "Table full from HD0" + systemNotice},
    };
    for (const Case& c : cases) {
        for (const char* arguments : {"B:W", "A:W"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + arguments);
            SetUp();
            fakeDisk.reset();
            auto attach = [](uint8_t drive, const DiskBuilder& disk) {
                disk.forEachSector([&](uint16_t cy, uint8_t h, uint8_t se, const DiskBuilder::Sector& bytes) {
                    fakeDisk.setSector(drive, cy, h, se, bytes);
                });
            };
            attach(0x80, chainDisk(c.links));
            for (int d = 0; d < c.laterDisks; d++)
                attach((uint8_t)(0x81 + d), onePartitionDisk());
            ASSERT_TRUE(run({arguments}).installed);
            // One line, then the installation message: over 32 entries even merged, too many for
            // the extended functions' check.
            EXPECT_EQ(fakeDos.output, c.notice + installationNotice +
                                          "Extended disk functions: writes refused, the table is too long.\n");
            // Every later disk refuses writes with the warning, from its master boot record on.
            for (int d = 0; d < c.laterDisks; d++) {
                for (uint16_t cylinder : {0, 19}) {
                    EXPECT_EQ(residentModeOf((uint16_t)(0x81 + d), cylinder, 0, 1), S) << "disk " << d + 1;
                    EXPECT_EQ(residentModeOf((uint16_t)(0x81 + d), cylinder, 1, 2), S) << "disk " << d + 1;
                }
            }
            // The logical drives that were listed keep their data areas open; a twentieth link,
            // whose data row found no room, is System from its table on.
            EXPECT_EQ(residentModeOf(0x80, 70, 1, 2), W);
            EXPECT_EQ(residentModeOf(0x80, 199, 15, 63), W);
            if (c.links == 20) {
                EXPECT_EQ(residentModeOf(0x80, 200, 0, 1), S);
                EXPECT_EQ(residentModeOf(0x80, 200, 1, 1), S);
                EXPECT_EQ(residentModeOf(0x80, 209, 15, 63), S);
            }
        }
    }
    // A survey with room for everything says nothing.
    SetUp();
    ASSERT_TRUE(run({"C:W"}).installed);
    EXPECT_EQ(fakeDos.output, installationMessage);
}

// DOS's letters reach Z:: 80h's active primary is C:, 81h's primary D:, its 21 logical drives E:
// to Y:, and 80h's second primary, lettered last, Z:. Z:H hides that one and no other, though
// 81h's chain outgrows the table.
TEST_F(CommandLine, TheLetterZIsTheLastDriveDosLettersAndZHHidesIt)
{
    fakeDisk.reset();
    DiskBuilder first(10, 16, 63);
    first.setEntry({0, 0, 1}, 0, 0x06, {1, 0, 1}, {1, 15, 63});
    first.sector({0, 0, 1})[446] = 0x80;
    first.setEntry({0, 0, 1}, 1, 0x06, {2, 0, 1}, {2, 15, 63});
    DiskBuilder second(300, 16, 63);
    second.setEntry({0, 0, 1}, 0, 0x06, {0, 1, 1}, {9, 15, 63});
    const Chs extended = {10, 0, 1};
    second.setEntry({0, 0, 1}, 1, 0x05, extended, {299, 15, 63});
    for (int i = 0; i < 21; i++) {
        uint16_t c = (uint16_t)(10 * (i + 1));
        second.setEntry({c, 0, 1}, 0, 0x06, {c, 1, 1}, {(uint16_t)(c + 9), 15, 63}, second.blockOf({c, 0, 1}));
        if (i < 20)
            second.setEntry({c, 0, 1}, 1, 0x05, {(uint16_t)(c + 10), 0, 1}, {(uint16_t)(c + 19), 15, 63},
                            second.blockOf(extended));
    }
    for (auto [drive, disk] : {std::pair<uint8_t, const DiskBuilder*>{0x80, &first}, {0x81, &second}})
        disk->forEachSector([&](uint16_t cy, uint8_t h, uint8_t se, const DiskBuilder::Sector& bytes) {
            fakeDisk.setSector(drive, cy, h, se, bytes);
        });
    Outcome outcome = run({"Z:H"});
    ASSERT_TRUE(outcome.installed);
    EXPECT_EQ(outcome.exitStatus, 0) << fakeDos.output;
    EXPECT_EQ(fakeDos.output.find("changes nothing"), std::string::npos) << fakeDos.output;
    EXPECT_EQ(residentModeOf(0x80, 2, 0, 2), H);   // Z:
    EXPECT_EQ(residentModeOf(0x80, 1, 0, 2), W);   // C:
    EXPECT_EQ(residentModeOf(0x81, 0, 1, 2), W);   // D:
    EXPECT_EQ(residentModeOf(0x81, 10, 1, 2), W);  // E:
}

// Six disks of four primaries each (C to Z) and every drive the other mode of its neighbours: 52
// rows even merged. The file's 50th row takes what lies behind it, at the strictest of the modes
// there, and one line says so.
TEST_F(CommandLine, RowsBeyondWhatAFileHoldsAreLeftToItsLastRowAtTheirStrictestMode)
{
    fakeDisk.reset();
    DiskBuilder disk(10, 16, 63);
    for (int e = 0; e < 4; e++)
        disk.setStart({0, 0, 1}, e, 0x06, {(uint16_t)(e + 1), 0, 1});
    for (uint8_t drive = 0x80; drive < 0x86; drive++)
        disk.forEachSector([&](uint16_t cy, uint8_t h, uint8_t se, const DiskBuilder::Sector& bytes) {
            fakeDisk.setSector(drive, cy, h, se, bytes);
        });
    std::vector<std::string> words;
    for (char letter = 'A'; letter <= 'Z'; letter++)
        words.push_back(std::string(1, letter) + ((letter - 'A') % 2 ? ":W" : ":H"));
    ASSERT_TRUE(run(words).installed);
    EXPECT_EQ(fakeDos.output, "More than 50 rows even merged: Z: left to the last row, Hidden\n"
                              "Hidden, so disabled for DOS: A: C: E: G: I: K: M: O: Q: S: U: W: Y: Z:\n" +
                                  installationNotice +
                                  "Extended disk functions: writes refused, the table is too long.\n");
    EXPECT_EQ(fakeResidentDos.wordAt(fakeResidentDos.programSegment, 0x100 + entryCountField), 50);
    // 85h: X at cylinder 2 Write, Y at 3 Hidden; Z at 4, asked Write, goes with Y's row.
    EXPECT_EQ(residentModeOf(0x85, 2, 0, 2), W);
    EXPECT_EQ(residentModeOf(0x85, 3, 0, 2), H);
    EXPECT_EQ(residentModeOf(0x85, 4, 0, 1), H);
    EXPECT_EQ(residentModeOf(0x85, 4, 0, 2), H);
}
}  // namespace

// ---- What is resident: the listing (/L), and installing where a filter of ours is resident ------

namespace {
using namespace resident_texts;
using Entries = std::vector<std::pair<uint32_t, uint8_t>>;

std::vector<uint8_t> driverFileOf(const Entries& entries)
{
    return expectedDriverFileOfKeys(readBytes(BUILD_DIR "/driver/image.bin"), entries);
}

// The table C:R installs on the example disk: the rows of readFromC as keys.
const Entries readFromCKeys = {{0x00000000, W}, {0x80000001, S}, {0x80000042, R}, {0x807D0001, S},
                               {0x807D0042, R}, {0x80C80001, S}, {0x80C80042, R}};
const Entries threeKeys = {{0x00000000, W}, {0x80000001, S}, {0x80000042, R}};

const std::string readFromCListing =
    tableHead +
    "  1  A:       0     0    0  Write   00000000   A: 0/0/0       up to HD0 0/0/1\n"
    "  2  HD0      0     0    1  System  80000001   HD0 0/0/1      up to HD0 0/1/2\n"
    "  3  HD0      0     1    2  Read    80000042   HD0 0/1/2      up to HD0 500/0/1\n"
    "  4  HD0    500     0    1  System  807D0001   HD0 500/0/1    up to HD0 500/1/2\n"
    "  5  HD0    500     1    2  Read    807D0042   HD0 500/1/2    up to HD0 800/0/1\n"
    "  6  HD0    800     0    1  System  80C80001   HD0 800/0/1    up to HD0 800/1/2\n"
    "  7  HD0    800     1    2  Read    80C80042   HD0 800/1/2 to the end of all disks\n";
const std::string threeKeysListing =
    tableHead +
    "  1  A:       0     0    0  Write   00000000   A: 0/0/0       up to HD0 0/0/1\n"
    "  2  HD0      0     0    1  System  80000001   HD0 0/0/1      up to HD0 0/1/2\n"
    "  3  HD0      0     1    2  Read    80000042   HD0 0/1/2 to the end of all disks\n";

bool installedAnything(const std::vector<std::string>& calls)
{
    for (const std::string& call : calls)
        if (call != "getVector 13")
            return true;
    return false;
}
}  // namespace

TEST_F(CommandLine, ListWithNothingResidentSaysSoWithStatus1AndReadsNoDisk)
{
    Outcome outcome = run({"/L"});
    EXPECT_FALSE(outcome.installed);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(fakeDos.output, "No protector resident.\n");
    EXPECT_TRUE(fakeDisk.reads.empty());
    EXPECT_FALSE(installedAnything(fakeResidentDos.calls));
}

TEST_F(CommandLine, ListThatCannotBeWrittenWholeEndsWithStatus255)
{
    for (bool resident : {false, true}) {
        SetUp();
        ResidentMachine pc(fakeResidentDos.programSegment);
        if (resident)
            pc.loadDevice(driverFileOf(threeKeys));
        fakeDos.outputRoom = 10;
        EXPECT_EQ(run({"/L"}).status, 255) << resident;
    }
}

TEST_F(CommandLine, ListShowsEachProtectorNearestFirstWithItsTable)
{
    for (std::vector<std::string> arguments : std::vector<std::vector<std::string>>{{"/L"}, {"/l"}, {"-L"}, {"/L", "C:S"}}) {
        SetUp();
        ResidentMachine pc(fakeResidentDos.programSegment);
        uint16_t device = pc.loadDevice(driverFileOf(threeKeys));
        uint16_t psp = pc.runProgram(driverFileOf(readFromCKeys));
        Outcome outcome = run(arguments);
        EXPECT_FALSE(outcome.installed) << arguments[0];
        EXPECT_EQ(outcome.status, 0) << arguments[0];
        EXPECT_EQ(fakeDos.output, severalResident(2) +
                                      programLine(psp, 7) + readFromCListing + "\n" + deviceLine(device, 3) +
                                      threeKeysListing)
            << arguments[0];
        EXPECT_TRUE(fakeDisk.reads.empty()) << arguments[0];
        EXPECT_FALSE(installedAnything(fakeResidentDos.calls)) << arguments[0];
    }
    // Arguments that only look like it install.
    for (const char* word : {"/LX", "L", "/", "-"}) {
        SetUp();
        EXPECT_TRUE(run({word}).installed) << word;
    }
}

TEST_F(CommandLine, ListSaysWhenAHandlerThatIsNotOursStandsInFrontOfProtectors)
{
    // Alone behind it.
    ResidentMachine pc(fakeResidentDos.programSegment);
    uint16_t device = pc.loadDevice(driverFileOf(threeKeys));
    uint16_t foreign = pc.hookForeign(0x0000);
    Outcome outcome = run({"/L"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(fakeDos.output, "A handler that is not ours (" + hex4(foreign) +
                                  ":0000) stands in front of the protector below:\n"
                                  "another program hooked the disk service after it.\n" +
                                  deviceLine(device, 3) + threeKeysListing);

    // One of ours in front of it, two behind.
    SetUp();
    ResidentMachine again(fakeResidentDos.programSegment);
    device = again.loadDevice(driverFileOf(threeKeys));
    uint16_t first = again.runProgram(driverFileOf(readFromCKeys));
    foreign = again.hookForeign(0x0040);
    uint16_t nearest = again.runProgram(driverFileOf(threeKeys));
    outcome = run({"/L"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(fakeDos.output, severalResident(3) +
                                  programLine(nearest, 3) + threeKeysListing + "\n" + "A handler that is not ours (" +
                                  hex4(foreign) + ":0040) stands in front of the protectors below:\n"
                                  "another program hooked the disk service after them.\n" +
                                  deviceLine(device, 3) + threeKeysListing + "\n" + programLine(first, 7) +
                                  readFromCListing);
}

TEST_F(CommandLine, InstallingWhereAnotherTableIsResidentSaysBothApplyAndGoesInFront)
{
    struct Case {
        const char* what;
        bool device;
        bool foreignInFront;
    } cases[] = {{"a device driver", true, false}, {"a program", false, false}, {"behind another handler", true, true}};
    for (const Case& c : cases) {
        SetUp();
        ResidentMachine pc(fakeResidentDos.programSegment);
        if (c.device)
            pc.loadDevice(driverFileOf(threeKeys));
        else
            pc.runProgram(driverFileOf(threeKeys));
        if (c.foreignInFront)
            pc.hookForeign(0x0000);
        const uint32_t before = pc.vector();
        Outcome outcome = run({"C:R"});
        ASSERT_TRUE(outcome.installed) << c.what;
        EXPECT_EQ(fakeDos.output, anotherResident + installationMessage)
            << c.what;
        // The new filter stands in front and passes on to what stood in the vector.
        uint16_t base = fakeResidentDos.programSegment;
        EXPECT_EQ(fakeResidentDos.vector(0x13), (uint32_t)base << 16 | 0x0115) << c.what;
        EXPECT_EQ((uint32_t)fakeResidentDos.wordAt(base, 0x100 + 0x0A7 + 2) << 16 | fakeResidentDos.wordAt(base, 0x100 + 0x0A7),
                  before)
            << c.what;
    }
}

TEST_F(CommandLine, InstallingTheTableThatIsResidentInstallsNothing)
{
    struct Case {
        const char* what;
        bool device;
        bool foreignInFront;
        bool otherInFront;
    } cases[] = {
        {"as a device driver", true, false, false},
        {"as a program", false, false, false},
        {"behind another handler", true, true, false},
        {"behind another table of ours", false, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        ResidentMachine pc(fakeResidentDos.programSegment);
        if (c.device)
            pc.loadDevice(driverFileOf(readFromCKeys));
        else
            pc.runProgram(driverFileOf(readFromCKeys));
        if (c.foreignInFront)
            pc.hookForeign(0x0000);
        if (c.otherInFront)
            pc.runProgram(driverFileOf(threeKeys));
        const std::vector<uint8_t> memoryBefore = emulatedPc().memory;
        Outcome outcome = run({"c:r"});
        EXPECT_FALSE(outcome.installed) << c.what;
        EXPECT_EQ(outcome.status, 0) << c.what;
        EXPECT_EQ(fakeDos.output, alreadyResident) << c.what;
        EXPECT_FALSE(installedAnything(fakeResidentDos.calls)) << c.what;
        EXPECT_TRUE(emulatedPc().memory == memoryBefore) << c.what;
    }
}
