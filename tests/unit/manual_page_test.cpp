// The manual page and the bash completion beside the program: the page formats without a warning
// from groff or man, and it, the completion and --help name the same options; the page gives the
// exit statuses; the completion completes options, file names and drive arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/fixtures/program_run.h"
#include "tests/fixtures/scratch_folder.h"

namespace {
namespace fs = std::filesystem;

const std::string program = BUILD_DIR "/bin/dskward";
const std::string manualPage = BUILD_DIR "/man/dskward.1";   // configured from linux/dskward.1.in
const std::string completion = SOURCE_DIR "/linux/dskward.bash-completion";

class ManualPage : public ::testing::Test {
public:
    // The scratch folder last, so that it is the working directory.
    ScratchFolder outputs{"manual-page-out"};
    ScratchFolder scratch{"manual-page"};

    void SetUp() override { ASSERT_FALSE(scratch.path.empty()); }
    // A shell command in the scratch folder.
    ProgramRun shell(const std::string& command)
    {
        return runProgram("/bin/sh", scratch.path, outputs.path, "-c '" + command + "'");
    }
};

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// The long options named at the start of lines indented by `indent` blanks ("--disk IMAGE...",
// "-h, --help", "-V, --version"), each once.
std::set<std::string> optionsAtLineStarts(const std::string& text, size_t indent)
{
    std::set<std::string> names;
    for (std::string line : linesOf(text)) {
        if (line.size() <= indent || line.find_first_not_of(' ') != indent)
            continue;
        line = line.substr(indent);
        if (line.size() > 4 && line[0] == '-' && line[1] != '-' && line.compare(2, 2, ", ") == 0)
            line = line.substr(4);
        if (line.rfind("--", 0) != 0)
            continue;
        size_t end = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz", 2);
        if (end != 2)
            names.insert(line.substr(0, end));
    }
    return names;
}

// What the page says as man shows it, 80 columns wide.
std::string formattedPage(ManualPage& test)
{
    ProgramRun r = test.shell("MANWIDTH=80 MAN_KEEP_FORMATTING= man -l " + manualPage + " | col -bx");
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

// The section of the formatted page under a heading, up to the next heading (a line that starts
// in the first column).
std::string section(const std::string& page, const std::string& heading)
{
    std::string text;
    bool inside = false;
    for (const std::string& line : linesOf(page)) {
        if (!line.empty() && line[0] != ' ') {
            inside = line == heading;
            continue;
        }
        if (inside)
            text += line + "\n";
    }
    return text;
}
}  // namespace

TEST_F(ManualPage, FormatsWithoutAWarning)
{
    ProgramRun groff = shell("groff -man -Tutf8 -ww -z " + manualPage);
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.err, "");
    ProgramRun man = shell("MANWIDTH=80 man --warnings -l " + manualPage + " >/dev/stdout");
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.err, "");
    EXPECT_NE(man.out.find("DSKWARD(1)"), std::string::npos) << man.out;
}

TEST_F(ManualPage, HelpThePageAndTheCompletionNameTheSameOptions)
{
    ProgramRun help = runProgram(program, scratch.path, outputs.path, "--help");
    ASSERT_EQ(help.status, 0);
    // Option lines of --help: "  --disk IMAGE...", "  -h, --help".
    std::set<std::string> helped = optionsAtLineStarts(help.out, 2);
    ASSERT_TRUE(helped.count("--list") && helped.count("--json") && helped.count("--edit")) << help.out;
    helped.erase("--");

    // The page's OPTIONS section, each option at the start of an item.
    std::string options = section(formattedPage(*this), "OPTIONS");
    std::set<std::string> paged = optionsAtLineStarts(options, 7);
    EXPECT_EQ(paged, helped) << options;

    // What the completion offers after "--".
    ProgramRun offered = runProgram("/bin/bash", scratch.path, outputs.path,
                                    "-c 'source " + completion +
                                        "; COMP_WORDS=(dskward --); COMP_CWORD=1; _dskward; "
                                        "printf \"%s\\n\" \"${COMPREPLY[@]}\"'");
    ASSERT_EQ(offered.status, 0) << offered.err;
    std::set<std::string> completed = optionsAtLineStarts(offered.out, 0);
    EXPECT_EQ(completed, helped);
}

TEST_F(ManualPage, GivesTheExitStatuses)
{
    std::set<std::string> statuses;
    for (const std::string& line : linesOf(section(formattedPage(*this), "EXIT STATUS")))
        if (line.size() > 7 && line.find_first_not_of(' ') == 7)
            statuses.insert(line.substr(7, line.find(' ', 7) - 7));
    EXPECT_EQ(statuses, (std::set<std::string>{"0", "1", "2", "3", "10", "255"}));
}

TEST_F(ManualPage, CompletionCompletesOptionsFilesAndDriveArguments)
{
    fs::create_directory("images");
    std::system("touch images/disk.img images/other.img 'images/with space.img'");
    struct Case {
        std::vector<std::string> words;   // the last one is being completed
        std::vector<std::string> offered;
    };
    const std::vector<Case> cases = {
        {{"--d"}, {"--disk", "--dump"}},
        {{"--li"}, {"--list"}},
        {{"-"}, {"-h", "-V", "--disk", "--save", "--table", "--list", "--edit", "--dump", "--json", "--help", "--version"}},
        {{"--table", "images/o"}, {"images/other.img"}},
        {{"--disk", "images/d"}, {"images/disk.img"}},
        {{"--edit", "images/w"}, {"images/with space.img"}},
        // "--disk=" where '=' breaks words, and where it does not.
        {{"--dump", "=", "images/o"}, {"images/other.img"}},
        {{"--save=images/o"}, {"--save=images/other.img"}},
        // A drive letter, then the modes; ':' breaks words, so "C:" arrives as "C" ":".
        {{"c"}, {"C:W", "C:R", "C:S", "C:H", "C:I"}},
        {{"C", ":", ""}, {"W", "R", "S", "H", "I"}},
        {{"E", ":", "h"}, {"H"}},
        {{"--list", "C:"}, {"C:W", "C:R", "C:S", "C:H", "C:I"}},
        {{""}, {}},
        {{"C:S", "1"}, {}},
    };
    for (const Case& c : cases) {
        std::string words = "dskward";
        for (const std::string& w : c.words)
            words += " \"" + w + "\"";
        SCOPED_TRACE(words);
        ProgramRun r = runProgram("/bin/bash", scratch.path, outputs.path,
                                  "-c 'source " + completion + "; COMP_WORDS=(" + words +
                                      "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _dskward; "
                                      "printf \"%s\\n\" \"${COMPREPLY[@]}\"'");
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> offered = linesOf(r.out);
        offered.erase(std::remove(offered.begin(), offered.end(), ""), offered.end());
        EXPECT_EQ(offered, c.offered);
    }
}

// Every variable the program reads by name (getenv in its sources), and the locale's, is in the
// page's ENVIRONMENT.
TEST_F(ManualPage, NamesEveryVariableTheProgramReads)
{
    std::set<std::string> read = {"LANG", "LC_ALL", "LC_CTYPE", "POSIXLY_CORRECT"};
    for (const char* folder : {"linux", "screen", "table", "editor", "driver"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(SOURCE_DIR) / folder)) {
            if (!entry.is_regular_file())
                continue;
            std::string text = fileText(entry.path());
            for (size_t at = 0; (at = text.find("getenv(\"", at)) != std::string::npos; at++) {
                size_t from = at + 8;
                read.insert(text.substr(from, text.find('"', from) - from));
            }
        }
    }
    ASSERT_TRUE(read.count("TERM")) << "the editor reads TERM";
    std::string environment = section(formattedPage(*this), "ENVIRONMENT");
    ASSERT_FALSE(environment.empty());
    for (const std::string& name : read)
        EXPECT_NE(environment.find(name), std::string::npos) << name << " is not in ENVIRONMENT:\n" << environment;
}
