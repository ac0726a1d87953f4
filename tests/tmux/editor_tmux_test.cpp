// The Linux editor as a user meets it in a terminal: open the help page, switch the detail view,
// change a mode, duplicate and remove a row, save a driver file, quit; then the terminal is the
// user's again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/fixtures/expected_driver_file.h"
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
enum { letterRow = 5, modeRow = 11, hintRow = 23 };
int slotColumn(int slot) { return 10 + 6 * slot; }

// The editor runs under a terminal of 256 colours and under one of 8.
class EditorInTerminal : public ::testing::TestWithParam<const char*> {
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

    fs::path folder;
};

TEST_P(EditorInTerminal, HelpDetailModeInsertDeleteSaveAndQuit)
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
    s.sendKeys("Right");
    ASSERT_TRUE(s.waitFor("equialent log disk A")) << s.capture();
    s.sendKeys("Down");
    ASSERT_TRUE(s.waitFor("cylinder")) << s.capture();
    s.sendKeys("Down");
    ASSERT_TRUE(s.waitFor("rite - free acses")) << s.capture();
    s.sendText("h");
    ASSERT_TRUE(s.waitFor("iden  field - don't acsessible")) << s.capture();
    EXPECT_TRUE(waitForCells(s, modeRow, slotColumn(1), "Hiden")) << s.capture();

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

TEST_P(EditorInTerminal, AltXAndCtrlCEndTheEditorAtOnceWithoutAFile)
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

// A save that fails and closes its dialog at once: the message is on the terminal long enough to be
// read, and then the editor goes on.
TEST_P(EditorInTerminal, AFailedSaveShowsItsMessage)
{
    const std::string program = fs::path(BUILD_DIR) / "bin" / "dskward";
    const std::string disk = fs::path(BUILD_DIR) / "samples" / "sample0.img";
    // A folder of the offered name: it exists, and it cannot be opened as a file.
    fs::create_directory(folder / "zonlok.com");
    TmuxSession s("cd " + shellQuote(folder.string()) + " && " + shellQuote(program) + " --disk " + shellQuote(disk) +
                      "; echo END-MARK; exec sleep 600",
                  80, 25, GetParam());
    ASSERT_TRUE(s.waitFor("F8 Sorting")) << s.capture();
    s.sendKeys("F2");
    ASSERT_TRUE(s.waitFor("Save configuration to file")) << s.capture();
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("File already exist. Replace(Y/N)?")) << s.capture();
    s.sendText("Y");
    ASSERT_TRUE(s.waitFor("Can't open file.", 1000)) << s.capture();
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

INSTANTIATE_TEST_SUITE_P(Types, EditorInTerminal, ::testing::Values("xterm-256color", "xterm"),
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
        {"TERM=dumb", "dskward: the terminal type \"dumb\" cannot place the cursor"},
        {"-u TERM", "dskward: TERM is not set"},
        {"TERM=", "dskward: TERM is not set"},
        {"TERM=no-such-terminal", "dskward: the terminal type \"no-such-terminal\" is not known"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        TmuxSession s("echo BEFORE; env " + c.environment + " " + shellQuote(program) + " --disk " + shellQuote(disk) +
                      "; echo \"status=$?\"; exec sleep 600");
        ASSERT_TRUE(s.waitFor("status=")) << s.capture();
        std::string pane = s.capture();
        EXPECT_NE(pane.find(c.message), std::string::npos) << pane;
        EXPECT_NE(pane.find("status=1"), std::string::npos) << pane;
        EXPECT_EQ(pane.rfind("BEFORE\ndskward: ", 0), 0u) << "nothing else on the screen:\n" << pane;
        EXPECT_EQ(pane.find("F8 Sorting"), std::string::npos) << pane;
    }
}
}  // namespace
