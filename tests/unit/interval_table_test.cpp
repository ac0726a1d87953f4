// The table model: rows and their cells, copying, sorting, optimizing and the mode assignment.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "editor/table_view.h"
#include "table/interval_table.h"
#include "tests/fixtures/table_rows.h"

namespace {
using namespace table_rows;

// Spare rows that no operation on rows below the count may touch.
const Row marker = {0x77, 777, 7, 7, part, 'Q', H};

// Starts each test with marker in the table's rows. Tests that loop over cases call SetUp
// themselves to put the markers back, so what one case left behind cannot pass for the next one's
// result. SetUp writes rows only and leaves the count alone.
class IntervalTableTest : public ::testing::Test {
protected:
    IntervalTable table;
    void SetUp() override
    {
        for (TableRow& row : table.rows)
            put(row, marker);
    }
};

TEST(TableRowTest, NewRowIsAllZeroWithCellsInColumnOrder)
{
    TableRow row;
    EXPECT_EQ(get(row), (Row{0, 0, 0, 0, data, 'A', W}));
    // The order of the cells is not the order of a position, which is drive, cylinder, head,
    // sector. The pointers must lead into this same row.
    TableItem* expected[] = {&row.kindLetter, &row.cylinder, &row.mode, &row.head, &row.sector, &row.drive};
    for (int column = 0; column < 6; column++)
        EXPECT_EQ(row.cells[column], expected[column]) << "column " << column;
}

TEST(TableRowTest, ValueGivesTheCellsOwnStoredValueAndTheBaseAShared16BitWord)
{
    TableRow row;
    put(row, {0x81, 300, 5, 17, boot, 'D', S});
    // The first cell is one byte that packs two fields, the low three bits and the bits above
    // them. Both are 3 here, so 3 | 3 << 3 is 27. The other cells are read as 16-bit words.
    EXPECT_EQ(*(uint8_t*)row.cells[0]->value(), (uint8_t)(3 | 3 << 3));
    EXPECT_EQ(*(uint16_t*)row.cells[1]->value(), 300);
    EXPECT_EQ(*(uint16_t*)row.cells[2]->value(), S);
    EXPECT_EQ(*(uint16_t*)row.cells[3]->value(), 5);
    EXPECT_EQ(*(uint16_t*)row.cells[4]->value(), 17);
    EXPECT_EQ(*(uint16_t*)row.cells[5]->value(), 0x81);
    EXPECT_EQ(row.cells[1]->value(), &row.cylinder.stored);

    // Items without a value of their own share one word, initially 0; the base edit does nothing.
    TableRow other;
    IntervalTable table;
    EXPECT_EQ(row.value(), other.value());
    EXPECT_EQ(row.value(), table.value());
    EXPECT_EQ(*(uint16_t*)row.value(), 0);
    EXPECT_EQ(row.edit(1), 1);
    EXPECT_EQ(table.edit(0), 1);
}

TEST(TableRowTest, AssignCopiesTheSixValuesAndKeepsTheOwnCells)
{
    TableRow source, target;
    put(source, {0x80, 1023, 254, 63, extnd, 'Z', I});
    target.assign(source);
    EXPECT_EQ(get(target), get(source));
    // The cells are pointers into their own row. Had assign copied them too, target's cells would
    // lead to source's values, and an edit of one row would change the other.
    EXPECT_EQ(target.cells[0], &target.kindLetter);
    EXPECT_EQ(target.cells[5], &target.drive);
}

TEST(TableRowTest, LessOrdersByDriveCylinderHeadSectorAndSamePositionIgnoresTheRest)
{
    // The last two cases rest on sign and width. Read as a signed 16-bit number, 0x8000 would be
    // -32768 and come before 0x7FFF; cut to a byte, drive 0x180 would equal 0x80 and the two
    // positions would be the same.
    struct Case {
        Row a, b;
        bool less, same;
    } cases[] = {
        {{0, 5, 5, 5, data, 'A', W}, {1, 0, 0, 0, data, 'A', W}, true, false},
        {{0x80, 299, 255, 63, data, 'A', W}, {0x80, 300, 0, 1, data, 'A', W}, true, false},
        {{0x80, 300, 0, 1, data, 'A', W}, {0x80, 299, 255, 63, data, 'A', W}, false, false},
        {{0x80, 0, 0, 63, data, 'A', W}, {0x80, 0, 1, 1, data, 'A', W}, true, false},
        {{0x80, 0, 1, 1, data, 'A', W}, {0x80, 0, 1, 2, data, 'A', W}, true, false},
        {{0x80, 0, 1, 1, boot, 'C', S}, {0x80, 0, 1, 1, data, 'D', I}, false, true},
        // Unsigned comparisons: values beyond the image's field widths still order as numbers.
        {{0x80, 0x7FFF, 0, 1, data, 'A', W}, {0x80, 0x8000, 0, 1, data, 'A', W}, true, false},
        {{0x180, 0, 0, 1, data, 'A', W}, {0x80, 0, 0, 1, data, 'A', W}, false, false},
    };
    for (const Case& c : cases) {
        TableRow a, b;
        put(a, c.a);
        put(b, c.b);
        EXPECT_EQ((bool)TableRow::less(a, b), c.less) << c.a << " < " << c.b;
        EXPECT_EQ((bool)TableRow::samePosition(a, b), c.same) << c.a << " = " << c.b;
        EXPECT_EQ((bool)TableRow::samePosition(b, a), c.same) << c.b << " = " << c.a;
    }
}

TEST(IntervalTableConstruction, EmptyWith64NewRows)
{
    IntervalTable table;
    EXPECT_EQ(table.count, 0);
    for (int i = 0; i < 64; i++) {
        EXPECT_EQ(get(table.rows[i]), (Row{0, 0, 0, 0, data, 'A', W})) << "row " << i;
        EXPECT_EQ(table.rows[i].cells[2], &table.rows[i].mode);
    }
    // The two tables of the run exist before anything runs; the working table is a view.
    IntervalTable* working = &workingTable;
    EXPECT_NE(working, &initialTable);
}

TEST_F(IntervalTableTest, SortOrdersByPositionStablyAndTouchesOnlyRowsBelowTheCount)
{
    struct Case {
        std::vector<Row> in, out;
    } cases[] = {
        {{{0x80, 0, 1, 1, boot, 'C', S}, {0, 0, 0, 0, boot, 'A', W}, {0x80, 0, 0, 1, mbr, 'A', S}},
         {{0, 0, 0, 0, boot, 'A', W}, {0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 0, 1, 1, boot, 'C', S}}},
        // Cylinder 300 after every row of cylinder 299, whatever their heads and sectors.
        {{{0x80, 300, 0, 1, data, 'E', W}, {0x80, 299, 255, 63, data, 'C', R}, {0x80, 299, 0, 1, data, 'D', H}},
         {{0x80, 299, 0, 1, data, 'D', H}, {0x80, 299, 255, 63, data, 'C', R}, {0x80, 300, 0, 1, data, 'E', W}}},
        // Equal positions keep their relative order.
        {{{0x81, 0, 0, 1, data, 'F', W}, {0x80, 0, 0, 1, data, 'C', R}, {0x81, 0, 0, 1, data, 'G', I},
          {0x80, 0, 0, 1, data, 'D', S}, {0x81, 0, 0, 1, data, 'H', H}},
         {{0x80, 0, 0, 1, data, 'C', R}, {0x80, 0, 0, 1, data, 'D', S}, {0x81, 0, 0, 1, data, 'F', W},
          {0x81, 0, 0, 1, data, 'G', I}, {0x81, 0, 0, 1, data, 'H', H}}},
        {{}, {}},
        {{{0x81, 9, 9, 9, data, 'C', R}}, {{0x81, 9, 9, 9, data, 'C', R}}},
    };
    for (const Case& c : cases) {
        SetUp();
        fill(table, c.in);
        table.sort();
        EXPECT_EQ(rowsOf(table), c.out);
        EXPECT_EQ(table.count, (int16_t)c.out.size());
        // Rows from the input's length up to 64 must still be markers: 3 rows in leave 61 to
        // check.
        EXPECT_EQ(rowsOf(table, (int)c.in.size(), 64), std::vector<Row>(64 - c.in.size(), marker));
    }
}

TEST_F(IntervalTableTest, SortOf64ReversedRows)
{
    std::vector<Row> in, out;
    // Cylinders run from 63 down to 0, and inserting at the front builds the ascending order that
    // sort must reach. The table is full, so no spare row is left for the sort to lean on.
    for (int i = 0; i < 64; i++) {
        in.push_back({0x80, (uint16_t)(63 - i), 0, 1, data, 'C', (Mode)(i % 5)});
        out.insert(out.begin(), in.back());
    }
    fill(table, in);
    table.sort();
    EXPECT_EQ(rowsOf(table), out);
}

TEST_F(IntervalTableTest, OptimizeMergesSortsAndDropsRepeatedModes)
{
    struct Case {
        const char* what;
        std::vector<Row> in, out;
    } cases[] = {
        {"same position: the first row stays with the larger mode",
         {{0x80, 0, 1, 1, boot, 'C', H}, {0x80, 0, 1, 1, data, 'D', I}},
         {{0x80, 0, 1, 1, boot, 'C', I}}},
        {"same position, larger mode first",
         {{0x80, 0, 1, 1, data, 'D', I}, {0x80, 0, 1, 1, boot, 'C', W}},
         {{0x80, 0, 1, 1, data, 'D', I}}},
        {"three at one position",
         {{0, 0, 0, 0, boot, 'A', R}, {0, 0, 0, 0, data, 'B', S}, {0, 0, 0, 0, data, 'C', W}},
         {{0, 0, 0, 0, boot, 'A', S}}},
        {"Write Write Read Read Write",
         {{0x80, 0, 0, 1, mbr, 'A', W}, {0x80, 0, 1, 1, boot, 'C', W}, {0x80, 0, 1, 2, data, 'C', R},
          {0x80, 500, 0, 1, extnd, 'A', R}, {0x80, 500, 1, 1, boot, 'D', W}},
         {{0x80, 0, 0, 1, mbr, 'A', W}, {0x80, 0, 1, 2, data, 'C', R}, {0x80, 500, 1, 1, boot, 'D', W}}},
        {"a letter after a structural row of the same mode is lost",
         {{0x80, 0, 1, 1, boot, 'C', S}, {0x80, 0, 1, 2, data, 'C', S}, {0x80, 500, 0, 1, extnd, 'A', W}},
         {{0x80, 0, 1, 1, boot, 'C', S}, {0x80, 500, 0, 1, extnd, 'A', W}}},
        {"sorted first, then merged",
         {{0x80, 5, 0, 1, data, 'E', R}, {0x80, 1, 0, 1, data, 'C', W}, {0x80, 5, 0, 1, boot, 'F', H},
          {0x80, 3, 0, 1, data, 'D', W}},
         {{0x80, 1, 0, 1, data, 'C', W}, {0x80, 5, 0, 1, data, 'E', H}}},
        {"merging can make neighbours equal", 
         {{0, 0, 0, 1, data, 'A', I}, {0, 0, 0, 2, data, 'B', R}, {0, 0, 0, 2, data, 'C', I}},
         {{0, 0, 0, 1, data, 'A', I}}},
        {"empty", {}, {}},
        {"one row", {{0x81, 2, 3, 4, data, 'K', H}}, {{0x81, 2, 3, 4, data, 'K', H}}},
    };
    for (const Case& c : cases) {
        SetUp();
        fill(table, c.in);
        table.optimize();
        EXPECT_EQ(rowsOf(table), c.out) << c.what;
        EXPECT_EQ(table.count, (int16_t)c.out.size()) << c.what;
        // Checks only rows beyond the input's length. The slots freed between the new count and
        // the old one may change; the next test pins what they hold.
        EXPECT_EQ(rowsOf(table, (int)c.in.size(), 64), std::vector<Row>(64 - c.in.size(), marker)) << c.what;
    }
}

TEST_F(IntervalTableTest, OptimizeLeavesStaleCopiesOfTheLastRowInTheFreedSlots)
{
    // Modes W W R R W: dropping B moves C, D and E up one and leaves a second E in slot 4;
    // dropping D moves E up again and leaves one in slot 3. The three rows kept are A, C and E.
    fill(table, {{0, 0, 0, 1, data, 'A', W}, {0, 0, 0, 2, data, 'B', W}, {0, 0, 0, 3, data, 'C', R},
                 {0, 0, 0, 4, data, 'D', R}, {0, 0, 0, 5, data, 'E', W}});
    table.optimize();
    ASSERT_EQ(table.count, 3);
    EXPECT_EQ(get(table.rows[3]), (Row{0, 0, 0, 5, data, 'E', W}));
    EXPECT_EQ(get(table.rows[4]), (Row{0, 0, 0, 5, data, 'E', W}));
}

TEST_F(IntervalTableTest, AfterOptimizeNoNeighboursShareAModeOrAPosition)
{
    // A mixed table of 60 rows with repeated positions and modes, in no order.
    std::vector<Row> in;
    // The multipliers scatter the rows over two drives, 11 cylinders and 4 heads, with some
    // positions met twice. Rows 2 and 46 both get drive 0x81, cylinder 8 and head 2, with modes 4
    // and 2.
    for (int i = 0; i < 60; i++)
        in.push_back({(uint16_t)(i % 3 == 0 ? 0x80 : 0x81), (uint16_t)(i * 37 % 11), (uint16_t)(i % 4), 1, data,
                      'C', (Mode)(i * 7 % 5)});
    fill(table, in);
    table.optimize();
    // With fewer than two rows left the loop would check nothing.
    ASSERT_GT(table.count, 1);
    for (int i = 1; i < table.count; i++) {
        EXPECT_NE(table.rows[i].mode.stored, table.rows[i - 1].mode.stored) << "row " << i;
        // A strict less rules out equal positions as well as wrong order.
        EXPECT_TRUE(TableRow::less(table.rows[i - 1], table.rows[i])) << "row " << i;
    }
}

TEST(IntervalTableView, OptimizeResetsTheWorkingViewToItsStartAndKeepsTheColumn)
{
    IntervalTable table;
    // workingTable is a global, not the table being optimized: optimize resets its view even when
    // called on another table. The starting values differ from zero so that the reset shows.
    workingTable.firstRow = 7;
    workingTable.cursorSlot = 3;
    workingTable.currentColumn = 4;
    table.optimize();
    EXPECT_EQ(workingTable.firstRow, 0);
    EXPECT_EQ(workingTable.cursorSlot, 0);
    EXPECT_EQ(workingTable.currentColumn, 4);
}

// Twelve rows in survey order: floppies, then the worked-example disk up to D's data row and E's boot row.
const std::vector<Row> twelveRows = {
    {0, 0, 0, 0, boot, 'A', W},       {0, 0, 0, 2, data, 'A', W},     {1, 0, 0, 1, boot, 'B', W},
    {1, 0, 0, 2, data, 'B', W},       {0x80, 0, 0, 1, mbr, 'A', S},   {0x80, 0, 1, 1, boot, 'C', S},
    {0x80, 0, 1, 2, data, 'C', W},    {0x80, 500, 0, 1, extnd, 'A', S}, {0x80, 500, 1, 1, boot, 'D', S},
    {0x80, 500, 1, 2, data, 'D', H},  {0x80, 800, 0, 1, extnd, 'A', W}, {0x80, 800, 1, 1, boot, 'E', I},
};

TEST_F(IntervalTableTest, ApplyModeFromRow6SetsDataRowsAndMakesStructuralRowsSystemUpToRow25)
{
    fill(table, twelveRows);
    // Spare rows 12..25 of both kinds, and rows from 26 on, which stay as they are.
    for (int i = 12; i < 64; i++)
        put(table.rows[i], {0x82, (uint16_t)i, 0, 1, i % 2 ? boot : data, 'K', H});
    table.applyMode(6, R);

    std::vector<Row> expected(twelveRows.begin(), twelveRows.begin() + 6);
    for (int i = 6; i < 12; i++) {
        Row r = twelveRows[i];
        // Structural rows become System although R is passed; only data rows take R.
        r.mode = r.kind == data ? R : S;
        expected.push_back(r);
    }
    // applyMode goes by a fixed last row of 25, not by the count of 12. Of rows 12 to 25 the odd
    // ones are boot and become S, the even ones are data and become R; from 26 on H stays.
    for (int i = 12; i < 64; i++)
        expected.push_back({0x82, (uint16_t)i, 0, 1, i % 2 ? boot : data, 'K', i >= 26 ? H : i % 2 ? S : R});
    EXPECT_EQ(rowsOf(table, 0, 64), expected);
    EXPECT_EQ(table.count, 12);
}

TEST_F(IntervalTableTest, ApplyModeCases)
{
    struct Case {
        const char* what;
        int16_t start, mode;
        std::vector<Mode> modes;   // of the twelve rows afterwards
    } cases[] = {
        {"from row 0 with Ignore", 0, I, {S, I, S, I, S, S, I, S, S, I, S, S}},
        {"from row 27: nothing", 27, W, {W, W, W, W, S, S, W, S, S, H, W, I}},
        {"from row 26: nothing", 26, W, {W, W, W, W, S, S, W, S, S, H, W, I}},
        {"keep: only structural rows change", 0, keep, {S, W, S, W, S, S, W, S, S, H, S, S}},
        {"from row 11 with Write", 11, W, {W, W, W, W, S, S, W, S, S, H, W, S}},
    };
    for (const Case& c : cases) {
        SetUp();
        fill(table, twelveRows);
        table.applyMode(c.start, c.mode);
        // Only the modes are replaced in the copy, so the comparison also requires the other
        // fields to be unchanged.
        std::vector<Row> expected = twelveRows;
        for (int i = 0; i < 12; i++)
            expected[i].mode = c.modes[i];
        EXPECT_EQ(rowsOf(table), expected) << c.what;
    }
}

TEST_F(IntervalTableTest, CopyFromCarriesTheCountAndAll64RowsSpareRowsIncluded)
{
    IntervalTable source;
    for (int i = 0; i < 64; i++)
        put(source.rows[i], {(uint16_t)(0x80 + i % 2), (uint16_t)(i * 13), (uint16_t)(i % 16), (uint16_t)(i % 63 + 1),
                             (Kind)(i % 5), (char)('A' + i % 26), (Mode)(i % 5)});
    // A count far below 64 exposes a copy that stops at the count: rows 5 to 63 would still hold
    // markers.
    source.count = 5;
    table.copyFrom(source);
    EXPECT_EQ(table.count, 5);
    EXPECT_EQ(rowsOf(table, 0, 64), rowsOf(source, 0, 64));
    // As with assign, the copy must leave each row's cells leading into that row and not into
    // source.
    for (int i = 0; i < 64; i++)
        EXPECT_EQ(table.rows[i].cells[1], &table.rows[i].cylinder) << "row " << i;
}
}  // namespace
