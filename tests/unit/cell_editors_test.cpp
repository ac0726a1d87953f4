// The cells' interactive editors over scripted keys and the screen grid: the letter and digits
// dialogs with their refusals, the mode and drive keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/row_commands.h"
#include "editor/table_view.h"
#include "screen/bios_dos.h"
#include "screen/host/text_grid.h"
#include "tests/fake/fake_keyboard.h"
#include "tests/unit/editor_screen_setup.h"
#include "tests/unit/screen_fixture.h"

namespace {

// Keys as the BIOS reports them: scan code high, character low.
enum : uint16_t {
    enter = 0x1C0D, escape = 0x011B, backspace = 0x0E08, space = 0x3920, left = 0x4B00, right = 0x4D00,
    del = 0x5300, f9 = 0x4300,
    digit0 = 0x0B30, digit1 = 0x0231, digit2 = 0x0332, digit3 = 0x0433, digit4 = 0x0534,
    digit5 = 0x0635, digit6 = 0x0736, digit7 = 0x0837, digit9 = 0x0A39,
    capitalA = 0x1E41, smallA = 0x1E61, capitalB = 0x3042, smallB = 0x3062, smallC = 0x2E63,
    capitalC = 0x2E43, capitalD = 0x2044, capitalY = 0x1559, capitalZ = 0x2C5A, smallX = 0x2D78,
    keypad2 = 0x5032, keypad0 = 0x5230,
    minus = 0x0C2D,
    cyrillicA = 0x21A0,   // "а" from a Russian layout on the F key
};

const std::vector<RowValues> fourRows = {
    // kind/letter   cylinder  mode        head  sector  drive
    {dataRow('A'),   0,        modeWrite,  0,    1,      0x00},
    {mbrRow,         0,        modeSystem, 0,    1,      0x80},
    {bootRow('C'),   0,        modeSystem, 1,    1,      0x80},
    {dataRow('D'),   1024,     modeWrite,  1,    2,      0x80},
};

// Row 3 stands in slot 3: screen column 28; table column c on screen row 5 + 3c.
enum { cellScreenColumn = 28 };
int cellScreenRow(int column) { return 5 + 3 * column; }

// Dialogs: inner area from column 30, row 10; the entry field at column 50 of the first line.
enum { dialogColumn = 30, dialogRow = 10, fieldScreenColumn = 50 };

class CellEditorTest : public EditorScreenTest {
protected:
    void SetUp() override
    {
        EditorScreenTest::SetUp();
        fakeKeyboard.reset();
        setWorkingRows(fourRows);
        startEditor();
    }
    void TearDown() override
    {
        fakeKeyboard.reset();
        EditorScreenTest::TearDown();
    }

    // The cursor on row 3 in that table column, the detail view for columns 3 to 5, as the
    // editor stands when Enter opens the cell.
    static TableItem& focus(int column)
    {
        if (column >= 3 && !detailView)
            toggleDetail(f9);
        workingTable.cursorSlot = 3;
        workingTable.currentColumn = (int16_t)column;
        redrawCursor(workingTable);
        return *workingTable.rows[3].cells[column];
    }

    // What the user sees at every wait for a key, in order.
    struct Seen {
        std::string field;
        std::vector<uint8_t> fieldAttributes;
        std::string line[3];
        uint8_t lineAttribute[3];
        std::vector<uint8_t> lineAttributes[3];
        std::string frameCorner[5];   // screen rows 9 to 13 at the frame's left column, two cells
        int cursorColumn, cursorRow;
    };
    std::vector<Seen> seen;

    void watchDialog(int fieldWidth)
    {
        fakeKeyboard.onWait = [this, fieldWidth] {
            Seen s;
            s.field = screenText(fieldScreenColumn, dialogRow, fieldWidth);
            for (int i = 0; i < fieldWidth; ++i)
                s.fieldAttributes.push_back(screenAttribute(fieldScreenColumn + i, dialogRow));
            for (int r = 0; r < 3; ++r) {
                s.line[r] = screenText(dialogColumn, dialogRow + r, 30);
                s.lineAttribute[r] = screenAttribute(dialogColumn, dialogRow + r);
                for (int i = 0; i < 30; ++i)
                    s.lineAttributes[r].push_back(screenAttribute(dialogColumn + i, dialogRow + r));
            }
            for (int r = 0; r < 5; ++r)
                s.frameCorner[r] = screenText(dialogColumn - 1, dialogRow - 1 + r, 2);
            gridCursor(&s.cursorColumn, &s.cursorRow);
            seen.push_back(s);
        };
    }

    static std::vector<uint8_t> screenBytes()
    {
        std::vector<uint8_t> bytes(4000);
        gridBytes(bytes.data());
        return bytes;
    }
};

// ---- letter dialog ---------------------------------------------------------------------------

const char letterRefusal[] = "   This disk not acsessible  ";

struct LetterCase {
    const char* what;
    uint8_t before;
    std::vector<uint16_t> keys;
    int result;
    uint8_t after;
    bool refused;
};

const LetterCase letterCases[] = {
    {"c stores C", dataRow('D'), {smallC, enter}, 1, dataRow('C'), false},
    {"23 stores X", dataRow('D'), {digit2, digit3, enter}, 1, dataRow('X'), false},
    {"0 stores A", dataRow('D'), {digit0, enter}, 1, dataRow('A'), false},
    {"1A stores B: the number stops at A", dataRow('D'), {digit1, capitalA, enter}, 1, dataRow('B'), false},
    {"blanks read as 0", dataRow('D'), {space, right, space, enter}, 1, dataRow('A'), false},
    {"Backspace at 1 moves the second character forward", dataRow('D'), {digit1, digit5, backspace, enter}, 1,
     dataRow('F'), false},
    {"Left goes back to the first position", dataRow('D'), {digit1, left, capitalB, enter}, 1, dataRow('B'), false},
    {"a letter of another layout is ignored", dataRow('D'), {cyrillicA, enter}, 1, dataRow('D'), false},
    {"ESC keeps the letter", dataRow('D'), {smallC, escape}, 0, dataRow('D'), false},
    {"Y is refused", dataRow('D'), {capitalY, enter, f9, escape}, 0, dataRow('D'), true},
    {"Z is refused", dataRow('D'), {capitalZ, enter, f9, escape}, 0, dataRow('D'), true},
    {"24 is refused", dataRow('D'), {digit2, digit4, enter, f9, escape}, 0, dataRow('D'), true},
    {"after a refusal the dialog starts again from the stored letter", dataRow('D'),
     {capitalY, enter, f9, enter}, 1, dataRow('D'), true},
    {"the kind of an MBR row stays", (uint8_t)(dataRow('D') | mbrRow), {smallC, enter}, 1,
     (uint8_t)(dataRow('C') | mbrRow), false},
};

TEST_F(CellEditorTest, LetterDialogStoresTheLetterOrRefusesIt)
{
    for (const LetterCase& c : letterCases) {
        SCOPED_TRACE(c.what);
        TableItem& cell = focus(columnLetter);
        workingTable.rows[3].kindLetter.stored = c.before;
        seen.clear();
        watchDialog(2);
        fakeKeyboard.script.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(cell.edit(1), c.result);
        EXPECT_EQ(workingTable.rows[3].kindLetter.stored, c.after);
        EXPECT_TRUE(fakeKeyboard.script.empty());
        bool refusalSeen = false;
        for (const Seen& s : seen)
            if (s.line[2].rfind(letterRefusal, 0) == 0 && s.lineAttribute[2] == 0x74)
                refusalSeen = true;
        EXPECT_EQ(refusalSeen, c.refused);
        fakeKeyboard.onWait = nullptr;
    }
}

TEST_F(CellEditorTest, LetterDialogShowsPromptAndFieldAndLeavesTheScreenAsItWas)
{
    TableItem& cell = focus(columnLetter);
    std::vector<uint8_t> before = screenBytes();
    watchDialog(2);
    fakeKeyboard.type({digit1, digit2, minus, escape});
    EXPECT_EQ(cell.edit(1), 0);
    ASSERT_EQ(seen.size(), 4u);
    // The prompt fills the three lines over the dialog's fill; the field stands behind the first.
    EXPECT_EQ(seen[0].line[0], "Enter letter of dickD ░░░░░░░░");
    EXPECT_EQ(seen[0].line[1], "or ones number░░░░░░░░░░░░░░░░");
    EXPECT_EQ(seen[0].line[2], "( A = 0 )░░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(seen[0].lineAttribute[0], 0x38);
    EXPECT_EQ(seen[0].frameCorner[0], "╔═");
    EXPECT_EQ(seen[0].frameCorner[4], "╚═");
    EXPECT_EQ(seen[0].fieldAttributes, (std::vector<uint8_t>{0x6F, 0x6F}));
    EXPECT_EQ(seen[0].cursorColumn, 50);
    EXPECT_EQ(seen[0].cursorRow, 10);
    // 1 at position 0; 2 at position 1 puts the cursor behind the field; - changes nothing but
    // brings the position back to the second character.
    EXPECT_EQ(seen[1].field, "1 ");
    EXPECT_EQ(seen[1].cursorColumn, 51);
    EXPECT_EQ(seen[2].field, "12");
    EXPECT_EQ(seen[2].cursorColumn, 52);
    EXPECT_EQ(seen[3].field, "12");
    EXPECT_EQ(seen[3].cursorColumn, 51);
    EXPECT_EQ(screenBytes(), before);
}

TEST_F(CellEditorTest, LetterRefusalCoversThePromptsLastLine)
{
    TableItem& cell = focus(columnLetter);
    watchDialog(2);
    fakeKeyboard.type({capitalZ, enter, f9, escape});
    EXPECT_EQ(cell.edit(1), 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].line[2], std::string(letterRefusal) + "░");
    std::vector<uint8_t> refusalAttributes(29, 0x74);
    refusalAttributes.push_back(0x3F);
    EXPECT_EQ(seen[2].lineAttributes[2], refusalAttributes);
    // The key after the refusal is dropped and the dialog starts again from the stored letter.
    EXPECT_EQ(seen[3].field, "D ");
    EXPECT_EQ(seen[3].line[2], "( A = 0 )░░░░░░░░░░░░░░░░░░░░░");
}

// ---- digits dialog ---------------------------------------------------------------------------

const char digitsRefusal[] = "This cylinder not acsessible ";

struct DigitsCase {
    const char* what;
    uint16_t before;
    std::vector<uint16_t> keys;
    int result;
    uint16_t after;
    const char* fieldBeforeLastKey;   // the field as the user sees it when the last key is read
    bool refused;
};

const DigitsCase digitsCases[] = {
    {"65535 is stored", 100, {digit6, digit5, digit5, digit3, digit5, enter}, 1, 65535, "65535", false},
    {"65536 is refused", 100, {digit6, digit5, digit5, digit3, digit6, enter, f9, escape}, 0, 100, "100  ", true},
    {"99999 is refused", 100, {digit9, digit9, digit9, digit9, digit9, enter, f9, escape}, 0, 100, "100  ", true},
    {"five blanks store 0", 123, {del, del, del, enter}, 1, 0, "     ", false},
    {"the sixth digit replaces the fifth", 0, {digit1, digit2, digit3, digit4, digit5, digit6, enter}, 1, 12346,
     "12346", false},
    {"Backspace at position 0 deletes nothing", 123, {backspace, enter}, 1, 123, "123  ", false},
    {"Del at position 0 deletes the first digit", 123, {del, enter}, 1, 23, "23   ", false},
    {"Backspace deletes the digit before the cursor", 0, {digit1, digit2, digit3, backspace, enter}, 1, 12, "12   ",
     false},
    {"reading stops at a blank", 0, {digit1, digit2, right, digit3, digit4, enter}, 1, 12, "12 34", false},
    {"Right stops at the fifth position", 12, {right, right, right, right, right, right, digit9, enter}, 1, 12,
     "12  9", false},
    {"Left and a digit overwrite", 123, {right, left, left, digit7, enter}, 1, 723, "723  ", false},
    {"other characters are ignored", 45, {smallX, cyrillicA, space, enter}, 1, 45, "45   ", false},
    {"ESC keeps the number", 123, {digit9, escape}, 0, 123, "923  ", false},
    {"after a refusal the dialog starts again from the stored number", 7,
     {digit9, digit9, digit9, digit9, digit9, enter, f9, enter}, 1, 7, "7    ", true},
};

TEST_F(CellEditorTest, DigitsDialogStoresTheNumberOrRefusesIt)
{
    for (const DigitsCase& c : digitsCases) {
        SCOPED_TRACE(c.what);
        TableItem& cell = focus(columnCylinder);
        workingTable.rows[3].cylinder.stored = c.before;
        seen.clear();
        watchDialog(5);
        fakeKeyboard.script.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(cell.edit(1), c.result);
        EXPECT_EQ(workingTable.rows[3].cylinder.stored, c.after);
        EXPECT_TRUE(fakeKeyboard.script.empty());
        ASSERT_EQ(seen.size(), c.keys.size());
        EXPECT_EQ(seen.back().field, c.fieldBeforeLastKey);
        bool refusalSeen = false;
        for (const Seen& s : seen)
            if (s.line[1] == std::string(digitsRefusal) + " " && s.lineAttribute[1] == 0x74)
                refusalSeen = true;
        EXPECT_EQ(refusalSeen, c.refused);
        fakeKeyboard.onWait = nullptr;
        // Closed again, the dialog leaves the cell drawn with its value.
        EXPECT_EQ(screenText(cellScreenColumn, cellScreenRow(columnCylinder), 5),
                  (std::to_string(c.after) + "     ").substr(0, 5));
    }
}

TEST_F(CellEditorTest, DigitTypedIntoTheCellOverwritesTheFirstPosition)
{
    // The typing command hands the key on through the type-ahead buffer: the editor's first key.
    focus(columnCylinder);
    watchDialog(5);
    fakeKeyboard.type({enter});
    EXPECT_EQ(typeIntoCell(digit5), -1);
    EXPECT_EQ(fakeKeyboard.pushes, std::vector<uint16_t>{digit5});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].field, "1024 ");
    EXPECT_EQ(seen[0].line[0], "Enter digits░░░░░░░░1024 ░░░░░");
    EXPECT_EQ(seen[0].line[1], "beg. number ░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(seen[1].field, "5024 ");
    EXPECT_EQ(seen[1].fieldAttributes, (std::vector<uint8_t>(5, 0x6F)));
    EXPECT_EQ(seen[1].cursorColumn, 51);
    EXPECT_EQ(seen[1].cursorRow, 10);
    EXPECT_EQ(workingTable.rows[3].cylinder.stored, 5024);
    EXPECT_EQ(screenText(cellScreenColumn, cellScreenRow(columnCylinder), 5), "5024 ");
}

TEST_F(CellEditorTest, DigitsRefusalScrollsTheTwoLineDialog)
{
    TableItem& cell = focus(columnHead);
    watchDialog(5);
    fakeKeyboard.type({digit7, digit7, digit7, digit7, digit7, enter, f9, escape});
    EXPECT_EQ(cell.edit(1), 0);
    ASSERT_EQ(seen.size(), 8u);
    // The message on the line below the dialog moves "beg. number " up and fills the second line,
    // the line that came in taking the message's attribute.
    EXPECT_EQ(seen[6].line[0], "beg. number ░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(seen[6].line[1], std::string(digitsRefusal) + " ");
    EXPECT_EQ(seen[6].lineAttributes[1], std::vector<uint8_t>(30, 0x74));
    // The frame's bottom is not touched.
    EXPECT_EQ(seen[6].frameCorner[3], "╚═");
    EXPECT_EQ(seen[7].line[0], "Enter digits░░░░░░░░1    ░░░░░");
    EXPECT_EQ(workingTable.rows[3].head.stored, 1);
}

// ---- mode and drive keys ---------------------------------------------------------------------

struct KeyCase {
    uint16_t key;
    uint16_t before;
    uint16_t after;
    const char* shown;   // the cell's five screen cells; '#' is a cell left as it was
};

const char* const modeTexts[] = {"Write", " Read", " Sys ", "Hiden", "Ignor"};

const KeyCase modeCases[] = {
    {0x1157, modeIgnore, modeWrite, "Write"},  {0x1177, modeIgnore, modeWrite, "Write"},
    {0x1352, modeWrite, modeRead, " Read"},    {0x1372, modeWrite, modeRead, " Read"},
    {0x1F53, modeWrite, modeSystem, " Sys "},  {0x1F73, modeWrite, modeSystem, " Sys "},
    {0x2348, modeWrite, modeHidden, "Hiden"},  {0x2368, modeWrite, modeHidden, "Hiden"},
    {0x1749, modeWrite, modeIgnore, "Ignor"},  {0x1769, modeWrite, modeIgnore, "Ignor"},
    {space, modeWrite, modeRead, " Read"},     {space, modeHidden, modeIgnore, "Ignor"},
    {space, modeIgnore, modeWrite, "Write"},   {escape, modeSystem, modeSystem, " Sys "},
    {smallX, modeSystem, modeSystem, " Sys "}, {cyrillicA, modeRead, modeRead, " Read"},
    // An R with another scan code is not the R key.
    {0x0052, modeWrite, modeWrite, "Write"},
};

TEST_F(CellEditorTest, ModeKeySetsTheNamedModeAndRedrawsTheCell)
{
    for (const KeyCase& c : modeCases) {
        SCOPED_TRACE(testing::Message() << std::hex << "key " << c.key << " on mode " << c.before);
        TableItem& cell = focus(columnMode);
        workingTable.rows[3].mode.stored = c.before;
        for (int i = 0; i < 5; ++i)
            textMemoryWrite((uint16_t)(cellScreenRow(columnMode) * 80 + cellScreenColumn + i), 0x0B00 | '#');
        fakeKeyboard.type({c.key});
        EXPECT_EQ(cell.edit(1), 1);
        EXPECT_EQ(workingTable.rows[3].mode.stored, c.after);
        EXPECT_EQ(screenText(cellScreenColumn, cellScreenRow(columnMode), 5), c.shown);
        EXPECT_TRUE(fakeKeyboard.script.empty());
    }
}

TEST_F(CellEditorTest, SpaceStepsThroughEveryMode)
{
    for (int step = 1; step <= 5; ++step) {
        TableItem& cell = focus(columnMode);
        fakeKeyboard.type({space});
        EXPECT_EQ(cell.edit(1), 1);
        EXPECT_EQ(workingTable.rows[3].mode.stored, step % 5);
        EXPECT_EQ(screenText(cellScreenColumn, cellScreenRow(columnMode), 5), modeTexts[step % 5]);
    }
}

const KeyCase driveCases[] = {
    {capitalD, 0x00, 0x81, " HD1 "},  {0x2064, 0x00, 0x81, " HD1 "},  {digit3, 0x00, 0x81, " HD1 "},
    {digit0, 0x81, 0x00, "  A  "},    {capitalA, 0x81, 0x00, "  A  "}, {smallA, 0x81, 0x00, "  A  "},
    {digit1, 0x00, 0x01, "  B  "},    {capitalB, 0x00, 0x01, "  B  "}, {smallB, 0x00, 0x01, "  B  "},
    {digit2, 0x00, 0x80, " HD0 "},    {capitalC, 0x00, 0x80, " HD0 "}, {smallC, 0x00, 0x80, " HD0 "},
    {space, 0x00, 0x01, "  B  "},     {space, 0x01, 0x80, " HD0 "},    {space, 0x80, 0x81, " HD1 "},
    {space, 0x81, 0x00, "  A  "},     {space, 0x82, 0x82, "HD2##"},
    // Keypad digits and other layouts have other codes: the drive stays.
    {keypad2, 0x00, 0x00, "  A  "},   {keypad0, 0x81, 0x81, " HD1 "},  {cyrillicA, 0x80, 0x80, " HD0 "},
    {escape, 0x01, 0x01, "  B  "},
};

TEST_F(CellEditorTest, DriveKeySetsTheNamedDriveAndRedrawsTheCell)
{
    for (const KeyCase& c : driveCases) {
        SCOPED_TRACE(testing::Message() << std::hex << "key " << c.key << " on drive " << c.before);
        TableItem& cell = focus(columnDrive);
        workingTable.rows[3].drive.stored = c.before;
        for (int i = 0; i < 5; ++i)
            textMemoryWrite((uint16_t)(cellScreenRow(columnDrive) * 80 + cellScreenColumn + i), 0x0B00 | '#');
        fakeKeyboard.type({c.key});
        EXPECT_EQ(cell.edit(1), 1);
        EXPECT_EQ(workingTable.rows[3].drive.stored, c.after);
        EXPECT_EQ(screenText(cellScreenColumn, cellScreenRow(columnDrive), 5), c.shown);
        EXPECT_TRUE(fakeKeyboard.script.empty());
    }
}

}  // namespace
