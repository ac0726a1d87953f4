// The editor's screen drawn on the screen grid: frame, logo, cell texts, hint line, and the whole
// screen of the sample disk.
#include <gtest/gtest.h>

#include <string>

#include "editor/hint_line.h"
#include "editor/screen_frame.h"
#include "editor/table_view.h"
#include "screen/bios_dos.h"
#include "screen/text_window.h"
#include "table/disk_survey.h"
#include "table/survey_state.h"
#include "tests/unit/editor_screen_setup.h"
#include "tests/unit/screen_fixture.h"

namespace {

// ---- screen frame ----------------------------------------------------------------------------

class ScreenFrame : public EditorScreenTest {};

TEST_F(ScreenFrame, KeyBarAndLogoStandApart)
{
    ScreenFixtures fixtures = ScreenFixtures::load("editor_screen/screen_frame.txt");
    openScreenWindow();
    drawScreenFrame();
    EXPECT_EQ(fixtures.actual("top"), fixtures.expected("top"));
    // The key bar ends at column 49 on row 1 and column 19 on row 2; the logo starts at 64.
    EXPECT_EQ(screenAttribute(49, 1), 0x38);
    EXPECT_EQ(screenText(50, 1, 14), std::string(14, ' '));
    EXPECT_EQ(screenAttribute(50, 1), 0x3F);
    EXPECT_EQ(screenAttribute(19, 2), 0x38);
    EXPECT_EQ(screenText(20, 2, 44), std::string(44, ' '));
    EXPECT_EQ(screenAttribute(20, 2), 0x3F);
    EXPECT_EQ(screenText(64, 1, 10), "█▀▀▀▀▀▀▀▀█");
    EXPECT_EQ(screenText(63, 2, 12), " █ Kolvex █ ");
    EXPECT_EQ(screenText(64, 3, 10), "█▄▄▄▄▄▄▄▄█");
    EXPECT_EQ(screenWindow.textAttribute, 0x7E);
}

TEST_F(ScreenFrame, CaptionsFollowTheView)
{
    ScreenFixtures fixtures = ScreenFixtures::load("editor_screen/screen_frame.txt");
    openScreenWindow();
    drawScreenFrame();
    EXPECT_EQ(fixtures.actual("captions_normal"), fixtures.expected("captions_normal"));
    detailView = 1;
    drawScreenFrame();
    EXPECT_EQ(fixtures.actual("captions_detail"), fixtures.expected("captions_detail"));
    // Back to the normal view: clearing the window takes the detail captions away again.
    detailView = 0;
    drawScreenFrame();
    EXPECT_EQ(fixtures.actual("captions_normal"), fixtures.expected("captions_normal"));
}

TEST_F(ScreenFrame, TheSurveysNoticeStandsBetweenTheKeyBarAndTheTableInBothViews)
{
    surveyState.firstDriveLeftOut = 0x81;
    const std::string notice = "Table full from HD1 on: partitions not listed stay System";
    openScreenWindow();
    for (int view : {0, 1, 0}) {
        SCOPED_TRACE(view);
        detailView = (int16_t)view;
        drawScreenFrame();
        EXPECT_EQ(screenText(1, 3, 63), notice + std::string(63 - notice.size(), ' '));
        for (size_t i = 0; i < notice.size(); i++)
            EXPECT_EQ(screenAttribute(1 + (int)i, 3), 0x4E) << i;
        EXPECT_EQ(screenAttribute(1 + (int)notice.size(), 3), 0x3F);
        EXPECT_EQ(screenText(64, 3, 10), "█▄▄▄▄▄▄▄▄█");
        EXPECT_EQ(screenText(1, 2, 19), "Spase|Enter Change ");
        EXPECT_EQ(screenText(0, 4, 80), "║" + std::string(78, ' ') + "║") << "the table's rows stay free";
    }
}

TEST_F(ScreenFrame, LogoGoesWhereItIsAsked)
{
    openScreenWindow();
    screenWindow.clear();
    drawLogo(CursorPosition{2, 10});
    EXPECT_EQ(screenText(3, 11, 10), "█▀▀▀▀▀▀▀▀█");
    EXPECT_EQ(screenText(3, 12, 10), "█ Kolvex █");
    EXPECT_EQ(screenText(3, 13, 10), "█▄▄▄▄▄▄▄▄█");
    const uint8_t middle[10] = {0x7E, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7E};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(screenAttribute(3 + i, 11), 0x7E) << i;
        EXPECT_EQ(screenAttribute(3 + i, 12), middle[i]) << i;
        EXPECT_EQ(screenAttribute(3 + i, 13), 0x7E) << i;
    }
    EXPECT_EQ(screenText(2, 12, 1), " ");
    EXPECT_EQ(screenText(13, 12, 1), " ");
}

// ---- cell texts ------------------------------------------------------------------------------

enum CellClass { letterCell, numberCell, modeCell, driveCell };

struct CellCase {
    CellClass cellClass;
    uint16_t value;
    const char* shown;  // the cell's five screen cells; '#' is a cell left as it was
    int result;
};

// What each cell draws at the list window's cursor, over a cell prefilled with '#'.
const CellCase cellCases[] = {
    {letterCell, 0x00, "  A  ", 0},
    {letterCell, 0x20, "  E  ", 0},   // data row, letter index 4
    {letterCell, 0xE8, "  ^  ", 0},   // letter index 29: the character A + 29
    {letterCell, 0xF8, "  -  ", 0},   // letter index 31: a partition without a DOS letter
    {letterCell, 0xF0, ">1023", 0},   // letter index 30: the area beyond cylinder 1023
    {letterCell, 0x01, " MBR ", 0},
    {letterCell, 0xF9, " MBR ", 0},   // letter bits do not show on a structural row
    {letterCell, 0x02, "PART ", 0},
    {letterCell, 0x13, " BOOT", 0},
    {letterCell, 0x04, "EXTND", 0},
    {letterCell, 0x05, "?????", 0},
    {letterCell, 0x06, "?????", 0},
    {letterCell, 0x07, "?????", 0},
    {numberCell, 0, "0    ", 0},
    {numberCell, 7, "7    ", 0},
    {numberCell, 800, "800  ", 0},
    {numberCell, 10000, "10000", 0},
    {numberCell, 65535, "65535", 0},
    {modeCell, 0, "Write", 1},
    {modeCell, 1, " Read", 1},
    {modeCell, 2, " Sys ", 1},
    {modeCell, 3, "Hiden", 1},
    {modeCell, 4, "Ignor", 1},
    {modeCell, 5, "#####", 1},       // no mode: nothing drawn
    {modeCell, 0xFFFF, "#####", 1},
    {driveCell, 0x00, "  A  ", 1},
    {driveCell, 0x01, "  B  ", 1},
    {driveCell, 0x80, " HD0 ", 1},
    {driveCell, 0x81, " HD1 ", 1},
    {driveCell, 0x82, "HD2##", 1},   // shorter texts leave the rest of the cell as it was
    {driveCell, 0x8A, "HD10#", 1},
    {driveCell, 0xFF, "HD127", 1},
    {driveCell, 0x02, "2####", 1},
    {driveCell, 0x7F, "127##", 1},
};

class CellTexts : public EditorScreenTest {};

TEST_F(CellTexts, EachCellDrawsItsText)
{
    for (const CellCase& c : cellCases) {
        SCOPED_TRACE(testing::Message() << "class " << c.cellClass << " value " << c.value);
        fillScreen('#', 0x1E);
        setWorkingRows({{0, 0, 0, 0, 0, 0}});
        TableRow& row = workingTable.rows[0];
        TableItem* cell = nullptr;
        switch (c.cellClass) {
        case letterCell: row.kindLetter.stored = (uint8_t)c.value; cell = &row.kindLetter; break;
        case numberCell: row.head.stored = c.value; cell = &row.head; break;
        case modeCell: row.mode.stored = c.value; cell = &row.mode; break;
        case driveCell: row.drive.stored = c.value; cell = &row.drive; break;
        }
        // Slot 2, table column 1 of the list window: screen column 22, row 8.
        setupView(workingTable, 10, 5, 6, 3, 11, 3);
        workingTable.listWindow.setCursor(12, 3, 0);
        EXPECT_EQ(cell->edit(0), c.result);
        EXPECT_EQ(screenText(21, 8, 7), std::string("#") + c.shown + "#");
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(screenAttribute(22 + i, 8), c.shown[i] == '#' ? 0x1E : 0x0B) << "cell " << i;
        workingTable.cursorBox.close();
        workingTable.listWindow.close();
    }
}

// ---- hint line -------------------------------------------------------------------------------

struct HintCase {
    int16_t column;
    uint16_t value;
    const char* fixture;
};

const HintCase hintCases[] = {
    {columnLetter, 0x20, "letter_data_E"},
    {columnLetter, 0x01, "letter_mbr"},
    {columnLetter, 0xF9, "letter_mbr"},         // the letter bits do not matter
    {columnLetter, 0x13, "letter_boot"},
    {columnLetter, 0x04, "letter_extended"},
    {columnLetter, 0x02, "letter_unnamed"},
    {columnLetter, 0x05, "letter_unnamed"},
    {columnLetter, 0x07, "letter_unnamed"},
    {columnLetter, 0x1320, "letter_data_E"},    // only the stored byte counts
    {columnLetter, 0xF8, "letter_no_letter"},   // letter index 31: a partition DOS gives no letter
    {columnLetter, 0xF0, "letter_past_limit"},  // letter index 30: the area beyond cylinder 1023
    {columnCylinder, 500, "cylinder"},
    {columnMode, 0, "mode_write"},
    {columnMode, 1, "mode_read"},
    {columnMode, 2, "mode_system"},
    {columnMode, 3, "mode_hidden"},
    {columnMode, 4, "mode_ignore"},
    {columnMode, 9, "mode_unknown"},
    {columnHead, 1, "head"},
    {columnSector, 63, "sector"},
    {columnDrive, 0x00, "drive_a"},
    {columnDrive, 0x01, "drive_b"},
    {columnDrive, 0x80, "drive_hd0"},
    {columnDrive, 0x81, "drive_hd1"},
    {columnDrive, 0x82, "drive_other"},
    {columnDrive, 0x02, "drive_other"},
};

class HintLine : public EditorScreenTest {};

TEST_F(HintLine, PiecesStandAtTheirColumns)
{
    ScreenFixtures fixtures = ScreenFixtures::load("editor_screen/hint_lines.txt");
    openScreenWindow();
    for (const HintCase& c : hintCases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " value " << c.value);
        // The longest line first: every call rewrites the whole line and keeps nothing.
        showHint(columnMode, modeSystem);
        showHint(c.column, c.value);
        EXPECT_EQ(fixtures.actual(c.fixture), fixtures.expected(c.fixture));
        EXPECT_EQ(screenWindow.textAttribute, 0x0F);
    }
}

TEST_F(HintLine, DataRowNamesItsLetterAndNoEdit)
{
    openScreenWindow();
    showHint(columnLetter, dataRow('E'));
    // Window column 39 is screen column 40; NO EDIT covers window columns 71-77.
    EXPECT_EQ(screenText(40, 23, 1), "E");
    EXPECT_EQ(screenAttribute(40, 23), 0x0C);
    EXPECT_EQ(screenText(72, 23, 7), "NO EDIT");
    const uint8_t noEdit[7] = {0x0F, 0x0F, 0x07, 0x0F, 0x0F, 0x0F, 0x0F};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(screenAttribute(72 + i, 23), noEdit[i]) << i;
    // The line stays inside screenWindow's frame.
    EXPECT_EQ(screenText(0, 23, 1), "║");
    EXPECT_EQ(screenText(79, 23, 1), "║");
}

TEST_F(HintLine, HiddenOffersTheOtherFourModes)
{
    openScreenWindow();
    showHint(columnMode, modeHidden);
    EXPECT_EQ(screenText(1, 23, 15), " Keys W R I S H");
    for (int column = 6; column <= 14; ++column)
        EXPECT_EQ(screenAttribute(column, 23), 0x0E) << column;
    EXPECT_EQ(screenAttribute(15, 23), 0x0C);
}

// ---- the whole screen ------------------------------------------------------------------------

class SampleDiskScreen : public EditorScreenTest {};

TEST_F(SampleDiskScreen, NormalView)
{
    ScreenFixtures fixtures = ScreenFixtures::load("editor_screen/sample_normal.txt");
    setWorkingRows(sampleDisk);
    startEditor();
    EXPECT_EQ(fixtures.actual("normal"), fixtures.expected("normal"));
    uint8_t row = 0, column = 0;
    biosGetCursor(&row, &column);
    EXPECT_EQ(column, 10);
    EXPECT_EQ(row, 5);
}

TEST_F(SampleDiskScreen, DetailViewAndBack)
{
    ScreenFixtures normal = ScreenFixtures::load("editor_screen/sample_normal.txt");
    ScreenFixtures detail = ScreenFixtures::load("editor_screen/sample_detail.txt");
    setWorkingRows(sampleDisk);
    startEditor();
    EXPECT_EQ(toggleDetail(0x4300), 0x4300);
    EXPECT_EQ(detailView, 1);
    EXPECT_EQ(detail.actual("detail"), detail.expected("detail"));
    EXPECT_EQ(toggleDetail(0x4300), 0x4300);
    EXPECT_EQ(detailView, 0);
    EXPECT_EQ(normal.actual("normal"), normal.expected("normal"));
}

}  // namespace
