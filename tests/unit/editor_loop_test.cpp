// The editor's frame and key loop: the key map, dispatch with a flush after every handler, the
// three ways out (ESC with the save question, Alt-X, Ctrl-C), F2, and the user's screen and
// cursor given back at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/image_template.h"
#include "editor/help_page.h"
#include "editor/key_table.h"
#include "editor/quit_commands.h"
#include "editor/row_commands.h"
#include "editor/run_editor.h"
#include "editor/table_view.h"
#include "linux/driver_dump.h"
#include "screen/host/text_grid.h"
#include "screen/text_window.h"
#include "table/interval_table.h"
#include "tests/fake/fake_disk.h"
#include "tests/fake/fake_keyboard.h"
#include "tests/fake/file_faults.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/out_of_order_disk.h"
#include "tests/fixtures/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
enum : uint16_t {
    esc = 0x011B, altX = 0x2D00, ctrlC = 0x2E03, f2 = 0x3C00, enter = 0x1C0D, right = 0x4D00,
    bigY = 0x1559, smallY = 0x1579, bigN = 0x314E, smallN = 0x316E,
    otherLayoutY = 0x2C59,   // the character Y with another key's scan code
    ctrlBreak = 0x0000,
    del = 0x5300, ins = 0x5200, letterA = 0x1E61,
};

// Without hard disks the survey leaves the four floppy rows.
std::vector<ExpectedRow> floppyRows()
{
    std::vector<ExpectedRow> rows = sample0Rows();
    rows.resize(4);
    return rows;
}

std::string cellsAt(int column, int row, int width)
{
    std::string s;
    for (int i = 0; i < width; i++) {
        uint8_t c = (uint8_t)gridCell(column + i, row);
        s += (c >= 0x20 && c < 0x7F) ? (char)c : '.';
    }
    return s;
}
uint8_t attributeAt(int column, int row) { return (uint8_t)(gridCell(column, row) >> 8); }

std::vector<ExpectedRow> workingRows()
{
    std::vector<ExpectedRow> rows;
    for (int i = 0; i < workingTable.count; i++) {
        const TableRow& r = workingTable.rows[i];
        rows.push_back({r.cylinder.stored, r.mode.stored, r.head.stored, r.sector.stored, r.drive.stored});
    }
    return rows;
}

class EditorLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakeKeyboard.reset();
        fakeDisk.reset();
        editorRunning = 1;
        detailView = 0;
        // The user's screen before the editor: a pattern, the cursor somewhere in it.
        gridReset(0x1E2E);
        setCursorPosition(CursorPosition{7, 3});
        gridBytes(screenBefore);
        templateBefore.assign(imageTemplate, imageTemplate + imageLength);
    }
    void TearDown() override
    {
        workingTable.cursorBox.close();
        workingTable.listWindow.close();
        screenWindow.close();
        editorRunning = 1;
    }
    bool fileWritten() const { return fs::exists(folder / "zonlok.com"); }

    ScratchFolder scratch{"editor-loop"};
    const fs::path folder = scratch.path;
    uint8_t screenBefore[4000];
    std::vector<uint8_t> templateBefore;
};

TEST_F(EditorLoop, KeyTableBindsTheKeysInMatchOrder)
{
    struct Binding {
        uint16_t low, high;
        int16_t (*handler)(uint16_t);
    };
    const std::vector<Binding> expected = {
        {0x011B, 0x011B, askSaveAndQuit}, {0x2D00, 0x2D00, quitEditor}, {0x2E03, 0x2E03, quitEditor},
        {0x5200, 0x5200, insertRow}, {0x5300, 0x5300, deleteRow}, {0x4F00, 0x4F00, cursorEnd},
        {0x4700, 0x4700, cursorHome}, {0x4800, 0x4800, cursorUp}, {0x5000, 0x5000, cursorDown},
        {0x4D00, 0x4D00, cursorRight}, {0x4B00, 0x4B00, cursorLeft}, {0x3B00, 0x3B00, showHelp},
        {0x4300, 0x4300, toggleDetail}, {0x4200, 0x4200, sortRows}, {0x4100, 0x4100, optimizeRows},
        {0x3C00, 0x3C00, saveTable}, {0x1C0D, 0x1C0D, changeCell}, {0x6A00, 0x6A00, showReservedNotice},
        {0x6000, 0x6000, showReservedNotice}, {0x0000, 0xFFFF, typeIntoCell},
    };
    ASSERT_EQ((size_t)keyTableLength, expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keyTable[i].low, expected[i].low);
        EXPECT_EQ(keyTable[i].high, expected[i].high);
        EXPECT_EQ(keyTable[i].handler, expected[i].handler);
    }
}

// Handlers of a small test table.
std::vector<uint16_t> handled;
int16_t keepGoing(uint16_t key)
{
    handled.push_back(key);
    return 1;
}
int16_t shadowed(uint16_t key)
{
    handled.push_back((uint16_t)~key);
    return 1;
}
// Keys the user types while this handler works land in the type-ahead buffer.
int16_t slowHandler(uint16_t key)
{
    handled.push_back(key);
    fakeKeyboard.buffer.push_back(0x1E61);
    fakeKeyboard.buffer.push_back(0x1E61);
    return 1;
}
int16_t stop(uint16_t key)
{
    handled.push_back(key);
    return 0;
}

TEST_F(EditorLoop, DispatchTakesTheFirstMatchingRangeFlushesAfterEveryHandlerAndReturnsTheLastKey)
{
    const KeyBinding table[] = {
        {0x0100, 0x01FF, keepGoing},
        {0x0150, 0x0150, shadowed},    // never reached: the range above holds it
        {0x0200, 0x0200, slowHandler},
        {0x8000, 0xFFFF, keepGoing},   // compared unsigned
        {0x0000, 0xFFFF, stop},
    };
    handled.clear();
    fakeKeyboard.type({0x0150, 0x0200, 0x0101, 0xFF00, 0x0300, 0x0101});
    uint16_t last = dispatchKeys(table, 5);
    EXPECT_EQ(last, 0x0300);
    // The two keys typed during the slow handler were dropped, never handled.
    EXPECT_EQ(handled, (std::vector<uint16_t>{0x0150, 0x0200, 0x0101, 0xFF00, 0x0300}));
    EXPECT_TRUE(fakeKeyboard.buffer.empty());
    EXPECT_EQ(fakeKeyboard.script.size(), 1u) << "dispatch stops at the handler that returned 0";
}

TEST_F(EditorLoop, TheWaysOutAndTheAnswersOfTheSaveQuestion)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        bool fileWritten;
    };
    const std::vector<Case> cases = {
        {"ESC ESC: the dialog closes, the editor goes on", {esc, esc, altX}, false},
        {"ESC F2: F2 is not executed", {esc, f2, altX}, false},
        {"ESC Y, ESC in the file dialog: no file, the editor stays", {esc, bigY, esc, altX}, false},
        {"ESC y, Enter in the file dialog: the file, the editor ends", {esc, smallY, enter}, true},
        {"ESC N: ends without a file or a further question", {esc, bigN}, false},
        {"ESC n", {esc, smallN}, false},
        {"a Y with another scan code is not yes", {esc, otherLayoutY, altX}, false},
        {"Alt-X ends at once", {altX}, false},
        {"Ctrl-C, 2E03h, ends at once", {ctrlC}, false},
        {"0000h reaches typeIntoCell and is ignored", {ctrlBreak, altX}, false},
        {"F2 saves and the editor stays", {f2, enter, altX}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder / "zonlok.com");
        fakeKeyboard.reset();
        editorRunning = 1;
        fakeKeyboard.script.assign(c.keys.begin(), c.keys.end());
        runEditor();
        EXPECT_EQ(editorRunning, 0);
        EXPECT_EQ(fakeKeyboard.keysRead, c.keys) << "every key read once, none left over";
        EXPECT_EQ(fakeKeyboard.emptyWaits, 0);
        EXPECT_EQ(fileWritten(), c.fileWritten);
        if (c.fileWritten) {
            EXPECT_EQ(readBytes("zonlok.com"), expectedDriverFile(templateBefore, floppyRows()));
        }
        EXPECT_EQ(workingRows(), floppyRows()) << "the table is unchanged";
        workingTable.cursorBox.close();
        workingTable.listWindow.close();
    }
}

TEST_F(EditorLoop, ResultsOfTheQuitAndSaveHandlers)
{
    // The save question: 0 after Y, N or ESC, else the answer's code. N ends the editor, Y only
    // once the file is written (ESC in the file dialog writes none).
    struct Answer {
        const char* what;
        std::vector<uint16_t> keys;   // the answer, then the file dialog's key after Y
        int16_t result;
        int16_t runningAfter;
    };
    const std::vector<Answer> answers = {
        {"Y", {bigY, esc}, 0, 1},
        {"y", {smallY, esc}, 0, 1},
        {"N", {bigN}, 0, 0},
        {"n", {smallN}, 0, 0},
        {"ESC", {esc}, 0, 1},
        {"F2", {f2}, (int16_t)0x3C00, 1},
        {"a Y with another scan code", {otherLayoutY}, (int16_t)0x2C59, 1},
        {"Ctrl-C", {ctrlC}, (int16_t)0x2E03, 1},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.what);
        fakeKeyboard.reset();
        editorRunning = 1;
        fakeKeyboard.script.assign(a.keys.begin(), a.keys.end());
        EXPECT_EQ(askSaveAndQuit(esc), a.result);
        EXPECT_EQ(editorRunning, a.runningAfter);
        EXPECT_EQ(fakeKeyboard.keysRead, a.keys);
        EXPECT_FALSE(fileWritten());
    }
    // Alt-X and Ctrl-C: 0 at once, nothing read; F2: 1, the editor goes on.
    fakeKeyboard.reset();
    editorRunning = 1;
    EXPECT_EQ(quitEditor(altX), 0);
    EXPECT_EQ(editorRunning, 0);
    editorRunning = 1;
    EXPECT_EQ(quitEditor(ctrlC), 0);
    EXPECT_EQ(editorRunning, 0);
    EXPECT_TRUE(fakeKeyboard.keysRead.empty());
    editorRunning = 1;
    fakeKeyboard.type({esc});
    EXPECT_EQ(saveTable(f2), 1);
    EXPECT_EQ(editorRunning, 1);
    EXPECT_EQ(fakeKeyboard.keysRead, std::vector<uint16_t>{esc});
}

TEST_F(EditorLoop, EscapeShowsTheSaveQuestion)
{
    std::string question;
    uint8_t frame = 0, text = 0, y = 0, slash = 0, n = 0;
    fakeKeyboard.onWait = [&] {
        if (fakeKeyboard.keysRead.size() != 1)
            return;
        question = cellsAt(10, 11, 33);
        frame = attributeAt(9, 9);
        text = attributeAt(11, 11);
        y = attributeAt(10 + 28, 11);
        slash = attributeAt(10 + 29, 11);
        n = attributeAt(10 + 30, 11);
    };
    fakeKeyboard.type({esc, esc, altX});
    runEditor();
    EXPECT_EQ(question, " Save configuration to file(Y/N)?");
    EXPECT_EQ(frame, 0x1C);
    EXPECT_EQ(text, 0x1E);
    EXPECT_EQ(y, 0x1F);
    EXPECT_EQ(slash, 0x1E);
    EXPECT_EQ(n, 0x1F);
}

TEST_F(EditorLoop, AHeldKeyRunsOnceAndTheKeysQueuedMeanwhileAreDropped)
{
    fakeKeyboard.typeAhead({right, right, right});
    fakeKeyboard.type({altX});
    runEditor();
    EXPECT_EQ(workingTable.firstRow + workingTable.cursorSlot, 1);
    EXPECT_TRUE(fakeKeyboard.buffer.empty());
}

TEST_F(EditorLoop, TheUsersScreenAndCursorComeBackWhenTheEditorEnds)
{
    bool editorShown = false;
    fakeKeyboard.onWait = [&] {
        uint8_t now[4000];
        gridBytes(now);
        editorShown = !std::equal(now, now + 4000, screenBefore);
    };
    fakeKeyboard.type({esc, bigN});
    runEditor();
    EXPECT_TRUE(editorShown);
    uint8_t after[4000];
    gridBytes(after);
    EXPECT_TRUE(std::equal(after, after + 4000, screenBefore));
    int column, row;
    gridCursor(&column, &row);
    EXPECT_EQ(column, 7);
    EXPECT_EQ(row, 3);
}
TEST_F(EditorLoop, EscapeYesEndsTheEditorOnlyWhenTheFileIsWritten)
{
    // After a save that wrote nothing the editor is still there with its table: the next key
    // (Right) moves the cursor and Alt-X ends it. A written file ends it at once.
    std::vector<uint16_t> fiftyOneRows(47, ins);   // Ins on row 0: 4 rows become 51
    std::vector<ExpectedRow> tooLong = floppyRows();
    tooLong.insert(tooLong.begin(), 47, tooLong[0]);
    struct Case {
        const char* what;
        std::vector<uint16_t> edits;     // before ESC Y
        std::vector<uint16_t> dialog;    // the file dialog's keys; a letter closes a message
        long writeRoom;
        bool written;
        std::vector<ExpectedRow> rows;
    };
    const std::vector<Case> cases = {
        {"51 rows: too long for a file", fiftyOneRows, {letterA}, -1, false, tooLong},
        {"a name that cannot be created", {}, {del, del, del, del, del, del, del, del, del, del, enter, letterA}, -1,
         false, floppyRows()},
        {"a failed write", {}, {enter, letterA}, 0, false, floppyRows()},
        {"a good name", {}, {enter}, -1, true, floppyRows()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder / "zonlok.com");
        fakeKeyboard.reset();
        fileFaults.reset();
        fileFaults.writeRoom = c.writeRoom;
        editorRunning = 1;
        fakeKeyboard.script.assign(c.edits.begin(), c.edits.end());
        fakeKeyboard.script.push_back(esc);
        fakeKeyboard.script.push_back(smallY);
        fakeKeyboard.script.insert(fakeKeyboard.script.end(), c.dialog.begin(), c.dialog.end());
        if (!c.written) {
            fakeKeyboard.script.push_back(right);
            fakeKeyboard.script.push_back(altX);
        }
        std::string keyBar;
        fakeKeyboard.onWait = [&] {
            if (fakeKeyboard.script.size() == 1)
                keyBar = cellsAt(1, 1, 48);
        };
        runEditor();
        EXPECT_EQ(editorRunning, 0);
        EXPECT_TRUE(fakeKeyboard.script.empty()) << "every key read";
        EXPECT_EQ(fileWritten(), c.written);
        EXPECT_EQ(workingRows(), c.rows) << "the table as it was";
        if (!c.written) {
            EXPECT_EQ(keyBar, "F1 Help F2 Save F7 Optimize F8 Sorting F9 Detail") << "the editor's screen";
            EXPECT_EQ(workingTable.firstRow + workingTable.cursorSlot, 1) << "Right was handled";
        } else {
            EXPECT_EQ(readBytes("zonlok.com"), expectedDriverFile(templateBefore, floppyRows()));
        }
        workingTable.cursorBox.close();
        workingTable.listWindow.close();
    }
    fileFaults.reset();
    fakeKeyboard.reset();
}

TEST_F(EditorLoop, RowsListedOutOfDiskOrderAreShownAndSavedByAddress)
{
    outOfOrderDisk().forEachSector([](uint16_t c, uint8_t h, uint8_t s, const DiskBuilder::Sector& bytes) {
        fakeDisk.setSector(0x80, c, h, s, bytes);
    });
    const std::vector<ShownRow> shown = outOfOrderRowsByAddress();
    std::vector<std::string> labels;
    fakeKeyboard.onWait = [&] {
        if (fakeKeyboard.script.size() != 1)
            return;
        for (int slot = 0; slot < 11; slot++)
            labels.push_back(cellsAt(10 + 6 * slot, 5, 5));
    };
    fakeKeyboard.type({f2, enter, altX});
    runEditor();

    EXPECT_EQ(workingRows(), expectedRowsOf(shown));
    std::vector<std::string> expectedLabels;
    for (int i = 0; i < 11; i++)
        expectedLabels.push_back(shown[i].label);
    EXPECT_EQ(labels, expectedLabels) << "the screen shows the rows by address, letters and all";
    // The survey's own table stands in address order already: F's boot row behind the master boot
    // record.
    EXPECT_EQ(initialTable.rows[5].cylinder.stored, 0);

    // Every entry of the file covers from its row up to the next row on the screen.
    std::vector<uint8_t> file = readBytes("zonlok.com");
    EXPECT_EQ(file, expectedDriverFile(templateBefore, expectedRowsOf(shown)));
    std::string listing, failure;
    ASSERT_TRUE(describeDriverFile(file, listing, failure)) << failure;
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = listing.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(listing.substr(at, end - at));
    // Behind the sizes, the extended functions' line and the one-warning rule's, the column heads,
    // then the entries.
    ASSERT_EQ(lines.size(), shown.size() + 4);
    EXPECT_EQ(lines[1], "extended functions: checked by the table");
    EXPECT_EQ(lines[2], "a refusal repeated at once: no second warning");
    lines.erase(lines.begin(), lines.begin() + 4);
    EXPECT_EQ(lines, listingOfAscendingRows(expectedRowsOf(shown)));
    workingTable.cursorBox.close();
    workingTable.listWindow.close();
}
}  // namespace
