// The Linux dskward's exit statuses, each as the manual's EXIT STATUS defines it: a table of
// commands and the status each ends with, every status the manual names among them; and the
// options misused (given twice, --help and --version with anything else) that end with 2.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/program_run.h"
#include "tests/fixtures/scratch_folder.h"

namespace {
namespace fs = std::filesystem;

const std::string program = BUILD_DIR "/bin/dskward";
const std::string sample = std::string("'") + BUILD_DIR + "/samples/sample0.img'";

class HostExitStatus : public ::testing::Test {
protected:
    ScratchFolder outputs{"exit-status-out"};
    ScratchFolder scratch{"exit-status"};
    const fs::path folder = scratch.path;

    void SetUp() override
    {
        ASSERT_FALSE(folder.empty());
        std::ofstream(folder / "short.com") << "not a driver file";
        std::ofstream(folder / "bad.json") << "{\"drivertable\": {\"rows\": []}}";
        std::ofstream(folder / "nojson.json") << "{rows";
        // A disk with C: and a Linux partition DOS gives no letter.
        ASSERT_EQ(std::system(("cd '" + folder.string() + "' && truncate -s 30M linux.img && printf 'label: dos\\n"
                               ",10M,6\\n,10M,83\\n' | sfdisk -q linux.img >/dev/null 2>&1").c_str()), 0);
        ASSERT_EQ(run("--disk " + sample + " --save Z.COM C:S").status, 0);
        ProgramRun dump = run("--dump Z.COM --json");
        ASSERT_EQ(dump.status, 0) << dump.err;
        std::ofstream(folder / "table.json") << dump.out;
    }
    ProgramRun run(const std::string& arguments) { return runProgram(program, folder, outputs.path, arguments); }
};

// The statuses the formatted manual page lists under EXIT STATUS.
std::set<int> manualStatuses(const fs::path& outputs, const fs::path& folder)
{
    ProgramRun page = runProgram("/bin/sh", folder, outputs,
                                 "-c 'MANWIDTH=80 MAN_KEEP_FORMATTING= man -l " BUILD_DIR "/man/dskward.1 | col -bx'");
    // Its items stand indented by 7 blanks, up to the next heading (a line in the first column).
    std::set<int> statuses;
    std::istringstream lines(page.out.substr(page.out.find("\nEXIT STATUS\n") + 13));
    for (std::string line; std::getline(lines, line) && (line.empty() || line[0] == ' ');)
        if (line.size() > 7 && line.find_first_not_of(' ') == 7 && std::isdigit((unsigned char)line[7]))
            statuses.insert(std::atoi(line.c_str() + 7));
    return statuses;
}
}  // namespace

TEST_F(HostExitStatus, EachStatusEndsWhatTheManualSaysItEnds)
{
    struct Case {
        std::string arguments;
        int status;
        std::string said;   // a part of standard error ("" for none)
    };
    const std::vector<Case> cases = {
        // 0: done.
        {"--version", 0, ""},
        {"-V", 0, ""},
        {"--help", 0, ""},
        {"--disk " + sample + " --list", 0, ""},
        {"--disk " + sample + " --save Y.COM C:R", 0, ""},
        {"--dump Z.COM", 0, ""},
        {"--table table.json --save Y.COM", 0, ""},
        // A letter no drive has still sets the partition without a letter: its line, and 0.
        {"--disk linux.img --save Y.COM Q:H", 0, "'Q:H': there is no drive Q: (the drives are A: to C:); it counts only"},
        {"--disk linux.img --list Q:H", 0, "it counts only for the partitions without a letter"},
        // 1: failed.
        {"--disk missing.img --save Y.COM C:S", 1, "missing.img"},
        {"--dump short.com", 1, "not a driver file"},
        {"--table bad.json --save Y.COM", 1, "its table has 0 rows"},
        {"--table nojson.json --save Y.COM", 1, "not JSON"},
        {"/L", 1, ""},
        // 2: options misused, or a file to read that cannot be read.
        {"--frobnicate", 2, "unknown option"},
        {"--disk " + sample + " --list --list", 2, "--list is given twice"},
        {"--dump Z.COM --json --json", 2, "--json is given twice"},
        {"--disk " + sample + " --save a.com --save b.com C:S", 2, "--save is given twice"},
        {"--table table.json --table table.json --save Y.COM", 2, "--table is given twice"},
        {"--help --help", 2, "--help is given twice"},
        {"-h --help", 2, "--help is given twice"},
        {"--version -V", 2, "--version is given twice"},
        {"--version --json", 2, "--version goes alone"},
        {"--json", 2, "--json goes with --list or --dump"},
        {"--help --list", 2, "--help goes alone"},
        {"--version C:S", 2, "--version goes alone"},
        {"--disk " + sample + " -h", 2, "--help goes alone"},
        {"--table table.json", 2, "--table FILE needs --save FILE"},
        {"--disk " + sample + " --table table.json --save Y.COM", 2, "--table FILE goes with --save FILE alone"},
        {"--table table.json --save Y.COM C:S", 2, "--table FILE goes with --save FILE alone"},
        {"--table missing.json --save Y.COM", 2, "missing.json: cannot be read"},
        {"--dump missing.com", 2, "cannot be read"},
        {"--disk " + sample + " C:S", 2, "--save"},
        // 3: written or listed, but an argument changed nothing at all.
        {"--disk " + sample + " --save Y.COM C:S Q:H", 3, "'Q:H' changes nothing"},
        {"--disk " + sample + " --list C:X", 3, "'C:X' changes nothing"},
        // 10: after the banner.
        {"--disk " + sample + " '/?'", 10, ""},
    };
    std::set<int> tested;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        fs::remove(folder / "Y.COM");
        ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        if (c.status == 2) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
            EXPECT_FALSE(fs::exists(folder / "Y.COM"));
        }
        if (c.status == 0 && c.arguments.find("Y.COM") != std::string::npos) {
            EXPECT_EQ(fs::file_size(folder / "Y.COM"), 782u);
        }
        tested.insert(c.status);
    }
    // 255: the banner could not be written (standard output a pipe nobody reads).
    int closedPipe[2];
    ASSERT_EQ(pipe(closedPipe), 0);
    close(closedPipe[0]);
    EXPECT_EQ(runProgramWithOutput(program, folder, outputs.path, "'/?'", closedPipe[1]).status, 255);
    close(closedPipe[1]);
    tested.insert(255);

    EXPECT_EQ(manualStatuses(outputs.path, folder), tested) << "every status the manual names has its case";
}
