// The table view on the screen grid: set-up, full redraw, the cursor box and the F9 switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/table_view.h"
#include "screen/bios_dos.h"
#include "screen/text_window.h"
#include "tests/unit/editor_screen_setup.h"
#include "tests/unit/screen_fixture.h"

namespace {

// In these tests the cell in slot s and table column c starts at screen column 10 + 6 * s and
// screen row 5 + 3 * c, so slot 5 in column 2 is at 40, 11. The box's frame lies one cell outside
// that. The screen helpers take the screen column before the row.
class TableViewTest : public EditorScreenTest {
protected:
    // Sets the position by hand and redraws only the cursor, so the rest of the list keeps what it
    // showed even when firstRow changes. Nothing here checks the range: head, sector and drive are
    // shown only after toggleDetail has switched to six columns.
    static void placeCursor(int16_t firstRow, int16_t slot, int16_t column)
    {
        workingTable.firstRow = firstRow;
        workingTable.cursorSlot = slot;
        workingTable.currentColumn = column;
        redrawCursor(workingTable);
    }
};

// Rows whose cylinder is 100 times their index, so the cylinder line tells which rows are shown.
std::vector<RowValues> numberedRows(int count)
{
    std::vector<RowValues> rows;
    // The fields are letter, cylinder, mode, head, sector and drive. The largest count used here
    // is 64, whose last cylinder of 6300 fits both uint16_t and the six-character cell.
    for (int i = 0; i < count; ++i)
        rows.push_back({dataRow('C'), (uint16_t)(100 * i), modeWrite, 0, 1, 0x80});
    return rows;
}

TEST_F(TableViewTest, SetupStoresTheGeometryAndDrawsNothing)
{
    fillScreen('s', 0x1E);
    setWorkingRows(sampleDisk);
    // Non-zero values, so that the zeros expected below prove that set-up resets the position.
    workingTable.firstRow = 2;
    workingTable.cursorSlot = 5;
    workingTable.currentColumn = 2;
    setupView(workingTable, 10, 5, 6, 3, 11, 3);
    EXPECT_EQ(workingTable.originColumn, 10);
    EXPECT_EQ(workingTable.originRow, 5);
    EXPECT_EQ(workingTable.cellWidth, 6);
    EXPECT_EQ(workingTable.cellHeight, 3);
    EXPECT_EQ(workingTable.visibleRows, 11);
    EXPECT_EQ(workingTable.shownColumns, 3);
    EXPECT_EQ(workingTable.shownRows, 11);
    EXPECT_EQ(workingTable.firstRow, 0);
    EXPECT_EQ(workingTable.cursorSlot, 0);
    EXPECT_EQ(workingTable.currentColumn, 0);

    const TextWindow& list = workingTable.listWindow;
    EXPECT_EQ(list.left, 10);
    EXPECT_EQ(list.top, 5);
    // Eleven slots of 6 less the gap after the last one: 11 * 6 - 1 = 65. The height drops the two
    // spacing rows after the last line in the same way: 3 * 3 - 2 = 7.
    EXPECT_EQ(list.width, 65);
    EXPECT_EQ(list.height, 7);
    EXPECT_EQ(list.frameStyle, frameSingle);
    EXPECT_EQ(list.baseAttribute, 0x0B);
    const TextWindow& box = workingTable.cursorBox;
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 5);
    // One cell without its spacing: 6 - 1 wide and 3 - 2 high. The frame takes up the spacing
    // around it.
    EXPECT_EQ(box.width, 5);
    EXPECT_EQ(box.height, 1);
    EXPECT_EQ(box.frameStyle, frameDouble);
    EXPECT_EQ(box.baseAttribute, 0x70);

    ScreenFixtures fixtures;
    fixtures.legend['s'] = 0x1E;
    std::string untouched;
    for (int row = 0; row < 25; ++row)
        untouched += "|" + std::string(80, 's') + "|\n";
    // The expected picture is used for both halves, characters and attributes, because the legend
    // lets 's' stand for attribute 1Eh as well.
    EXPECT_EQ(fixtures.screenAt(0, 0, 80, 25), untouched + "attributes\n" + untouched);

    // Both windows give up their saved areas first, since a window that still holds one keeps it
    // when opened again.
    workingTable.cursorBox.close();
    workingTable.listWindow.close();
    setWorkingRows(numberedRows(4));
    setupView(workingTable, 10, 5, 6, 3, 11, 6);
    // shownRows is the smaller of the slots and the rows there are: 4 here, but 11 above. Six
    // table columns make the list 6 * 3 - 2 = 16 high.
    EXPECT_EQ(workingTable.shownRows, 4);
    EXPECT_EQ(workingTable.listWindow.height, 16);
}

TEST_F(TableViewTest, FourRowsLeaveTheOtherSlotsBlank)
{
    ScreenFixtures fixtures = ScreenFixtures::load("editor_screen/four_rows.txt");
    setWorkingRows({sampleDisk.begin(), sampleDisk.begin() + 4});
    startEditor();
    EXPECT_EQ(workingTable.shownRows, 4);
    EXPECT_EQ(fixtures.actual("four_rows"), fixtures.expected("four_rows"));
}

TEST_F(TableViewTest, ElevenRowsFillTheSlotsAndATwelfthNeedsScrolling)
{
    const std::string firstEleven = "0     100   200   300   400   500   600   700   800   900   1000 ";
    const std::string secondToTwelfth = "100   200   300   400   500   600   700   800   900   1000  1100 ";

    setWorkingRows(numberedRows(11));
    startEditor();
    EXPECT_EQ(workingTable.shownRows, 11);
    // Ten cells of six characters and a last one of five make up the 65 columns of the list.
    EXPECT_EQ(screenText(10, 8, 65), firstEleven);

    setWorkingRows(numberedRows(12));
    redrawTable(workingTable);
    EXPECT_EQ(workingTable.shownRows, 11);
    EXPECT_EQ(screenText(10, 8, 65), firstEleven);

    // Slots 0 to 10 now show rows 1 to 11, so 0 drops out on the left and 1100 comes in on the
    // right.
    workingTable.firstRow = 1;
    redrawTable(workingTable);
    EXPECT_EQ(screenText(10, 8, 65), secondToTwelfth);
}

TEST_F(TableViewTest, DetailViewShowsHeadSectorAndDrive)
{
    setWorkingRows({
        {dataRow('C'), 1, modeRead, 7, 63, 0x81},
        {dataRow('D'), 2, modeWrite, 254, 1, 0x82},
    });
    startEditor();
    toggleDetail(0x4300);
    // The text starts at column 9, one left of slot 0, so the 7 is at column 10 and 254 at column
    // 16. Screen rows 14, 17 and 20 are table columns 3, 4 and 5.
    EXPECT_EQ(screenText(9, 14, 14), " 7     254    ");
    EXPECT_EQ(screenText(9, 17, 14), " 63    1      ");
    // HD2 has three characters; after the full redraw the rest of its cell is blank.
    EXPECT_EQ(screenText(9, 20, 14), "  HD1  HD2    ");
    // The box stands on the first cell, rows 4 to 6, after the switch, so these lines are expected
    // in the list's own attribute throughout.
    for (int column = 9; column < 23; ++column) {
        EXPECT_EQ(screenAttribute(column, 14), 0x0B) << column;
        EXPECT_EQ(screenAttribute(column, 17), 0x0B) << column;
        EXPECT_EQ(screenAttribute(column, 20), 0x0B) << column;
    }
    // The spacing rows between the lines, from slot 1 at column 16 to the list's last column, 74.
    for (int row : {13, 15, 16, 18, 19, 21})
        EXPECT_EQ(screenText(16, row, 59), std::string(59, ' ')) << row;
}

TEST_F(TableViewTest, RedrawTableLeavesTheBoxOut)
{
    setWorkingRows(sampleDisk);
    startEditor();
    // startEditor has put the box on the first cell. A full redraw paints over it and does not
    // bring it back; that takes a redrawCursor afterwards.
    redrawTable(workingTable);
    EXPECT_EQ(screenText(9, 4, 7), "       ");
    EXPECT_EQ(screenText(9, 5, 7), "  BOOT ");
    EXPECT_EQ(screenText(9, 6, 7), "       ");
    // The whole frame rectangle of the box, 7 by 3 cells: an edge left standing would show as 70h.
    for (int column = 9; column <= 15; ++column)
        for (int row = 4; row <= 6; ++row)
            EXPECT_EQ(screenAttribute(column, row), 0x0B) << column << "," << row;
}

TEST_F(TableViewTest, TheBoxSavesTheFreshlyDrawnCell)
{
    setWorkingRows(sampleDisk);
    startEditor();
    placeCursor(0, 0, columnCylinder);
    // A cell edit changes the value under the box; the view then redraws the cursor in place.
    workingTable.rows[0].cylinder.stored = 123;
    // The position is unchanged, yet the cell has to be drawn again from the row before the box
    // saves what lies beneath it. Saving first would keep the old number.
    redrawCursor(workingTable);
    EXPECT_EQ(screenText(9, 8, 7), "║123  ║");
    // When the box moves on, what it gives back is the new text, not the one it first covered.
    placeCursor(0, 1, columnCylinder);
    // Cells are 6 apart but the frame is 7 wide, so the old box's right edge and the new box's
    // left edge share column 15. The old cells must be given back before the new frame is drawn,
    // or the restore would wipe that edge.
    EXPECT_EQ(screenText(9, 7, 13), "      ╔═════╗");
    EXPECT_EQ(screenText(9, 8, 13), " 123  ║0    ║");
    EXPECT_EQ(screenText(9, 9, 13), "      ╚═════╝");
    // Stops at 14 because column 15 now belongs to the new box.
    for (int column = 9; column <= 14; ++column)
        for (int row = 7; row <= 9; ++row)
            EXPECT_EQ(screenAttribute(column, row), 0x0B) << column << "," << row;
    EXPECT_EQ(screenAttribute(15, 8), 0x70);
    // Only the ring has the box's attribute; the text inside keeps that of the list.
    EXPECT_EQ(screenAttribute(16, 8), 0x0B);
}

TEST_F(TableViewTest, TheBoxLeavesNothingBehind)
{
    ScreenFixtures fixtures = ScreenFixtures::load("editor_screen/sample_normal.txt");
    ScreenFixtures hints = ScreenFixtures::load("editor_screen/hint_lines.txt");
    setWorkingRows(sampleDisk);
    startEditor();
    // The last slot starts at column 70, so the frame's right edge is at 75, one past the list's
    // interior.
    placeCursor(0, 10, columnMode);
    EXPECT_EQ(screenText(69, 10, 7), "╔═════╗");
    EXPECT_EQ(screenText(69, 11, 7), "║ Sys ║");
    EXPECT_EQ(screenText(69, 12, 7), "╚═════╝");
    EXPECT_EQ(screenAttribute(69, 11), 0x70);
    EXPECT_EQ(screenAttribute(70, 11), 0x0B);
    EXPECT_EQ(hints.actual("mode_system"), hints.expected("mode_system"));
    // Passing through the middle and ending on the first cell brings back the starting picture, in
    // which a trace of either earlier box would show.
    placeCursor(0, 4, columnCylinder);
    placeCursor(0, 0, columnLetter);
    EXPECT_EQ(fixtures.actual("normal"), fixtures.expected("normal"));
}

TEST_F(TableViewTest, HintDescribesTheCellUnderTheBoxAndTheCursorBlinksOnIt)
{
    struct Place {
        // The row described is firstRow + slot: 2 and 10 mean row 12. The hint is the name of the
        // expected line in the fixture file.
        int16_t firstRow, slot, column;
        const char* hint;
    };
    const Place places[] = {
        {0, 4, columnLetter, "letter_mbr"},
        {0, 7, columnLetter, "letter_extended"},
        {2, 10, columnLetter, "letter_data_E"},
        {0, 0, columnMode, "mode_write"},
        {0, 7, columnCylinder, "cylinder"},
        {0, 7, columnHead, "head"},
        {0, 7, columnSector, "sector"},
        {0, 3, columnDrive, "drive_b"},
        {0, 4, columnDrive, "drive_hd0"},
    };
    ScreenFixtures hints = ScreenFixtures::load("editor_screen/hint_lines.txt");
    setWorkingRows(sampleDisk);
    startEditor();
    // Without the detail view the head, sector and drive places below would have no line on the
    // screen.
    toggleDetail(0x4300);
    for (const Place& p : places) {
        SCOPED_TRACE(p.hint);
        placeCursor(p.firstRow, p.slot, p.column);
        EXPECT_EQ(hints.actual(p.hint), hints.expected(p.hint));
        uint8_t row = 0, column = 0;
        biosGetCursor(&row, &column);
        // For slot 7 in the head column this is column 10 + 42 = 52 and row 5 + 9 = 14.
        EXPECT_EQ(column, 10 + 6 * p.slot);
        EXPECT_EQ(row, 5 + 3 * p.column);
    }
}

TEST_F(TableViewTest, F9PutsTheCursorOnTheFirstCellBothWays)
{
    ScreenFixtures normal = ScreenFixtures::load("editor_screen/sample_normal.txt");
    ScreenFixtures detail = ScreenFixtures::load("editor_screen/sample_detail.txt");
    setWorkingRows(sampleDisk);
    startEditor();

    // Row 7 (slot 5 after scrolling by two), table column 2.
    placeCursor(2, 5, columnMode);
    // The key code passed in comes back unchanged.
    EXPECT_EQ(toggleDetail(0x4300), 0x4300);
    EXPECT_EQ(workingTable.firstRow, 0);
    EXPECT_EQ(workingTable.cursorSlot, 0);
    EXPECT_EQ(workingTable.currentColumn, 0);
    EXPECT_EQ(workingTable.shownColumns, 6);
    EXPECT_EQ(detail.actual("detail"), detail.expected("detail"));

    // Moves away from the first cell again, so that the way back to three columns has a position
    // to reset too.
    placeCursor(2, 5, columnMode);
    EXPECT_EQ(toggleDetail(0x4300), 0x4300);
    EXPECT_EQ(workingTable.firstRow, 0);
    EXPECT_EQ(workingTable.cursorSlot, 0);
    EXPECT_EQ(workingTable.currentColumn, 0);
    EXPECT_EQ(workingTable.shownColumns, 3);
    EXPECT_EQ(normal.actual("normal"), normal.expected("normal"));
}

TEST_F(TableViewTest, RowsPastTheLastSlotAreNotRead)
{
    // A view scrolled beyond the 64 row slots draws nothing there instead of reading past them.
    setWorkingRows(numberedRows(64));
    startEditor();
    // Slots 0 to 3 show rows 60 to 63. Slots 4 to 10 would be rows 64 to 70, which do not exist,
    // so their 43 characters stay blank.
    workingTable.firstRow = 60;
    redrawTable(workingTable);
    EXPECT_EQ(screenText(10, 8, 65), std::string("6000  6100  6200  6300") + std::string(43, ' '));
}

}  // namespace
