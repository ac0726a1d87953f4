// `dskward --dump FILE`: driver files written by the editor and by the command line are listed
// entry by entry with the addresses each entry governs; truncated, random and damaged files are
// refused with the check that failed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "editor/quit_commands.h"
#include "editor/run_editor.h"
#include "editor/table_view.h"
#include "screen/host/disk_images.h"
#include "linux/driver_dump.h"
#include "screen/host/text_grid.h"
#include "screen/text_window.h"
#include "tests/fake/fake_disk.h"
#include "tests/fake/fake_keyboard.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/scratch_folder.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const std::string program = BUILD_DIR "/bin/dskward";
const std::string sampleDisk = BUILD_DIR "/samples/sample0.img";

enum : uint16_t { W = 0, R = 1, S = 2, H = 3, I = 4 };

// The assembled image with a table of rows put in from the image's layout.
Bytes driverFile(const std::vector<ExpectedRow>& rows)
{
    return expectedDriverFile(readBytes(BUILD_DIR "/driver/image.bin"), rows);
}

std::string listingOf(const Bytes& bytes)
{
    std::string listing, failure;
    EXPECT_EQ(describeDriverFile(bytes, listing, failure), 1) << failure;
    EXPECT_EQ(failure, "");
    return listing;
}

std::string failureOf(const Bytes& bytes)
{
    std::string listing, failure;
    EXPECT_EQ(describeDriverFile(bytes, listing, failure), 0) << listing;
    EXPECT_EQ(listing, "");
    EXPECT_EQ(failure.find('\n'), std::string::npos) << failure;
    return failure;
}

// Line i (0 = the first) of a text.
std::string lineOf(const std::string& text, int i)
{
    size_t start = 0;
    for (; i > 0 && start != std::string::npos; i--) {
        start = text.find('\n', start);
        if (start != std::string::npos)
            start++;
    }
    if (start == std::string::npos || start >= text.size())
        return "";
    return text.substr(start, text.find('\n', start) - start);
}

const char columnHeads[] = "  #  drive  cyl  head  sec  mode    key        covers";
const char checkedByTheTable[] = "extended functions: checked by the table";
const char noSecondWarning[] = "a refusal repeated at once: no second warning";

// The header line: the resident part runs to the mode bytes' end, or to the end of the routine and
// the one-warning rule the builder placed behind them.
std::string headerOf(unsigned n)
{
    unsigned resident = residentImageBytes(n);
    return std::to_string(n) + (n == 1 ? " entry" : " entries") + "; resident " + std::to_string(resident) +
           " bytes as a device driver, " + std::to_string(resident + 0x101) + " bytes with its PSP as a program";
}

class DriverDump : public ::testing::Test {
protected:
    ScratchFolder scratch{"driver-dump"};
    const fs::path folder = scratch.path;

    void SetUp() override { ASSERT_FALSE(folder.empty()); }

    struct Result {
        int status;
        std::string out, err;
    };
    Result run(const std::string& arguments)
    {
        std::string command = "'" + program + "' " + arguments + " >.stdout 2>.stderr </dev/null";
        int raw = std::system(command.c_str());
        Bytes out = readBytes(".stdout"), err = readBytes(".stderr");
        fs::remove(".stdout");
        fs::remove(".stderr");
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(out.begin(), out.end()),
                std::string(err.begin(), err.end())};
    }
    void write(const std::string& name, const Bytes& bytes)
    {
        std::ofstream(name, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
};

}  // namespace

TEST_F(DriverDump, ListsTheFileTheCommandLineWrites)
{
    ASSERT_TRUE(fs::exists(program)) << program;
    Result saved = run("--disk '" + sampleDisk + "' --save Z.COM C:R D:H");
    ASSERT_EQ(saved.status, 0) << saved.err;

    // Survey order A boot, A data, B boot, B data, MBR, C boot, C data, 500/0/1 link, D boot,
    // D data, 800/0/1 link, E boot, E data; C:R makes the data rows from C on Read, D:H those from
    // D on Hidden, the structural rows stay System; merging equal neighbours leaves seven entries.
    Result dump = run("--dump Z.COM");
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.err, "");
    EXPECT_EQ(dump.out,
              "Z.COM: driver file, " + headerOf(7) + "\n"
              "extended functions: checked by the table\n"
              "a refusal repeated at once: no second warning\n"
              "  #  drive  cyl  head  sec  mode    key        covers\n"
              "  1  A:       0     0    0  Write   00000000   A: 0/0/0       up to HD0 0/0/1\n"
              "  2  HD0      0     0    1  System  80000001   HD0 0/0/1      up to HD0 0/1/2\n"
              "  3  HD0      0     1    2  Read    80000042   HD0 0/1/2      up to HD0 500/0/1\n"
              "  4  HD0    500     0    1  System  807D0001   HD0 500/0/1    up to HD0 500/1/2\n"
              "  5  HD0    500     1    2  Hidden  807D0042   HD0 500/1/2    up to HD0 800/0/1\n"
              "  6  HD0    800     0    1  System  80C80001   HD0 800/0/1    up to HD0 800/1/2\n"
              "  7  HD0    800     1    2  Hidden  80C80042   HD0 800/1/2 to the end of all disks\n");
}

TEST_F(DriverDump, ListsTheFileTheEditorWrites)
{
    char error[256];
    ASSERT_EQ(attachDiskImage(sampleDisk.c_str(), error, sizeof error), 1) << error;
    fakeDisk.reset();
    fakeDisk.answer = readDiskImageSector;
    fakeKeyboard.reset();
    editorRunning = 1;
    detailView = 0;
    gridReset();
    fakeKeyboard.type({0x3C00, 0x1C0D, 0x2D00});  // F2, Enter on the offered name, Alt-X
    runEditor();
    workingTable.cursorBox.close();
    workingTable.listWindow.close();
    screenWindow.close();
    detachDiskImages();

    // The editor saves the surveyed rows in address order (the sample's walk order): 13 entries,
    // the structural rows of the hard disk System, and no word of the key order.
    Bytes file = readBytes("zonlok.com");
    ASSERT_EQ(file.size(), 782u);
    std::string listing = listingOf(file);
    EXPECT_EQ(lineOf(listing, 0), headerOf(13));
    EXPECT_EQ(lineOf(listing, 1), checkedByTheTable);
    EXPECT_EQ(lineOf(listing, 2), noSecondWarning);
    EXPECT_EQ(lineOf(listing, 3), columnHeads);
    EXPECT_EQ(lineOf(listing, 4), "  1  A:       0     0    0  Write   00000000   A: 0/0/0       up to A: 0/0/2");
    EXPECT_EQ(lineOf(listing, 6), "  3  B:       0     0    1  Write   01000001   B: 0/0/1       up to B: 0/0/2");
    EXPECT_EQ(lineOf(listing, 8), "  5  HD0      0     0    1  System  80000001   HD0 0/0/1      up to HD0 0/1/1");
    EXPECT_EQ(lineOf(listing, 9), "  6  HD0      0     1    1  System  80000041   HD0 0/1/1      up to HD0 0/1/2");
    EXPECT_EQ(lineOf(listing, 16), " 13  HD0    800     1    2  Write   80C80042   HD0 800/1/2 to the end of all disks");
    EXPECT_EQ(lineOf(listing, 17), "");

    // The same through the program.
    Result dump = run("--dump zonlok.com");
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out, "zonlok.com: driver file, " + listing);
}

TEST_F(DriverDump, RefusesAFileOfAnotherSize)
{
    Bytes good = driverFile({{0, W, 0, 1, 0x00}, {0, S, 0, 1, 0x80}});
    const std::pair<size_t, const char*> sizes[] = {{0, "0 bytes"}, {1, "1 byte"}, {18, "18 bytes"}, {781, "781 bytes"}};
    for (const auto& [size, told] : sizes) {
        Bytes cut(good.begin(), good.begin() + size);
        EXPECT_EQ(failureOf(cut), std::string("not a driver file: it has ") + told + ", a driver file has exactly 782");
    }
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_NE(failureOf(longer).find("783 bytes"), std::string::npos);

    // Through the program: a truncated file is refused with one line and status 1.
    write("CUT.COM", Bytes(good.begin(), good.begin() + 700));
    Result r = run("--dump CUT.COM");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "dskward: CUT.COM: not a driver file: it has 700 bytes, a driver file has exactly 782\n");
    write("LONG.COM", Bytes(4096, 0xCB));
    r = run("--dump LONG.COM");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "dskward: LONG.COM: not a driver file: it is longer than 782 bytes, a driver file has exactly 782\n");
}

TEST_F(DriverDump, RefusesRandomFilesOfTheRightSize)
{
    Bytes image = readBytes(BUILD_DIR "/driver/image.bin");
    std::mt19937 random(782);
    for (int round = 0; round < 50; round++) {
        Bytes bytes(782);
        for (uint8_t& b : bytes)
            b = (uint8_t)random();
        // Half of them even start with the real device header and jump.
        if (round % 2)
            std::copy(image.begin(), image.begin() + 0x15, bytes.begin());
        EXPECT_EQ(failureOf(bytes).rfind("not a driver file: ", 0), 0u) << round;
    }
    Bytes bytes(782);
    for (uint8_t& b : bytes)
        b = (uint8_t)random();
    write("RANDOM.BIN", bytes);
    Result r = run("--dump RANDOM.BIN");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("dskward: RANDOM.BIN: not a driver file: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

TEST_F(DriverDump, NamesTheFixedByteThatDiffers)
{
    const Bytes good = driverFile({{0, W, 0, 1, 0x00}, {0, S, 0, 1, 0x80}, {0, W, 1, 2, 0x80}});
    listingOf(good);
    // Every fixed field of the image, at its first and last byte.
    struct Case {
        uint16_t offset;
        const char* named;
    };
    const Case cases[] = {
        {0x000, "next-driver link"}, {0x003, "next-driver link"}, {0x004, "attributes"},
        {0x006, "strategy"}, {0x008, "interrupt routine"}, {0x00A, "name"}, {0x010, "name"},
        {0x011, "far return"}, {0x012, "near jump"}, {0x014, "near jump"},
        {0x069, "entry count (B9h)"}, {0x031, "extended functions (E9h)"}, {0x0A6, "far jump"},
        {0x0AB, "System interval (E9h)"}, {0x0F1, "behind the warning screen (E9h)"},
        {0x129, "warning text"},
        {0x14D, "warning text"}, {0x158, "request class table"}, {0x167, "request class table"},
        {0x262, "early exit"}, {0x266, "early exit"}, {0x28E, "resident size (BAh)"},
        {0x2D1, "break address"}, {0x2D3, "break address"}, {0x30D, "far return"},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        bad[c.offset] ^= 0x5A;
        char at[16];
        std::snprintf(at, sizeof at, "offset %03Xh", c.offset);
        std::string failure = failureOf(bad);
        EXPECT_NE(failure.find(c.named), std::string::npos) << failure;
        EXPECT_NE(failure.find(at), std::string::npos) << failure;
    }
    // The bytes behind the table, its routine and the one-warning rule are read by nothing: stale
    // bytes of an earlier build are fine.
    Bytes stale = good;
    for (size_t i = 15 + assembledRoutine().size() + assembledRule().size(); i < 250; i++)
        stale[0x168 + i] = (uint8_t)(i * 7);
    listingOf(stale);
}

TEST_F(DriverDump, EveryByteThatNoBuildChangesIsChecked)
{
    const Bytes good = driverFile({{0, W, 0, 1, 0x00}, {0, S, 0, 1, 0x80}, {0, W, 1, 2, 0x80}});
    // What builds, installations and the resident filter write: the jump for the extended functions
    // (032h), the entry count (06Ah), the saved vector (0A7h, filled when the filter is installed),
    // the jumps into the one-warning rule (0ACh, 0F2h), the rule's state (108h, 9 bytes, written by
    // the filter when it refuses), the table area (168h, 250 bytes, the extended-request routine
    // and the rule among them), the two size fields (28Fh, 2D4h). Every other byte is the same in
    // every driver file.
    struct Span {
        unsigned from, length;
    };
    const Span written[] = {{0x032, 2}, {0x06A, 2}, {0x0A7, 4}, {0x0AC, 2}, {0x0F2, 2},
                            {0x108, 9}, {0x168, 250}, {0x28F, 2}, {0x2D4, 2}};
    for (unsigned i = 0; i < 782; i++) {
        bool isWritten = false;
        for (const Span& span : written)
            isWritten = isWritten || (i >= span.from && i < span.from + span.length);
        if (isWritten)
            continue;
        Bytes bad = good;
        bad[i] ^= 0x01;
        char at[48];
        std::snprintf(at, sizeof at, "differs at offset %03Xh (%02Xh where", i, (unsigned)bad[i]);
        std::string failure = failureOf(bad);
        EXPECT_NE(failure.find(at), std::string::npos) << failure;
    }

    // The parts of the code and data, each at its first and last byte.
    struct Case {
        uint16_t offset;
        const char* named;
    };
    const Case cases[] = {
        {0x015, "filter code"},     {0x068, "filter code"},     {0x06C, "filter code"},
        {0x0A5, "filter code"},     {0x0AE, "filter code"},     {0x0F0, "filter code"},
        {0x0F4, "filter code"},     {0x107, "filter code"},     {0x111, "filter code"},
        {0x113, "filter code"},
        {0x114, "trace text"},      {0x128, "trace text"},      {0x14E, "mode dispatch"},
        {0x157, "mode dispatch"},   {0x267, "program entry"},   {0x28D, "program entry"},
        {0x291, "program entry"},   {0x296, "program entry"},   {0x297, "strategy routine"},
        {0x2A1, "strategy routine"}, {0x2A2, "request pointer"}, {0x2A5, "request pointer"},
        {0x2A6, "interrupt routine"}, {0x2D0, "interrupt routine"}, {0x2D6, "interrupt routine"},
        {0x30C, "interrupt routine"},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        bad[c.offset] ^= 0x80;
        std::string failure = failureOf(bad);
        EXPECT_NE(failure.find("the " + std::string(c.named) + " differs"), std::string::npos) << failure;
    }

    // The saved vector holds whatever the installation found, the rule's state whatever the filter
    // last refused; the file is a driver file still.
    Bytes installed = good;
    for (int i = 0; i < 4; i++)
        installed[0x0A7 + i] = (uint8_t)(0x11 * (i + 1));
    for (int i = 0; i < 9; i++)
        installed[0x108 + i] = (uint8_t)(0xF0 - 0x13 * i);
    listingOf(installed);

    // Through the program: one changed byte of the strategy routine.
    Bytes bad = good;
    bad[0x29B] ^= 0xFF;
    write("BAD.COM", bad);
    Result r = run("--dump BAD.COM");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("dskward: BAD.COM: not a driver file: the strategy routine differs at offset 29Bh", 0), 0u)
        << r.err;
}

TEST_F(DriverDump, ChecksTheEntryCountTheSizeFieldsAndTheModes)
{
    Bytes good = driverFile({{0, W, 0, 1, 0x00}, {0, S, 0, 1, 0x80}});
    for (uint16_t count : {0, 51, 0xFFFF}) {
        Bytes bad = good;
        putWord(bad, 0x06A, count);
        EXPECT_EQ(failureOf(bad), "not a driver file: its entry count is " + std::to_string(count) + ", not 1 to 50");
    }
    Bytes bad = good;
    putWord(bad, 0x28F, 0x268 + 5 * 2 + 1);
    EXPECT_NE(failureOf(bad).find("resident size fields"), std::string::npos);
    bad = good;
    putWord(bad, 0x2D4, 0x168 + 5 * 3);
    EXPECT_NE(failureOf(bad).find("resident size fields"), std::string::npos);
    bad = driverFile({{0, W, 0, 1, 0x00}, {0, 5, 0, 1, 0x80}});
    EXPECT_EQ(failureOf(bad), "not a driver file: entry 2 has mode byte 05h, not a mode (0 to 4)");

    // The limits: one entry and fifty.
    std::string one = listingOf(driverFile({{0, I, 0, 1, 0x00}}));
    const size_t behind = assembledRoutine().size() + assembledRule().size();
    EXPECT_EQ(lineOf(one, 0), "1 entry; resident " + std::to_string(365 + behind) + " bytes as a device driver, " +
                                  std::to_string(622 + behind) + " bytes with its PSP as a program");
    EXPECT_EQ(lineOf(one, 1), checkedByTheTable);
    EXPECT_EQ(lineOf(one, 2), noSecondWarning);
    EXPECT_EQ(lineOf(one, 4), "  1  A:       0     0    1  Ignore  00000001   A: 0/0/1 to the end of all disks");
    std::vector<ExpectedRow> rows;
    for (uint16_t c = 0; c < 50; c++)
        rows.push_back({(uint16_t)(c * 20), (uint16_t)(c % 5), 0, 1, 0x81});
    std::string fifty = listingOf(driverFile(rows));
    EXPECT_EQ(lineOf(fifty, 0), "50 entries; resident 610 bytes as a device driver, 867 bytes with its PSP as a program");
    EXPECT_EQ(lineOf(fifty, 53), " 50  HD1    980     0    1  Ignore  81F50001   HD1 980/0/1 to the end of all disks");
}

// What the filter does with the extended functions: the routine behind the mode bytes up to the
// largest table with room for it, the fallback beyond; and whether a refusal repeated at once is
// warned again: not where the one-warning rule fits behind the routine, or without the routine
// behind the mode bytes. A file whose routine, rule, jumps or sizes do not fit its table is refused.
TEST_F(DriverDump, SaysWhatTheFilterDoesWithTheExtendedFunctions)
{
    const uint16_t largest = largestTableWithRoutine();
    const uint16_t withBoth = (uint16_t)((250 - assembledRoutine().size() - assembledRule().size()) / 5);
    const uint16_t withRule = (uint16_t)((250 - assembledRule().size()) / 5);
    const std::string over = " rows is over " + std::to_string(largest);
    auto everyTime = [](int n, int limit) {
        return "a refusal repeated: the warning every time, table of " + std::to_string(n) + " rows is over " +
               std::to_string(limit);
    };
    auto rowsOf = [](int n, uint16_t lastMode) {
        std::vector<ExpectedRow> rows;
        for (int c = 0; c < n; c++)
            rows.push_back({(uint16_t)(c * 20), (uint16_t)(c + 1 == n ? lastMode : c % 3), 0, 1, 0x80});
        return rows;
    };
    struct {
        int n;
        uint16_t lastMode;
        std::string line, warningLine;
    } cases[] = {
        {withBoth, W, checkedByTheTable, noSecondWarning},
        {withBoth + 1, S, checkedByTheTable, everyTime(withBoth + 1, withBoth)},
        {largest, H, checkedByTheTable, everyTime(largest, withBoth)},
        {largest + 1, I, "all extended writes refused: table of " + std::to_string(largest + 1) + over, noSecondWarning},
        {withRule, H,
         "all extended writes refused: table of " + std::to_string(withRule) + over +
             ", and all extended reads: it holds a Hidden interval",
         noSecondWarning},
        {withRule + 1, W, "all extended writes refused: table of " + std::to_string(withRule + 1) + over,
         everyTime(withRule + 1, withRule)},
        {50, H, "all extended writes refused: table of 50" + over + ", and all extended reads: it holds a Hidden interval",
         everyTime(50, withRule)},
    };
    for (auto& c : cases) {
        std::string listing = listingOf(driverFile(rowsOf(c.n, c.lastMode)));
        EXPECT_EQ(lineOf(listing, 0), headerOf(c.n)) << c.n;
        EXPECT_EQ(lineOf(listing, 1), c.line) << c.n;
        EXPECT_EQ(lineOf(listing, 2), c.warningLine) << c.n;
    }

    const Bytes routined = driverFile(rowsOf(3, W)), fallback = driverFile(rowsOf(50, W));
    const uint16_t routineAt = 0x168 + 15, ruleAt = (uint16_t)(routineAt + assembledRoutine().size());
    auto hexOf = [](unsigned value) {
        char text[8];
        std::snprintf(text, sizeof text, "%03Xh", value);
        return std::string(text);
    };
    struct {
        const char* what;
        Bytes bytes;
        uint16_t offset;   // a word to change
        uint16_t value;
        std::string named;
    } damaged[] = {
        {"a routine byte", routined, (uint16_t)(routineAt + 10),
         (uint16_t)((routined[routineAt + 10] ^ 0x40) | routined[routineAt + 11] << 8),
         "routine behind its mode bytes differs at offset 181h"},
        {"the jump beside the routine", routined, 0x032, (uint16_t)(0x1A1 - 0x134), "jump for the extended functions"},
        {"the jump of a long table with nothing Hidden", fallback, 0x032, (uint16_t)(0x1AB - 0x134),
         "jump for the extended functions (to 01ABh) does not fit its 50 entries"},
        {"sizes without the routine", routined, 0x28F, (uint16_t)(0x268 + 15), "resident size fields"},
        {"sizes with a routine a long table has no room for", fallback, 0x2D4,
         (uint16_t)(0x168 + 250 + assembledRoutine().size()), "resident size fields"},
        {"a byte of the rule", routined, (uint16_t)(ruleAt + 20),
         (uint16_t)((routined[ruleAt + 20] ^ 0x01) | routined[ruleAt + 21] << 8),
         "one-warning rule behind its mode bytes differs at offset " + hexOf(ruleAt + 20)},
        {"System's jump to the warning beside the rule", routined, 0x0AC, 0x0002,
         "jump for System intervals (to 01B0h)"},
        {"the warning's jump to refuse beside the rule", routined, 0x0F2, 0x0000,
         "jump for the end of the warning screen (to 01F4h)"},
        {"System's jump into a rule a long table has no room for", fallback, 0x0AC,
         (uint16_t)(0x100 + 0x168 + 250 - 0x1AE), "jump for System intervals"},
        {"sizes without the rule", routined, 0x2D4, (uint16_t)(ruleAt), "resident size fields"},
    };
    for (auto& d : damaged) {
        Bytes bad = d.bytes;
        putWord(bad, d.offset, d.value);
        std::string failure = failureOf(bad);
        EXPECT_NE(failure.find(d.named), std::string::npos) << d.what << ": " << failure;
    }
}

TEST_F(DriverDump, EachEntryCoversWhatTheFiltersScanGivesIt)
{
    // The filter takes the entry before the first key (from the second on) above the request:
    // an entry whose next key equals its own governs nothing, one out of order governs from the
    // highest key before it, and the first governs the addresses below its own key too.
    std::string listing = listingOf(driverFile({
        {0, R, 0, 1, 0x01},     // B: 0/0/1, above the lowest addresses
        {0, H, 0, 1, 0x80},     // HD0 0/0/1
        {0, S, 0, 1, 0x80},     // the same key again: this one governs from there
        {900, I, 0, 1, 0x80},   // HD0 900/0/1
        {100, W, 0, 1, 0x80},   // below the key before it: governs what the one before cannot
        {950, R, 0, 1, 0x80},   // from HD0 950/0/1
    }));
    EXPECT_EQ(lineOf(listing, 4), "  1  B:       0     0    1  Read    01000001   the start of all disks up to HD0 0/0/1");
    EXPECT_EQ(lineOf(listing, 5), "  2  HD0      0     0    1  Hidden  80000001   nothing: a key before it is not below the next key");
    EXPECT_EQ(lineOf(listing, 6), "  3  HD0      0     0    1  System  80000001   HD0 0/0/1      up to HD0 900/0/1");
    EXPECT_EQ(lineOf(listing, 7), "  4  HD0    900     0    1  Ignore  80E10001   nothing: a key before it is not below the next key");
    EXPECT_EQ(lineOf(listing, 8), "  5  HD0    100     0    1  Write   80190001   HD0 900/0/1    up to HD0 950/0/1");
    EXPECT_EQ(lineOf(listing, 9), "  6  HD0    950     0    1  Read    80ED8001   HD0 950/0/1 to the end of all disks");
    // A file the generator writes is in ascending key order; this one is named out of it at its
    // first key below the one before (an equal key is in order).
    EXPECT_EQ(lineOf(listing, 10), "  not in ascending key order from entry 5: each entry governs only what it covers");
    EXPECT_EQ(lineOf(listing, 11), "");
}

TEST_F(DriverDump, AFileThatCannotBeReadIsStatusTwo)
{
    Result r = run("--dump missing.com");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("dskward: missing.com: cannot be read", 0), 0u) << r.err;
    fs::create_directory("folder.com");
    r = run("--dump folder.com");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("dskward: folder.com: cannot be read", 0), 0u) << r.err;
}
