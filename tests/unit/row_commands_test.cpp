// The row editing commands over scripted keys and the screen grid: the first row's locked cells,
// typing into a cell through its column filter, the cursor keys, Ins, Del, F8 and F7.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/row_commands.h"
#include "editor/table_view.h"
#include "screen/host/text_grid.h"
#include "tests/fake/fake_keyboard.h"
#include "tests/unit/editor_screen_setup.h"
#include "tests/unit/screen_fixture.h"

namespace {

// Keys as the BIOS reports them: scan code high, character low.
enum : uint16_t {
    enter = 0x1C0D, escape = 0x011B, space = 0x3920, f3 = 0x3D00, f7 = 0x4100, f8 = 0x4200, f9 = 0x4300,
    up = 0x4800, down = 0x5000, left = 0x4B00, right = 0x4D00, home = 0x4700, end = 0x4F00,
    ins = 0x5200, del = 0x5300,
    digit1 = 0x0231, digit5 = 0x0635, digit7 = 0x0837, minus = 0x0C2D,
    capitalD = 0x2044, smallR = 0x1372, smallX = 0x2D78,
    cyrillicA = 0x21A0,   // "а" from a Russian layout on the F key
};

// Row i of a numbered table: cylinder 100 + i tells the rows apart.
RowValues numberedRow(int i)
{
    return {dataRow((char)('A' + i % 24)), (uint16_t)(100 + i), (uint16_t)(i % 5), (uint16_t)(i % 16),
            (uint16_t)(1 + i % 63), 0x80};
}

std::vector<RowValues> numberedRows(int count)
{
    std::vector<RowValues> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(numberedRow(i));
    return rows;
}

std::vector<int> cylinders()
{
    std::vector<int> out;
    for (int i = 0; i < workingTable.count; ++i)
        out.push_back(workingTable.rows[i].cylinder.stored);
    return out;
}

// Cylinders 100 + first, 100 + first + 1, ... : count values.
std::vector<int> run(int first, int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(100 + first + i);
    return out;
}

// The text of slot j in table column c (screen column 10 + 6j, row 5 + 3c).
std::string slotText(int slot, int column) { return screenText(10 + 6 * slot, 5 + 3 * column, 5); }
// The cursor box's top-left corner stands one column left of and one row above its cell.
bool boxOn(int slot, int column) { return screenText(9 + 6 * slot, 4 + 3 * column, 1) == "╔"; }

int currentRow() { return workingTable.firstRow + workingTable.cursorSlot; }

class RowCommandsTest : public EditorScreenTest {
protected:
    void SetUp() override
    {
        EditorScreenTest::SetUp();
        fakeKeyboard.reset();
    }
    void TearDown() override
    {
        fakeKeyboard.reset();
        EditorScreenTest::TearDown();
    }

    static void start(const std::vector<RowValues>& rows, bool detail = false)
    {
        setWorkingRows(rows);
        startEditor();
        if (detail)
            toggleDetail(f9);
    }
    // The cursor on that row (within the first eleven) and table column.
    static void place(int slot, int column)
    {
        workingTable.cursorSlot = (int16_t)slot;
        workingTable.currentColumn = (int16_t)column;
        redrawCursor(workingTable);
    }
    static void press(int16_t (*handler)(KeyCode), KeyCode key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            EXPECT_EQ(handler(key), (int16_t)key);
    }
};

// ---- the first row and the cells' editors ----------------------------------------------------

struct OpenCase {
    int column;
    std::vector<uint16_t> script;   // the keys the cell's editor reads; none when it stays closed
};

TEST_F(RowCommandsTest, FirstRowOpensOnlyKindModeAndDrive)
{
    const OpenCase cases[] = {
        {columnLetter, {escape}}, {columnCylinder, {}}, {columnMode, {smallR}},
        {columnHead, {}},         {columnSector, {}},   {columnDrive, {capitalD}},
    };
    start(numberedRows(4), true);
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.column);
        fakeKeyboard.reset();
        place(0, c.column);
        fakeKeyboard.script.assign(c.script.begin(), c.script.end());
        EXPECT_EQ(changeCell(enter), (int16_t)enter);
        EXPECT_EQ(fakeKeyboard.keysRead, c.script);
        EXPECT_EQ(fakeKeyboard.emptyWaits, 0);
        // Typing a digit into a locked cell neither pushes it nor opens anything.
        if (c.script.empty()) {
            EXPECT_EQ(typeIntoCell(digit7), -1);
            EXPECT_TRUE(fakeKeyboard.pushes.empty());
            EXPECT_TRUE(fakeKeyboard.keysRead.empty());
        }
    }
    EXPECT_EQ(workingTable.rows[0].mode.stored, modeRead);
    EXPECT_EQ(workingTable.rows[0].drive.stored, 0x81);
    EXPECT_EQ(workingTable.rows[0].cylinder.stored, 100);
}

TEST_F(RowCommandsTest, EnterOnAnotherRowOpensTheCylinder)
{
    start(numberedRows(4));
    place(3, columnCylinder);
    fakeKeyboard.type({digit5, enter});
    EXPECT_EQ(changeCell(enter), (int16_t)enter);
    EXPECT_EQ(workingTable.rows[3].cylinder.stored, 503);
    EXPECT_EQ(slotText(3, columnCylinder), "503  ");
    EXPECT_TRUE(boxOn(3, columnCylinder));
}

TEST_F(RowCommandsTest, NewLetterOnAnMbrRowKeepsItsLabel)
{
    start({{dataRow('A'), 0, modeWrite, 0, 1, 0}, {mbrRow, 0, modeSystem, 0, 1, 0x80}});
    place(1, columnLetter);
    fakeKeyboard.type({0x2E63, enter});   // c, Enter
    EXPECT_EQ(changeCell(enter), (int16_t)enter);
    // The letter bits change, the kind stays, and the redrawn cell still reads " MBR ".
    EXPECT_EQ(workingTable.rows[1].kindLetter.stored, (uint8_t)(dataRow('C') | mbrRow));
    EXPECT_EQ(slotText(1, columnLetter), " MBR ");
    EXPECT_TRUE(boxOn(1, columnLetter));
    EXPECT_EQ(screenText(1, 23, 24), "MBR - Master Boot Record");
}

TEST_F(RowCommandsTest, TypingSevenOpensTheDigitsDialogWithTheSeven)
{
    start(numberedRows(4));
    place(3, columnCylinder);
    std::vector<std::string> fields;
    fakeKeyboard.onWait = [&] { fields.push_back(screenText(50, 10, 5)); };
    fakeKeyboard.type({enter});
    EXPECT_EQ(typeIntoCell(digit7), -1);
    EXPECT_EQ(fakeKeyboard.pushes, std::vector<uint16_t>{digit7});
    // First the dialog as it opens, then with the pushed 7 in the first position.
    EXPECT_EQ(fields, (std::vector<std::string>{"103  ", "703  "}));
    EXPECT_EQ(workingTable.rows[3].cylinder.stored, 703);
    EXPECT_EQ(slotText(3, columnCylinder), "703  ");
}

struct TypedCase {
    const char* what;
    int column;
    uint16_t key;
    int16_t result;
    bool passed;                    // the key was pushed and the cell's editor ran
    std::vector<uint16_t> script;   // keys for the editor after the pushed one
};

TEST_F(RowCommandsTest, EachColumnLetsItsOwnCharactersThrough)
{
    const TypedCase cases[] = {
        {"x on a cylinder", columnCylinder, smallX, -2, false, {}},
        {"blank on a cylinder", columnCylinder, space, -2, false, {}},
        {"blank on a kind/letter", columnLetter, space, -2, false, {}},
        {"- on a kind/letter", columnLetter, minus, -2, false, {}},
        {"digit on a kind/letter", columnLetter, digit5, -1, true, {escape}},
        {"Cyrillic letter on a mode", columnMode, cyrillicA, -2, false, {}},
        {"digit on a mode", columnMode, digit1, -2, false, {}},
        {"x on a mode", columnMode, smallX, -1, true, {}},
        {"x on a head", columnHead, smallX, -1, true, {escape}},
        {"- on a sector", columnSector, minus, -1, true, {escape}},
        {"Cyrillic letter on a drive", columnDrive, cyrillicA, -1, true, {}},
        {"0000h", columnHead, 0x0000, -1, false, {}},
        {"F3 without a binding", columnDrive, f3, -1, false, {}},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.what);
        start(numberedRows(4), true);
        fakeKeyboard.reset();
        place(3, c.column);
        fakeKeyboard.script.assign(c.script.begin(), c.script.end());
        const RowValues before = numberedRow(3);
        EXPECT_EQ(typeIntoCell(c.key), c.result);
        EXPECT_EQ(fakeKeyboard.pushes, c.passed ? std::vector<uint16_t>{c.key} : std::vector<uint16_t>{});
        EXPECT_EQ(fakeKeyboard.keysRead.size(), c.passed ? 1 + c.script.size() : 0u);
        EXPECT_EQ(fakeKeyboard.emptyWaits, 0);
        // None of these keys changes a value.
        const TableRow& row = workingTable.rows[3];
        EXPECT_EQ(row.kindLetter.stored, before.kindLetter);
        EXPECT_EQ(row.cylinder.stored, before.cylinder);
        EXPECT_EQ(row.mode.stored, before.mode);
        EXPECT_EQ(row.head.stored, before.head);
        EXPECT_EQ(row.sector.stored, before.sector);
        EXPECT_EQ(row.drive.stored, before.drive);
        EXPECT_TRUE(boxOn(3, c.column));
        TearDown();
        SetUp();
    }
}

TEST_F(RowCommandsTest, TypedModeLettersAndBlanksSetTheModeAtOnce)
{
    start({{dataRow('A'), 0, modeWrite, 0, 1, 0}, {dataRow('C'), 5, modeWrite, 0, 1, 0x80}});
    place(1, columnMode);
    EXPECT_EQ(typeIntoCell(smallR), -1);
    EXPECT_EQ(workingTable.rows[1].mode.stored, modeRead);
    EXPECT_EQ(slotText(1, columnMode), " Read");
    const uint16_t steps[] = {modeSystem, modeHidden, modeIgnore, modeWrite, modeRead};
    const char* const shown[] = {" Sys ", "Hiden", "Ignor", "Write", " Read"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(typeIntoCell(space), -1);
        EXPECT_EQ(workingTable.rows[1].mode.stored, steps[i]);
        EXPECT_EQ(slotText(1, columnMode), shown[i]);
        EXPECT_TRUE(boxOn(1, columnMode));
    }
    EXPECT_EQ(fakeKeyboard.emptyWaits, 0);
}

// ---- cursor keys -----------------------------------------------------------------------------

TEST_F(RowCommandsTest, UpAndDownStopAtTheShownColumns)
{
    start(numberedRows(4));
    place(2, columnLetter);
    press(cursorUp, up);
    EXPECT_EQ(workingTable.currentColumn, 0);
    press(cursorDown, down, 4);
    EXPECT_EQ(workingTable.currentColumn, columnMode);
    EXPECT_TRUE(boxOn(2, columnMode));
    toggleDetail(f9);
    press(cursorDown, down, 7);
    EXPECT_EQ(workingTable.currentColumn, columnDrive);
    EXPECT_TRUE(boxOn(0, columnDrive));
    press(cursorUp, up, 7);
    EXPECT_EQ(workingTable.currentColumn, columnLetter);
    EXPECT_TRUE(boxOn(0, columnLetter));
}

TEST_F(RowCommandsTest, EndRightAndHomeOverThirtyRows)
{
    start(numberedRows(30));
    place(0, columnCylinder);
    press(cursorEnd, end);
    EXPECT_EQ(workingTable.firstRow, 19);
    EXPECT_EQ(workingTable.cursorSlot, 10);
    EXPECT_EQ(workingTable.currentColumn, columnCylinder);
    EXPECT_EQ(slotText(0, columnCylinder), "119  ");
    EXPECT_EQ(slotText(10, columnCylinder), "129  ");
    EXPECT_TRUE(boxOn(10, columnCylinder));
    // Right on the last row changes nothing.
    press(cursorRight, right);
    EXPECT_EQ(workingTable.firstRow, 19);
    EXPECT_EQ(workingTable.cursorSlot, 10);
    press(cursorHome, home);
    EXPECT_EQ(workingTable.firstRow, 0);
    EXPECT_EQ(workingTable.cursorSlot, 0);
    EXPECT_EQ(workingTable.currentColumn, columnCylinder);
    EXPECT_EQ(slotText(0, columnCylinder), "100  ");
    EXPECT_EQ(slotText(10, columnCylinder), "110  ");
    EXPECT_TRUE(boxOn(0, columnCylinder));
    // Left on the first row changes nothing either.
    press(cursorLeft, left);
    EXPECT_EQ(currentRow(), 0);
}

TEST_F(RowCommandsTest, RightAndLeftScrollByOneRowAtTheEdgeSlots)
{
    start(numberedRows(30));
    press(cursorRight, right, 10);
    EXPECT_EQ(workingTable.firstRow, 0);
    EXPECT_EQ(workingTable.cursorSlot, 10);
    press(cursorRight, right);
    EXPECT_EQ(workingTable.firstRow, 1);
    EXPECT_EQ(workingTable.cursorSlot, 10);
    EXPECT_EQ(currentRow(), 11);
    EXPECT_EQ(slotText(0, columnCylinder), "101  ");
    EXPECT_EQ(slotText(10, columnCylinder), "111  ");
    EXPECT_TRUE(boxOn(10, columnLetter));
    press(cursorLeft, left, 10);
    EXPECT_EQ(workingTable.firstRow, 1);
    EXPECT_EQ(workingTable.cursorSlot, 0);
    press(cursorLeft, left);
    EXPECT_EQ(workingTable.firstRow, 0);
    EXPECT_EQ(workingTable.cursorSlot, 0);
    EXPECT_EQ(slotText(0, columnCylinder), "100  ");
}

TEST_F(RowCommandsTest, CursorStaysAmongTheRowsOfASmallTable)
{
    start(numberedRows(4));
    press(cursorRight, right, 6);
    EXPECT_EQ(workingTable.cursorSlot, 3);
    press(cursorEnd, end);
    EXPECT_EQ(workingTable.firstRow, 0);
    EXPECT_EQ(workingTable.cursorSlot, 3);
    EXPECT_EQ(slotText(4, columnCylinder), "     ");
}

// ---- Ins and Del -----------------------------------------------------------------------------

TEST_F(RowCommandsTest, InsDuplicatesTheCurrentRow)
{
    start(numberedRows(10));
    place(5, columnMode);
    press(insertRow, ins);
    EXPECT_EQ(workingTable.count, 11);
    EXPECT_EQ(cylinders(), (std::vector<int>{100, 101, 102, 103, 104, 105, 105, 106, 107, 108, 109}));
    const TableRow& copy = workingTable.rows[6];
    const RowValues original = numberedRow(5);
    EXPECT_EQ(copy.kindLetter.stored, original.kindLetter);
    EXPECT_EQ(copy.mode.stored, original.mode);
    EXPECT_EQ(copy.head.stored, original.head);
    EXPECT_EQ(copy.sector.stored, original.sector);
    EXPECT_EQ(copy.drive.stored, original.drive);
    // The cursor stays on row 5; the copy stands right of it, and the eleventh slot fills.
    EXPECT_EQ(currentRow(), 5);
    EXPECT_TRUE(boxOn(5, columnMode));
    EXPECT_EQ(workingTable.shownRows, 11);
    EXPECT_EQ(slotText(6, columnCylinder), "105  ");
    EXPECT_EQ(slotText(10, columnCylinder), "109  ");
}

TEST_F(RowCommandsTest, InsStopsAtSixtyFourRows)
{
    start(numberedRows(63));
    place(2, columnLetter);
    press(insertRow, ins);
    EXPECT_EQ(workingTable.count, 64);
    std::vector<int> expected = run(0, 3);
    for (int c : run(2, 61))
        expected.push_back(c);
    EXPECT_EQ(cylinders(), expected);
    press(insertRow, ins);
    EXPECT_EQ(workingTable.count, 64);
    EXPECT_EQ(cylinders(), expected);
}

TEST_F(RowCommandsTest, DelLeavesTheLastRow)
{
    start(numberedRows(1));
    press(deleteRow, del);
    EXPECT_EQ(workingTable.count, 1);
    EXPECT_EQ(cylinders(), run(0, 1));
    EXPECT_EQ(slotText(0, columnCylinder), "100  ");
}

TEST_F(RowCommandsTest, DelRemovesStructuralRowsLikeAnyOther)
{
    start({{dataRow('A'), 0, modeWrite, 0, 1, 0},
           {mbrRow, 0, modeSystem, 0, 1, 0x80},
           {extendedRow, 500, modeSystem, 0, 1, 0x80},
           {dataRow('D'), 500, modeWrite, 1, 2, 0x80}});
    place(1, columnLetter);
    press(deleteRow, del);
    EXPECT_EQ(workingTable.count, 3);
    EXPECT_EQ(workingTable.rows[1].kindLetter.stored, extendedRow);
    EXPECT_EQ(slotText(1, columnLetter), "EXTND");
    press(deleteRow, del);
    EXPECT_EQ(workingTable.count, 2);
    EXPECT_EQ(workingTable.rows[1].kindLetter.stored, dataRow('D'));
    EXPECT_EQ(workingTable.cursorSlot, 1);
    EXPECT_EQ(slotText(2, columnLetter), "     ");
}

struct DeleteCase {
    const char* what;
    int rows;
    std::vector<int16_t (*)(KeyCode)> moves;   // cursor keys before Del
    std::vector<KeyCode> keys;
    int firstRowAfter;
    int slotAfter;
    std::vector<int> cylindersAfter;
};

TEST_F(RowCommandsTest, DelPullsTheCursorAndTheViewBackInsideTheTable)
{
    auto joined = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const DeleteCase cases[] = {
        {"the middle of five rows", 5, {cursorRight, cursorRight}, {right, right}, 0, 2,
         joined(run(0, 2), run(3, 2))},
        {"the last of five rows", 5, {cursorEnd}, {end}, 0, 3, run(0, 4)},
        {"the last of thirty rows, scrolled to the end", 30, {cursorEnd}, {end}, 18, 10, run(0, 29)},
        {"a middle row, scrolled to the end", 30, {cursorEnd, cursorLeft, cursorLeft, cursorLeft, cursorLeft,
                                                   cursorLeft}, {end, left, left, left, left, left}, 18, 6,
         joined(run(0, 24), run(25, 5))},
        {"scrolled by one over twelve rows", 12, {cursorEnd}, {end}, 0, 10, run(0, 11)},
        {"the first of thirty rows", 30, {}, {}, 0, 0, run(1, 29)},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        start(numberedRows(c.rows));
        place(0, columnCylinder);
        for (size_t i = 0; i < c.moves.size(); ++i)
            press(c.moves[i], c.keys[i]);
        press(deleteRow, del);
        EXPECT_EQ(cylinders(), c.cylindersAfter);
        EXPECT_EQ(workingTable.firstRow, c.firstRowAfter);
        EXPECT_EQ(workingTable.cursorSlot, c.slotAfter);
        // Every slot shows a row of the table, and the box stands on a row of the table.
        ASSERT_LT(currentRow(), workingTable.count);
        EXPECT_LE(workingTable.firstRow + workingTable.shownRows, workingTable.count);
        for (int slot = 0; slot < workingTable.shownRows; ++slot)
            EXPECT_EQ(slotText(slot, columnCylinder),
                      (std::to_string(c.cylindersAfter[c.firstRowAfter + slot]) + "  ")) << slot;
        EXPECT_TRUE(boxOn(c.slotAfter, columnCylinder));
        TearDown();
        SetUp();
    }
}

// ---- F8 and F7 -------------------------------------------------------------------------------

TEST_F(RowCommandsTest, SortKeepsTheCursorSlot)
{
    start({{dataRow('C'), 5, modeWrite, 0, 1, 0x80},
           {dataRow('D'), 3, modeRead, 0, 1, 0x80},
           {dataRow('E'), 4, modeWrite, 0, 1, 0x80},
           {dataRow('A'), 0, modeWrite, 0, 1, 0x00},
           {dataRow('F'), 2, modeRead, 0, 1, 0x80}});
    place(2, columnCylinder);
    press(sortRows, f8);
    EXPECT_EQ(cylinders(), (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(workingTable.cursorSlot, 2);
    EXPECT_EQ(workingTable.currentColumn, columnCylinder);
    EXPECT_EQ(slotText(2, columnCylinder), "3    ");
    EXPECT_EQ(slotText(0, columnLetter), "  A  ");
    EXPECT_TRUE(boxOn(2, columnCylinder));
    // The row that sorting brought to the front is now the one whose cylinder is locked.
    place(0, columnCylinder);
    EXPECT_EQ(changeCell(enter), (int16_t)enter);
    EXPECT_TRUE(fakeKeyboard.keysRead.empty());
}

TEST_F(RowCommandsTest, OptimizeMovesTheCursorToTheFirstRow)
{
    // Thirty rows at ascending positions, Write but for row 0 (Read) and row 20 (Hidden):
    // four rows are left.
    std::vector<RowValues> rows = numberedRows(30);
    for (RowValues& row : rows)
        row.mode = modeWrite;
    rows[0].mode = modeRead;
    rows[20].mode = modeHidden;
    start(rows);
    workingTable.currentColumn = columnMode;
    press(cursorEnd, end);
    press(optimizeRows, f7);
    EXPECT_EQ(cylinders(), (std::vector<int>{100, 101, 120, 121}));
    EXPECT_EQ(workingTable.firstRow, 0);
    EXPECT_EQ(workingTable.cursorSlot, 0);
    EXPECT_EQ(workingTable.currentColumn, columnMode);
    EXPECT_EQ(workingTable.shownRows, 4);
    EXPECT_EQ(slotText(2, columnMode), "Hiden");
    EXPECT_EQ(slotText(4, columnMode), "     ");
    EXPECT_TRUE(boxOn(0, columnMode));
}

}  // namespace
