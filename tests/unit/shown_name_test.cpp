// The one quoting rule for names the Linux build prints: GNU's shell-escape quoting, so that no
// byte of a name reaches the terminal raw and the text shown, read by a shell, is the name again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/host/shown_name.h"
#include "tests/fixtures/program_run.h"
#include "tests/fixtures/raw_bytes.h"
#include "tests/fixtures/scratch_folder.h"

TEST(ShownName, NamesAreQuotedAsGnuToolsQuoteThem)
{
    struct Case {
        std::string name, quoted, shown;
    } cases[] = {
        {"zonlok.com", "'zonlok.com'", "zonlok.com"},
        {"dir/a-b_c,1+2=3@x:y%.img", "'dir/a-b_c,1+2=3@x:y%.img'", "dir/a-b_c,1+2=3@x:y%.img"},
        {"with space.img", "'with space.img'", "'with space.img'"},
        {"it's", "'it'\\''s'", "'it'\\''s'"},
        {"", "''", "''"},
        {"\xC3\xA9t\xC3\xA9.img", "'\xC3\xA9t\xC3\xA9.img'", "\xC3\xA9t\xC3\xA9.img"},   // UTF-8 stands
        {"e\033[31m.img", "'e'$'\\033''[31m.img'", "'e'$'\\033''[31m.img'"},
        {"\033]0;title\a", "$'\\033'']0;title'$'\\a'", "$'\\033'']0;title'$'\\a'"},
        {"two\nlines", "'two'$'\\n''lines'", "'two'$'\\n''lines'"},
        {"tab\there\r", "'tab'$'\\t''here'$'\\r'", "'tab'$'\\t''here'$'\\r'"},
        {"\xFF\xFE.img", "$'\\377\\376''.img'", "$'\\377\\376''.img'"},           // no UTF-8
        {"cut\xC3", "'cut'$'\\303'", "'cut'$'\\303'"},                           // a sequence cut short
        {"c1\xC2\x9B" "1m", "'c1'$'\\302\\233''1m'", "'c1'$'\\302\\233''1m'"},     // CSI as a C1 control
        {"del\x7F", "'del'$'\\177'", "'del'$'\\177'"},
        {"a\x1F" "b", "'a'$'\\037''b'", "'a'$'\\037''b'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(quotedName(c.name), c.quoted);
        EXPECT_EQ(shownName(c.name), c.shown);
        EXPECT_FALSE(holdsRawByte(quotedName(c.name)));
    }
}

// The quoted form is a shell word: bash reads it back as the very bytes of the name.
TEST(ShownName, AShellReadsTheQuotedNameBackAsTheName)
{
    ScratchFolder outputs{"shown-name-out"};
    ScratchFolder scratch{"shown-name"};
    ASSERT_FALSE(scratch.path.empty());
    const std::vector<std::string> names = {"e\033[31m.img", "\033]0;title\a", "two\nlines", "\xFF\xFE.img",
                                            "it's here", "c1\xC2\x9B" "1m", "\xC3\xA9t\xC3\xA9"};
    for (const std::string& name : names) {
        SCOPED_TRACE(quotedName(name));
        // The word goes to bash in a file, so that no quoting of the test's own comes between.
        std::ofstream(scratch.path / "word.sh") << "printf %s " << quotedName(name) << "\n";
        ProgramRun r = runProgram("/bin/bash", scratch.path, outputs.path, "word.sh");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, name);
    }
}

// A line that quotes its words itself (the generator's "'ARG' changes nothing ..."): each run of
// unprintable bytes leaves the quote and comes back, so the quoted word still reads as the
// argument.
TEST(ShownName, ALineThatQuotesItsWordsShowsTheirUnprintableBytesEscaped)
{
    EXPECT_EQ(lineShownSafely("'C\033X' changes nothing"), "'C'$'\\033''X' changes nothing");
    EXPECT_EQ(lineShownSafely("'a\nb' changes nothing: 'b' is no mode letter"),
              "'a'$'\\n''b' changes nothing: 'b' is no mode letter");
    EXPECT_EQ(lineShownSafely("HD0: D: E: lie past 8 GB and share one mode"), "HD0: D: E: lie past 8 GB and share one mode");
    EXPECT_FALSE(holdsRawByte(lineShownSafely("'\xFF\x01\x9B...'")));
}
