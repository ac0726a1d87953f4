// `cmake --install`: the Linux program into bin/, the DOS programs with their README.TXT (and the
// floppy image, where the build makes one) into share/dskward/, each the file the build made, and
// the licence into share/doc/dskward/.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/fixtures/dos_texts.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// Returns the names directly inside the folder, files and subfolders alike, without descending. A
// set makes the directory's order irrelevant, and comparing whole sets catches a stray file as
// well as a missing one. directory_iterator throws when the folder is missing, which fails the
// test.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// cmake --install into prefix; 1 when it succeeded (its output in install.log).
bool installInto(const fs::path& prefix)
{
    // The single quotes keep a path with blanks in one piece for the shell. install.log lies in
    // the current directory, not under the prefix, so it is not among the installed names.
    std::string command = std::string("'") + CMAKE_COMMAND + "' --install '" + BUILD_DIR + "' --prefix '" +
                          prefix.string() + "' >install.log 2>&1";
    return std::system(command.c_str()) == 0;
}
}  // namespace

TEST(Installation, TheProgramGoesToBinAndTheDosFilesToShareDskward)
{
    ScratchFolder scratch("installation");
    ASSERT_FALSE(scratch.path.empty());
    const fs::path prefix = scratch.path / "prefix";
    bool installed = installInto(prefix);
    // Read before the assertion, so that a failed installation shows cmake's own output.
    std::vector<uint8_t> log = readBytes("install.log");
    ASSERT_TRUE(installed) << std::string(log.begin(), log.end());

    EXPECT_EQ(namesIn(prefix / "bin"), std::set<std::string>{"dskward"});
    struct stat st;
    ASSERT_EQ(stat((prefix / "bin" / "dskward").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    // Runs the installed copy rather than the one in the build folder; the comparison below takes
    // the whole output, newline included.
    ASSERT_EQ(std::system(("'" + (prefix / "bin" / "dskward").string() + "' --version >version.txt").c_str()), 0);
    std::vector<uint8_t> version = readBytes("version.txt");
    EXPECT_EQ(std::string(version.begin(), version.end()), "dskward " CONFIGURED_VERSION "\n");

    std::set<std::string> shared = {"DSKWARD.COM", "HIDELETR.COM", "README.TXT"};
    const fs::path floppy = fs::path(BUILD_DIR) / "dist" / "dskward.img";
    // The floppy image is expected exactly when the build folder has one, so the exact set
    // comparison holds for both kinds of build.
    if (fs::exists(floppy))
        shared.insert("dskward.img");
    EXPECT_EQ(namesIn(prefix / "share" / "dskward"), shared);
    for (const char* name : {"DSKWARD.COM", "HIDELETR.COM"}) {
        EXPECT_EQ(readBytes((prefix / "share" / "dskward" / name).string()),
                  readBytes((fs::path(BUILD_DIR) / "bin" / name).string()))
            << name;
    }
    if (fs::exists(floppy)) {
        EXPECT_EQ(readBytes((prefix / "share" / "dskward" / "dskward.img").string()), readBytes(floppy.string()));
    }
    bool convertible;
    const std::string readme = expectedDosReadme(convertible);
    // EXPECT_TRUE on the comparison reports a mismatch without printing both byte lists.
    EXPECT_TRUE(readBytes((prefix / "share" / "dskward" / "README.TXT").string()) ==
                std::vector<uint8_t>(readme.begin(), readme.end()));

    // The licence, where Debian keeps a package's.
    EXPECT_EQ(namesIn(prefix / "share" / "doc" / "dskward"), std::set<std::string>{"copyright"});
    EXPECT_EQ(readBytes((prefix / "share" / "doc" / "dskward" / "copyright").string()), readBytes(SOURCE_DIR "/LICENSE"));
}

TEST(Installation, TheManualPageAndTheBashCompletionGoWhereManAndBashCompletionLook)
{
    ScratchFolder scratch("installation-docs");
    ASSERT_FALSE(scratch.path.empty());
    const fs::path prefix = scratch.path / "prefix";
    ASSERT_TRUE(installInto(prefix));

    const fs::path page = prefix / "share" / "man" / "man1" / "dskward.1";
    EXPECT_EQ(readBytes(page.string()), readBytes(BUILD_DIR "/man/dskward.1"));
    // man finds it by name under the prefix.
    ASSERT_EQ(std::system(("MANPATH='" + (prefix / "share" / "man").string() + "' MANWIDTH=80 man dskward "
                           ">page.txt 2>&1").c_str()),
              0);
    // MANPATH replaced man's usual search path, so a page installed elsewhere on the system could
    // not satisfy this.
    std::vector<uint8_t> shown = readBytes("page.txt");
    EXPECT_NE(std::string(shown.begin(), shown.end()).find("DSKWARD(1)"), std::string::npos);

    const fs::path completion = prefix / "share" / "bash-completion" / "completions" / "dskward";
    EXPECT_EQ(readBytes(completion.string()), readBytes(SOURCE_DIR "/linux/dskward.bash-completion"));
    // The bash-completion package's loader finds it by the command's name under the prefix's share/.
    const char* loader = "/usr/share/bash-completion/bash_completion";
    // Fails rather than skips where the package is absent.
    ASSERT_TRUE(fs::exists(loader)) << "the bash-completion package (tools/setup.sh installs it)";
    // XDG_DATA_DIRS points the loader at the prefix. The loading function is named _comp_load in
    // newer bash-completion releases and __load_completion in older ones, so the shell asks which
    // exists. The last command, complete -p, sets the exit status: it fails if nothing was
    // registered for dskward. Standard error goes to the same file, so a message printed while
    // loading would break the exact comparison below.
    ASSERT_EQ(std::system(("XDG_DATA_DIRS='" + (prefix / "share").string() + "' bash -c 'source " + loader +
                           "; if type _comp_load >/dev/null 2>&1; then _comp_load dskward; "
                           "else __load_completion dskward; fi; complete -p dskward' >complete.txt 2>&1")
                              .c_str()),
              0);
    std::vector<uint8_t> registered = readBytes("complete.txt");
    EXPECT_EQ(std::string(registered.begin(), registered.end()), "complete -F _dskward dskward\n");
}
