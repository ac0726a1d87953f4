// `dskward --table TABLE.json --save FILE`: a driver file from the JSON that --dump --json and
// --list --json print, read back by its rows' keys and modes and checked as --dump checks a
// driver file; a table that makes no driver file gets a line for each fault and writes nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/program_run.h"
#include "tests/fixtures/scratch_folder.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using Bytes = std::vector<uint8_t>;

const std::string program = BUILD_DIR "/bin/dskward";
const std::string sample = std::string("'") + BUILD_DIR + "/samples/sample0.img'";

class HostTableFile : public ::testing::Test {
protected:
    ScratchFolder outputs{"table-file-out"};
    ScratchFolder scratch{"table-file"};
    // Initialised from scratch, so it must stay declared after it: members are built in
    // declaration order. run hands it to runProgram beside the separate outputs folder.
    const fs::path folder = scratch.path;

    // A fatal failure here makes GoogleTest skip the test body, so no test writes to paths built
    // from an empty folder.
    void SetUp() override { ASSERT_FALSE(folder.empty()); }
    ProgramRun run(const std::string& arguments) { return runProgram(program, folder, outputs.path, arguments); }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the next command reads it. An existing file of that name is replaced.
    void writeText(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    // What the command prints on standard output, kept as a file.
    void keep(const std::string& arguments, const std::string& name)
    {
        // ASSERT_EQ returns from keep alone: after a failed command the test itself goes on, and
        // this call has written no file under that name.
        ProgramRun r = run(arguments);
        ASSERT_EQ(r.status, 0) << arguments << ": " << r.err;
        writeText(name, r.out);
    }
};

// A document with these rows, each {"key", "mode"} and nothing else.
std::string tableOf(const std::vector<json>& rows)
{
    // nlohmann/json takes a braced list of pairs that start with a string as an object, which
    // gives {"drivertable": {"rows": [...]}}. An empty vector still gives a "rows" array, with
    // nothing in it.
    return json{{"drivertable", {{"rows", rows}}}}.dump();
}
}  // namespace

TEST_F(HostTableFile, ADumpedTableGivesTheSameDriverFileBack)
{
    // A file the generator wrote, and one of 40 rows by the fixture (writes refused for the
    // extended functions: no room for the routine).
    ASSERT_EQ(run("--disk " + sample + " --save Z.COM C:R D:H").status, 0);
    std::vector<std::pair<uint32_t, uint8_t>> forty;
    // Each key is 0x4000 above the one before, from 0x80000001 to 0x8009C001, so the keys ascend.
    // The modes alternate 1, 0, 1, 0, so no two neighbours share a mode.
    for (uint32_t i = 0; i < 40; i++)
        forty.push_back({0x80000001 + (i << 14), (uint8_t)(i % 2 ? 0 : 1)});
    const Bytes long40 = expectedDriverFileOfKeys(readBytes(BUILD_DIR "/driver/image.bin"), forty);
    std::ofstream(folder / "LONG.COM", std::ios::binary).write((const char*)long40.data(), (std::streamsize)long40.size());
    for (const char* file : {"Z.COM", "LONG.COM"}) {
        SCOPED_TRACE(file);
        keep(std::string("--dump ") + file + " --json", "table.json");
        // Without this the second round could compare against the NEW.COM left by the first.
        fs::remove(folder / "NEW.COM");
        ProgramRun r = run("--table table.json --save NEW.COM");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "\nDriver file NEW.COM written (782 bytes).\n" +
                             std::string(std::string(file) == "Z.COM" ? "Extended disk functions: checked by the table.\n"
                                                                      : "Extended disk functions: writes refused, the table is too long.\n"));
        EXPECT_EQ(readBytes(folder / "NEW.COM"), readBytes(folder / file));
        // Equality alone would also hold for two files of the same wrong length. 782 bytes is
        // expected for both, whatever their number of rows.
        EXPECT_EQ(readBytes(folder / "NEW.COM").size(), 782u);
    }
}

TEST_F(HostTableFile, AListedTableGivesWhatSaveWritesAndAChangedOneItsChange)
{
    // --list shows the rows before merging; --table merges them as --save does.
    keep("--disk " + sample + " --list --json C:R D:H", "listed.json");
    ASSERT_EQ(run("--disk " + sample + " --save SAVED.COM C:R D:H").status, 0);
    ASSERT_EQ(run("--table listed.json --save FROMLIST.COM").status, 0);
    EXPECT_EQ(readBytes(folder / "FROMLIST.COM"), readBytes(folder / "SAVED.COM"));

    // The third row of the dumped file made Hidden, and its mode given by its code elsewhere.
    keep("--dump SAVED.COM --json", "dumped.json");
    json document = json::parse(std::ifstream(folder / "dumped.json"));
    document["drivertable"]["rows"][2]["mode"] = "Hidden";
    document["drivertable"]["rows"][1]["mode"] = 2;   // System, as it was
    writeText("changed.json", document.dump());
    ASSERT_EQ(run("--table changed.json --save CHANGED.COM").status, 0);
    // Read back through --dump, so the change is judged by what landed in the driver file. Row 1
    // went in as the number 2 and must come out as the name System.
    ProgramRun dump = run("--dump CHANGED.COM --json");
    ASSERT_EQ(dump.status, 0) << dump.err;
    json rows = json::parse(dump.out)["drivertable"]["rows"];
    EXPECT_EQ(rows[1]["mode"], "System");
    EXPECT_EQ(rows[2]["mode"], "Hidden");
    EXPECT_EQ(rows[2]["key"], document["drivertable"]["rows"][2]["key"]);
    // A new mode equal to a neighbour's would let the merge drop a row; the unchanged count shows
    // that none was lost.
    EXPECT_EQ(rows.size(), document["drivertable"]["rows"].size());
}

TEST_F(HostTableFile, ATableThatMakesNoDriverFileGetsALineForEachFaultAndWritesNothing)
{
    std::vector<json> fiftyOne;
    // One row over the limit and otherwise in order: the keys ascend by 0x4000 and the modes
    // alternate, so the row count is the one fault to report.
    for (uint32_t i = 0; i < 51; i++) {
        char key[9];
        std::snprintf(key, sizeof key, "%08X", 0x80000001u + (i << 14));
        fiftyOne.push_back({{"key", key}, {"mode", i % 2 ? "Write" : "Read"}});
    }
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> faults;   // each line after "dskward: t.json: "
    };
    // Two cases need arithmetic. The number 2147483714 equals 0x80000042, a key accepted as text
    // in another case, yet it is refused because a key has to be a string of eight digits. In the
    // text that is not JSON, the second line has "key" up to column 6, its value in columns 9 to
    // 18, the comma at 19 and a space at 20, so the unquoted name starts at column 21.
    const std::vector<Case> cases = {
        {"a key out of order",
         tableOf({{{"key", "00000000"}, {"mode", "Write"}}, {{"key", "80000042"}, {"mode", "Read"}},
                  {{"key", "80000001"}, {"mode", "System"}}}),
         {"row 3: its key '80000001' is not above the key before it; a driver file's keys ascend"}},
        {"a key equal to the one before",
         tableOf({{{"key", "80000001"}, {"mode", "Write"}}, {{"key", "80000001"}, {"mode", "Read"}}}),
         {"row 2: its key '80000001' is not above the key before it; a driver file's keys ascend"}},
        {"51 rows", tableOf(fiftyOne), {"its table has 51 rows, a driver file holds 1 to 50"}},
        {"no rows", tableOf({}), {"its table has 0 rows, a driver file holds 1 to 50"}},
        {"a mode byte that is no mode",
         tableOf({{{"key", "00000000"}, {"mode", 5}}, {{"key", "80000001"}, {"mode", "Bogus"}},
                  {{"key", "80000002"}, {"mode", -1}}}),
         {"row 1: its mode 5 is no mode (Write, Read, System, Hidden, Ignore, or their codes 0 to 4)",
          "row 2: its mode 'Bogus' is no mode (Write, Read, System, Hidden, Ignore, or their codes 0 to 4)",
          "row 3: its mode -1 is no mode (Write, Read, System, Hidden, Ignore, or their codes 0 to 4)"}},
        {"keys that are no keys",
         tableOf({{{"key", "8000004"}, {"mode", "Read"}}, {{"key", "8000004G"}, {"mode", "Read"}},
                  {{"key", 2147483714}, {"mode", "Read"}}, {{"mode", "Read"}}, {{"key", "80000050"}}, json(7)}),
         {"row 1: its key '8000004' is no disk key of 8 hexadecimal digits (as \"80000042\")",
          "row 2: its key '8000004G' is no disk key of 8 hexadecimal digits (as \"80000042\")",
          "row 3: its key 2147483714 is no disk key of 8 hexadecimal digits (as \"80000042\")",
          "row 4 has no \"key\"", "row 5 has no \"mode\"",
          "row 6 is not an object with a \"key\" and a \"mode\""}},
        {"a file that is not JSON", "{\"drivertable\": {\"rows\": [\n{\"key\": \"00000000\", mode: 0}]}}",
         {"not JSON: line 2, column 21: an object's member must start with its name in quotes"}},
        {"a driver file", std::string(782, '\xE9'), {"not JSON: line 1, column 1: not a JSON value"}},
        {"JSON of another shape", "[1, 2]", {"no \"drivertable\" object at its top, as --dump --json writes one"}},
        {"no rows array", "{\"drivertable\": {\"rows\": {}}}", {"its \"drivertable\" holds no \"rows\" array"}},
    };
    // OLD.COM exists beforehand, so the loop covers both a target that would be created and one
    // that would be overwritten.
    std::ofstream(folder / "OLD.COM") << "old";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeText("t.json", c.text);
        for (const char* target : {"NEW.COM", "OLD.COM"}) {
            ProgramRun r = run(std::string("--table t.json --save ") + target);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            // The whole of standard error is compared, so a missing line, an extra one or faults
            // out of row order fail the case.
            std::string expected;
            for (const std::string& fault : c.faults)
                expected += "dskward: t.json: " + fault + "\n";
            EXPECT_EQ(r.err, expected);
        }
        EXPECT_FALSE(fs::exists(folder / "NEW.COM"));
        EXPECT_EQ(fileText(folder / "OLD.COM"), "old");
    }
}
