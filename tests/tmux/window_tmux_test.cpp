// The Linux screen in a terminal: the window run drawn as on the PC (the DOSBox test shows that the
// grid holds what the PC's text memory holds), centred, refused on a small terminal or without
// one, the terminal given back after a signal, and the keys the terminal sends read as BIOS codes.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/tmux/tmux_session.h"

namespace fs = std::filesystem;

namespace {

const std::string demo = (fs::path(BUILD_DIR) / "tests" / "programs" / "window_demo").string();

// Code page 866 to UTF-8 by the C library; the two control bytes the run writes as glyphs (tab and
// carriage return) by the PC's character set.
std::string decodeCell(uint8_t byte)
{
    if (byte == 0x09)
        return "\u25CB";
    if (byte == 0x0D)
        return "\u266A";
    iconv_t converter = iconv_open("UTF-8", "CP866");
    char in[1] = {(char)byte};
    char out[8] = {};
    char* inPointer = in;
    char* outPointer = out;
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    return std::string(out, sizeof out - outLeft);
}

// The run's screen as the grid holds it, one UTF-8 line per row, trailing blanks removed.
std::vector<std::string> expectedRows()
{
    char folder[] = "/tmp/window-tmux-XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    std::string screen = std::string(folder) + "/screen.bin", cursor = std::string(folder) + "/cursor.bin";
    EXPECT_EQ(std::system((demo + " --dump " + screen + " " + cursor).c_str()), 0);
    std::ifstream file(screen, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    fs::remove_all(folder);
    EXPECT_EQ(bytes.size(), 4000u);
    std::vector<std::string> rows;
    for (int row = 0; row < 25 && bytes.size() == 4000; row++) {
        std::string line;
        for (int column = 0; column < 80; column++)
            line += decodeCell(bytes[(row * 80 + column) * 2]);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        rows.push_back(line);
    }
    return rows;
}

std::vector<std::string> lines(const std::string& pane)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < pane.size()) {
        size_t end = pane.find('\n', start);
        out.push_back(pane.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// A pane line from a column on, counted in characters.
std::string fromColumn(const std::string& line, int column)
{
    size_t at = 0;
    for (int cell = 0; cell < column && at < line.size(); cell++)
        do
            at++;
        while (at < line.size() && ((unsigned char)line[at] & 0xC0) == 0x80);
    return line.substr(std::min(at, line.size()));
}

TEST(WindowsInTerminal, TheRunLooksAsOnThePcScreen)
{
    std::vector<std::string> expected = expectedRows();
    ASSERT_EQ(expected.size(), 25u);
    TmuxSession s(demo + " --show");
    ASSERT_TRUE(s.waitFor("bottom line two")) << s.capture();
    std::vector<std::string> shown = lines(s.capture());
    ASSERT_GE(shown.size(), 25u);
    for (int row = 0; row < 25; row++)
        EXPECT_EQ(shown[row], expected[row]) << "row " << row;
    // The frames come out as box drawing characters.
    EXPECT_EQ(shown[1].substr(0, 1 + 3 * 3), "5\u250C\u2500\u2500");
    EXPECT_NE(shown[17].find("\u2554\u2550\u2550\u2550\u2550\u2550\u2557"), std::string::npos);
    s.sendKeys("Enter");
    EXPECT_TRUE(s.waitForExit()) << s.capture();
}

// One cell of the pane as the terminal shows it: colours as ANSI numbers (0-15, -1 the default).
struct ShownCell {
    int foreground = -1;
    int background = -1;
    bool blink = false;
    bool bold = false;
    bool reverse = false;
};

// The cells of a capture with attributes, row by row; the escape state runs across the lines.
std::vector<std::vector<ShownCell>> shownCells(const std::string& pane)
{
    std::vector<std::vector<ShownCell>> rows(1);
    ShownCell state;
    for (size_t i = 0; i < pane.size(); i++) {
        unsigned char c = (unsigned char)pane[i];
        if (c == '\n') {
            rows.emplace_back();
        } else if (c == 0x1B && i + 1 < pane.size() && pane[i + 1] == '[') {
            size_t end = pane.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
            if (end == std::string::npos)
                break;
            if (pane[end] == 'm') {
                std::vector<int> numbers{0};
                for (size_t j = i + 2; j < end; j++)
                    if (pane[j] == ';')
                        numbers.push_back(0);
                    else
                        numbers.back() = numbers.back() * 10 + (pane[j] - '0');
                for (size_t k = 0; k < numbers.size(); k++) {
                    int n = numbers[k];
                    if (n == 0)
                        state = ShownCell();
                    else if (n == 1)
                        state.bold = true;
                    else if (n == 22)
                        state.bold = false;
                    else if (n == 5)
                        state.blink = true;
                    else if (n == 25)
                        state.blink = false;
                    else if (n == 7)
                        state.reverse = true;
                    else if (n == 27)
                        state.reverse = false;
                    else if (n >= 30 && n <= 37)
                        state.foreground = n - 30;
                    else if (n >= 90 && n <= 97)
                        state.foreground = n - 90 + 8;
                    else if (n == 39)
                        state.foreground = -1;
                    else if (n >= 40 && n <= 47)
                        state.background = n - 40;
                    else if (n >= 100 && n <= 107)
                        state.background = n - 100 + 8;
                    else if (n == 49)
                        state.background = -1;
                    else if ((n == 38 || n == 48) && k + 2 < numbers.size() && numbers[k + 1] == 5) {
                        (n == 38 ? state.foreground : state.background) = numbers[k + 2];
                        k += 2;
                    }
                }
            }
            i = end;
        } else if ((c & 0xC0) != 0x80) {
            rows.back().push_back(state);
        }
    }
    return rows;
}

// The PC's colour bits (1 blue, 2 green, 4 red, 8 bright) as an ANSI colour (1 red, 2 green, 4 blue).
int ansiColour(int pc) { return (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2 | (pc & 8); }

// A terminal type of sixteen colours, which the terminal database here does not hold: xterm with
// colours 8-15 sent as 90-97 and 100-107. Compiled once into a folder of its own.
struct CompiledTerminfo {
    std::string folder;   // empty when tic failed
    CompiledTerminfo()
    {
        char pattern[] = "/tmp/terminfo-16-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        std::string source = std::string(pattern) + "/dskward-16color.src";
        std::ofstream(source) << "dskward-16color|xterm with sixteen colours,\n"
                                 "\tcolors#16, pairs#256,\n"
                                 "\tsetaf=\\E[%?%p1%{8}%<%t%p1%{30}%+%e%p1%{82}%+%;%dm,\n"
                                 "\tsetab=\\E[%?%p1%{8}%<%t%p1%{40}%+%e%p1%{92}%+%;%dm,\n"
                                 "\tuse=xterm,\n";
        folder = pattern;
        if (std::system(("tic -o " + folder + " " + source + " 2>/dev/null").c_str()) != 0) {
            fs::remove_all(folder);
            folder.clear();
        }
    }
    ~CompiledTerminfo()
    {
        std::error_code ignored;
        if (!folder.empty())
            fs::remove_all(folder, ignored);
    }
};

std::string sixteenColourTerminfo()
{
    static CompiledTerminfo compiled;
    return compiled.folder;
}

enum class Palette { sixteen, eight, none };

struct TerminalKind {
    const char* type;
    Palette palette;
    bool blinks;   // the type has a blink capability
};

void PrintTo(const TerminalKind& kind, std::ostream* out) { *out << kind.type; }

class ColoursInTerminal : public ::testing::TestWithParam<TerminalKind> {};

// Every attribute as near as the terminal can show it: sixteen colours as they are; eight with
// the bright foregrounds in bold; without colours, a background lighter than the foreground as
// reverse and bright as bold. Blink where the terminal has it.
TEST_P(ColoursInTerminal, EveryAttributeShowsAsNearAsTheTerminalCan)
{
    const TerminalKind kind = GetParam();
    std::string prefix;
    if (std::string(kind.type) == "dskward-16color") {
        std::string terminfo = sixteenColourTerminfo();
        ASSERT_FALSE(terminfo.empty()) << "tic could not compile the sixteen-colour type";
        prefix = "TERMINFO=" + terminfo + " ";
    }
    TmuxSession s(prefix + demo + " --show", 80, 25, kind.type);
    ASSERT_TRUE(s.waitFor("bottom line two")) << s.capture();
    std::vector<std::vector<ShownCell>> rows = shownCells(s.captureWithAttributes());
    ASSERT_GE(rows.size(), 17u);
    // Rows 9 to 16 hold the pattern the run began with: attribute (row * 80 + column) mod 256, so
    // every attribute byte appears.
    for (int row = 9; row <= 16; row++) {
        ASSERT_EQ(rows[row].size(), 80u) << "row " << row;
        for (int column = 0; column < 80; column++) {
            int attribute = (row * 80 + column) & 0xFF;
            int foreground = attribute & 0x0F, background = (attribute >> 4) & 7;
            ShownCell expected;
            expected.blink = kind.blinks && (attribute & 0x80) != 0;
            if (kind.palette == Palette::sixteen) {
                expected.foreground = ansiColour(foreground);
                expected.background = ansiColour(background);
            } else if (kind.palette == Palette::eight) {
                expected.foreground = ansiColour(foreground & 7);
                expected.background = ansiColour(background);
                expected.bold = (foreground & 8) != 0;
            } else {
                expected.bold = (foreground & 8) != 0;
                expected.reverse = background > (foreground & 7);
            }
            const ShownCell& cell = rows[row][column];
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column) + " attribute " +
                         std::to_string(attribute));
            EXPECT_EQ(cell.foreground, expected.foreground);
            EXPECT_EQ(cell.background, expected.background);
            EXPECT_EQ(cell.blink, expected.blink);
            EXPECT_EQ(cell.bold, expected.bold);
            EXPECT_EQ(cell.reverse, expected.reverse);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Types, ColoursInTerminal,
                         ::testing::Values(TerminalKind{"xterm-256color", Palette::sixteen, true},
                                           TerminalKind{"dskward-16color", Palette::sixteen, true},
                                           TerminalKind{"xterm", Palette::eight, true},
                                           TerminalKind{"screen", Palette::eight, true},
                                           TerminalKind{"linux", Palette::eight, true},
                                           TerminalKind{"xterm-mono", Palette::none, false}),
                         [](const ::testing::TestParamInfo<TerminalKind>& info) {
                             std::string name;
                             for (const char* c = info.param.type; *c; c++)
                                 name += std::isalnum((unsigned char)*c) ? *c : '_';
                             return name;
                         });

TEST(WindowsInTerminal, ALargerTerminalShowsTheScreenInItsMiddle)
{
    std::vector<std::string> expected = expectedRows();
    ASSERT_EQ(expected.size(), 25u);
    TmuxSession s(demo + " --show", 100, 31);
    ASSERT_TRUE(s.waitFor("bottom line two")) << s.capture();
    std::vector<std::string> shown = lines(s.capture());
    ASSERT_GE(shown.size(), 28u);
    for (int row = 0; row < 3; row++)
        EXPECT_EQ(shown[row], "") << "row " << row;
    for (int row = 0; row < 25; row++) {
        EXPECT_EQ(shown[3 + row].substr(0, std::min<size_t>(10, shown[3 + row].size())).find_first_not_of(' '),
                  std::string::npos)
            << "left margin of row " << row;
        EXPECT_EQ(fromColumn(shown[3 + row], 10), expected[row]) << "row " << row;
    }
}

TEST(WindowsInTerminal, ShrinkingTheTerminalAsksForRoomAndGrowingItShowsTheScreenAgain)
{
    std::vector<std::string> expected = expectedRows();
    ASSERT_EQ(expected.size(), 25u);
    TmuxSession s(demo + " --show");
    ASSERT_TRUE(s.waitFor("bottom line two")) << s.capture();
    s.resize(70, 20);
    ASSERT_TRUE(s.waitFor("Make the terminal at least 80 x 25 (now 70 x 20).")) << s.capture();
    s.resize(84, 27);
    ASSERT_TRUE(s.waitFor("bottom line two")) << s.capture();
    std::vector<std::string> shown = lines(s.capture());
    ASSERT_GE(shown.size(), 26u);
    for (int row = 0; row < 25; row++)
        EXPECT_EQ(fromColumn(shown[1 + row], 2), expected[row]) << "row " << row;
}

TEST(WindowsInTerminal, TooSmallATerminalOrNoneIsRefusedWithAMessage)
{
    {
        TmuxSession s(demo + " --show; echo \"status=$?\"; sleep 10", 79, 25);
        ASSERT_TRUE(s.waitFor("status=")) << s.capture();
        std::string pane = s.capture();
        EXPECT_NE(pane.find("window_demo: the terminal has 79 x 25 cells; the editor needs at least 80 x 25"),
                  std::string::npos)
            << pane;
        EXPECT_NE(pane.find("status=1"), std::string::npos) << pane;
    }
    {
        TmuxSession s(demo + " --show < /dev/null; echo \"status=$?\"; sleep 10");
        ASSERT_TRUE(s.waitFor("status=")) << s.capture();
        std::string pane = s.capture();
        EXPECT_NE(pane.find("needs a terminal"), std::string::npos) << pane;
        EXPECT_NE(pane.find("status=1"), std::string::npos) << pane;
    }
}

TEST(WindowsInTerminal, ASignalGivesTheTerminalBack)
{
    TmuxSession s("echo BEFORE; " + demo + " --show < /dev/tty & pid=$!; sleep 1; kill -TERM $pid; wait $pid; "
                  "echo \"status=$?\"; stty -a | tr ' ;' '\\n\\n' | grep -x -e -icanon -e icanon -e -echo -e echo "
                  "| tr '\\n' ' '; echo; echo END; sleep 10");
    ASSERT_TRUE(s.waitFor("END")) << s.capture();
    std::string pane = s.capture();
    EXPECT_NE(pane.find("status=143"), std::string::npos) << pane;
    EXPECT_NE(pane.find("icanon echo"), std::string::npos) << "line editing and echo are back\n" << pane;
    EXPECT_NE(pane.find("BEFORE"), std::string::npos) << "the shell's own screen is back\n" << pane;
    EXPECT_EQ(pane.find("\u250C"), std::string::npos) << "the full screen is gone\n" << pane;
}

TEST(KeysInTerminal, TerminalKeysArriveAsBiosKeyCodes)
{
    TmuxSession s(demo + " --keys; sleep 10");
    ASSERT_TRUE(s.waitFor("Enter ends")) << s.capture();
    // One key at a time, as typed; ESC waits out its delay before the next key follows.
    const char* keys[] = {"F1", "F2", "F7", "F10", "C-F3", "M-F3", "M-x", "C-c", "Up", "Down", "Left", "Right",
                          "Home", "End", "IC", "DC", "BSpace", "Escape", "a", "Z", "5", "Space"};
    for (const char* key : keys) {
        s.sendKeys(key);
        TmuxSession::pause(std::string(key) == "Escape" ? 300 : 60);
    }
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("keys:")) << s.capture();
    // The list is longer than a row: compared without the line breaks and blanks.
    std::string pane = s.capture(), joined;
    for (char c : pane)
        if (c != '\n' && c != ' ')
            joined += c;
    EXPECT_NE(joined.find("keys:3B003C004100440060006A002D002E0348005000"
                          "4B004D0047004F00520053000E08011B1E612C5A063539201C0D"),
              std::string::npos)
        << pane;
}

}  // namespace
