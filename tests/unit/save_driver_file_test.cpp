// The driver file dialog: the name field and its editing rules, create-new before writing, the
// replace question, the messages, and that no failure leaves a partial driver file behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/save_driver_file.h"
#include "driver/image_template.h"
#include "screen/host/disk_images.h"
#include "screen/host/text_grid.h"
#include "tests/fake/fake_keyboard.h"
#include "tests/fake/fake_screen_hold.h"
#include "tests/fake/file_faults.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/folder_state.h"
#include "tests/fixtures/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
enum : uint16_t {
    enter = 0x1C0D, escape = 0x011B, left = 0x4B00, right = 0x4D00, backspace = 0x0E08, del = 0x5300,
    f1 = 0x3B00, home = 0x4700, bigY = 0x1559, smallY = 0x1579, bigN = 0x314E, smallN = 0x316E,
    space = 0x3920,
};

// A key with a character: the scan code matters only to keys compared whole.
uint16_t typed(char c) { return (uint16_t)(0x1000 | (uint8_t)c); }

// Screen cells of the dialog: inner area at column 10, rows 10-12, frame one cell around it.
enum { dialogLeft = 10, titleRow = 11, fieldRow = 12 };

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

IntervalTable table;

void setRows(const std::vector<ExpectedRow>& rows)
{
    for (size_t i = 0; i < rows.size(); i++) {
        TableRow& r = table.rows[i];
        r.kindLetter.stored = 0;
        r.cylinder.stored = rows[i].cylinder;
        r.mode.stored = rows[i].mode;
        r.head.stored = rows[i].head;
        r.sector.stored = rows[i].sector;
        r.drive.stored = rows[i].drive;
    }
    table.count = (int16_t)rows.size();
}

const std::vector<ExpectedRow> threeRows = {
    {0, 0, 0, 1, 0x80}, {300, 1, 5, 17, 0x80}, {800, 3, 1, 2, 0x81},
};

std::vector<ExpectedRow> manyRows(int n)
{
    std::vector<ExpectedRow> rows;
    for (int i = 0; i < n; i++)
        rows.push_back({(uint16_t)(i * 10), (uint16_t)(i % 5), (uint16_t)(i % 16), 1, 0x80});
    return rows;
}

class DriverFileDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A screen the dialog must give back unchanged.
        gridReset(0x1741);
        fakeKeyboard.reset();
        fileFaults.reset();
        setRows(threeRows);
        templateBefore.assign(imageTemplate, imageTemplate + imageLength);
        gridBytes(screenBefore);
    }
    std::vector<uint8_t> expectedImage(const std::vector<ExpectedRow>& rows) const
    {
        return expectedDriverFile(templateBefore, rows);
    }
    void expectScreenGivenBack()
    {
        uint8_t after[4000];
        gridBytes(after);
        EXPECT_TRUE(std::equal(after, after + 4000, screenBefore)) << "the screen under the dialog changed";
    }
    static void writeText(const std::string& name, const std::string& text)
    {
        FILE* f = fopen(name.c_str(), "wb");
        fputs(text.c_str(), f);
        fclose(f);
    }
    static std::string textOf(const std::string& name)
    {
        std::vector<uint8_t> b = readBytes(name);
        return std::string(b.begin(), b.end());
    }
    // One case of a table starts in an empty folder, or one holding only an old zonlok.com, with
    // no keys and no file faults.
    void startCase(bool existingFile)
    {
        for (const std::string& name : files())
            fs::remove(folder / name);
        if (existingFile)
            writeText("zonlok.com", "old contents");
        fakeKeyboard.reset();
        fileFaults.reset();
    }
    // Names of the files in the folder.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        return names;
    }

    ScratchFolder scratch{"driver-file"};
    const fs::path folder = scratch.path;
    std::vector<uint8_t> templateBefore;
    uint8_t screenBefore[4000];
};

TEST_F(DriverFileDialog, EnterWithTheInitialNameWritesTheImageIntoANewFile)
{
    std::string title, field;
    uint8_t titleAttribute = 0, fieldAttribute = 0, frameAttribute = 0;
    fakeKeyboard.onWait = [&] {
        title = cellsAt(dialogLeft, titleRow, 40);
        field = cellsAt(dialogLeft, fieldRow, 40);
        titleAttribute = attributeAt(dialogLeft + 1, titleRow);
        fieldAttribute = attributeAt(dialogLeft, fieldRow);
        frameAttribute = attributeAt(dialogLeft - 1, titleRow - 2);
    };
    fakeKeyboard.type({enter});
    saveDriverFile(table);

    EXPECT_EQ(title, std::string(" Save configuration to file") + std::string(13, '.'));
    EXPECT_EQ(field, "zonlok.com                              ");
    EXPECT_EQ(titleAttribute, 0x1E);
    EXPECT_EQ(fieldAttribute, 0x6F);
    EXPECT_EQ(frameAttribute, 0x1C);
    EXPECT_EQ(readBytes("zonlok.com"), expectedImage(threeRows));
    EXPECT_EQ(fakeKeyboard.keysRead.size(), 1u);
    EXPECT_EQ(fakeScreenHold.holds, 0) << "nothing to be seen";
    expectScreenGivenBack();
}

struct NameCase {
    const char* what;
    std::vector<uint16_t> keys;   // Enter follows
    std::string name;
};

std::vector<uint16_t> repeated(uint16_t key, int n) { return std::vector<uint16_t>(n, key); }
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(DriverFileDialog, NameFieldEditingRules)
{
    const std::string blanks28(28, ' ');
    const std::vector<NameCase> cases = {
        {"typing overwrites, no insert mode", {typed('a'), typed('b')}, "abnlok.com"},
        {"Left and Backspace at 0 change nothing", {left, backspace, left}, "zonlok.com"},
        {"Left at 0 then typing writes at 0", {left, typed('X')}, "Xonlok.com"},
        {"Delete at 3 keeps the position", repeated(right, 3) + std::vector<uint16_t>{del}, "zonok.com"},
        {"Delete at 3, then a key at 3", repeated(right, 3) + std::vector<uint16_t>{del, typed('X')}, "zonXk.com"},
        {"Backspace at 3 moves to 2", repeated(right, 3) + std::vector<uint16_t>{backspace}, "zolok.com"},
        {"Backspace at 3, then a key at 2", repeated(right, 3) + std::vector<uint16_t>{backspace, typed('X')},
         "zoXok.com"},
        {"Right stops at 38, typing there stays at 38", repeated(right, 45) + std::vector<uint16_t>{typed('a'), typed('b')},
         "zonlok.com" + blanks28 + "b"},
        {"a key without a character ends the name", repeated(right, 6) + std::vector<uint16_t>{f1}, "zonlok"},
        {"Home writes a NUL too", {home}, ""},
        {"overwriting the NUL brings the rest back",
         repeated(right, 6) + std::vector<uint16_t>{f1, left, typed('.')}, "zonlok.com"},
        {"Delete at 0 shifts the whole field", {del, del, del, del, del, del}, ".com"},
        {"a blank inside the name stays", repeated(right, 6) + std::vector<uint16_t>{space}, "zonlok com"},
        {"a shorter name typed over leaves the rest", {typed('p'), typed('.'), typed('c'), typed('o'), typed('m')},
         "p.comk.com"},
        {"... which Del at the cursor removes", std::vector<uint16_t>{typed('p'), typed('.'), typed('c'), typed('o'), typed('m')} +
                                                    repeated(del, 5), "p.com"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& f : files())
            fs::remove(folder / f);
        fakeKeyboard.reset();
        fakeKeyboard.script.assign(c.keys.begin(), c.keys.end());
        fakeKeyboard.script.push_back(enter);
        if (c.name.empty())
            fakeKeyboard.script.push_back(typed('k'));   // closes "Can't create file."
        char saved[longestFileName + 1] = "untouched";
        int written = saveDriverFile(table, saved);
        if (c.name.empty()) {
            EXPECT_TRUE(files().empty());
            EXPECT_EQ(written, 0);
            EXPECT_STREQ(saved, "untouched");
            continue;
        }
        EXPECT_EQ(written, 1);
        EXPECT_EQ(std::string(saved), c.name) << "the name written, handed back";
        EXPECT_EQ(files(), std::vector<std::string>{c.name});
        EXPECT_EQ(readBytes(c.name), expectedImage(threeRows));
    }
}

TEST_F(DriverFileDialog, FieldShowsOnlyUpToANulAndTheCursorFollowsThePosition)
{
    std::vector<std::string> fields;
    std::vector<int> cursorColumns;
    fakeKeyboard.onWait = [&] {
        fields.push_back(cellsAt(dialogLeft, fieldRow, 12));
        int column, row;
        gridCursor(&column, &row);
        cursorColumns.push_back(column - dialogLeft);
        EXPECT_EQ(row, fieldRow);
    };
    fakeKeyboard.type({right, right, f1, escape});
    saveDriverFile(table);
    ASSERT_EQ(cursorColumns, (std::vector<int>{0, 1, 2, 3}));
    // The name ends at the NUL, and so does what the field shows: blank behind it.
    EXPECT_EQ(fields[3], "zo          ");
    EXPECT_TRUE(files().empty());
}

// What the field shows before Enter is the name the file gets, blank to the field's end.
TEST_F(DriverFileDialog, TheFieldShowsTheNameThatIsSaved)
{
    const std::vector<uint16_t> typedMy = {typed('m'), typed('y'), typed('.'), typed('c'), typed('o'), typed('m')};
    const uint16_t end = 0x4F00, up = 0x4800;
    const std::vector<NameCase> cases = {
        {"a name typed over the offered one, then End", typedMy + std::vector<uint16_t>{end}, "my.com"},
        {"the same ended by F1", typedMy + std::vector<uint16_t>{f1}, "my.com"},
        {"the same ended by Up", typedMy + std::vector<uint16_t>{up}, "my.com"},
        {"a NUL in the middle, then Left and Right", repeated(right, 3) + std::vector<uint16_t>{home, left, right},
         "zon"},
        {"the NUL overwritten: the rest is shown again",
         repeated(right, 6) + std::vector<uint16_t>{f1, left, typed('.')}, "zonlok.com"},
        {"Delete at the NUL takes it away: the rest is shown again",
         repeated(right, 2) + std::vector<uint16_t>{f1, left, del}, "zolok.com"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& f : files())
            fs::remove(folder / f);
        fakeKeyboard.reset();
        std::string shown;
        fakeKeyboard.onWait = [&] { shown = cellsAt(dialogLeft, fieldRow, 40); };
        fakeKeyboard.script.assign(c.keys.begin(), c.keys.end());
        fakeKeyboard.script.push_back(enter);
        saveDriverFile(table);
        EXPECT_EQ(shown, c.name + std::string(40 - c.name.size(), ' '));
        EXPECT_EQ(files(), std::vector<std::string>{c.name});
    }
}

TEST_F(DriverFileDialog, ExistingFileBringsUpTheReplaceQuestion)
{
    writeText("zonlok.com", "old contents");
    std::string question;
    uint8_t yAttribute = 0, slashAttribute = 0, nAttribute = 0, textAttribute = 0;
    std::string titleAfterScroll, nameAfterScroll;
    fakeKeyboard.onWait = [&] {
        if (fakeKeyboard.keysRead.size() != 1)
            return;
        titleAfterScroll = cellsAt(dialogLeft, 10, 27);
        nameAfterScroll = cellsAt(dialogLeft, 11, 12);
        question = cellsAt(dialogLeft, fieldRow, 34);
        textAttribute = attributeAt(dialogLeft + 1, fieldRow);
        yAttribute = attributeAt(dialogLeft + 29, fieldRow);
        slashAttribute = attributeAt(dialogLeft + 30, fieldRow);
        nAttribute = attributeAt(dialogLeft + 31, fieldRow);
    };
    fakeKeyboard.type({enter, bigY});
    saveDriverFile(table);
    EXPECT_EQ(titleAfterScroll, " Save configuration to file");
    EXPECT_EQ(nameAfterScroll, "zonlok.com  ");
    EXPECT_EQ(question, " File already exist. Replace(Y/N)?");
    EXPECT_EQ(textAttribute, 0x1E);
    EXPECT_EQ(yAttribute, 0x1F);
    EXPECT_EQ(slashAttribute, 0x1E);
    EXPECT_EQ(nAttribute, 0x1F);
    EXPECT_EQ(readBytes("zonlok.com"), expectedImage(threeRows));
    expectScreenGivenBack();
}

TEST_F(DriverFileDialog, AnswersToTheReplaceQuestion)
{
    struct Answer {
        uint16_t key;
        bool replaced;
    };
    // Only the four whole codes answer; a Y or N from another scan code is any other key.
    const std::vector<Answer> answers = {
        {bigY, true}, {smallY, true}, {escape, false}, {typed('Y'), false}, {typed('y'), false},
        {enter, false}, {0x0000, false},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.key);
        writeText("zonlok.com", "old contents");
        fakeKeyboard.reset();
        fakeKeyboard.type({enter, a.key});
        saveDriverFile(table);
        EXPECT_EQ(fakeKeyboard.keysRead.size(), 2u) << "the dialog closes after the answer";
        if (a.replaced)
            EXPECT_EQ(readBytes("zonlok.com"), expectedImage(threeRows));
        else
            EXPECT_EQ(textOf("zonlok.com"), "old contents");
    }
}

TEST_F(DriverFileDialog, NoReturnsToTheNameEntryWithTheTypedNameKeptAndThePositionAt0)
{
    for (uint16_t no : {bigN, smallN}) {
        SCOPED_TRACE(no);
        for (const std::string& f : files())
            fs::remove(folder / f);
        writeText("zXnlok.com", "old contents");
        fakeKeyboard.reset();
        // Right, X: zXnlok.com exists; n; Q at position 0 gives QXnlok.com, which is new.
        fakeKeyboard.type({right, typed('X'), enter, no, typed('Q'), enter});
        saveDriverFile(table);
        EXPECT_EQ(textOf("zXnlok.com"), "old contents");
        EXPECT_EQ(readBytes("QXnlok.com"), expectedImage(threeRows));
        EXPECT_TRUE(fakeKeyboard.script.empty());
    }
}

TEST_F(DriverFileDialog, EscapeLeavesNoFileButTheTemplateHoldsTheNewBuild)
{
    fakeKeyboard.type({typed('a'), escape});
    saveDriverFile(table);
    EXPECT_TRUE(files().empty());
    std::vector<uint8_t> now(imageTemplate, imageTemplate + imageLength);
    EXPECT_EQ(now, expectedImage(threeRows));
    expectScreenGivenBack();
}

TEST_F(DriverFileDialog, CreateFailureIsReportedAndWaitsForAKey)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
    };
    const std::vector<Case> cases = {
        {"an empty name", repeated(del, 10)},
        {"a missing directory", {typed('q'), typed('/')}},   // q/nlok.com
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakeKeyboard.reset();
        std::string message;
        fakeKeyboard.onWait = [&] { message = cellsAt(dialogLeft, fieldRow, 20); };
        fakeKeyboard.script.assign(c.keys.begin(), c.keys.end());
        fakeKeyboard.type({enter, typed('k')});
        saveDriverFile(table);
        EXPECT_EQ(message, "Can't create file.  ");
        EXPECT_TRUE(fakeKeyboard.script.empty()) << "one key closes the message";
        EXPECT_TRUE(files().empty());
        expectScreenGivenBack();
    }
}

TEST_F(DriverFileDialog, OpenFailureAfterYesIsReportedAndTheDialogClosesAtOnce)
{
    // A directory of that name exists: create-new says "exists", and it cannot be opened as a file.
    fs::create_directory("zonlok.com");
    std::string shown;
    fakeScreenHold.onHold = [&] { shown = cellsAt(dialogLeft, fieldRow, 40); };
    fakeKeyboard.type({enter, bigY, typed('k')});
    saveDriverFile(table);
    EXPECT_EQ(fakeKeyboard.script.size(), 1u) << "no key is waited for after Can't open file.";
    EXPECT_EQ(fakeScreenHold.holds, 1) << "the message is let be seen before the dialog closes";
    // On this platform the line also says why.
    EXPECT_EQ(shown, "Can't open file. It is a folder.        ");
    EXPECT_TRUE(fs::is_directory("zonlok.com"));
    expectScreenGivenBack();
}

// Keys that replace the offered name by another one.
std::vector<uint16_t> nameKeys(const std::string& name)
{
    std::vector<uint16_t> keys;
    for (char c : name)
        keys.push_back(typed(c));
    for (int i = 0; i < 10; i++)
        keys.push_back(del);
    return keys;
}

TEST_F(DriverFileDialog, AnAttachedDiskOrWhatIsNotARegularFileIsNeverWritten)
{
    {
        std::ofstream disk("d.img", std::ios::binary);
        disk << std::string(64 * 512, '\0');
    }
    char error[256];
    ASSERT_EQ(attachDiskImage("d.img", error, sizeof error), 1) << error;
    fs::create_symlink("d.img", "link.img");
    fs::create_hard_link("d.img", "hard.img");
    // A FIFO with a reader, so that opening it for writing would not wait.
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    int reader = open("fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    struct Case {
        std::string name, reason;
    };
    std::vector<Case> cases = {
        {"d.img", "It is a --disk image."}, {"link.img", "It is a --disk image."},
        {"hard.img", "It is a --disk image."}, {"./d.img", "It is a --disk image."},
        {"fifo", "It is a pipe."},
    };
    // A device where writes fail, made here: a failed write followed by a removal would take
    // this node, never the machine's own.
    if (geteuid() == 0) {
        ASSERT_EQ(mknod("fullnode", S_IFCHR | 0666, makedev(1, 7)), 0);
        fs::create_symlink("fullnode", "full");
        cases.push_back({"fullnode", "It is a device."});
        cases.push_back({"full", "It is a device."});
    }
    const auto before = folderState(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakeKeyboard.reset();
        fakeScreenHold.reset();
        std::string shown;
        fakeScreenHold.onHold = [&] { shown = cellsAt(dialogLeft, fieldRow, 40); };
        std::vector<uint16_t> keys = nameKeys(c.name);
        fakeKeyboard.script.assign(keys.begin(), keys.end());
        fakeKeyboard.type({enter, bigY, typed('k')});
        saveDriverFile(table);
        // The name exists, so the replace question comes; the answer Y then cannot open it.
        const std::string line = "Can't open file. " + c.reason;
        EXPECT_EQ(shown, line + std::string(40 - line.size(), ' '));
        EXPECT_EQ(fakeKeyboard.script.size(), 1u);
        EXPECT_EQ(folderState(folder), before);
        expectScreenGivenBack();
    }
    close(reader);
    detachDiskImages();
}

TEST_F(DriverFileDialog, AWriteThatFailsLeavesAReplacedFileAsItWasAndNoNewOne)
{
    // Files may grow to 100 bytes only: the 782 bytes of the image cannot be written.
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &before);
    rlimit limit, small;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    small = limit;
    small.rlim_cur = 100;

    struct Case {
        const char* what;
        bool existing;
    } cases[] = {{"over an existing file", true}, {"into a new file", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : files())
            fs::remove(folder / name);
        if (c.existing)
            writeText("zonlok.com", "old contents");
        fakeKeyboard.reset();
        std::string message;
        fakeKeyboard.onWait = [&] { message = cellsAt(dialogLeft, fieldRow, 20); };
        if (c.existing)
            fakeKeyboard.type({enter, bigY, typed('k')});
        else
            fakeKeyboard.type({enter, typed('k')});
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        saveDriverFile(table);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        EXPECT_EQ(message, "Can't write file.   ");
        EXPECT_TRUE(fakeKeyboard.script.empty());
        if (c.existing) {
            EXPECT_EQ(files(), std::vector<std::string>{"zonlok.com"}) << "nothing else stays behind";
            EXPECT_EQ(textOf("zonlok.com"), "old contents");
        } else {
            EXPECT_TRUE(files().empty()) << "no partial driver file may stay behind";
        }
    }
    sigaction(SIGXFSZ, &before, nullptr);
}

TEST_F(DriverFileDialog, OpenFailureAfterTheCreateLeavesNoEmptyDriverFile)
{
    fileFaults.failOpen = true;
    fakeKeyboard.type({enter, typed('k')});
    saveDriverFile(table);
    EXPECT_TRUE(files().empty()) << "an empty zonlok.com would crash DOS when run";
    EXPECT_EQ(fakeKeyboard.script.size(), 1u);
}

TEST_F(DriverFileDialog, FailedOrShortWriteOrCloseRemovesThePartialFileAndSaysSo)
{
    struct Fault {
        const char* what;
        long writeRoom;
        bool failClose;
        bool existing;
    };
    const std::vector<Fault> faults = {
        {"nothing written", 0, false, false},
        {"short write (full disk)", 500, false, false},
        {"failed close", -1, true, false},
        {"short write over a replaced file", 100, false, true},
        {"failed close over a replaced file", -1, true, true},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        startCase(f.existing);
        fileFaults.writeRoom = f.writeRoom;
        fileFaults.failClose = f.failClose;
        std::string message;
        uint8_t messageAttribute = 0;
        fakeKeyboard.onWait = [&] {
            message = cellsAt(dialogLeft, fieldRow, 20);
            messageAttribute = attributeAt(dialogLeft, fieldRow);
        };
        if (f.existing)
            fakeKeyboard.type({enter, bigY, typed('k')});
        else
            fakeKeyboard.type({enter, typed('k')});
        saveDriverFile(table);
        EXPECT_EQ(fileFaults.writes, 1);
        EXPECT_EQ(fileFaults.closes, 1);
        EXPECT_TRUE(files().empty()) << "no partial driver file may stay behind";
        EXPECT_EQ(message, "Can't write file.   ");
        EXPECT_EQ(messageAttribute, 0x1E);
        EXPECT_TRUE(fakeKeyboard.script.empty()) << "the message stays for one key";
        expectScreenGivenBack();
    }
}

// A table too long for the filter to check the extended disk functions by it (its driver file
// refuses every extended write) gets one more row above the name, which says so; up to the
// largest table with room for the check the dialog stays as it is.
TEST_F(DriverFileDialog, ATableTooLongForTheExtendedCheckIsToldSoAboveTheName)
{
    const int largest = largestTableWithRoutine();
    const std::string refused = " Extended writes refused: over " + std::to_string(largest) + " rows";
    struct {
        int n;
        bool told;
    } cases[] = {{1, false}, {largest, false}, {largest + 1, true}, {50, true}};
    for (auto& c : cases) {
        SetUp();
        fs::remove("zonlok.com");
        setRows(manyRows(c.n));
        templateBefore.assign(imageTemplate, imageTemplate + imageLength);
        std::string title, line, field, frame;
        uint8_t lineAttribute = 0;
        fakeKeyboard.onWait = [&] {
            title = cellsAt(dialogLeft, titleRow, 40);
            line = cellsAt(dialogLeft, titleRow + 1, 40);
            field = cellsAt(dialogLeft, titleRow + (c.told ? 2 : 1), 40);
            frame = cellsAt(dialogLeft, titleRow + (c.told ? 3 : 2), 40);
            lineAttribute = attributeAt(dialogLeft + 1, titleRow + 1);
        };
        fakeKeyboard.type({enter});
        saveDriverFile(table);
        std::string what = std::to_string(c.n) + " rows";
        EXPECT_EQ(title, std::string(" Save configuration to file") + std::string(13, '.')) << what;
        EXPECT_EQ(field, "zonlok.com                              ") << what;
        EXPECT_EQ(frame, std::string(40, '.')) << what << ": the frame below the field";
        if (c.told) {
            EXPECT_EQ(line, refused + std::string(40 - refused.size(), '.')) << what;
            EXPECT_EQ(lineAttribute, 0x1E) << what;
        }
        EXPECT_EQ(readBytes("zonlok.com"), expectedImage(manyRows(c.n))) << what;
        expectScreenGivenBack();
    }

    // The replace question scrolls the four rows: the title, the line, the name, the question.
    SetUp();
    setRows(manyRows(largest + 1));
    writeText("zonlok.com", "old contents");
    std::string rows[4];
    fakeKeyboard.onWait = [&] {
        if (fakeKeyboard.keysRead.size() == 1)
            for (int r = 0; r < 4; r++)
                rows[r] = cellsAt(dialogLeft, 10 + r, 40);
    };
    fakeKeyboard.type({enter, bigY});
    saveDriverFile(table);
    EXPECT_EQ(rows[0].substr(0, 27), " Save configuration to file");
    EXPECT_EQ(rows[1], refused + std::string(40 - refused.size(), '.'));
    EXPECT_EQ(rows[2].substr(0, 12), "zonlok.com  ");
    EXPECT_EQ(rows[3].substr(0, 34), " File already exist. Replace(Y/N)?");
    EXPECT_EQ(readBytes("zonlok.com").size(), 782u);
    expectScreenGivenBack();
}

TEST_F(DriverFileDialog, FiftyRowsAreWrittenAndFiftyOneAreRefusedWithAMessage)
{
    setRows(manyRows(50));
    fakeKeyboard.type({enter});
    saveDriverFile(table);
    EXPECT_EQ(readBytes("zonlok.com"), expectedImage(manyRows(50)));
    fs::remove("zonlok.com");

    setRows(manyRows(51));
    templateBefore.assign(imageTemplate, imageTemplate + imageLength);
    std::string title, message;
    fakeKeyboard.reset();
    fakeKeyboard.onWait = [&] {
        title = cellsAt(dialogLeft, titleRow, 27);
        message = cellsAt(dialogLeft, fieldRow, 40);
    };
    fakeKeyboard.type({enter, typed('k')});
    saveDriverFile(table);
    EXPECT_EQ(title, " Save configuration to file");
    const std::string tooLong = " Table too long for file: max 50 rows";
    EXPECT_EQ(message, tooLong + std::string(40 - tooLong.size(), '.'));
    EXPECT_EQ(fakeKeyboard.keysRead.size(), 1u) << "no name is asked for; one key closes";
    EXPECT_TRUE(files().empty()) << "no empty or short file";
    std::vector<uint8_t> now(imageTemplate, imageTemplate + imageLength);
    EXPECT_EQ(now, templateBefore);
    expectScreenGivenBack();
}

TEST_F(DriverFileDialog, SaysWhetherItWroteTheFile)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        int result;
        bool existing = false;        // zonlok.com is there before
        int rows = 3;
        bool failOpen = false;
        long writeRoom = -1;
    };
    const std::vector<Case> cases = {
        {"a new file", {enter}, 1},
        {"an existing file replaced", {enter, bigY}, 1, true},
        {"fifty rows", {enter}, 1, false, 50},
        {"ESC in the name entry", {escape}, 0},
        {"the replace question answered ESC", {enter, escape}, 0, true},
        {"n, then ESC in the name entry", {enter, smallN, escape}, 0, true},
        {"a name that cannot be created", repeated(del, 10) + std::vector<uint16_t>{enter, typed('k')}, 0},
        {"the new file cannot be opened", {enter}, 0, false, 3, true},
        {"the replaced file cannot be opened", {enter, bigY}, 0, true, 3, true},
        {"the write fails", {enter, typed('k')}, 0, false, 3, false, 0},
        {"fifty-one rows", {typed('k')}, 0, false, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startCase(c.existing);
        fileFaults.failOpen = c.failOpen;
        fileFaults.writeRoom = c.writeRoom;
        setRows(manyRows(c.rows));
        fakeKeyboard.script.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(saveDriverFile(table), c.result);
        EXPECT_TRUE(fakeKeyboard.script.empty()) << "every key read";
        if (c.result)
            EXPECT_EQ(readBytes("zonlok.com").size(), 782u);
        else if (c.existing)
            EXPECT_EQ(textOf("zonlok.com"), "old contents");
        else
            EXPECT_TRUE(files().empty());
    }
}
}  // namespace

TEST_F(DriverFileDialog, TheFieldStartsWithTheNameOffered)
{
    const std::string longest(39, 'n');
    struct Case {
        const char* what;
        const char* offered;
        std::string field;   // 40 cells
        std::string written;
    };
    const std::vector<Case> cases = {
        {"the file the table came from", "old/my.com", "old/my.com" + std::string(30, ' '), "old/my.com"},
        {"a name of 39 characters, the field's last cell blank", longest.c_str(), longest + " ", longest},
        {"none offered: zonlok.com again", nullptr, "zonlok.com" + std::string(30, ' '), "zonlok.com"},
    };
    fs::create_directory(folder / "old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakeKeyboard.reset();
        std::string field;
        fakeKeyboard.onWait = [&] {
            if (field.empty())
                field = cellsAt(dialogLeft, fieldRow, 40);
        };
        fakeKeyboard.type({enter});
        offerFileName(c.offered);
        saveDriverFile(table);
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(readBytes(c.written), expectedImage(threeRows));
    }
    offerFileName(nullptr);
}
