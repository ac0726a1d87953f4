// The rows --edit opens a driver file's table as: one row per entry of a file in key order, each
// given the kind and letter of the surveyed structure at its address (each structure once), any
// other row a data row without a letter; a file out of key order turned into the rows its filter
// governs by.
#include <gtest/gtest.h>

#include <vector>

#include "driver/driver_table.h"
#include "table/driver_file_rows.h"
#include "tests/fixtures/table_rows.h"

using namespace table_rows;

namespace {
const char none = (char)('A' + noLetter);

// The survey's table of the bundled sample disk: C, then an extended chain with D and E.
const std::vector<Row> sampleSurvey = {
    {0x00, 0, 0, 0, boot, 'A', W},    {0x00, 0, 0, 2, data, 'A', W},    {0x01, 0, 0, 1, boot, 'B', W},
    {0x01, 0, 0, 2, data, 'B', W},    {0x80, 0, 0, 1, mbr, 'A', S},     {0x80, 0, 1, 1, boot, 'C', S},
    {0x80, 0, 1, 2, data, 'C', W},    {0x80, 500, 0, 1, extnd, 'A', S}, {0x80, 500, 1, 1, boot, 'D', S},
    {0x80, 500, 1, 2, data, 'D', W},  {0x80, 800, 0, 1, extnd, 'A', S}, {0x80, 800, 1, 1, boot, 'E', S},
    {0x80, 800, 1, 2, data, 'E', W},
};

struct Entry {
    uint32_t key;
    uint8_t mode;
};

DriverTable fileOf(const std::vector<Entry>& entries)
{
    DriverTable file = {};
    file.count = (uint16_t)entries.size();
    for (size_t i = 0; i < entries.size(); i++)
        file.entries[i] = {entries[i].key, entries[i].mode};
    return file;
}

IntervalTable surveyed, rows;

std::vector<Row> rowsFor(const std::vector<Entry>& entries, const std::vector<Row>& survey = sampleSurvey)
{
    fill(surveyed, survey);
    DriverTable file = fileOf(entries);
    rowsOfDriverTable(file, surveyed, rows);
    return rowsOf(rows);
}
}  // namespace

TEST(DriverFileRows, AFileTheGeneratorWroteGetsTheKindsAndLettersOfTheStructuresBack)
{
    // The file --save C:R D:H writes on the sample disk gives back the rows it was made of.
    EXPECT_EQ(rowsFor({{0x00000000, W}, {0x80000001, S}, {0x80000042, R}, {0x807D0001, S}, {0x807D0042, H},
                       {0x80C80001, S}, {0x80C80042, H}}),
              sampleRowsAfterCReadDHidden());
}

TEST(DriverFileRows, RowsAtNoStructureAreDataRowsWithoutALetter)
{
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::vector<Row> survey;
        std::vector<Row> expected;
    };
    const std::vector<Case> cases = {
        {"a row inside C's data area, one on a disk the survey did not find",
         {{0x00000000, W}, {0x80000042, W}, {0x80190001, R}, {0x81000001, S}},
         sampleSurvey,
         {{0x00, 0, 0, 0, boot, 'A', W}, {0x80, 0, 1, 2, data, 'C', W}, {0x80, 100, 0, 1, data, none, R},
          {0x81, 0, 0, 1, data, none, S}}},
        {"two entries at one key (a row duplicated with Ins): the structure gives its kind to the first",
         {{0x80000042, R}, {0x80000042, H}},
         sampleSurvey,
         {{0x80, 0, 1, 2, data, 'C', R}, {0x80, 0, 1, 2, data, none, H}}},
        {"without a disk (only the floppy rows surveyed)",
         {{0x00000000, I}, {0x80000001, S}},
         {sampleSurvey.begin(), sampleSurvey.begin() + 4},
         {{0x00, 0, 0, 0, boot, 'A', I}, {0x80, 0, 0, 1, data, none, S}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rowsFor(c.entries, c.survey), c.expected);
    }
}

TEST(DriverFileRows, AFileOutOfKeyOrderBecomesTheRowsItsFilterGovernsBy)
{
    // The filter takes the entry before the first key above the request, counting keys from the
    // second entry on: entry 0 governs everything below 80000001, entry 1 nothing (entry 2 has its
    // key), entry 2 from 80000001 up to 900/0/1, entry 3 nothing (the key after it is lower),
    // entry 4 from 900/0/1 (the highest key before it) up to 950/0/1, entry 5 the rest.
    EXPECT_EQ(rowsFor({{0x01000001, R}, {0x80000001, H}, {0x80000001, S}, {0x80E10001, I}, {0x80190001, W},
                       {0x80ED8001, R}}),
              (std::vector<Row>{
                  {0x00, 0, 0, 0, boot, 'A', R},      // from the lowest address of all
                  {0x80, 0, 0, 1, mbr, 'A', S},
                  {0x80, 900, 0, 1, data, none, W},
                  {0x80, 950, 0, 1, data, none, R},
              }));
}
