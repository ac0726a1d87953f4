// The FreeDOS package (build/dist/dskward-VERSION-freedos.zip) as unzip reads it: its layout and
// names, its LSM, the programs and texts it carries and its sources; then unpacked onto a FAT hard
// disk, as the package tools install it, its programs run from C:\BIN under FreeDOS.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/fixtures/dos_program_texts.h"
#include "tests/fixtures/dos_texts.h"
#include "tests/fixtures/release_packages.h"
#include "tests/fixtures/scratch_folder.h"
#include "tests/freedos/fat_disk.h"
#include "tests/freedos/freedos_harness.h"
#include "tests/freedos/image_files.h"
#include "tests/tmux/tmux_session.h"

namespace {
namespace fs = std::filesystem;

// Gives the pieces before each end marker, without the marker. Text after the last marker is
// dropped, so "a\nb" gives just "a"; a caller that wants the final piece has to end its text with
// the marker.
std::vector<std::string> linesOf(const std::string& text, const std::string& end = "\n")
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
        lines.push_back(text.substr(start, at - start));
    return lines;
}

// The files in a zip, by `unzip -Z1` (directories end in '/').
std::set<std::string> entriesOf(const std::string& zip)
{
    std::string listing;
    // A function that returns a value cannot use ASSERT, so a failed unzip is recorded here and
    // the test goes on with what was read. The listing also holds standard error, which makes it
    // useful as the message.
    EXPECT_TRUE(runBounded("unzip -Z1 " + shellQuote(zip), listing)) << listing;
    std::set<std::string> entries;
    for (const std::string& entry : linesOf(listing))
        if (!entry.empty() && entry.back() != '/')
            entries.insert(entry);
    return entries;
}

std::string entryText(const std::string& zip, const std::string& entry)
{
    // Bytes are kept as they are, zeros included, so programs can be compared this way as well as
    // texts. Anything unzip prints on standard error lands in the same string.
    std::string text;
    EXPECT_TRUE(runBounded("unzip -p " + shellQuote(zip) + " " + shellQuote(entry), text)) << entry;
    return text;
}

TEST(FreedosPackage, HoldsTheLsmTheProgramsTheTextsAndTheSourcesUnderDosNames)
{
    const std::string zip = freedosPackage();
    ASSERT_TRUE(fs::exists(zip)) << zip << " (the target `packages` writes it)";
    const std::set<std::string> entries = entriesOf(zip);
    const std::set<std::string> expected = {"APPINFO/DSKWARD.LSM", "BIN/DSKWARD.COM", "BIN/HIDELETR.COM",
                                            "DOC/DSKWARD/README.TXT", "DOC/DSKWARD/LICENSE.TXT",
                                            "SOURCE/DSKWARD/SOURCES.ZIP"};
    // Comparing whole sets catches a stray file as well as a missing one.
    EXPECT_EQ(entries, expected);
    // Every name on the way is one DOS can hold: 8.3, upper case.
    std::string listing;
    // The listing is read again because entriesOf leaves out the directories, whose names must fit
    // DOS too.
    ASSERT_TRUE(runBounded("unzip -Z1 " + shellQuote(zip), listing));
    static const std::regex dosName("[A-Z0-9_-]{1,8}(\\.[A-Z0-9_-]{1,3})?");
    // The added "/" makes linesOf return the last part too: "BIN/DSKWARD.COM" becomes
    // "BIN/DSKWARD.COM/" and gives "BIN" and "DSKWARD.COM". A directory entry already ends in one;
    // a second would add an empty part, which the pattern rejects.
    for (const std::string& entry : linesOf(listing))
        for (const std::string& part : linesOf(entry.back() == '/' ? entry : entry + "/", "/"))
            EXPECT_TRUE(std::regex_match(part, dosName)) << entry;

    bool readmeConvertible, licenceConvertible;
    struct Carried {
        std::string entry, expected;
    };
    const std::vector<Carried> carried = {
        {"BIN/DSKWARD.COM", fileText(builtFile("bin/DSKWARD.COM"))},
        {"BIN/HIDELETR.COM", fileText(builtFile("bin/HIDELETR.COM"))},
        {"DOC/DSKWARD/README.TXT", expectedDosReadme(readmeConvertible)},
        {"DOC/DSKWARD/LICENSE.TXT", expectedDosLicense(licenceConvertible)},
    };
    ASSERT_TRUE(readmeConvertible && licenceConvertible);
    for (const Carried& c : carried) {
        // Two empty texts would compare equal, so an empty expectation has to fail by itself.
        EXPECT_FALSE(c.expected.empty()) << c.entry;
        // EXPECT_EQ would print both values on a mismatch, here whole binaries; this form names
        // just the entry.
        EXPECT_TRUE(entryText(zip, c.entry) == c.expected) << c.entry;
    }
}

TEST(FreedosPackage, ItsLsmGivesTheFieldsThePackageToolsRead)
{
    const std::string lsm = entryText(freedosPackage(), "APPINFO/DSKWARD.LSM");
    // DOS form: every line ends in CR LF.
    ASSERT_GE(lsm.size(), 2u);
    EXPECT_EQ(lsm.substr(lsm.size() - 2), "\r\n");
    // A line ending in LF alone is counted by the second split and not by the first: "a\r\nb\n"
    // gives 1 against 2.
    EXPECT_EQ(linesOf(lsm, "\r\n").size(), linesOf(lsm).size()) << "a line ends in LF alone";

    std::vector<std::string> lines = linesOf(lsm, "\r\n");
    ASSERT_GE(lines.size(), 2u) << lsm;
    EXPECT_EQ(lines.front(), "Begin3");
    EXPECT_EQ(lines.back(), "End3");
    std::map<std::string, std::string> fields;
    // Walks the lines strictly between Begin3 and End3.
    for (size_t i = 1; i + 1 < lines.size(); i++) {
        // A field needs a colon, at least one blank and a value that starts with a visible
        // character, so an empty value fails here.
        static const std::regex field("^([A-Za-z-]+): +(\\S.*)$");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, field)) << lines[i];
        fields[m[1]] = m[2];
    }
    // Each field and what its value must be.
    struct Field {
        std::string name, pattern;
    };
    // The patterns must match the whole value, hence the ".*" on both sides where a word may stand
    // anywhere.
    const std::vector<Field> expected = {
        {"Title", "dskward"},
        {"Version", CONFIGURED_VERSION},
        {"Entered-date", "20[0-9]{2}-[01][0-9]-[0-3][0-9]"},
        {"Description", ".*[Dd]isk.*"},
        {"Keywords", ".*protect.*"},
        {"Author", ".*dskward.*"},
        {"Maintained-by", ".+"},
        {"Platforms", "DOS"},
        {"Copying-policy", "MIT.*"},
    };
    for (const Field& f : expected) {
        // Checked before the lookup below, because operator[] would insert an empty value for a
        // missing name.
        ASSERT_EQ(fields.count(f.name), 1u) << f.name << " missing:\n" << lsm;
        EXPECT_TRUE(std::regex_match(fields[f.name], std::regex(f.pattern))) << f.name << ": " << fields[f.name];
    }
}

TEST(FreedosPackage, ItsSourcesAreTheCommittedTree)
{
    ScratchFolder scratch("freedos-package-sources");
    ASSERT_FALSE(scratch.path.empty());
    const fs::path sources = scratch.path / "SOURCES.ZIP";
    std::string output;
    // The inner zip is written to a file because unzip cannot read an archive from a pipe. The
    // redirection belongs to the shell command, so output receives only the error messages.
    ASSERT_TRUE(runBounded("unzip -p " + shellQuote(freedosPackage()) + " SOURCE/DSKWARD/SOURCES.ZIP > " +
                               shellQuote(sources.string()),
                           output))
        << output;
    std::set<std::string> inZip;
    const std::string top = "dskward-" CONFIGURED_VERSION "/";
    for (const std::string& entry : entriesOf(sources.string())) {
        // rfind with position 0 can match only at the start, so this tests for the prefix. It also
        // makes the substr below cut exactly the top folder.
        ASSERT_EQ(entry.rfind(top, 0), 0u) << entry;
        inZip.insert(entry.substr(top.size()));
    }
    EXPECT_EQ(inZip.count("CMakeLists.txt"), 1u);
    EXPECT_EQ(inZip.count("LICENSE"), 1u);
    std::string tracked;
    // The checks above need no git and have already run when the test is skipped here.
    if (!runBounded("git -C " + shellQuote(SOURCE_DIR) + " ls-tree -r --name-only HEAD", tracked))
        GTEST_SKIP() << "the sources are no git checkout, so nothing tells which files they hold: " << tracked;
    const std::vector<std::string> trackedList = linesOf(tracked);
    // The comparison is with HEAD, not the working tree: a file that is not committed yet is not
    // expected in the zip.
    EXPECT_EQ(inZip, std::set<std::string>(trackedList.begin(), trackedList.end()));
    std::string committed;
    ASSERT_TRUE(runBounded("git -C " + shellQuote(SOURCE_DIR) + " show HEAD:LICENSE", committed));
    EXPECT_EQ(entryText(sources.string(), top + "LICENSE"), committed);
}

// A suite of its own, since googletest allows one fixture class per suite. Only this suite is
// skipped without a FreeDOS floppy; the zip checks above still run.
class FreedosPackageUnderFreedos : public FreedosTest {};

TEST_F(FreedosPackageUnderFreedos, ItsProgramsRunFromBinOnTheDiskItIsUnpackedOnto)
{
    FreedosRun dos;
    // The package unpacked into C:\, its folders as they are in the zip.
    const fs::path unpacked = dos.folder() / "package";
    std::string output;
    ASSERT_TRUE(runBounded("unzip -q " + shellQuote(freedosPackage()) + " -d " + shellQuote(unpacked.string()), output))
        << output;
    FatDisk disk(dos.folder() / "disk.img", 0x06);
    ASSERT_TRUE(disk.error.empty()) << disk.error;
    // mtools wants the partition's offset in bytes, so the start sector is multiplied by 512
    // (sector 63 gives 32256), widened first so that the product cannot overflow 32 bits.
    for (const char* folder : {"APPINFO", "BIN", "DOC", "SOURCE"})
        ASSERT_TRUE(runBounded("mcopy -s -i " + shellQuote(mtoolsImage(disk.path, (uint64_t)disk.startOf('C') * 512)) +
                                   " " + shellQuote((unpacked / folder).string()) + " ::",
                               output))
            << output;
    dos.setHardDisk(disk.path);

    dos.addCommand("C:\\BIN\\DSKWARD.COM /? > USAGE.TXT");
    // Listing the level above the expected one pins the status exactly: 11 or more would write "11
    // ", so "10 " can only mean 10. The two lists below work alike.
    dos.addExitStatusCommands("USAGE.ST", {11, 10, 0});
    // Nothing has installed a protector in this boot, so the listing must find none.
    dos.addCommand("C:\\BIN\\DSKWARD.COM /L > LIST.TXT");
    dos.addExitStatusCommands("LIST.ST", {2, 1, 0});
    dos.addCommand("C:\\BIN\\HIDELETR.COM > HIDE.TXT");
    dos.addExitStatusCommands("HIDE.ST", {3, 2, 0});
    ASSERT_TRUE(dos.run()) << dos.failure();

    const std::string usage = dos.readText("USAGE.TXT");
    // The output must begin with the usage text, directly followed by the banner's title; what
    // comes after is not compared.
    EXPECT_EQ(usage.substr(0, dskwardUsageDos.size()), dskwardUsageDos);
    EXPECT_EQ(usage.substr(dskwardUsageDos.size(), dskwardBannerTitleDos.size()), dskwardBannerTitleDos);
    EXPECT_EQ(dos.readText("USAGE.ST"), "10 \r\n");
    EXPECT_EQ(dos.readText("LIST.TXT"), "No protector resident.\r\n");
    EXPECT_EQ(dos.readText("LIST.ST"), "1 \r\n");
    EXPECT_EQ(dos.readText("HIDE.TXT"), hideletrBannerDos);
    EXPECT_EQ(dos.readText("HIDE.ST"), "2 \r\n");
}

}  // namespace
