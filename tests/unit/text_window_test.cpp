// Text windows on the cell grid: geometry, teletype output, scrolling, frames, save and restore.
#include <gtest/gtest.h>

#include <string>

#include "screen/bios_dos.h"
#include "screen/host/text_grid.h"
#include "screen/text_window.h"

namespace {

// Every cell of the screen distinct before a test, so a wrong restore or a stray write shows.
uint16_t patternCell(int column, int row)
{
    // The attribute repeats every 256 cells and the letter every 26, so the pair repeats only
    // after 3328, more than the 2000 cells of the screen. Column 33, row 12 is cell 993: attribute
    // 27h and letter 'F', stored as 2746h.
    int i = row * 80 + column;
    return (uint16_t)(((i * 7) & 0xFF) << 8 | ('A' + i % 26));
}

// A cell holds its character in the low byte and its attribute in the high byte.
uint8_t characterAt(int column, int row) { return (uint8_t)gridCell(column, row); }
uint8_t attributeAt(int column, int row) { return (uint8_t)(gridCell(column, row) >> 8); }

// Characters of a row from column on, as raw code page 866 bytes.
std::string textAt(int column, int row, int width)
{
    // The bytes are not converted, so frame characters can be compared with escapes such as \xDA.
    std::string text;
    for (int i = 0; i < width; i++)
        text += (char)characterAt(column + i, row);
    return text;
}

// Each test starts from the full pattern and shares one window, which is closed at the end. Tests
// that need a second window, or a fresh one for each case, make their own.
class TextWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gridReset();
        // textMemoryWrite takes a cell index, row * 80 + column, not a byte offset.
        for (int row = 0; row < 25; row++)
            for (int column = 0; column < 80; column++)
                textMemoryWrite((uint16_t)(row * 80 + column), patternCell(column, row));
    }
    // A window that has already been closed holds nothing, so closing it again here does no harm.
    void TearDown() override { window.close(); }

    // Cells of the rectangle that no longer hold the pattern.
    static int changedCells(int left, int top, int width, int height)
    {
        // A cell off the screen reads as 0, which the pattern never holds, so it would count as
        // changed. Callers keep the rectangle on the screen.
        int changed = 0;
        for (int row = top; row < top + height; row++)
            for (int column = left; column < left + width; column++)
                changed += gridCell(column, row) != patternCell(column, row);
        return changed;
    }
    // Cells outside the rectangle that no longer hold the pattern.
    static int changedOutside(int left, int top, int width, int height)
    {
        // Taking the inside from the whole is right only for a rectangle that lies entirely on the
        // screen.
        return changedCells(0, 0, 80, 25) - changedCells(left, top, width, height);
    }

    // An inner area of width x height at column 10, row 5, blanked in 1Eh.
    void openBlank(int width, int height)
    {
        // Opening draws nothing, so the clear is needed to take the pattern out of the interior.
        // The frame is not drawn either: its ring keeps the pattern, which lets tests notice
        // output that strays outside.
        window.open(10, 5, (int16_t)width, (int16_t)height, frameSingle, 0x1E, 0);
        window.clear();
    }

    TextWindow window;
};

// ---- open ---------------------------------------------------------------------------------

TEST_F(TextWindowTest, OpenOverTheWholeScreenClampsToAFrameOfEightyByTwentyFive)
{
    // The frame needs a cell on each side, so the corner moves from 0 to 1 and the width drops
    // from 79 to 78. The height of 23 already fits: 23 + 2 = 25.
    window.open(0, 0, 79, 23, frameSingle, 0x3F, 0);
    EXPECT_EQ(window.left, 1);
    EXPECT_EQ(window.top, 1);
    EXPECT_EQ(window.width, 78);
    EXPECT_EQ(window.height, 23);
    EXPECT_EQ(window.frameLeft, 0);
    EXPECT_EQ(window.frameTop, 0);
    EXPECT_EQ(window.frameWidth, 80);
    EXPECT_EQ(window.frameHeight, 25);
    EXPECT_EQ(window.baseAttribute, 0x3F);
    EXPECT_EQ(window.textAttribute, 0x3F);
    EXPECT_EQ(window.frameStyle, frameSingle);
    EXPECT_EQ(window.cursorColumn, 0);
    EXPECT_EQ(window.cursorRow, 0);
    // Asserted, because the lines below read through the pointer.
    ASSERT_NE(window.savedArea, nullptr);
    // The area is the whole screen, row by row from the top-left cell; nothing is drawn yet.
    EXPECT_EQ(window.savedArea[0], patternCell(0, 0));
    EXPECT_EQ(window.savedArea[80 * 12 + 33], patternCell(33, 12));
    EXPECT_EQ(window.savedArea[80 * 25 - 1], patternCell(79, 24));
    EXPECT_EQ(changedCells(0, 0, 80, 25), 0);
}

TEST_F(TextWindowTest, OpenClampsCornerAndSize)
{
    struct Case {
        int16_t left, top, width, height;
        uint8_t expectedLeft, expectedTop, expectedWidth, expectedHeight;
    };
    // The width is held to 1..78 and the height to 1..24, whatever the corner: 78 by 24 stays as
    // it is even at 12, 7. The limits must be applied before the values are narrowed to bytes, or
    // -300 would become 212 and 500 would become 244.
    const Case cases[] = {
        {-5, -300, 0, 0, 1, 1, 1, 1},
        {1, 1, -7, -1, 1, 1, 1, 1},
        {3, 4, 79, 25, 3, 4, 78, 24},
        {3, 4, 500, 200, 3, 4, 78, 24},
        {12, 7, 78, 24, 12, 7, 78, 24},
        {2, 2, 1, 1, 2, 2, 1, 1},
    };
    for (const Case& c : cases) {
        // A new window for each case, so no saved area is carried over from the case before.
        TextWindow w;
        w.open(c.left, c.top, c.width, c.height, frameDouble, 0x1C, 0);
        EXPECT_EQ(w.left, c.expectedLeft) << c.left;
        EXPECT_EQ(w.top, c.expectedTop) << c.top;
        EXPECT_EQ(w.width, c.expectedWidth) << c.width;
        EXPECT_EQ(w.height, c.expectedHeight) << c.height;
        EXPECT_EQ(w.frameWidth, c.expectedWidth + 2);
        EXPECT_EQ(w.frameHeight, c.expectedHeight + 2);
        w.close();
    }
}

// ---- teletype output ------------------------------------------------------------------------

TEST_F(TextWindowTest, FullWidthLineThenLineFeedLeavesAnEmptyLine)
{
    openBlank(8, 4);
    // The eighth character already moves the cursor to the start of row 1. The line feed then goes
    // on to row 2, which leaves row 1 empty.
    window.print("ABCDEFGH\nX", 0);
    EXPECT_EQ(textAt(10, 5, 8), "ABCDEFGH");
    EXPECT_EQ(textAt(10, 6, 8), std::string(8, ' '));
    EXPECT_EQ(textAt(10, 7, 8), "X       ");
    EXPECT_EQ(window.cursorColumn, 1);
    EXPECT_EQ(window.cursorRow, 2);
}

TEST_F(TextWindowTest, LastCellDoesNotScrollAndTheNextCharacterScrollsOnce)
{
    openBlank(4, 3);
    window.print("aaaabbbbcccc", 0);
    EXPECT_EQ(textAt(10, 5, 4), "aaaa");
    EXPECT_EQ(textAt(10, 7, 4), "cccc");
    // Row 3 is one below the last row, 2: the window is full and the scroll is put off until more
    // output comes. Without this a text that just fits would lose its first line.
    EXPECT_EQ(window.cursorColumn, 0);
    EXPECT_EQ(window.cursorRow, 3);

    // The waiting scroll happens first and brings the cursor back to row 2, then the 'd' is
    // written there.
    window.print("d", 0);
    EXPECT_EQ(textAt(10, 5, 4), "bbbb");
    EXPECT_EQ(textAt(10, 6, 4), "cccc");
    EXPECT_EQ(textAt(10, 7, 4), "d   ");
    EXPECT_EQ(window.cursorColumn, 1);
    EXPECT_EQ(window.cursorRow, 2);
}

TEST_F(TextWindowTest, LineFeedAfterTheLastCellScrollsOnlyOnce)
{
    openBlank(4, 3);
    // The line feed meets the cursor waiting on row 3. It settles for one scroll and ends on row
    // 2; a second scroll would lose the b's as well.
    window.print("aaaabbbbcccc\n", 0);
    EXPECT_EQ(textAt(10, 5, 4), "bbbb");
    EXPECT_EQ(textAt(10, 6, 4), "cccc");
    EXPECT_EQ(textAt(10, 7, 4), "    ");
    EXPECT_EQ(window.cursorColumn, 0);
    EXPECT_EQ(window.cursorRow, 2);
}

TEST_F(TextWindowTest, LineFeedOnTheLastRowScrollsTheInteriorAtOnce)
{
    openBlank(4, 3);
    window.print("1\n2\n3", 0x2A);
    // Unlike a character in the last cell, a line feed on the last row does not wait. The
    // attribute 0 leaves the 2Ah of the print before in force, and the new row is blanked in it.
    window.print("\n", 0);
    EXPECT_EQ(textAt(10, 5, 4), "2   ");
    EXPECT_EQ(textAt(10, 6, 4), "3   ");
    EXPECT_EQ(textAt(10, 7, 4), "    ");
    EXPECT_EQ(window.cursorColumn, 0);
    EXPECT_EQ(window.cursorRow, 2);
    // The row brought in is blank in the text attribute; the hardware cursor is at its start.
    for (int column = 10; column < 14; column++)
        EXPECT_EQ(attributeAt(column, 7), 0x2A) << column;
    uint8_t row, column;
    biosGetCursor(&row, &column);
    // The window's column 0 and row 2 are 10 + 0 and 5 + 2 on the screen.
    EXPECT_EQ(column, 10);
    EXPECT_EQ(row, 7);
    // Scrolling moves the interior only: the frame ring and the cells around it keep the pattern.
    EXPECT_EQ(changedOutside(10, 5, 4, 3), 0);
}

TEST_F(TextWindowTest, AttributeZeroMeansTheTextAttribute)
{
    openBlank(10, 2);
    window.textAttribute = 0x5B;
    window.putChar('x', 0, 1, 0);
    window.putChar('y', 0x4F, 1, 0);
    // The third argument is a repeat count, and the cursor moves on by it: 1 + 1 + 3 = 5.
    window.putChar('z', 0, 3, 0);
    EXPECT_EQ(textAt(10, 5, 5), "xyzzz");
    EXPECT_EQ(attributeAt(10, 5), 0x5B);
    EXPECT_EQ(attributeAt(11, 5), 0x4F);
    for (int column = 12; column < 15; column++)
        EXPECT_EQ(attributeAt(column, 5), 0x5B);
    // An attribute given to putChar holds for that call only, which is why the z's go back to 5Bh.
    // With print it would stay.
    EXPECT_EQ(window.textAttribute, 0x5B);
    EXPECT_EQ(window.cursorColumn, 5);
}

TEST_F(TextWindowTest, PrintKeepsItsAttributeForLaterOutput)
{
    openBlank(10, 2);
    window.print("a", 0);
    // A non-zero attribute becomes the window's text attribute, so the two calls after it that
    // pass 0 still write in 2Ch. The base attribute is left alone, as clear and drawFrame use it.
    window.print("b", 0x2C);
    window.print("c", 0);
    window.putChar('d', 0, 1, 0);
    EXPECT_EQ(textAt(10, 5, 4), "abcd");
    EXPECT_EQ(attributeAt(10, 5), 0x1E);
    EXPECT_EQ(attributeAt(11, 5), 0x2C);
    EXPECT_EQ(attributeAt(12, 5), 0x2C);
    EXPECT_EQ(attributeAt(13, 5), 0x2C);
    EXPECT_EQ(window.textAttribute, 0x2C);
    EXPECT_EQ(window.baseAttribute, 0x1E);
}

TEST_F(TextWindowTest, TabAndCarriageReturnShowAsGlyphsAndAdvanceByOne)
{
    openBlank(10, 2);
    window.print("a\tb\rc", 0);
    // Of the control characters tried in these tests, the line feed alone moves the cursor to
    // another row. Here five characters fill five cells and the sixth is still blank.
    EXPECT_EQ(textAt(10, 5, 6), "a\tb\rc ");
    EXPECT_EQ(window.cursorColumn, 5);
    EXPECT_EQ(window.cursorRow, 0);
}

TEST_F(TextWindowTest, ClearBlanksTheInteriorInTheBaseAttribute)
{
    window.open(10, 5, 6, 3, frameDouble, 0x1E, 0);
    window.drawFrame(frameDouble);
    // Makes the text attribute 4Fh, so the check below can tell that clear blanks in the base
    // attribute, 1Eh.
    window.print("text", 0x4F);
    window.clear();
    for (int row = 5; row < 8; row++) {
        EXPECT_EQ(textAt(10, row, 6), std::string(6, ' '));
        for (int column = 10; column < 16; column++)
            EXPECT_EQ(attributeAt(column, row), 0x1E);
    }
    EXPECT_EQ(window.cursorColumn, 0);
    EXPECT_EQ(window.cursorRow, 0);
    EXPECT_EQ(characterAt(9, 4), 0xC9);   // the frame stays
}

TEST_F(TextWindowTest, SetCursorCountsFromTheInteriorOrFromTheFrameCorner)
{
    window.open(10, 5, 6, 3, frameDouble, 0x1E, 0);
    CursorPosition position;
    // The third argument picks the origin: 0 counts from the interior at 10, 5 and gives 12, 6,
    // while 1 counts from the frame corner at 9, 4 and gives 11, 5.
    window.setCursor(2, 1, 0);
    getCursorPosition(&position);
    EXPECT_EQ(position.column, 12);
    EXPECT_EQ(position.row, 6);
    window.setCursor(2, 1, 1);
    getCursorPosition(&position);
    EXPECT_EQ(position.column, 11);
    EXPECT_EQ(position.row, 5);
    // The window keeps the numbers as given, whichever origin was chosen.
    EXPECT_EQ(window.cursorColumn, 2);
    EXPECT_EQ(window.cursorRow, 1);
}

TEST(CursorPosition, FreeOperationsMoveAndReadTheHardwareCursor)
{
    // CursorPosition holds the column first, but the BIOS calls take the row first. The two pairs
    // of unlike numbers would show a mix-up.
    setCursorPosition(CursorPosition{7, 20});
    uint8_t row, column;
    biosGetCursor(&row, &column);
    EXPECT_EQ(column, 7);
    EXPECT_EQ(row, 20);
    biosSetCursor(3, 64);
    CursorPosition position;
    getCursorPosition(&position);
    EXPECT_EQ(position.column, 64);
    EXPECT_EQ(position.row, 3);
}

// ---- frames -----------------------------------------------------------------------------------

TEST_F(TextWindowTest, DrawFrameDrawsTheRingAndFillsTheInterior)
{
    struct Case {
        uint8_t style;
        // Clockwise from the top-left corner, so the bottom row is put together from entries 6, 5
        // and 4.
        uint8_t ring[8];   // top-left, top, top-right, right, bottom-right, bottom, bottom-left, left
        uint8_t fill;
    };
    const Case cases[] = {
        {frameSingle, {0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3}, 0xB2},
        {frameDouble, {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA}, 0xB0},
        {frameBlank, {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, 0x20},
    };
    for (const Case& c : cases) {
        // Paints the pattern again, so that every style starts from an untouched screen and the
        // count of cells changed outside the frame is its own.
        SetUp();
        TextWindow w;
        w.open(10, 5, 4, 2, frameSingle, 0x70, 0);
        // The style passed here wins over the one given to open and is stored in the window.
        w.drawFrame(c.style);
        EXPECT_EQ(w.frameStyle, c.style);
        const std::string top = std::string(1, (char)c.ring[0]) + std::string(4, (char)c.ring[1]) + (char)c.ring[2];
        const std::string middle = std::string(1, (char)c.ring[7]) + std::string(4, (char)c.fill) + (char)c.ring[3];
        const std::string bottom =
            std::string(1, (char)c.ring[6]) + std::string(4, (char)c.ring[5]) + (char)c.ring[4];
        EXPECT_EQ(textAt(9, 4, 6), top) << (int)c.style;
        EXPECT_EQ(textAt(9, 5, 6), middle);
        EXPECT_EQ(textAt(9, 6, 6), middle);
        EXPECT_EQ(textAt(9, 7, 6), bottom);
        for (int row = 4; row < 8; row++)
            for (int column = 9; column < 15; column++)
                EXPECT_EQ(attributeAt(column, row), 0x70);
        // The interior of 4 by 2 at 10, 5 has a frame of 6 by 4 at 9, 4.
        EXPECT_EQ(changedOutside(9, 4, 6, 4), 0);
        w.close();
    }
}

TEST_F(TextWindowTest, DrawFrameLeavesTheWindowCursorWhereItWas)
{
    window.open(10, 5, 8, 3, frameDouble, 0x1C, 0);
    window.setCursor(3, 2, 0);
    window.drawFrame(frameDouble);
    EXPECT_EQ(window.cursorColumn, 3);
    EXPECT_EQ(window.cursorRow, 2);
    // Drawing the ring and the fill must not move the window's cursor: the 'z' lands at 10 + 3 and
    // 5 + 2.
    window.print("z", 0);
    EXPECT_EQ(characterAt(13, 7), 'z');
}

TEST_F(TextWindowTest, BlankFrameKeepsTheStyleAndMoveToFramesAgain)
{
    window.open(10, 5, 4, 2, frameSingle, 0x1E, 0);
    window.drawFrame(frameSingle);
    window.print("ab", 0x4F);
    // Blanks the ring and the interior in the base attribute, not in the 4Fh of the last print.
    // The stored style stays single, and moveTo relies on it to draw the frame again.
    window.drawFrame(frameBlankKeepStyle);
    EXPECT_EQ(window.frameStyle, frameSingle);
    for (int row = 4; row < 8; row++) {
        EXPECT_EQ(textAt(9, row, 6), std::string(6, ' ')) << row;
        for (int column = 9; column < 15; column++)
            EXPECT_EQ(attributeAt(column, row), 0x1E);
    }

    // The position is that of the interior, so the new frame starts at 39, 11. The interior
    // arrives with the frame's fill, B2h, and the cursor and text attribute go back to their
    // starting values.
    window.moveTo(CursorPosition{40, 12});
    EXPECT_EQ(changedCells(9, 4, 6, 4), 0);   // the old place has its cells back
    EXPECT_EQ(textAt(39, 11, 6), "\xDA\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(textAt(39, 12, 6), "\xB3\xB2\xB2\xB2\xB2\xB3");
    EXPECT_EQ(textAt(39, 14, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
    EXPECT_EQ(window.left, 40);
    EXPECT_EQ(window.top, 12);
    EXPECT_EQ(window.cursorColumn, 0);
    EXPECT_EQ(window.cursorRow, 0);
    EXPECT_EQ(window.textAttribute, 0x1E);
    EXPECT_EQ(changedOutside(39, 11, 6, 4), 0);
}

// ---- save and restore -------------------------------------------------------------------------

TEST_F(TextWindowTest, CloseRestoresExactlyTheFrameRectangle)
{
    window.open(10, 5, 6, 3, frameDouble, 0x1C, 0);
    window.print("x", 0);   // the window writes one cell only
    // Column 12, row 5 is inside the frame, so close overwrites it: the restore puts back every
    // saved cell, not just those the window wrote.
    textMemoryWrite(5 * 80 + 12, 0x4321);   // a cell inside, changed by someone else
    textMemoryWrite(5 * 80 + 17, 0x1234);   // a cell just right of the frame
    textMemoryWrite(3 * 80 + 10, 0x5678);   // a cell just above it
    window.close();
    EXPECT_EQ(window.savedArea, nullptr);
    EXPECT_EQ(changedCells(9, 4, 8, 5), 0);
    EXPECT_EQ(gridCell(17, 5), 0x1234);
    EXPECT_EQ(gridCell(10, 3), 0x5678);
    // The frame covers columns 9 to 16 and rows 4 to 8, so only the two foreign cells outside it
    // remain changed.
    EXPECT_EQ(changedOutside(9, 4, 8, 5), 2);

    textMemoryWrite(6 * 80 + 11, 0x0F0F);
    window.close();   // nothing held: the screen stays as it is
    EXPECT_EQ(gridCell(11, 6), 0x0F0F);
}

TEST_F(TextWindowTest, OpeningAgainKeepsTheAreaItHolds)
{
    window.open(10, 5, 5, 1, frameDouble, 0x70, 0);
    window.drawFrame(frameDouble);
    uint16_t* held = window.savedArea;
    // The second open must not save again: it would store the framed screen, and closing would
    // then put the frame back.
    window.open(10, 5, 5, 1, frameDouble, 0x70, 0);
    EXPECT_EQ(window.savedArea, held);
    window.close();
    EXPECT_EQ(changedCells(0, 0, 80, 25), 0);   // the first save, not the framed screen
}

TEST_F(TextWindowTest, StackedWindowsCloseBackToTheScreenBeneath)
{
    TextWindow dialog;
    window.open(0, 0, 79, 23, frameSingle, 0x3F, 0);
    window.drawFrame(frameDouble);
    dialog.open(10, 10, 40, 3, frameDouble, 0x1C, 0);
    dialog.drawFrame(frameDouble);
    dialog.print("Save?", 0);
    // Windows must be closed in the reverse order of opening, as each restores the screen it
    // found. The dialog gives back the fill of the window beneath, which in turn gives back the
    // pattern.
    dialog.close();
    // Beneath the dialog: the interior fill of the double frame.
    EXPECT_EQ(textAt(9, 9, 42), std::string(42, (char)0xB0));
    window.close();
    EXPECT_EQ(changedCells(0, 0, 80, 25), 0);
}

TEST_F(TextWindowTest, DestroyingReleasesTheAreaWithoutRestoring)
{
    {
        TextWindow local;
        local.open(10, 5, 4, 2, frameSingle, 0x1E, 0);
        local.drawFrame(frameSingle);
    }
    // The frame corner is still on the screen: leaving the scope frees the memory only, so a
    // window that should vanish has to be closed first.
    EXPECT_EQ(characterAt(9, 4), 0xDA);
}

// ---- the grid behind the windows ----------------------------------------------------------------

TEST_F(TextWindowTest, WindowsPastTheScreenEdgesTouchOnlyCellsOnTheScreen)
{
    // The size is limited without regard to the corner, so 30 by 10 is kept although only ten
    // interior columns and five rows are on the screen.
    window.open(70, 20, 30, 10, frameDouble, 0x1C, 0);   // frame 69..100 x 19..30
    window.drawFrame(frameDouble);
    window.print("a line long enough to wrap onto the next rows of the window\n\n\n\n\n\n\n\n\n\n\nend", 0);
    EXPECT_EQ(characterAt(69, 19), 0xC9);
    // The last screen column still shows the top edge, because the right corner would be at column
    // 100.
    EXPECT_EQ(characterAt(79, 19), 0xCD);
    EXPECT_EQ(changedCells(0, 0, 80, 19), 0);
    window.close();
    // The part of the frame on the screen has its cells back. (The character service runs on into
    // the start of the next row, as the BIOS does; such cells lie outside the frame and stay.)
    EXPECT_EQ(changedCells(69, 19, 11, 6), 0);
    EXPECT_EQ(changedCells(0, 0, 80, 19), 0);
}

TEST_F(TextWindowTest, GridClipsEveryRectangleAndCursorToItsCells)
{
    // The arguments after the attribute are the top row, left column, bottom row and right column.
    // The area moves up one row, and the row left free is blanked in the given attribute.
    biosScrollUp(0x07, 22, 75, 250, 250);   // rows 22..24, columns 75..79
    EXPECT_EQ(gridCell(75, 22), patternCell(75, 23));
    EXPECT_EQ(gridCell(79, 23), patternCell(79, 24));
    EXPECT_EQ(gridCell(77, 24), 0x0720);
    EXPECT_EQ(gridCell(74, 22), patternCell(74, 22));
    biosScrollUp(0x07, 10, 10, 5, 5);      // empty: nothing moves
    EXPECT_EQ(changedCells(0, 0, 80, 22), 0);

    biosSetCursor(24, 78);
    // Cells 1998 and 1999 are the last of the grid, so two of the 500 characters are written.
    biosWriteCharAttr('#', 0x4E, 500);     // the last two cells, then the grid ends
    EXPECT_EQ(gridCell(78, 24), 0x4E23);
    EXPECT_EQ(gridCell(79, 24), 0x4E23);
    biosSetCursor(30, 5);
    biosWriteCharAttr('#', 0x4E, 3);       // off the grid: nothing
    // The column is checked by itself: as a plain index, row 2 and column 90 would be cell 250,
    // which is on the screen at row 3, column 10.
    biosSetCursor(2, 90);
    biosWriteCharAttr('#', 0x4E, 3);
    EXPECT_EQ(changedCells(0, 0, 80, 22), 0);

    // The grid has 25 * 80 = 2000 cells, so 2000 is the first index past its end.
    EXPECT_EQ(textMemoryRead(2000), 0);
    EXPECT_EQ(textMemoryRead(0xFFFF), 0);
    textMemoryWrite(2000, 0x1111);
    textMemoryWrite(0xFFFF, 0x1111);
    // Column 80 of row 0 is not taken as column 0 of row 1, although both give the index 80.
    EXPECT_EQ(gridCell(80, 0), 0);
    EXPECT_EQ(gridCell(-1, 3), 0);
}

TEST_F(TextWindowTest, CharacterServiceRunsOnIntoTheNextRow)
{
    biosSetCursor(3, 78);
    // Starts at cell 3 * 80 + 78 = 318 and fills 318 to 321; the last two are columns 0 and 1 of
    // row 4.
    biosWriteCharAttr(0xDB, 0x0C, 4);
    EXPECT_EQ(gridCell(78, 3), 0x0CDB);
    EXPECT_EQ(gridCell(79, 3), 0x0CDB);
    EXPECT_EQ(gridCell(0, 4), 0x0CDB);
    EXPECT_EQ(gridCell(1, 4), 0x0CDB);
    EXPECT_EQ(gridCell(2, 4), patternCell(2, 4));
    uint8_t row, column;
    biosGetCursor(&row, &column);
    EXPECT_EQ(column, 78);   // the service leaves the cursor alone
    EXPECT_EQ(row, 3);
    // A count of 0 writes nothing, so the cell under the cursor keeps its block character.
    biosWriteCharAttr('q', 0x0C, 0);
    EXPECT_EQ(gridCell(78, 3), 0x0CDB);
}

}  // namespace
