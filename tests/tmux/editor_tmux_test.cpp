// The Linux editor as a user meets it in a terminal: open the help page, switch the detail view,
// change a mode, duplicate and remove a row, save a driver file, quit; then the terminal is the
// user's again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/fixtures/crowded_disks.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/out_of_order_disk.h"
#include "tests/tmux/tmux_session.h"

namespace fs = std::filesystem;

namespace {
// Width cells from the column of one pane line, counted in characters (the frame is UTF-8).
std::string cells(const std::string& pane, int row, int column, int width)
{
    size_t start = 0;
    for (int r = 0; r < row; r++) {
        start = pane.find('\n', start);
        if (start == std::string::npos)
            return "";
        start++;
    }
    std::string line = pane.substr(start, pane.find('\n', start) - start);
    std::string out;
    int cell = -1;
    for (size_t i = 0; i < line.size(); i++) {
        if (((unsigned char)line[i] & 0xC0) != 0x80)
            cell++;
        if (cell >= column && cell < column + width)
            out += line[i];
    }
    while ((int)out.size() < width)
        out += ' ';   // trailing blanks were trimmed off the captured line
    return out;
}

// Screen rows of the table view's lines and the first screen column of slot j.
enum { letterRow = 5, cylinderRow = 8, modeRow = 11, headRow = 14, sectorRow = 17, driveRow = 20, hintRow = 23 };
int slotColumn(int slot) { return 10 + 6 * slot; }

// The row shown at a slot of the detail view, read back from its six cells.
ShownRow shownRowAt(const std::string& pane, int slot, std::string& label)
{
    auto cell = [&](int row) { return cells(pane, row, slotColumn(slot), 5); };
    auto number = [&](int row) { return (uint16_t)std::atoi(cell(row).c_str()); };
    const std::vector<std::string> modes = {"Write", " Read", " Sys ", "Hiden", "Ignor"};
    uint16_t mode = 99;
    for (size_t m = 0; m < modes.size(); m++)
        if (cell(modeRow) == modes[m])
            mode = (uint16_t)m;
    std::string drive = cell(driveRow);
    uint16_t driveNumber = drive == "  A  " ? 0 : drive == "  B  " ? 1 : drive == " HD0 " ? 0x80 : drive == " HD1 " ? 0x81 : 99;
    label = cell(letterRow);
    return {nullptr, {number(cylinderRow), mode, number(headRow), number(sectorRow), driveNumber}};
}


class EditorInTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/editor-tmux-XXXXXX";
        folder = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Polls until the cells show text: the editor drops keys typed while it works, so every key
    // is sent only after the previous one has shown its effect.
    bool waitForCells(TmuxSession& s, int row, int column, const std::string& text)
    {
        for (int i = 0; i < 100; i++) {
            if (cells(s.capture(), row, column, (int)text.size()) == text)
                return true;
            TmuxSession::pause(50);
        }
        return false;
    }

    // From the first row: Right, Down, Down, then the letter h, each key once the last one shows.
    bool makeRowOneHidden(TmuxSession& s)
    {
        s.sendKeys("Right");
        if (!s.waitFor("equialent log disk A"))
            return false;
        s.sendKeys("Down");
        if (!s.waitFor("cylinder"))
            return false;
        s.sendKeys("Down");
        if (!s.waitFor("rite - free acses"))
            return false;
        s.sendText("h");
        return s.waitFor("iden  field - don't acsessible") && waitForCells(s, modeRow, slotColumn(1), "Hiden");
    }

    fs::path folder;
};

// The same, under a terminal of 256 colours and under one of 8.
class EditorUnderTerminalTypes : public EditorInTerminal, public ::testing::WithParamInterface<const char*> {};

TEST_P(EditorUnderTerminalTypes, HelpDetailModeInsertDeleteSaveAndQuit)
{
    const std::string program = fs::path(BUILD_DIR) / "bin" / "dskward";
    const std::string disk = fs::path(BUILD_DIR) / "samples" / "sample0.img";
    ASSERT_TRUE(fs::exists(disk));
    TmuxSession s("cd " + shellQuote(folder.string()) + " && echo BEFORE-EDITOR && saved=$(stty -g) && " +
                  shellQuote(program) + " --disk " + shellQuote(disk) +
                  "; echo STATUS=$?; [ \"$saved\" = \"$(stty -g)\" ] && echo TTY-RESTORED; echo END-MARK; "
                  "exec sleep 600",
                  80, 25, GetParam());

    // The editor opens on the survey's table, the cursor on row 0.
    ASSERT_TRUE(s.waitFor("F8 Sorting")) << s.capture();
    std::string pane = s.capture();
    EXPECT_NE(pane.find("F1 Help F2 Save F7 Optimize F8 Sorting F9 Detail"), std::string::npos) << pane;
    EXPECT_EQ(cells(pane, letterRow, slotColumn(0), 5), " BOOT") << pane;
    EXPECT_EQ(cells(pane, modeRow, slotColumn(4), 5), " Sys ") << pane;
    EXPECT_NE(cells(pane, hintRow, 0, 80).find("BOOT - Begining sector of log disk"), std::string::npos) << pane;

    // F1: the help page; the key that closes it (F9) is not executed.
    s.sendKeys("F1");
    ASSERT_TRUE(s.waitFor("Программа генерирует COM-файлы")) << s.capture();
    EXPECT_EQ(s.capture().find("F8 Sorting"), std::string::npos);
    s.sendKeys("F9");
    ASSERT_TRUE(s.waitFor("Программа", 5000, false)) << s.capture();
    ASSERT_TRUE(s.waitFor("F8 Sorting")) << s.capture();
    TmuxSession::pause(300);
    EXPECT_EQ(s.capture().find("Sector"), std::string::npos) << s.capture();

    // F9: the detail view with head, sector and drive, and back.
    s.sendKeys("F9");
    ASSERT_TRUE(s.waitFor("Sector")) << s.capture();
    pane = s.capture();
    EXPECT_EQ(cells(pane, 20, slotColumn(4), 5), " HD0 ") << pane;
    s.sendKeys("F9");
    ASSERT_TRUE(s.waitFor("Sector", 5000, false)) << s.capture();

    // The mode of row 1 (A's data area): Right, Down, Down, then the letter h.
    ASSERT_TRUE(makeRowOneHidden(s)) << s.capture();

    // Ins duplicates row 1 into row 2; the old row 2 (B's boot sector) moves on.
    s.sendKeys("IC");
    ASSERT_TRUE(waitForCells(s, modeRow, slotColumn(2), "Hiden")) << s.capture();
    pane = s.capture();
    EXPECT_EQ(cells(pane, letterRow, slotColumn(2), 5), "  A  ") << pane;
    EXPECT_EQ(cells(pane, letterRow, slotColumn(3), 5), " BOOT") << pane;
    // Del removes the current row again: row 2 is B's boot sector once more.
    s.sendKeys("DC");
    ASSERT_TRUE(waitForCells(s, modeRow, slotColumn(2), "Write")) << s.capture();
    pane = s.capture();
    EXPECT_EQ(cells(pane, modeRow, slotColumn(1), 5), "Hiden") << pane;
    EXPECT_EQ(cells(pane, letterRow, slotColumn(2), 5), " BOOT") << pane;

    // F2: the file dialog with the default name; Enter writes zonlok.com and the editor stays.
    s.sendKeys("F2");
    ASSERT_TRUE(s.waitFor("Save configuration to file")) << s.capture();
    EXPECT_EQ(cells(s.capture(), 12, 10, 10), "zonlok.com");
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("Save configuration to file", 5000, false)) << s.capture();
    std::vector<ExpectedRow> rows = sample0Rows();
    rows[1].mode = 3;   // Hidden
    const std::vector<uint8_t> expected =
        expectedDriverFile(readBytes(fs::path(BUILD_DIR) / "driver" / "image.bin"), rows);
    EXPECT_EQ(readBytes(folder / "zonlok.com"), expected);

    // ESC asks; N ends the editor without a further question.
    s.sendKeys("Escape");
    ASSERT_TRUE(s.waitFor("Save configuration to file(Y/N)?")) << s.capture();
    s.sendText("N");
    ASSERT_TRUE(s.waitFor("END-MARK")) << s.capture();
    pane = s.capture();
    EXPECT_EQ(pane.rfind("BEFORE-EDITOR\n", 0), 0u) << "the shell's screen comes back:\n" << pane;
    EXPECT_NE(pane.find("Protect driver instalator."), std::string::npos) << pane;
    EXPECT_NE(pane.find("STATUS=10"), std::string::npos) << pane;
    EXPECT_NE(pane.find("TTY-RESTORED"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("F8 Sorting"), std::string::npos) << pane;
    EXPECT_EQ(readBytes(folder / "zonlok.com"), expected) << "quitting with N writes nothing";
}

TEST_P(EditorUnderTerminalTypes, AltXAndCtrlCEndTheEditorAtOnceWithoutAFile)
{
    const std::string program = fs::path(BUILD_DIR) / "bin" / "dskward";
    const std::string disk = fs::path(BUILD_DIR) / "samples" / "sample0.img";
    for (const char* key : {"M-x", "C-c"}) {
        SCOPED_TRACE(key);
        TmuxSession s("cd " + shellQuote(folder.string()) + " && saved=$(stty -g) && " + shellQuote(program) +
                      " --disk " + shellQuote(disk) +
                      "; echo STATUS=$?; [ \"$saved\" = \"$(stty -g)\" ] && echo TTY-RESTORED; echo END-MARK; "
                      "exec sleep 600",
                      80, 25, GetParam());
        ASSERT_TRUE(s.waitFor("F8 Sorting")) << s.capture();
        s.sendKeys(key);
        ASSERT_TRUE(s.waitFor("END-MARK")) << s.capture();
        std::string pane = s.capture();
        EXPECT_NE(pane.find("Protect driver instalator."), std::string::npos) << pane;
        EXPECT_NE(pane.find("STATUS=10"), std::string::npos) << pane;
        EXPECT_NE(pane.find("TTY-RESTORED"), std::string::npos) << pane;
        EXPECT_EQ(pane.find("Save configuration"), std::string::npos) << "nothing is asked:\n" << pane;
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

// The editor started on disk images of the test's own, ending with a marker line.
std::string editorOn(const fs::path& folder, const std::vector<fs::path>& disks)
{
    std::string command = "cd " + shellQuote(folder.string()) + " && " +
                          shellQuote((fs::path(BUILD_DIR) / "bin" / "dskward").string());
    for (const fs::path& disk : disks)
        command += " --disk " + shellQuote(disk.string());
    return command + "; echo END-MARK; exec sleep 600";
}

TEST_F(EditorInTerminal, RowsOutOfDiskOrderAreShownByAddressAndTheSavedFileCoversWhatTheyShow)
{
    const fs::path disk = folder / "disk.img";
    ASSERT_EQ(outOfOrderDisk().writeImage(disk.string()), "");
    TmuxSession s(editorOn(folder, {disk}));
    ASSERT_TRUE(s.waitFor("F8 Sorting")) << s.capture();
    s.sendKeys("F9");
    ASSERT_TRUE(s.waitFor("Sector")) << s.capture();

    // Fifteen rows: slots 0-10 show rows 0-10; after End they show rows 4-14.
    std::vector<ShownRow> onScreen;
    std::vector<std::string> labels;
    std::string pane = s.capture();
    for (int slot = 0; slot < 11; slot++) {
        labels.emplace_back();
        onScreen.push_back(shownRowAt(pane, slot, labels.back()));
    }
    s.sendKeys("End");
    ASSERT_TRUE(waitForCells(s, letterRow, slotColumn(10), outOfOrderRowsByAddress().back().label)) << s.capture();
    pane = s.capture();
    for (int slot = 7; slot < 11; slot++) {
        labels.emplace_back();
        onScreen.push_back(shownRowAt(pane, slot, labels.back()));
    }
    const std::vector<ShownRow> expected = outOfOrderRowsByAddress();
    ASSERT_EQ(onScreen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(labels[i], expected[i].label) << "row " << i << "\n" << pane;
        EXPECT_EQ(onScreen[i].row, expected[i].row) << "row " << i << "\n" << pane;
    }

    // F2 and Enter, nothing else: the file holds the rows the screen shows, each covering up to
    // the next one.
    std::vector<ExpectedRow> rows = expectedRowsOf(onScreen);
    s.sendKeys("F2");
    ASSERT_TRUE(s.waitFor("Save configuration to file")) << s.capture();
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("Save configuration to file", 5000, false)) << s.capture();
    EXPECT_EQ(readBytes(folder / "zonlok.com"),
              expectedDriverFile(readBytes(fs::path(BUILD_DIR) / "driver" / "image.bin"), rows));
    EXPECT_EQ(dumpedTable(folder / "zonlok.com"), listingOfAscendingRows(rows));
    s.sendKeys("M-x");
    ASSERT_TRUE(s.waitFor("END-MARK")) << s.capture();
}

TEST_F(EditorInTerminal, TheSurveysNoticeWhenTheFirstOfTwoDisksFillsTheRowsAndTheSecondStaysSystem)
{
    // 19 logical drives and a second disk: 65 rows, one more than the table holds.
    const fs::path first = folder / "first.img", second = folder / "second.img";
    ASSERT_EQ(chainDisk(19).writeImage(first.string(), 256ull * 16 * 63 * 512), "");
    ASSERT_EQ(onePartitionDisk().writeImage(second.string()), "");
    TmuxSession s(editorOn(folder, {first, second}));
    ASSERT_TRUE(s.waitFor("F8 Sorting")) << s.capture();
    EXPECT_EQ(cells(s.capture(), 3, 1, 58), "Table full from HD1 on: partitions not listed stay System ") << s.capture();

    // Merged (F7), the 64 rows fit a driver file.
    s.sendKeys("F7");
    s.sendKeys("F2");
    ASSERT_TRUE(s.waitFor("Save configuration to file")) << s.capture();
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("Save configuration to file", 5000, false)) << s.capture();
    // The floppies Write; drive 80h System from its master boot record up to each logical
    // drive's data area, Write there; drive 81h System to the end of all disks.
    enum { W = 0, S = 2 };
    std::vector<ExpectedRow> rows = {{0, W, 0, 0, 0}, {0, S, 0, 1, 0x80}};
    for (uint16_t c = 10; c <= 190; c += 10) {
        rows.push_back({c, W, 1, 2, 0x80});
        if (c < 190)
            rows.push_back({(uint16_t)(c + 10), S, 0, 1, 0x80});
    }
    rows.push_back({0, S, 0, 1, 0x81});
    EXPECT_EQ(readBytes(folder / "zonlok.com"),
              expectedDriverFile(readBytes(fs::path(BUILD_DIR) / "driver" / "image.bin"), rows));
    std::vector<std::string> listing = dumpedTable(folder / "zonlok.com");
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(listing.back(), " 40  HD1      0     0    1  System  81000001   HD1 0/0/1 to the end of all disks");
    s.sendKeys("M-x");
    ASSERT_TRUE(s.waitFor("END-MARK")) << s.capture();
}

TEST_F(EditorInTerminal, EscapeYesStaysWhenTheFileCannotBeCreatedAndEndsOnceItIsWritten)
{
    const std::string disk = fs::path(BUILD_DIR) / "samples" / "sample0.img";
    TmuxSession s(editorOn(folder, {disk}));
    ASSERT_TRUE(s.waitFor("F8 Sorting")) << s.capture();
    // Row 1's mode to Hidden first: an edit that a lost editor would lose.
    ASSERT_TRUE(makeRowOneHidden(s)) << s.capture();

    // ESC, y, and a name in a folder that does not exist: q/nlok.com.
    s.sendKeys("Escape");
    ASSERT_TRUE(s.waitFor("Save configuration to file(Y/N)?")) << s.capture();
    s.sendText("y");
    ASSERT_TRUE(waitForCells(s, 12, 10, "zonlok.com")) << s.capture();
    s.sendText("q");
    ASSERT_TRUE(waitForCells(s, 12, 10, "qonlok.com")) << s.capture();
    s.sendText("/");
    ASSERT_TRUE(waitForCells(s, 12, 10, "q/nlok.com")) << s.capture();
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("Can't create file.")) << s.capture();
    s.sendText("x");
    ASSERT_TRUE(s.waitFor("Can't create file.", 5000, false)) << s.capture();
    TmuxSession::pause(300);
    std::string pane = s.capture();
    EXPECT_EQ(pane.find("END-MARK"), std::string::npos) << "the editor is still there:\n" << pane;
    EXPECT_NE(pane.find("F8 Sorting"), std::string::npos) << pane;
    EXPECT_EQ(cells(pane, modeRow, slotColumn(1), 5), "Hiden") << pane;

    // ESC, y, Enter with the name it offers: written, and the editor ends.
    s.sendKeys("Escape");
    ASSERT_TRUE(s.waitFor("Save configuration to file(Y/N)?")) << s.capture();
    s.sendText("y");
    ASSERT_TRUE(waitForCells(s, 12, 10, "zonlok.com")) << s.capture();
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("END-MARK")) << s.capture();
    std::vector<ExpectedRow> rows = sample0Rows();
    rows[1].mode = 3;   // Hidden
    EXPECT_EQ(readBytes(folder / "zonlok.com"),
              expectedDriverFile(readBytes(fs::path(BUILD_DIR) / "driver" / "image.bin"), rows));
    EXPECT_FALSE(fs::exists(folder / "q"));
}

// While the file dialog is open, the hint line says how its name field is edited: typing
// overwrites the name offered from the cursor, so a shorter name needs the rest removed with Del.
// A save that worked names the file on the hint line until the next key, which then does what it
// always does.
TEST_F(EditorInTerminal, TheFileDialogSaysHowItsNameIsTypedAndASaveNamesTheFileUntilTheNextKey)
{
    const std::string disk = fs::path(BUILD_DIR) / "samples" / "sample0.img";
    TmuxSession s(editorOn(folder, {disk}));
    ASSERT_TRUE(s.waitFor("F8 Sorting")) << s.capture();
    const std::string cellHint = cells(s.capture(), hintRow, 0, 80);
    s.sendKeys("F2");
    ASSERT_TRUE(s.waitFor("Save configuration to file")) << s.capture();
    EXPECT_EQ(cells(s.capture(), hintRow, 1, 75), " typing overwrites from the cursor, Del held removes the rest, Enter saves ")
        << s.capture();

    // p.com over zonlok.com leaves the end of the name offered; five Del take it away.
    s.sendText("p.com");
    ASSERT_TRUE(waitForCells(s, 12, 10, "p.comk.com")) << s.capture();
    for (const char* expected : {"p.com.com ", "p.comcom  ", "p.comom   ", "p.comm    ", "p.com     "}) {
        s.sendKeys("DC");
        ASSERT_TRUE(waitForCells(s, 12, 10, expected)) << s.capture();
    }
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("Save configuration to file", 5000, false)) << s.capture();
    EXPECT_EQ(cells(s.capture(), hintRow, 1, 14), " Saved: p.com ") << s.capture();
    EXPECT_EQ(fs::file_size(folder / "p.com"), 782u);
    EXPECT_FALSE(fs::exists(folder / "zonlok.com"));

    // Right: the hint of the next row's cell, and no more of the notice.
    s.sendKeys("Right");
    ASSERT_TRUE(s.waitFor("equialent log disk A")) << s.capture();
    EXPECT_EQ(s.capture().find("Saved:"), std::string::npos) << s.capture();
    // Left: the first row's hint as it was before the save.
    s.sendKeys("Left");
    ASSERT_TRUE(s.waitFor("equialent log disk A", 5000, false)) << s.capture();
    EXPECT_EQ(cells(s.capture(), hintRow, 0, 80), cellHint);
    s.sendKeys("M-x");
    ASSERT_TRUE(s.waitFor("END-MARK")) << s.capture();
}

// A save that fails and closes its dialog at once: the message is on the terminal long enough to be
// read, and then the editor goes on.
TEST_P(EditorUnderTerminalTypes, AFailedSaveShowsItsMessage)
{
    const std::string disk = fs::path(BUILD_DIR) / "samples" / "sample0.img";
    // A folder of the offered name: it exists, and it cannot be opened as a file.
    fs::create_directory(folder / "zonlok.com");
    TmuxSession s(editorOn(folder, {disk}), 80, 25, GetParam());
    ASSERT_TRUE(s.waitFor("F8 Sorting")) << s.capture();
    s.sendKeys("F2");
    ASSERT_TRUE(s.waitFor("Save configuration to file")) << s.capture();
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("File already exist. Replace(Y/N)?")) << s.capture();
    s.sendText("Y");
    // The line says why, too.
    ASSERT_TRUE(s.waitFor("Can't open file. It is a folder.", 1000)) << s.capture();
    // It stays for a moment, then the dialog is gone.
    TmuxSession::pause(500);
    EXPECT_NE(s.capture().find("Can't open file."), std::string::npos) << s.capture();
    ASSERT_TRUE(s.waitFor("Can't open file.", 5000, false)) << s.capture();
    EXPECT_EQ(s.capture().find("File already exist."), std::string::npos) << s.capture();
    EXPECT_TRUE(fs::is_directory(folder / "zonlok.com"));
    TmuxSession::pause(300);   // keys typed while the editor still works are dropped
    s.sendKeys("M-x");
    ASSERT_TRUE(s.waitFor("END-MARK")) << s.capture();
}

// Shrunk below 80 x 25, the terminal shows only the line asking for room: a key then must not
// act where nobody sees it, but the keys that end the editor still do.
TEST_F(EditorInTerminal, KeysDoNothingWhileTheTerminalIsTooSmallButTheEndingKeysStillEnd)
{
    const std::string disk = fs::path(BUILD_DIR) / "samples" / "sample0.img";
    TmuxSession s(editorOn(folder, {disk}));
    ASSERT_TRUE(s.waitFor("F8 Sorting")) << s.capture();
    const std::string before = s.capture();
    s.resize(70, 20);
    ASSERT_TRUE(s.waitFor("Make the terminal at least 80 x 25")) << s.capture();
    // Rows removed and added, a mode typed, a file saved: all unseen.
    for (const char* key : {"DC", "DC", "IC", "Right", "Down", "Down"})
        s.sendKeys(key);
    s.sendText("h");
    s.sendKeys("F2");
    s.sendKeys("Enter");
    TmuxSession::pause(500);
    s.resize(80, 25);
    ASSERT_TRUE(s.waitFor("F8 Sorting")) << s.capture();
    TmuxSession::pause(300);
    EXPECT_EQ(s.capture(), before) << "the table is as it was";
    EXPECT_TRUE(fs::is_empty(folder)) << "nothing was saved";

    s.resize(70, 20);
    ASSERT_TRUE(s.waitFor("Make the terminal at least 80 x 25")) << s.capture();
    s.sendKeys("M-x");
    ASSERT_TRUE(s.waitFor("END-MARK")) << s.capture();
}

// Without --disk the table holds the floppy rows only, and its last row would govern every hard
// disk of the machine the driver file runs on: the notice row says so.
TEST_F(EditorInTerminal, WithoutADiskTheNoticeRowSaysWhatTheLastRowGoverns)
{
    TmuxSession s(editorOn(folder, {}));
    ASSERT_TRUE(s.waitFor("F8 Sorting")) << s.capture();
    EXPECT_EQ(cells(s.capture(), 3, 1, 55), "No --disk given: the last row governs every hard disk  ") << s.capture();
    s.sendKeys("M-x");
    ASSERT_TRUE(s.waitFor("END-MARK")) << s.capture();
}

INSTANTIATE_TEST_SUITE_P(Types, EditorUnderTerminalTypes, ::testing::Values("xterm-256color", "xterm"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "xterm" ? "xterm" : "xterm256color";
                         });

// Where no full screen can be shown, the editor says why in one line and draws nothing.
TEST(EditorWithoutAScreen, ADumbTerminalOrNoTerminalTypeIsRefusedWithAMessage)
{
    const std::string program = fs::path(BUILD_DIR) / "bin" / "dskward";
    const std::string disk = fs::path(BUILD_DIR) / "samples" / "sample0.img";
    struct Case {
        std::string environment, message;
    } cases[] = {
        {"TERM=dumb", "dskward: the terminal type 'dumb' cannot place the cursor"},
        {"-u TERM", "dskward: TERM is not set"},
        {"TERM=", "dskward: TERM is not set"},
        {"TERM=no-such-terminal", "dskward: the terminal type 'no-such-terminal' is not known"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        TmuxSession s("echo BEFORE; env " + c.environment + " " + shellQuote(program) + " --disk " + shellQuote(disk) +
                      "; echo \"status=$?\"; exec sleep 600");
        ASSERT_TRUE(s.waitFor("status=")) << s.capture();
        std::string pane = s.capture();
        EXPECT_NE(pane.find(c.message), std::string::npos) << pane;
        EXPECT_NE(pane.find("status=1"), std::string::npos) << pane;
        // The disk's geometry line, said before the editor starts, and nothing else; the lines
        // are compared as written, wherever the terminal wrapped a long path.
        EXPECT_EQ(s.captureLines().rfind("BEFORE\nHD0 " + disk + ": 16 heads x 63 sectors, from its partition table\n" +
                                             "dskward: ",
                                         0),
                  0u)
            << "nothing else on the screen:\n" << s.captureLines();
        EXPECT_EQ(pane.find("F8 Sorting"), std::string::npos) << pane;
    }
}
}  // namespace

TEST_F(EditorInTerminal, EditOpensADriverFilesTableWithTheSurveysKindsAndSavesItUnderItsName)
{
    const std::string program = fs::path(BUILD_DIR) / "bin" / "dskward";
    const std::string disk = fs::path(BUILD_DIR) / "samples" / "sample0.img";
    const std::vector<uint8_t> image = readBytes(fs::path(BUILD_DIR) / "driver" / "image.bin");
    // The sample disk's file with C: Read, D: and E: Hidden, and a row of its own at 100/0/1.
    std::vector<std::pair<uint32_t, uint8_t>> entries = {
        {0x00000000, 0}, {0x80000001, 2}, {0x80000042, 1}, {0x80190001, 3},
        {0x807D0001, 2}, {0x807D0042, 3}, {0x80C80001, 2}, {0x80C80042, 3},
    };
    const fs::path file = folder / "prot.com";
    {
        std::vector<uint8_t> bytes = expectedDriverFileOfKeys(image, entries);
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    TmuxSession s("cd " + shellQuote(folder.string()) + " && " + shellQuote(program) + " --disk " +
                  shellQuote(disk) + " --edit prot.com; echo STATUS=$?; echo END-MARK; exec sleep 600");
    ASSERT_TRUE(s.waitFor("F8 Sorting")) << s.capture();

    // The rows at the disk's structures get their kinds and letters back; the row of its own is a
    // data row without a letter.
    std::string pane = s.capture();
    const std::vector<std::string> labels = {" BOOT", " MBR ", "  C  ", "  -  ", "EXTND", "  D  ", "EXTND", "  E  "};
    const std::vector<std::string> modes = {"Write", " Sys ", " Read", "Hiden", " Sys ", "Hiden", " Sys ", "Hiden"};
    for (int slot = 0; slot < 8; slot++) {
        EXPECT_EQ(cells(pane, letterRow, slotColumn(slot), 5), labels[slot]) << "slot " << slot << "\n" << pane;
        EXPECT_EQ(cells(pane, modeRow, slotColumn(slot), 5), modes[slot]) << "slot " << slot << "\n" << pane;
    }
    EXPECT_EQ(cells(pane, cylinderRow, slotColumn(3), 5), "100  ") << pane;

    // The row of its own made Write.
    for (const char* hint : {"MBR - Master Boot Record", "equialent log disk C", "a partition DOS gives no letter"}) {
        s.sendKeys("Right");
        ASSERT_TRUE(s.waitFor(hint)) << s.capture();
    }
    s.sendKeys("Down");
    ASSERT_TRUE(s.waitFor("cylinder")) << s.capture();
    s.sendKeys("Down");
    ASSERT_TRUE(s.waitFor("iden  field - don't acsessible")) << s.capture();
    s.sendText("w");
    ASSERT_TRUE(waitForCells(s, modeRow, slotColumn(3), "Write")) << s.capture();

    // F2 offers the file's own name; it exists, so Y replaces it.
    s.sendKeys("F2");
    ASSERT_TRUE(s.waitFor("Save configuration to file")) << s.capture();
    EXPECT_EQ(cells(s.capture(), 12, 10, 40), "prot.com" + std::string(32, ' ')) << s.capture();
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("File already exist. Replace(Y/N)?")) << s.capture();
    s.sendText("y");
    ASSERT_TRUE(s.waitFor("Save configuration to file", 5000, false)) << s.capture();
    entries[3].second = 0;
    EXPECT_EQ(readBytes(file), expectedDriverFileOfKeys(image, entries));

    s.sendKeys("M-x");
    ASSERT_TRUE(s.waitFor("END-MARK")) << s.capture();
    EXPECT_NE(s.capture().find("STATUS=10"), std::string::npos) << s.capture();
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "prot.com");
}

// --edit without --disk: the file's rows of hard disks stay, none matched to a structure, and the
// notice row says so instead of the floppy table's notice.
TEST_F(EditorInTerminal, EditWithoutADiskKeepsTheHardDiskRowsAndSaysTheyHaveNoKinds)
{
    const std::vector<uint8_t> bytes = expectedDriverFileOfKeys(readBytes(fs::path(BUILD_DIR) / "driver" / "image.bin"),
                                                                {{0x00000000, 0}, {0x80000001, 2}});
    FILE* f = std::fopen((folder / "prot.com").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    TmuxSession s("cd " + shellQuote(folder.string()) + " && " +
                  shellQuote((fs::path(BUILD_DIR) / "bin" / "dskward").string()) +
                  " --edit prot.com; echo END-MARK; exec sleep 600");
    ASSERT_TRUE(s.waitFor("F8 Sorting")) << s.capture();
    std::string pane = s.capture();
    EXPECT_EQ(cells(pane, 3, 1, 54), "No --disk given: no row gets a disk's kind or letter  ") << pane;
    EXPECT_EQ(cells(pane, letterRow, slotColumn(0), 5), " BOOT") << pane;
    EXPECT_EQ(cells(pane, letterRow, slotColumn(1), 5), "  -  ") << pane;
    EXPECT_EQ(cells(pane, modeRow, slotColumn(1), 5), " Sys ") << pane;
    s.sendKeys("M-x");
    ASSERT_TRUE(s.waitFor("END-MARK")) << s.capture();
}
