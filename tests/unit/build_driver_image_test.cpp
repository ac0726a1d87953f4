// The image builder against whole templates: every expected template is the assembled image as
// nasm wrote it, with the bytes a build must change patched in by hand here.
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

namespace {
using Bytes = std::vector<uint8_t>;

// File offsets of the fields a build writes.
enum : size_t { countAt = 0x06A, keepEndAt = 0x28F, breakOffsetAt = 0x2D4, tableAt = 0x168, imageBytes = 782 };

const Bytes& pristineImage()
{
    static const Bytes image = [] {
        std::ifstream file(BUILD_DIR "/driver/image.bin", std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    return image;
}

Bytes currentTemplate() { return Bytes(imageTemplate, imageTemplate + imageBytes); }

void putWord(Bytes& image, size_t at, uint16_t value)
{
    image[at] = (uint8_t)value;
    image[at + 1] = (uint8_t)(value >> 8);
}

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
    putWord(before, keepEndAt, (uint16_t)(0x268 + 5 * n));
    putWord(before, breakOffsetAt, (uint16_t)(0x168 + 5 * n));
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
        {"savedVector operand of the far jump", 0x0A6, {0xEA, 0x00, 0x00, 0x00, 0x00}},
        {"warningText", 0x129, text("protected fields writing ! \aPress ESC", 37)},
        {"classTable", 0x158, {0, 0, 1, 2, 0, 0x80, 0, 0, 0, 0, 1, 2, 0, 0, 1, 2}},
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
        uint16_t action = (uint16_t)(image[0x14E + 2 * mode] | image[0x14E + 2 * mode + 1] << 8);
        EXPECT_GE(action, 0x115) << "mode " << mode;
        EXPECT_LE(action, 0x213) << "mode " << mode;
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
    putWord(expected, keepEndAt, 0x026D);
    putWord(expected, breakOffsetAt, 0x016D);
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
        putWord(expected, keepEndAt, 0x026D);
        putWord(expected, breakOffsetAt, 0x016D);
        expectTemplate(expected);
    }
}

TEST_F(BuildDriverImage, FiftyRowsAreBuiltAndFiftyOneRefusedWithTheTemplateUnchanged)
{
    fill(table, ascending(50));
    EXPECT_EQ(buildDriverImage(table), 782);
    Bytes built = expectedAfter(pristineImage(), ascending(50));
    expectTemplate(built);
    EXPECT_EQ(built[keepEndAt] | built[keepEndAt + 1] << 8, 0x0362);
    EXPECT_EQ(built[breakOffsetAt] | built[breakOffsetAt + 1] << 8, 0x0262);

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

TEST_F(BuildDriverImage, FortyThenThirtyRowsLeaveTheFirstBuildsBytesFrom150On)
{
    fill(table, ascending(40));
    ASSERT_EQ(buildDriverImage(table), 782);
    Bytes afterForty = currentTemplate();
    fill(table, ascending(30, 500));
    EXPECT_EQ(buildDriverImage(table), 782);
    Bytes expected = expectedAfter(afterForty, ascending(30, 500));
    expectTemplate(expected);
    EXPECT_EQ(imageTemplate[countAt] | imageTemplate[countAt + 1] << 8, 30);
    EXPECT_EQ(imageTemplate[keepEndAt] | imageTemplate[keepEndAt + 1] << 8, 0x02FE);
    EXPECT_EQ(imageTemplate[breakOffsetAt] | imageTemplate[breakOffsetAt + 1] << 8, 0x01FE);
    // Table bytes 150-199 hold the end of the first build's keys and all of its mode bytes.
    EXPECT_EQ(Bytes(imageTemplate + tableAt + 150, imageTemplate + tableAt + 200),
              Bytes(afterForty.begin() + tableAt + 150, afterForty.begin() + tableAt + 200));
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
