// Lines on standard output where the platform's lines are 79 columns wide (DOS): what fits goes
// out as it is; a wider line breaks at a blank and goes on, indented, in the next line; where
// lines have no width (Linux) nothing is broken.
#include <gtest/gtest.h>

#include <string>

#include "screen/standard_output.h"
#include "tests/fake/fake_dos.h"

namespace {

struct WrapCase {
    const char* what;
    std::string line;
    std::string written;
};

const std::string blanks47(47, ' ');

const WrapCase wrapCases[] = {
    {"a short line as it is", "Protector installed into memory.", "Protector installed into memory.\n"},
    {"79 columns still fit",
     std::string(70, 'x') + " 12345678",
     std::string(70, 'x') + " 12345678\n"},
    {"prose breaks at its last blank within 79 columns and goes on two blanks in",
     "'/Z' changes nothing: a drive argument is a letter, a separator and a mode letter, as C:S",
     "'/Z' changes nothing: a drive argument is a letter, a separator and a mode\n"
     "  letter, as C:S\n"},
    {"a line indented by blanks goes on two blanks further in",
     "  not in ascending key order from entry 12: each entry governs only what it covers",
     "  not in ascending key order from entry 12: each entry governs only what it\n"
     "    covers\n"},
    {"a listing row goes on under its covers column",
     "  3  HD0    600     1    2  Write   80960042   HD0 600/1/2 to the end of all disks",
     "  3  HD0    600     1    2  Write   80960042   HD0 600/1/2 to the end of all\n" + blanks47 + "disks\n"},
    {"a row's last column moves down whole when it fits there",
     "  4  HD0    600     0    1  System  80960001   HD0 600/0/1    up to HD0 1000/0/1",
     "  4  HD0    600     0    1  System  80960001   HD0 600/0/1\n" + blanks47 + "up to HD0 1000/0/1\n"},
    {"a rest wider than a row breaks again, at the same indent",
     std::string(20, 'a') + " " + std::string(60, 'b') + " " + std::string(60, 'c') + " end",
     std::string(20, 'a') + "\n  " + std::string(60, 'b') + "\n  " + std::string(60, 'c') + " end\n"},
    {"a word wider than a row is cut where the row ends",
     std::string(100, 'w'),
     std::string(79, 'w') + "\n  " + std::string(21, 'w') + "\n"},
    {"a tab runs to the next multiple of 8: this line takes 77 columns",
     "\t\tSystem   - same as,but warning to request write or formatting",
     "\t\tSystem   - same as,but warning to request write or formatting\n"},
    {"a line behind a tab that does not fit breaks at a blank",
     "\t" + std::string(40, 'a') + " " + std::string(40, 'b'),
     "\t" + std::string(40, 'a') + "\n          " + std::string(40, 'b') + "\n"},
    {"line ends inside the text start new lines",
     "\nProtector installed into memory.\n",
     "\nProtector installed into memory.\n\n"},
};

class StandardOutputOnDos : public ::testing::TestWithParam<WrapCase> {
protected:
    void SetUp() override
    {
        fakeDos.reset();
        fakeDos.outputColumns = 79;
    }
    void TearDown() override { fakeDos.reset(); }
};

TEST_P(StandardOutputOnDos, LinesFitTheWidth)
{
    const WrapCase& c = GetParam();
    EXPECT_EQ(writeLine(c.line.c_str()), 1);
    EXPECT_EQ(fakeDos.output, c.written);
    size_t start = 0;
    while (start < fakeDos.output.size()) {
        size_t end = fakeDos.output.find('\n', start);
        std::string row = fakeDos.output.substr(start, end - start);
        int columns = 0;
        for (char ch : row)
            columns = ch == '\t' ? (columns / 8 + 1) * 8 : columns + 1;
        EXPECT_LE(columns, 79) << row;
        start = end + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardOutputOnDos, ::testing::ValuesIn(wrapCases),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return "Case" + std::to_string(info.index); });

TEST(StandardOutputOnDosWrites, TextInPiecesFitsTheLineItContinues)
{
    fakeDos.reset();
    fakeDos.outputColumns = 79;
    // 70 columns written first: the next piece breaks at its blank after 9 more.
    EXPECT_EQ(writeText(std::string(70, 'x').c_str()), 1);
    EXPECT_EQ(writeLine(" 12345678 tail"), 1);
    EXPECT_EQ(fakeDos.output, std::string(70, 'x') + " 12345678\n  tail\n");
    fakeDos.reset();
}

TEST(StandardOutputOnDosWrites, AShortWriteIsReported)
{
    fakeDos.reset();
    fakeDos.outputColumns = 79;
    fakeDos.outputRoom = 80;
    EXPECT_EQ(writeLine(std::string(100, 'w').c_str()), 0);
    fakeDos.reset();
}

TEST(StandardOutputOnLinux, LinesAreAsLongAsTheyAre)
{
    fakeDos.reset();
    const std::string line = "  3  HD0    600     1    2  Write   80960042   HD0 600/1/2 to the end of all disks";
    EXPECT_EQ(writeLine(line.c_str()), 1);
    EXPECT_EQ(fakeDos.output, line + "\n");
    fakeDos.reset();
}

}  // namespace
