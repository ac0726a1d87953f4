// The image builder against whole templates: every expected template is the assembled image as
// nasm wrote it, with the bytes a build must change patched in by hand here (the keys and mode
// bytes) and by the driver file fixture (the extended-request routine or fallback, the sizes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/build_driver_image.h"
#include "driver/image_template.h"
#include "table/interval_table.h"
#include "tests/fixtures/expected_driver_file.h"

namespace {
using Bytes = std::vector<uint8_t>;

// File offsets of the fields a build writes.
enum : uint16_t {
    countAt = 0x06A, jumpAt = 0x032, keepEndAt = 0x28F, breakOffsetAt = 0x2D4, tableAt = 0x168, imageBytes = 782
};

const Bytes& pristineImage()
{
    static const Bytes image = [] {
        std::ifstream file(BUILD_DIR "/driver/image.bin", std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    return image;
}

Bytes currentTemplate() { return Bytes(imageTemplate, imageTemplate + imageBytes); }

uint16_t wordAt(const Bytes& image, uint16_t at) { return (uint16_t)(image[at] | image[at + 1] << 8); }

struct Entry {
    uint16_t drive, cylinder, head, sector, mode;
};

// What a build of these entries must leave in a template that held `before`.
Bytes expectedAfter(Bytes before, const std::vector<Entry>& entries)
{
    size_t n = entries.size();
    for (size_t i = 0; i < n; i++) {
        const Entry& e = entries[i];
        uint32_t key = (uint32_t)(e.drive & 0xFF) << 24 | (uint32_t)(e.cylinder & 0x3FF) << 14 |
                       (uint32_t)(e.head & 0xFF) << 6 | (e.sector & 0x3F);
        for (int b = 0; b < 4; b++)
            before[tableAt + 4 * i + b] = (uint8_t)(key >> (8 * b));
        before[tableAt + 4 * n + i] = (uint8_t)e.mode;
    }
    putWord(before, countAt, (uint16_t)n);
    expectExtendedPart(before, (uint16_t)n);
    return before;
}

void fill(IntervalTable& table, const std::vector<Entry>& entries)
{
    for (size_t i = 0; i < entries.size(); i++) {
        TableRow& row = table.rows[i];
        row.drive.stored = entries[i].drive;
        row.cylinder.stored = entries[i].cylinder;
        row.head.stored = entries[i].head;
        row.sector.stored = entries[i].sector;
        row.mode.stored = entries[i].mode;
        row.kindLetter.stored = (uint8_t)(i * 11);
    }
    table.count = (int16_t)entries.size();
}

// n entries on drive 80h at ascending cylinders, modes cycling through all five.
std::vector<Entry> ascending(int n, uint16_t firstCylinder = 0)
{
    std::vector<Entry> entries;
    for (int i = 0; i < n; i++)
        entries.push_back({0x80, (uint16_t)(firstCylinder + i * 7), (uint16_t)(i % 16), (uint16_t)(i % 63 + 1),
                           (uint16_t)(i % 5)});
    return entries;
}

// Hex dump lines that differ, for a readable failure.
std::string differences(const Bytes& expected, const Bytes& actual)
{
    std::string out;
    for (size_t i = 0; i < expected.size() && i < actual.size(); i++) {
        if (expected[i] != actual[i]) {
            char line[64];
            std::snprintf(line, sizeof line, "  offset %03zX: expected %02X, got %02X\n", i, expected[i], actual[i]);
            out += line;
        }
    }
    return out;
}

class BuildDriverImage : public ::testing::Test {
protected:
    IntervalTable table;
    void SetUp() override
    {
        ASSERT_EQ(pristineImage().size(), (size_t)imageBytes) << "the assembled image " BUILD_DIR "/driver/image.bin";
        std::copy(pristineImage().begin(), pristineImage().end(), imageTemplate);
        ASSERT_EQ(imageTemplate[imageBytes] | imageTemplate[imageBytes + 1] << 8, 50) << "tableCapacity";
    }
    void expectTemplate(const Bytes& expected)
    {
        Bytes actual = currentTemplate();
        EXPECT_EQ(actual, expected) << differences(expected, actual);
        EXPECT_EQ(imageTemplate[imageBytes] | imageTemplate[imageBytes + 1] << 8, 50) << "tableCapacity";
    }
};

// The bytes of the image that no build changes, as the layout fixes them: header, jumps, texts,
// tables, the never-executed and the early-exit bytes, the patch fields' template values, and the
// far return that ends the file.
TEST_F(BuildDriverImage, TheInitialTemplateHoldsTheFixedLayout)
{
    const Bytes& image = pristineImage();
    auto at = [&](size_t offset, size_t length) { return Bytes(image.begin() + offset, image.begin() + offset + length); };
    auto text = [](const char* s, size_t length) { return Bytes(s, s + length); };
    const struct {
        const char* what;
        size_t offset;
        Bytes bytes;
    } regions[] = {
        {"next-driver link (also the short jump), attributes, routine offsets",
         0x000, {0xEB, 0x10, 0xFF, 0xFF, 0x00, 0x80, 0x97, 0x02, 0xA6, 0x02}},
        {"device name, its last byte a far return", 0x00A, text("Kolvex \xCB", 8)},
        {"near jump to the program entry", 0x012, {0xE9, 0x52, 0x02}},
        {"entryCount operand of mov cx", 0x069, {0xB9, 0x00, 0x00}},
        {"extendedJump: near jump to the fallback that refuses extended reads (program offset 01AEh)",
         0x031, {0xE9, 0x7A, 0x00}},
        {"fallback that passes extended reads: je to the warning at 00B0h, then passOn", 0x0A1, {0x74, 0x0D, 0x61}},
        {"warnJump: System's near jump, to the warning at 00B0h while no rule is placed", 0x0AB, {0xE9, 0x02, 0x00}},
        {"fallback that refuses extended reads: jne to refuse, then the warning's mov bp, warningText", 0x0AE,
         {0x75, 0x44, 0xBD, 0x29, 0x02}},
        {"stampJump: the warning's near jump, to refuse while no rule is placed", 0x0F1, {0xE9, 0x00, 0x00}},
        {"the one-warning rule's state", 0x108, Bytes(9, 0)},
        {"the warning's program offset, for the one-warning rule's jump", 0x111, {0xB0, 0x01}},
        {"savedVector operand of the far jump", 0x0A6, {0xEA, 0x00, 0x00, 0x00, 0x00}},
        {"warningText", 0x129, text("protected fields writing ! \aPress ESC", 37)},
        {"classTable", 0x158, {0, 0, 1, 2, 0, 0x80, 0x80, 0x80, 0, 0, 1, 2, 0, 0, 1, 2}},
        {"tableArea", 0x168, Bytes(250, 0)},
        {"early exit", 0x262, {0xB8, 0x00, 0x4C, 0xCD, 0x21}},
        {"keepEnd operand of mov dx", 0x28E, {0xBA, 0x67, 0x03}},
        {"behind the terminate-and-stay-resident call", 0x294, {0xEB, 0x7A, 0x90}},
        {"requestPointer", 0x2A2, {0, 0, 0, 0}},
        {"breakOffset operand", 0x2D1, {0xC7, 0x47, 0x0E, 0x0E, 0x04}},
        {"the last byte, a far return", 0x30D, {0xCB}},
    };
    for (const auto& r : regions)
        EXPECT_EQ(at(r.offset, r.bytes.size()), r.bytes) << r.what;
    // The five actions lie inside the filter's code (program offsets 0115h-0213h).
    for (int mode = 0; mode < 5; mode++) {
        uint16_t action = wordAt(image, (uint16_t)(0x14E + 2 * mode));
        EXPECT_GE(action, 0x115) << "mode " << mode;
        EXPECT_LE(action, 0x213) << "mode " << mode;
    }
    // The refusing fallback's jne goes where modeDispatch sends Hidden intervals; the warning it
    // falls into is where System intervals end when no rule is placed: modeDispatch sends them to
    // warnJump, whose template target is that warning.
    EXPECT_EQ(0x1B0 + (int8_t)image[0x0AF], wordAt(image, 0x14E + 2 * 3));
    EXPECT_EQ(wordAt(image, 0x14E + 2 * 2), 0x1AB);
    EXPECT_EQ(0x1AE + wordAt(image, 0x0AC), 0x1B0);
}

// Behind the n mode bytes the routine, up to the largest table that leaves room for it in the
// 250-byte table area; the near jump at 0031h goes there and the size fields keep it resident.
// A longer table gets no routine and the jump to a fallback: the one that refuses extended reads
// when a mode byte is Hidden or no mode, else the one that passes them. Behind that the one-warning
// rule when it fits too, the jumps at 00F1h and 00ABh leading to its bytes 0 and 1.
TEST_F(BuildDriverImage, TheRoutineStandsBehindTheModeBytesOfEveryTableWithRoomForIt)
{
    const Bytes& routine = assembledRoutine();
    const Bytes& rule = assembledRule();
    const uint16_t length = (uint16_t)routine.size(), largest = (uint16_t)((250 - length) / 5);
    const uint16_t largestWithBoth = (uint16_t)((250 - length - rule.size()) / 5);
    ASSERT_GE(largest, 26) << "the command line's tables of up to 26 rows get the routine";
    // Where the rule stands (0: nowhere), from the table area's start.
    auto expectRule = [&](const Bytes& now, uint16_t n, uint16_t at, const std::string& what) {
        uint16_t end = at ? (uint16_t)(at + rule.size()) : (uint16_t)(tableAt + 5 * n + (n <= largest ? length : 0));
        if (at) {
            EXPECT_EQ(Bytes(now.begin() + at, now.begin() + at + rule.size()), rule) << what;
            EXPECT_EQ(wordAt(now, 0x0AC), (uint16_t)(0x100 + at + 1 - 0x1AE)) << what;
            EXPECT_EQ(wordAt(now, 0x0F2), (uint16_t)(0x100 + at - 0x1F4)) << what;
        } else {
            EXPECT_EQ(wordAt(now, 0x0AC), 0x0002) << what << ": to the warning";
            EXPECT_EQ(wordAt(now, 0x0F2), 0x0000) << what << ": to refuse";
        }
        EXPECT_EQ(Bytes(now.begin() + end, now.begin() + tableAt + 250), Bytes(tableAt + 250 - end, 0))
            << what << ": the tail";
        EXPECT_EQ(wordAt(now, keepEndAt), 0x100 + end) << what;
        EXPECT_EQ(wordAt(now, breakOffsetAt), end) << what;
    };
    for (uint16_t n : {(uint16_t)1, (uint16_t)13, largestWithBoth, (uint16_t)(largestWithBoth + 1), (uint16_t)26,
                       largest}) {
        SetUp();
        fill(table, ascending(n));
        ASSERT_EQ(buildDriverImage(table), 782) << n;
        Bytes now = currentTemplate();
        uint16_t end = (uint16_t)(tableAt + 5 * n);
        EXPECT_EQ(Bytes(now.begin() + end, now.begin() + end + length), routine) << n;
        EXPECT_EQ(wordAt(now, jumpAt), 0x100 + end - 0x134) << n;
        expectRule(now, n, n <= largestWithBoth ? (uint16_t)(end + length) : 0, std::to_string(n) + " rows");
    }

    const uint16_t largestWithRuleAlone = (uint16_t)((250 - rule.size()) / 5);
    struct {
        const char* what;
        uint16_t n;
        uint16_t mode;   // of the tenth row; the others are Write, Read, System or Ignore
        uint16_t fallback;
    } cases[] = {
        {"one row more than the largest, nothing Hidden", (uint16_t)(largest + 1), 4, 0x1A1},
        {"one row more than the largest, one row Hidden", (uint16_t)(largest + 1), 3, 0x1AE},
        {"the largest with the rule alone", largestWithRuleAlone, 0, 0x1A1},
        {"one row more than that", (uint16_t)(largestWithRuleAlone + 1), 3, 0x1AE},
        {"fifty rows, one mode byte that is no mode", 50, 0xFF, 0x1AE},
        {"fifty rows, nothing Hidden", 50, 0, 0x1A1},
    };
    for (auto& c : cases) {
        SetUp();
        std::vector<Entry> rows = ascending(c.n);
        for (size_t i = 0; i < rows.size(); i++)
            rows[i].mode = i == 9 ? c.mode : (uint16_t)(i % 4 == 3 ? 4 : i % 4);
        fill(table, rows);
        ASSERT_EQ(buildDriverImage(table), 782) << c.what;
        Bytes now = currentTemplate();
        EXPECT_EQ(wordAt(now, jumpAt), (uint16_t)(c.fallback - 0x134)) << c.what;
        expectRule(now, c.n, c.n <= largestWithRuleAlone ? (uint16_t)(tableAt + 5 * c.n) : 0, c.what);
    }
}

TEST_F(BuildDriverImage, OneRowGivesItsKeyBytesModeByteAndSizes)
{
    fill(table, {{0x80, 300, 5, 17, 1}});
    EXPECT_EQ(buildDriverImage(table), 782);
    Bytes expected = pristineImage();
    const uint8_t entry[] = {0x51, 0x01, 0x4B, 0x80, 0x01};
    std::copy(entry, entry + 5, expected.begin() + tableAt);
    putWord(expected, countAt, 1);
    // The routine behind the mode byte, the near jump at 0031h to it (0x26D - 0x134), the sizes
    // behind what follows it.
    const Bytes& routine = assembledRoutine();
    std::copy(routine.begin(), routine.end(), expected.begin() + 0x16D);
    putWord(expected, jumpAt, 0x0139);
    // The one-warning rule behind the routine, the jumps at 00F1h and 00ABh to its bytes 0 and 1.
    const Bytes& rule = assembledRule();
    const uint16_t ruleAt = (uint16_t)(0x16D + routine.size());
    std::copy(rule.begin(), rule.end(), expected.begin() + ruleAt);
    putWord(expected, 0x0AC, (uint16_t)(0x100 + ruleAt + 1 - 0x1AE));
    putWord(expected, 0x0F2, (uint16_t)(0x100 + ruleAt - 0x1F4));
    putWord(expected, keepEndAt, (uint16_t)(0x100 + ruleAt + rule.size()));
    putWord(expected, breakOffsetAt, (uint16_t)(ruleAt + rule.size()));
    expectTemplate(expected);
}

TEST_F(BuildDriverImage, ValuesAreCutToTheirFieldsAndNothingOfTheOldKeySurvives)
{
    struct Case {
        Entry entry;
        uint8_t bytes[5];   // key low byte first, then the mode byte
    } cases[] = {
        {{0x80, 1024, 0, 1, 0}, {0x01, 0x00, 0x00, 0x80, 0x00}},
        {{0x80, 0, 256, 1, 0}, {0x01, 0x00, 0x00, 0x80, 0x00}},
        {{0x80, 0, 0, 64, 0}, {0x00, 0x00, 0x00, 0x80, 0x00}},
        {{0x180, 0, 0, 1, 0}, {0x01, 0x00, 0x00, 0x80, 0x00}},
        {{0x80, 1023, 255, 63, 4}, {0xFF, 0xFF, 0xFF, 0x80, 0x04}},
        {{0x81, 0x7FF, 0x1FF, 0x7F, 0x103}, {0xFF, 0xFF, 0xFF, 0x81, 0x03}},
        {{0, 0, 0, 0, 2}, {0x00, 0x00, 0x00, 0x00, 0x02}},
    };
    for (const Case& c : cases) {
        SetUp();
        // An earlier build left every bit of the first key set.
        fill(table, {{0xFF, 0x3FF, 0xFF, 0x3F, 0xFF}});
        ASSERT_EQ(buildDriverImage(table), 782);
        fill(table, {c.entry});
        EXPECT_EQ(buildDriverImage(table), 782);
        Bytes expected = pristineImage();
        std::copy(c.bytes, c.bytes + 5, expected.begin() + tableAt);
        putWord(expected, countAt, 1);
        expectExtendedPart(expected, 1);
        expectTemplate(expected);
    }
}

TEST_F(BuildDriverImage, FiftyRowsAreBuiltAndFiftyOneRefusedWithTheTemplateUnchanged)
{
    fill(table, ascending(50));
    EXPECT_EQ(buildDriverImage(table), 782);
    Bytes built = expectedAfter(pristineImage(), ascending(50));
    expectTemplate(built);
    EXPECT_EQ(wordAt(built, keepEndAt), 0x0362);   // no room for the routine
    EXPECT_EQ(wordAt(built, breakOffsetAt), 0x0262);

    fill(table, ascending(51, 100));
    EXPECT_EQ(buildDriverImage(table), 0);
    expectTemplate(built);

    // Refused on the initial template too, and for every count up to the 64 slots.
    for (int n : {51, 52, 64}) {
        SetUp();
        fill(table, ascending(n));
        EXPECT_EQ(buildDriverImage(table), 0) << n;
        expectTemplate(pristineImage());
    }
}

TEST_F(BuildDriverImage, ACountBelowZeroIsTakenAsALargeUnsignedNumberAndRefused)
{
    fill(table, ascending(3));
    table.count = -1;
    EXPECT_EQ(buildDriverImage(table), 0);
    expectTemplate(pristineImage());
}

// A later build rewrites the keys, the mode bytes and, where it fits, the routine behind them;
// the table bytes behind those keep what an earlier build left there (so 40 rows and then 30 no
// longer leave the first build's bytes in table bytes 150-199: the routine stands there).
TEST_F(BuildDriverImage, ALaterBuildLeavesTheEarlierBuildsBytesOnlyBehindItsOwn)
{
    const uint16_t length = (uint16_t)assembledRoutine().size();
    const uint16_t both = (uint16_t)(length + assembledRule().size());   // 10 rows get the rule too
    struct {
        int first, second;
        uint16_t keptFrom;   // table byte: from here to 250 the first build's bytes stay
        uint16_t keepEnd, breakOffset;
    } cases[] = {
        {40, 30, (uint16_t)(150 + length), (uint16_t)(0x02FE + length), (uint16_t)(0x01FE + length)},
        {50, 20, (uint16_t)(100 + length), (uint16_t)(0x02CC + length), (uint16_t)(0x01CC + length)},
        {30, 10, (uint16_t)(50 + both), (uint16_t)(0x029A + both), (uint16_t)(0x019A + both)},
        {10, 50, 250, 0x0362, 0x0262},
    };
    for (auto& c : cases) {
        std::string what = std::to_string(c.first) + " rows, then " + std::to_string(c.second);
        SetUp();
        fill(table, ascending(c.first));
        ASSERT_EQ(buildDriverImage(table), 782) << what;
        Bytes afterFirst = currentTemplate();
        fill(table, ascending(c.second, 500));
        EXPECT_EQ(buildDriverImage(table), 782) << what;
        expectTemplate(expectedAfter(afterFirst, ascending(c.second, 500)));
        Bytes now = currentTemplate();
        EXPECT_EQ(wordAt(now, countAt), c.second) << what;
        EXPECT_EQ(wordAt(now, keepEndAt), c.keepEnd) << what;
        EXPECT_EQ(wordAt(now, breakOffsetAt), c.breakOffset) << what;
        EXPECT_EQ(Bytes(now.begin() + tableAt + c.keptFrom, now.begin() + tableAt + 250),
                  Bytes(afterFirst.begin() + tableAt + c.keptFrom, afterFirst.begin() + tableAt + 250))
            << what;
    }
}

TEST_F(BuildDriverImage, EntriesGoInAscendingKeyOrderWithEqualKeysInTableOrder)
{
    std::vector<Entry> descending = ascending(50);
    std::reverse(descending.begin(), descending.end());
    struct Case {
        const char* what;
        std::vector<Entry> rows;      // as they stand in the table
        std::vector<Entry> entries;   // as the file must hold them
    } cases[] = {
        {"out of order, a repeated key keeps its later mode behind the earlier one",
         {{0x81, 0, 0, 1, 2}, {0x80, 900, 1, 1, 3}, {0x80, 900, 1, 1, 1}, {0, 0, 0, 0, 0}, {0x80, 5, 0, 1, 4}},
         {{0, 0, 0, 0, 0}, {0x80, 5, 0, 1, 4}, {0x80, 900, 1, 1, 3}, {0x80, 900, 1, 1, 1}, {0x81, 0, 0, 1, 2}}},
        {"ordered by the key, not by the values before they are cut (cylinder 1027 is cylinder 3)",
         {{0x80, 5, 0, 1, 1}, {0x80, 1027, 0, 1, 2}, {0x80, 3, 0, 1, 3}, {0x180, 4, 0, 1, 4}},
         {{0x80, 1027, 0, 1, 2}, {0x80, 3, 0, 1, 3}, {0x180, 4, 0, 1, 4}, {0x80, 5, 0, 1, 1}}},
        {"fifty rows from the highest key to the lowest", descending, ascending(50)},
        {"rows already in order", ascending(7), ascending(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        fill(table, c.rows);
        EXPECT_EQ(buildDriverImage(table), 782);
        expectTemplate(expectedAfter(pristineImage(), c.entries));
        // The table keeps its own order.
        for (size_t i = 0; i < c.rows.size(); i++) {
            EXPECT_EQ(table.rows[i].cylinder.stored, c.rows[i].cylinder) << "row " << i;
            EXPECT_EQ(table.rows[i].mode.stored, c.rows[i].mode) << "row " << i;
        }
    }
}

TEST_F(BuildDriverImage, KindAndLetterDoNotEnterTheImageAndAnEmptyTableHasNoEntries)
{
    std::vector<Entry> entries = ascending(4);
    fill(table, entries);
    for (int i = 0; i < 4; i++)
        table.rows[i].kindLetter.stored = 0xFF;
    EXPECT_EQ(buildDriverImage(table), 782);
    expectTemplate(expectedAfter(pristineImage(), entries));

    SetUp();
    table.count = 0;
    EXPECT_EQ(buildDriverImage(table), 782);
    expectTemplate(expectedAfter(pristineImage(), {}));
}
}  // namespace
