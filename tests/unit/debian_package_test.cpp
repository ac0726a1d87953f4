// The Debian package (build/dist/dskward_VERSION_ARCH.deb) as dpkg's own tools read it: its
// control fields, its files and what they hold, its program run from the package unpacked into a
// scratch folder, and its Depends against the libraries that program links. Nothing is installed
// on this machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/fixtures/dos_texts.h"
#include "tests/fixtures/release_packages.h"
#include "tests/fixtures/scratch_folder.h"

namespace {
namespace fs = std::filesystem;

// Reads a built .deb by running command-line tools and comparing their text output with expected
// values. The fixture holds the package's path and a scratch folder. Its fields() turns the output
// of dpkg-deb into a map, and dependedOn() reduces the Depends entry of that map to bare package
// names. Tests that look at file contents or run the program call unpack() first, which fills
// root, and then work on the files below it. Nothing is cached: each call of fields() runs
// dpkg-deb again.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Only text closed by '\n' becomes a line: "a\nb\n" gives a and b, but "a\nb" gives a alone. A
    // caller whose text has no final newline must add one.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The words of a line, split at blanks.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    // Runs of blanks yield no empty words, which matters for padded columns. At the last word end
    // is npos, so substr takes the rest, and the next search starts at npos and ends the loop.
    // Tabs do not split.
    for (size_t start = 0; (start = line.find_first_not_of(' ', start)) != std::string::npos;) {
        size_t end = line.find(' ', start);
        words.push_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

// With position 0, rfind can match only at the very beginning, so the rest of the text is not
// searched. A text shorter than start gives false.
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

class DebianPackage : public ::testing::Test {
protected:
    // Must stay declared before root, which is built from scratch.path: members are initialised in
    // the order of their declaration.
    ScratchFolder scratch{"debian-package"};
    const std::string deb = debianPackage();
    const fs::path root = scratch.path / "root";

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test unpacks into a
        // relative "root" when there is no scratch folder.
        ASSERT_FALSE(scratch.path.empty());
        ASSERT_TRUE(fs::exists(deb)) << deb << " (the target `packages` writes it)";
    }
    // The control fields as `dpkg-deb --info` shows them (" Name: value", continued by lines
    // indented further), each with its lines joined by '\n'.
    std::map<std::string, std::string> fields()
    {
        ProgramRun info = commandOutput("dpkg-deb --info '" + deb + "'");
        // EXPECT rather than ASSERT, since the ASSERT macros can only be used in functions that
        // return void.
        EXPECT_EQ(info.status, 0);
        std::map<std::string, std::string> fields;
        std::string last;
        for (const std::string& line : linesOf(info.out)) {
            // In " Package: dskward" the colon is at 8 and the next blank at 9, so the key is
            // "Package" and the value starts at 10. dpkg-deb's own heading lines fail this test
            // because a blank comes before their colon, as in " size 900 bytes: control ...".
            // Continuation lines count only once a field has been seen; they lose two blanks, the
            // one dpkg-deb adds and the one that marks a continuation.
            size_t colon = line.find(": ");
            if (startsWith(line, "  ") && !last.empty())
                fields[last] += "\n" + line.substr(2);
            else if (startsWith(line, " ") && colon != std::string::npos && line.find(' ', 1) > colon)
                fields[last = line.substr(1, colon - 1)] = line.substr(colon + 2);
        }
        return fields;
    }
    // The package's names, each set apart from its version and its alternatives.
    std::set<std::string> dependedOn()
    {
        std::set<std::string> names;
        // The added comma closes the last item, which the loop would otherwise miss. A missing
        // Depends reads as an empty string and gives an empty set.
        const std::string depends = fields()["Depends"] + ",";
        // "libc6 (>= 2.34), libncurses6 | libncurses5" gives libc6, libncurses6 and libncurses5:
        // the first word of each piece is the name, and the version in brackets is left behind.
        for (size_t start = 0, end; (end = depends.find_first_of(",|", start)) != std::string::npos; start = end + 1) {
            std::vector<std::string> words = wordsOf(depends.substr(start, end - start));
            if (!words.empty())
                names.insert(words[0]);
        }
        return names;
    }
    // dpkg-deb -x creates root itself, but not its parents, so scratch.path has to exist. A failed
    // ASSERT_EQ leaves only this method; the calling test carries on.
    void unpack() { ASSERT_EQ(commandOutput("dpkg-deb -x '" + deb + "' '" + root.string() + "'").status, 0); }
};

TEST_F(DebianPackage, ControlFieldsNameTheProgramItsVersionArchitectureAndWhatItIs)
{
    // Indexing the map with a name it lacks adds an empty string, so a missing field shows up as a
    // failed comparison.
    std::map<std::string, std::string> f = fields();
    EXPECT_EQ(f["Package"], "dskward");
    EXPECT_EQ(f["Version"], CONFIGURED_VERSION);
    EXPECT_EQ(f["Architecture"], debianArchitecture());
    EXPECT_EQ(f["Section"], "otherosfs");
    EXPECT_EQ(f["Priority"], "optional");
    EXPECT_FALSE(f["Maintainer"].empty());
    EXPECT_FALSE(f["Installed-Size"].empty());
    // A synopsis line, then the long description.
    std::vector<std::string> description = linesOf(f["Description"] + "\n");
    // The synopsis and at least two lines of long description. It is an ASSERT because
    // description[0] is read next.
    ASSERT_GE(description.size(), 3u) << f["Description"];
    EXPECT_LT(description[0].size(), 80u);
    EXPECT_NE(description[0].find("DOS"), std::string::npos);
    EXPECT_NE(f["Description"].find("/usr/share/dskward"), std::string::npos);
}

TEST_F(DebianPackage, HoldsTheProgramItsManualItsCompletionTheDosFilesAndTheCopyright)
{
    // Every file of `dpkg-deb --contents`, with its mode, owned by root.
    ProgramRun contents = commandOutput("dpkg-deb --contents '" + deb + "'");
    ASSERT_EQ(contents.status, 0);
    std::map<std::string, std::string> modes;
    for (const std::string& line : linesOf(contents.out)) {
        // MODE OWNER SIZE DATE TIME ./PATH
        std::vector<std::string> words = wordsOf(line);
        // Six words also means that no path may contain a blank and no entry may be a symbolic
        // link, which is listed with " -> TARGET" after its path.
        ASSERT_EQ(words.size(), 6u) << line;
        EXPECT_EQ(words[1], "root/root") << line;
        ASSERT_TRUE(startsWith(words[5], "./")) << line;
        if (words[0][0] != 'd')
            modes[words[5].substr(2)] = words[0];
    }
    // The maps are compared whole, so an extra file fails just as a missing one or a changed mode
    // does. A file added to the package needs a row here.
    const std::map<std::string, std::string> expected = {
        {"usr/bin/dskward", "-rwxr-xr-x"},
        {"usr/share/man/man1/dskward.1.gz", "-rw-r--r--"},
        {"usr/share/bash-completion/completions/dskward", "-rw-r--r--"},
        {"usr/share/dskward/DSKWARD.COM", "-rw-r--r--"},
        {"usr/share/dskward/HIDELETR.COM", "-rw-r--r--"},
        {"usr/share/dskward/dskward.img", "-rw-r--r--"},
        {"usr/share/dskward/README.TXT", "-rw-r--r--"},
        {"usr/share/doc/dskward/copyright", "-rw-r--r--"},
    };
    EXPECT_EQ(modes, expected);

    // What each holds: the files of the build and of the sources.
    unpack();
    bool convertible;
    struct Case {
        std::string file, expected;
    };
    const std::vector<Case> cases = {
        {"usr/share/dskward/DSKWARD.COM", fileText(BUILD_DIR "/bin/DSKWARD.COM")},
        {"usr/share/dskward/HIDELETR.COM", fileText(BUILD_DIR "/bin/HIDELETR.COM")},
        {"usr/share/dskward/dskward.img", fileText(BUILD_DIR "/dist/dskward.img")},
        {"usr/share/dskward/README.TXT", expectedDosReadme(convertible)},
        {"usr/share/doc/dskward/copyright", sourceText("LICENSE")},
        {"usr/share/bash-completion/completions/dskward", sourceText("linux/dskward.bash-completion")},
    };
    for (const Case& c : cases) {
        // An empty expected text would equal an empty packaged file, so it counts as a failure of
        // its own.
        EXPECT_FALSE(c.expected.empty()) << c.file;
        EXPECT_TRUE(fileText(root / c.file) == c.expected) << c.file;
    }
    // The page is compared after decompression, because the same text can be compressed to
    // different bytes.
    ProgramRun page = commandOutput("gzip -dc '" + (root / "usr/share/man/man1/dskward.1.gz").string() + "'");
    EXPECT_EQ(page.status, 0);
    EXPECT_TRUE(page.out == withConfiguredVersion(sourceText("linux/dskward.1.in")));
    // The program is stripped, as Debian ships programs.
    ProgramRun symbols = commandOutput("readelf -S '" + (root / "usr/bin/dskward").string() + "'");
    // Stripping removes .symtab, while the .dynsym that dynamic linking needs stays, so only the
    // former is looked for.
    EXPECT_EQ(symbols.out.find(".symtab"), std::string::npos);
}

TEST_F(DebianPackage, ItsProgramRunsFromTheUnpackedPackage)
{
    unpack();
    const std::string program = (root / "usr/bin/dskward").string();
    ProgramRun version = commandOutput("'" + program + "' --version");
    EXPECT_EQ(version.status, 0);
    // The literals are joined at compile time, so CONFIGURED_VERSION has to be a string literal.
    EXPECT_EQ(version.out, "dskward " CONFIGURED_VERSION "\n");

    // The sample disk's survey: its geometry, C's, D's and E's data areas, the driver file.
    const std::string disk = BUILD_DIR "/samples/sample0.img";
    ProgramRun list = commandOutput("'" + program + "' --disk '" + disk + "' --list");
    EXPECT_EQ(list.status, 0);
    // 1024 x 16 x 63 is 1032192 sectors, or 528482304 bytes, which still fits an int. The rows
    // below count blocks in the same geometry: D's 500/1/2 is block (500 x 16 + 1) x 63 + 1 =
    // 504064.
    EXPECT_EQ(list.out.rfind("Disk HD0 " + disk + ": " + std::to_string(1024 * 16 * 63 * 512) + " bytes, " +
                                 std::to_string(1024 * 16 * 63) + " sectors; 16 heads x 63 sectors, from its partition table\n",
                             0),
              0u)
        << list.out;
    // Each data area's row: its start in 16 x 63, its address, its mode.
    for (const char* row : {"  7  data   C:              64                                                           HD0      0     1    2  Write ",
                            " 10  data   D:          504064                                                           HD0    500     1    2  Write ",
                            " 13  data   E:          806464                                                           HD0    800     1    2  Write "})
        EXPECT_NE(list.out.find(row), std::string::npos) << row << "\n" << list.out;
    EXPECT_NE(list.out.find("\nAs a driver file: 7 entries;"), std::string::npos) << list.out;
}

TEST_F(DebianPackage, DependsNamesThePackageOfEachLibraryTheProgramLinks)
{
    const std::set<std::string> depends = dependedOn();
    ASSERT_FALSE(depends.empty()) << fields()["Depends"];
    // Matches by prefix because these package names carry a version at the end: "libncurses"
    // accepts both libncurses6 and libncursesw6.
    auto namesOneOf = [&](std::initializer_list<const char*> starts) {
        for (const std::string& name : depends)
            for (const char* start : starts)
                if (startsWith(name, start))
                    return true;
        return false;
    };
    EXPECT_EQ(depends.count("libc6"), 1u) << fields()["Depends"];
    EXPECT_TRUE(namesOneOf({"libstdc++"})) << "the C++ runtime: " << fields()["Depends"];
    EXPECT_TRUE(namesOneOf({"libncurses", "libtinfo"})) << "the ncurses library: " << fields()["Depends"];

    // Each library the program needs, found where the dynamic linker finds it, belongs to a
    // package (dpkg -S) that Depends names.
    unpack();
    const std::string program = (root / "usr/bin/dskward").string();
    // readelf lists only the libraries the program itself asks for; ldd adds those that other
    // libraries pull in, but it alone gives the paths. So the names come from the first and the
    // paths from the second.
    ProgramRun dynamic = commandOutput("readelf -d '" + program + "'");
    ProgramRun linked = commandOutput("ldd '" + program + "'");
    ASSERT_EQ(dynamic.status, 0);
    ASSERT_EQ(linked.status, 0);
    int needed = 0;
    const std::string neededMark = "(NEEDED)";
    for (const std::string& entry : linesOf(dynamic.out)) {
        size_t open = entry.find("Shared library: [");
        if (entry.find(neededMark) == std::string::npos || open == std::string::npos)
            continue;
        // 17 is the length of "Shared library: [", so the name runs from there to the closing
        // bracket, as in libc.so.6.
        open += 17;
        const std::string library = entry.substr(open, entry.find(']', open) - open);
        needed++;
        // ldd's line: TAB NAME => PATH (ADDRESS)
        const std::string lddMark = "\t" + library + " => ";
        size_t at = linked.out.find(lddMark);
        ASSERT_NE(at, std::string::npos) << library << "\n" << linked.out;
        at += lddMark.size();
        // Resolving symbolic links makes paths comparable: ldd may name a library through /lib
        // where the package lists it under /usr/lib, or the other way round.
        const fs::path path = fs::canonical(linked.out.substr(at, linked.out.find(' ', at) - at));
        // dpkg -S's lines: PACKAGE[:ARCH]: PATH
        ProgramRun owners = commandOutput("dpkg -S '*/" + library + "'");
        std::string owner;
        for (const std::string& line : linesOf(owners.out)) {
            // Several packages may hold a file of this name, so only the line whose path resolves
            // to the linked file counts. "libc6:amd64: /lib/..." has ": /" at 11 and its first
            // colon at 5, which leaves "libc6". The error_code form lets a listed path that does
            // not exist simply fail to match instead of throwing.
            size_t colon = line.find(": /");
            std::error_code ignored;
            if (colon != std::string::npos && fs::canonical(line.substr(colon + 2), ignored) == path)
                owner = line.substr(0, std::min(colon, line.find(':')));
        }
        ASSERT_FALSE(owner.empty()) << "no package holds " << path << ":\n" << owners.out;
        EXPECT_EQ(depends.count(owner), 1u) << library << " comes from " << owner << "; Depends: " << fields()["Depends"];
    }
    // Without this count, output in which no entry was recognised would pass the loop unchecked.
    EXPECT_GT(needed, 0) << dynamic.out;
}

TEST_F(DebianPackage, EachPackageItDependsOnIsOneTheDistributionHas)
{
    const bool dpkgQuery = commandOutput("command -v dpkg-query").status == 0;
    const bool aptCache = commandOutput("command -v apt-cache").status == 0;
    // With neither tool every name would come out as unknown, so the test is skipped rather than
    // failed.
    if (!dpkgQuery && !aptCache)
        GTEST_SKIP() << "neither dpkg-query nor apt-cache is here to tell which packages exist";
    const std::set<std::string> depends = dependedOn();
    ASSERT_FALSE(depends.empty());
    // Alternatives are in the set like any other name, so each of them must be known, not just one
    // of a group.
    for (const std::string& name : depends) {
        // dpkg knows the packages installed here; apt-cache the distribution's lists.
        bool known = (dpkgQuery && commandOutput("dpkg-query -W '" + name + "' >/dev/null 2>&1").status == 0) ||
                     (aptCache && commandOutput("apt-cache show '" + name + "' >/dev/null 2>&1").status == 0);
        EXPECT_TRUE(known) << name;
    }
}

}  // namespace
