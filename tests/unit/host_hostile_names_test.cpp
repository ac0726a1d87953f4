// Names that would act on a terminal (an escape sequence, a BEL, a title change), split a line
// (a line feed) or are no UTF-8, through every way the Linux dskward prints a name: no raw byte
// of them reaches its output, each line stays one line, and the name is shown as GNU tools quote
// it. The JSON output writes them as JSON strings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/program_run.h"
#include "tests/fixtures/raw_bytes.h"
#include "tests/fixtures/scratch_folder.h"

namespace {
namespace fs = std::filesystem;

const std::string program = BUILD_DIR "/bin/dskward";

int lines(const std::string& text) { return (int)std::count(text.begin(), text.end(), '\n'); }

// Each name, and how a shell-escape quoting shows it.
struct HostileName {
    const char* what;
    std::string name, shown;
};
const HostileName hostileNames[] = {
    {"an escape sequence", "e\033[31m.img", "'e'$'\\033''[31m.img'"},
    {"a BEL", "b\a.img", "'b'$'\\a''.img'"},
    {"a title change", "t\033]0;x\a.img", "'t'$'\\033'']0;x'$'\\a''.img'"},
    {"a line feed", "n\nl.img", "'n'$'\\n''l.img'"},
    {"bytes that are no UTF-8", "\xFF\xFE.img", "$'\\377\\376''.img'"},
};

class HostHostileNames : public ::testing::Test {
protected:
    ScratchFolder outputs{"hostile-names-out"};
    ScratchFolder scratch{"hostile-names"};
    const fs::path folder = scratch.path;

    void SetUp() override { ASSERT_FALSE(folder.empty()); }
    void TearDown() override
    {
        unsetenv("NAME");
        unsetenv("OTHER");
    }
    // The names go to the program through the environment, byte for byte ("$NAME").
    ProgramRun run(const std::string& arguments) { return runProgram(program, folder, outputs.path, arguments); }
};
}  // namespace

TEST_F(HostHostileNames, NoRawByteOfANameReachesTheOutput)
{
    for (const HostileName& h : hostileNames) {
        SCOPED_TRACE(h.what);
        // A blank disk of 64 sectors, and the same name for the driver file beside it.
        const std::string disk = h.name, saved = h.name + ".com";
        std::ofstream(folder / disk, std::ios::binary) << std::string(64 * 512, '\0');
        std::ofstream(folder / "short.com") << "short";
        setenv("NAME", disk.c_str(), 1);
        setenv("OTHER", saved.c_str(), 1);
        struct Case {
            const char* what;
            std::string arguments;
            int status;
            int outLines, errLines;
            std::string part;   // in standard output or error
        } cases[] = {
            {"--disk", "--disk \"$NAME\" --list", 0, 9, 0, "Disk HD0 " + h.shown + ": 32768 bytes, 64 sectors; "},
            {"--disk before a save", "--disk \"$NAME\" --save \"$OTHER\" A:S", 0, 4, 0, "HD0 " + h.shown + ": "},
            {"--save", "--disk \"$NAME\" --save \"$OTHER\" A:S", 0, 4, 0,
             "Driver file " + h.shown.substr(0, h.shown.size() - 1) + ".com' written (782 bytes).\n"},
            {"--dump", "--dump \"$OTHER\"", 0, 5, 0, h.shown.substr(0, h.shown.size() - 1) + ".com': driver file, "},
            {"a disk that is missing", "--disk \"missing$NAME\" --save z.com A:S", 1, 0, 1, "'missing"},
            {"a file that is no driver file", "--dump \"$NAME\"", 1, 0, 1, "dskward: " + h.shown + ": not a driver file"},
            {"a drive argument", "--disk \"$NAME\" --save z.com A:S \"C$NAME\"", 3, 4, 1, "changes nothing"},
            {"an option", "\"--$NAME\"", 2, 0, 1, "unknown option '--"},
            {"an argument --dump does not take", "--dump short.com \"$NAME\"", 2, 0, 1,
             "--dump FILE takes no other arguments, not " + h.shown},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ProgramRun r = run(c.arguments);
            EXPECT_EQ(r.status, c.status) << r.err;
            EXPECT_FALSE(holdsRawByte(r.out, true)) << r.out;
            EXPECT_FALSE(holdsRawByte(r.err, true)) << r.err;
            EXPECT_EQ(lines(r.out), c.outLines) << r.out;
            EXPECT_EQ(lines(r.err), c.errLines) << r.err;
            EXPECT_NE((r.out + r.err).find(c.part), std::string::npos) << r.out << r.err;
        }
        fs::remove(folder / saved);
        fs::remove(folder / "z.com");
    }
}

// The JSON document holds the name as a JSON string: a control character as \u001f, and the
// parser of the test's own reads the name back.
TEST_F(HostHostileNames, JsonEscapesTheControlCharactersOfAName)
{
    const std::string disk = "a\x1F" "b.img";
    std::ofstream(folder / disk, std::ios::binary) << std::string(64 * 512, '\0');
    setenv("NAME", disk.c_str(), 1);
    ProgramRun r = run("--disk \"$NAME\" --list --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"a\\u001fb.img\""), std::string::npos) << r.out;
    EXPECT_FALSE(holdsRawByte(r.out, true));
    nlohmann::json document = nlohmann::json::parse(r.out);
    EXPECT_EQ(document["drivertable"]["disks"][0]["image"], disk);
}
