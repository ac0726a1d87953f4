// The Linux dskward from the outside: host options among the DOS-style arguments, and the rules for
// the files it reads and writes. On the host the command-line installation writes the driver file
// named by --save instead of going resident.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fixtures/crowded_disks.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/folder_state.h"
#include "tests/fixtures/loop_device.h"
#include "tests/fixtures/program_run.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const std::string program = BUILD_DIR "/bin/dskward";
const std::string sampleDisk = BUILD_DIR "/samples/sample0.img";

std::string readText(const fs::path& path)
{
    Bytes b = readBytes(path);
    return std::string(b.begin(), b.end());
}

// The assembled image with a table patched in by hand, as the driver file fixture builds it; no
// previous handler is saved on the host.
Bytes driverFile(const std::vector<std::pair<uint32_t, uint8_t>>& entries)
{
    return expectedDriverFileOfKeys(readBytes(BUILD_DIR "/driver/image.bin"), entries);
}

struct Result {
    int status;
    std::string out, err;
};

class HostCommandLine : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override
    {
        char name[] = "/tmp/dskward-host-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        ASSERT_TRUE(fs::exists(program)) << program;
        ASSERT_TRUE(fs::exists(sampleDisk)) << sampleDisk;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Bounded: a run that hangs (an open that blocks) ends with status 124 instead of the suite.
    Result run(const std::string& arguments, const std::string& prefix = "", const std::string& tool = program)
    {
        std::string command = "cd '" + folder.string() + "' && " + prefix + "timeout 20 '" + tool + "' " +
                              arguments + " >.stdout 2>.stderr </dev/null";
        int raw = std::system(command.c_str());
        Result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readText(folder / ".stdout"), readText(folder / ".stderr")};
        fs::remove(folder / ".stdout");
        fs::remove(folder / ".stderr");
        return r;
    }

    // Every file the run left in the folder, by name.
    std::vector<std::string> files()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

int lineCount(const std::string& text)
{
    return (int)std::count(text.begin(), text.end(), '\n');
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void writeBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// Runs as the user nobody, for whom the folder's permissions hold (the tests may run as root).
const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

// The program and the sample disk where nobody can reach them: the build folder may lie under a
// folder only its owner may enter (a clone in a private temporary folder, say).
struct CopiesForNobody {
    fs::path folder;
    std::string program, disk;

    CopiesForNobody()
    {
        char name[] = "/tmp/dskward-nobody-XXXXXX";
        if (!mkdtemp(name))
            return;
        folder = name;
        chmod(name, 0755);
        program = (folder / "dskward").string();
        disk = (folder / "sample0.img").string();
        fs::copy_file(::program, program);
        // The sample disk is sparse: copied as such, it costs a few sectors.
        std::system(("cp --sparse=always '" + sampleDisk + "' '" + disk + "'").c_str());
        chmod(program.c_str(), 0755);
        chmod(disk.c_str(), 0644);
    }
    ~CopiesForNobody()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

TEST_F(HostCommandLine, WorkedExampleWritesTheDriverFileTheBuildGives)
{
    Result r = run("--disk '" + sampleDisk + "' --save Z.COM A:I C:S E:H G:W");
    // G:W names no drive of the sample disk: the file is written, the status says so, and a line
    // on standard error why.
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.err, "'G:W' changes nothing: there is no drive G: (the drives are A: to E:)\n");
    // A boot S, A data I, B boot S, B data I, the MBR of 80h S, E's data row (800/1/2) H.
    Bytes expected = driverFile({{0x00000000, 2}, {0x00000002, 4}, {0x01000001, 2}, {0x01000002, 4},
                                 {0x80000001, 2}, {0x80C80042, 3}});
    EXPECT_EQ(readBytes(folder / "Z.COM"), expected);
    // The disk's geometry and where it came from, what was written and what its filter does with
    // the extended disk functions; nothing claims an installation, and no drive is disabled:
    // there is no DOS.
    EXPECT_EQ(r.out, "HD0 " + sampleDisk + ": 16 heads x 63 sectors, from its partition table\n"
                     "\nDriver file Z.COM written (782 bytes).\nExtended disk functions: checked by the table.\n");
    EXPECT_EQ(files(), std::vector<std::string>{"Z.COM"});
    // The file is what the host's own inspection accepts as a driver file.
    EXPECT_EQ(run("--dump Z.COM").status, 0);
}

TEST_F(HostCommandLine, AnOldFileIsReplacedWhole)
{
    std::ofstream(folder / "old.com") << std::string(2000, 'x');
    Result r = run("--disk '" + sampleDisk + "' --save=old.com C:W");
    EXPECT_EQ(r.status, 0) << r.err;
    // C:W changes nothing: the survey's rows optimized, the floppy rows (Write) into one entry,
    // each hard disk link and boot sector (System) into one, the data areas Write.
    EXPECT_EQ(readBytes(folder / "old.com"),
              driverFile({{0x00000000, 0}, {0x80000001, 2}, {0x80000042, 0}, {0x807D0001, 2}, {0x807D0042, 0},
                          {0x80C80001, 2}, {0x80C80042, 0}}));
    EXPECT_EQ(files(), std::vector<std::string>{"old.com"});
}

TEST_F(HostCommandLine, InstallingWithoutSaveExplainsThatItNeedsDos)
{
    for (const char* arguments : {"A:I C:S", "X:W", "1:W", "'?'"}) {
        Result r = run("--disk '" + sampleDisk + "' " + arguments);
        EXPECT_NE(r.status, 0) << arguments;
        EXPECT_EQ(r.out, "") << arguments;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("DOS"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--save"), std::string::npos) << r.err;
        EXPECT_TRUE(files().empty()) << arguments;
    }
}

TEST_F(HostCommandLine, BadInputGetsOneLineNamingTheFileAndLeavesNothingBehind)
{
    // Tests may run as root, so unwritable places are made of paths, not of permissions.
    std::ofstream(folder / "afile") << "x";
    fs::create_directory(folder / "adir");
    struct Case {
        std::string arguments, named;
    } cases[] = {
        {"--disk missing.img --save Z.COM C:S", "missing.img"},
        {"--disk '" + sampleDisk + ",0,63' --save Z.COM C:S", sampleDisk},
        {"--disk '" + sampleDisk + ",16,64' --save Z.COM C:S", sampleDisk},
        {"--disk '" + sampleDisk + ",16' --save Z.COM C:S", sampleDisk},
        {"--disk '" + sampleDisk + "' --save nowhere/Z.COM C:S", "nowhere/Z.COM"},
        {"--disk '" + sampleDisk + "' --save afile/Z.COM C:S", "afile/Z.COM"},
        {"--disk '" + sampleDisk + "' --save adir C:S", "adir"},
    };
    for (const Case& c : cases) {
        Result r = run(c.arguments);
        EXPECT_NE(r.status, 0) << c.arguments;
        EXPECT_EQ(lineCount(r.err), 1) << c.arguments << ": " << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.arguments << ": " << r.err;
        EXPECT_EQ(r.out.find("installed"), std::string::npos) << r.out;
        EXPECT_EQ(files(), (std::vector<std::string>{"adir", "afile"})) << c.arguments;
        EXPECT_TRUE(fs::is_empty(folder / "adir"));
        EXPECT_EQ(readText(folder / "afile"), "x");
    }
}

TEST_F(HostCommandLine, UsageTextAndBannerExitWithStatus10)
{
    for (const char* first : {"'/?'", "'-?'"}) {
        Result r = run(std::string("--disk '") + sampleDisk + "' " + first + " C:S");
        EXPECT_EQ(r.status, 10) << first;
        EXPECT_EQ(r.out.substr(0, 26), "\nDSKWARD [/?] [D:M [D:M]]\n") << first;
        EXPECT_NE(r.out.find("G and above - opened.\n\nProtect driver instalator.\tV 1.1\n"), std::string::npos)
            << r.out;
        EXPECT_EQ(r.err, "");
    }
}

// The emulated PC holds no protector: the listing says so with status 1, and writes nothing.
TEST_F(HostCommandLine, ListOfResidentProtectorsFindsNone)
{
    for (const char* arguments : {"/L", "-l", "--disk SAMPLE /L"}) {
        std::string words = arguments;
        if (words.find("SAMPLE") != std::string::npos)
            words.replace(words.find("SAMPLE"), 6, "'" + sampleDisk + "'");
        Result r = run(words);
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_EQ(r.out, "No protector resident.\n") << arguments;
        EXPECT_EQ(r.err, "") << arguments;
        EXPECT_TRUE(files().empty()) << arguments;
    }
    Result save = run("--disk '" + sampleDisk + "' --save Z.COM /L");
    EXPECT_EQ(save.status, 2);
    EXPECT_TRUE(files().empty());
}

TEST_F(HostCommandLine, HostOptionsMisusedAreRefused)
{
    struct Case {
        const char* arguments;
        int status;
    } cases[] = {
        {"--save Z.COM '/?'", 2},   // --save goes with drive arguments only
        {"--save", 2},
        {"--disk", 2},
        {"--frobnicate C:S", 2},
    };
    for (const Case& c : cases) {
        Result r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments;
        EXPECT_EQ(lineCount(r.err), 1) << c.arguments << ": " << r.err;
        EXPECT_TRUE(files().empty()) << c.arguments;
    }
    Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--disk IMAGE[,HEADS,SECTORS]"), std::string::npos);
    EXPECT_NE(help.out.find("--save FILE"), std::string::npos);
}

TEST_F(HostCommandLine, ADriverFileIsNeverWrittenOverADiskOrOverWhatIsNotARegularFile)
{
    // A disk of our own, 64 blank sectors, and other names for it.
    writeBytes(folder / "d.img", Bytes(64 * 512, 0));
    fs::create_symlink("d.img", folder / "link.img");
    fs::create_hard_link(folder / "d.img", folder / "hard.img");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    fs::create_symlink("fifo", folder / "fifolink");
    fs::create_directory(folder / "adir");
    struct Case {
        std::string disk, save, named;
    };
    std::vector<Case> cases = {
        {"d.img", "d.img", "disk image"},      // the image itself
        {"d.img", "link.img", "disk image"},   // through a symbolic link
        {"d.img", "hard.img", "disk image"},   // another name of the same file
        {"link.img", "d.img", "disk image"},   // the disk given through the link
        {"d.img", "./d.img", "disk image"},
        {"d.img", "fifo", "FIFO"},
        {"d.img", "fifolink", "FIFO"},   // through a link
        {"d.img", "adir", "directory"},
    };
    // Device nodes of our own, which only root can make: never a link to the machine's own, which
    // a broken write rule run as root would replace. The block device's major number is one kept
    // for local use, so no driver stands behind it.
    if (geteuid() == 0) {
        ASSERT_EQ(mknod((folder / "cdev").c_str(), S_IFCHR | 0644, makedev(1, 3)), 0);
        ASSERT_EQ(mknod((folder / "bdev").c_str(), S_IFBLK | 0644, makedev(60, 250)), 0);
        fs::create_symlink("cdev", folder / "devlink");
        cases.push_back({"d.img", "cdev", "character device"});
        cases.push_back({"d.img", "bdev", "block device"});
        cases.push_back({"d.img", "devlink", "character device"});   // a link to a device
    }
    const auto before = folderState(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disk + " saved as " + c.save);
        // A:S, for the blank disk has no C: (a line on standard error would say so).
        Result r = run("--disk " + c.disk + " --save " + c.save + " A:S");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_TRUE(contains(r.err, c.save + ": ")) << r.err;
        EXPECT_TRUE(contains(r.err, c.named)) << r.err;
        EXPECT_FALSE(contains(r.out, "written")) << r.out;
        EXPECT_EQ(folderState(folder), before) << "nothing may change, nothing may be left behind";
    }
}

TEST_F(HostCommandLine, ReplacingKeepsTheModeWritesThroughLinksAndTakesLongNames)
{
    // C:S makes everything from C's data area on System: the floppy rows (Write) and the hard
    // disk's rows (System) optimize into two entries.
    const Bytes expected = driverFile({{0x00000000, 0}, {0x80000001, 2}});
    const std::string longName(255, 'n');
    const bool root = geteuid() == 0;
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    std::ofstream(folder / "private.com") << "old";
    ASSERT_EQ(chmod((folder / "private.com").c_str(), 0600), 0);
    std::ofstream(folder / "tool.com") << "old";
    ASSERT_EQ(chmod((folder / "tool.com").c_str(), 0751), 0);
    std::ofstream(folder / "real.com") << "old";
    fs::create_symlink("real.com", folder / "link.com");
    fs::create_symlink("made.com", folder / "dangling.com");
    // A relative link names a file beside itself, whatever folder the program runs in.
    fs::create_directory(folder / "sub");
    std::ofstream(folder / "sub" / "real.com") << "old";
    fs::create_symlink("real.com", folder / "sub" / "link.com");
    std::ofstream(folder / (longName.substr(0, 254) + "x")) << "old";
    // A file the user may write in a folder the user may not write: no file can be made beside it.
    fs::create_directory(folder / "locked");
    std::ofstream(folder / "locked" / "f.com") << "old";
    ASSERT_EQ(chmod((folder / "locked" / "f.com").c_str(), 0666), 0);
    ASSERT_EQ(chmod((folder / "locked").c_str(), 0555), 0);
    // A shared folder (sticky) where the file is someone else's: a rename over it is refused.
    fs::create_directory(folder / "shared");
    ASSERT_EQ(chmod((folder / "shared").c_str(), 01777), 0);
    std::ofstream(folder / "shared" / "f.com") << "old";
    ASSERT_EQ(chmod((folder / "shared" / "f.com").c_str(), 0666), 0);

    struct Case {
        std::string save, written;   // the name given, the file that must hold the driver
        mode_t mode;
        bool asOtherUser;            // run as nobody (only where the test runs as root)
    };
    std::vector<Case> cases = {
        {"private.com", "private.com", 0600, false},
        {"tool.com", "tool.com", 0751, false},
        {"link.com", "real.com", 0644, false},
        {"sub/link.com", "sub/real.com", 0644, false},
        {"dangling.com", "made.com", 0644, false},
        {longName, longName, 0644, false},
        {longName.substr(0, 254) + "x", longName.substr(0, 254) + "x", 0644, false},
        {"locked/f.com", "locked/f.com", 0666, root},
    };
    if (root)
        cases.push_back({"shared/f.com", "shared/f.com", 0666, true});
    umask(022);
    CopiesForNobody nobodys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save.substr(0, 40));
        Result r = c.asOtherUser ? run("--disk '" + nobodys.disk + "' --save " + c.save + " C:S", asNobody, nobodys.program)
                                 : run("--disk '" + sampleDisk + "' --save " + c.save + " C:S");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readBytes(folder / c.written), expected);
        struct stat st;
        ASSERT_EQ(stat((folder / c.written).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
    }
    EXPECT_TRUE(fs::is_symlink(folder / "link.com"));
    EXPECT_EQ(fs::read_symlink(folder / "link.com"), "real.com");
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.com"));
    EXPECT_EQ(fs::read_symlink(folder / "sub" / "link.com"), "real.com");
    // Nothing temporary stays behind anywhere.
    for (const fs::path& place : {folder, folder / "sub", folder / "locked", folder / "shared"})
        for (const auto& entry : fs::directory_iterator(place))
            EXPECT_NE(entry.path().filename().string().rfind(".", 0), 0u) << entry.path();
    ASSERT_EQ(chmod((folder / "locked").c_str(), 0755), 0);
}

TEST_F(HostCommandLine, OnlyRegularFilesAndBlockDevicesAreRead)
{
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    struct Case {
        std::string arguments;
        int status;
        std::string named, kind;
    } cases[] = {
        {"--disk fifo --save Z.COM C:S", 1, "fifo", "FIFO"},
        {"--dump fifo", 2, "fifo", "FIFO"},
        {"--disk /dev/zero --save Z.COM C:S", 1, "/dev/zero", "character device"},
        {"--dump /dev/zero", 2, "/dev/zero", "character device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Result r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << "124 means that it blocked";
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_TRUE(contains(r.err, c.named)) << r.err;
        EXPECT_TRUE(contains(r.err, c.kind)) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(files(), std::vector<std::string>{"fifo"});
    }
}

TEST_F(HostCommandLine, SaveWithoutADiskIsRefusedForThereIsNothingToSurvey)
{
    std::ofstream(folder / "old.com") << "old";
    for (const char* arguments : {"--save Z.COM C:S", "--save old.com X:W"}) {
        SCOPED_TRACE(arguments);
        Result r = run(arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_TRUE(contains(r.err, "no disk to survey")) << r.err;
        EXPECT_TRUE(contains(r.err, "--disk")) << r.err;
        EXPECT_EQ(files(), std::vector<std::string>{"old.com"});
        EXPECT_EQ(readText(folder / "old.com"), "old");
    }
}

TEST_F(HostCommandLine, OptionsAreReadInAnyOrderAsGetoptLongReadsThem)
{
    const std::string disk = "'" + sampleDisk + "'";
    const Bytes cs = driverFile({{0x00000000, 0}, {0x80000001, 2}});
    std::ofstream(folder / "F.COM") << "not a driver file";
    struct Case {
        std::string arguments;
        int status;
        std::string out, err;   // texts each must contain ("" for none)
        bool saved;             // Z.COM written with C:S
    } cases[] = {
        {"-h", 0, "--disk IMAGE[,HEADS,SECTORS]", "", false},
        {"--disk " + disk + " -h C:S --save Z.COM", 2, "", "--help goes alone", false},
        {"--version", 0, "dskward 1.1\n", "", false},
        {"--disk " + disk + " C:S --save Z.COM", 0, "Z.COM written", "", true},
        {"C:S --save=Z.COM --disk=" + disk, 0, "Z.COM written", "", true},
        {"--disk " + disk + " --save Z.COM -- C:S", 0, "Z.COM written", "", true},
        {"--disk " + disk + " --sa Z.COM C:S", 0, "Z.COM written", "", true},   // a unique abbreviation
        // Only arguments after --; the DOS argument --help changes nothing, and says so.
        {"--disk " + disk + " --save Z.COM -- --help C:S", 3, "Z.COM written", "'--help' changes nothing", true},
        {"--frobnicate C:S", 2, "", "--help", false},
        {"-x C:S", 2, "", "--help", false},
        {"--d x", 2, "", "ambiguous", false},
        {"--help=yes", 2, "", "--help", false},
        {"--dump F.COM extra", 2, "", "extra", false},
        {"--disk " + disk + " --dump F.COM", 2, "", "--dump", false},
        {"--dump F.COM --save Z.COM C:S", 2, "", "--dump", false},
        {"--disk " + disk + " --save a.com --save Z.COM C:S", 2, "", "twice", false},
        {"--dump F.COM --dump G.COM", 2, "", "twice", false},
        {"--disk " + disk + " C:S --save", 2, "", "--save needs a FILE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Result r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(contains(r.out, c.out)) << r.out;
        EXPECT_TRUE(contains(r.err, c.err)) << r.err;
        if (c.status == 2) {
            EXPECT_TRUE(contains(r.err, "--help") && lineCount(r.err) == 1) << "one line with a hint:\n" << r.err;
        }
        EXPECT_EQ(fs::exists(folder / "Z.COM"), c.saved);
        if (c.saved) {
            EXPECT_EQ(readBytes(folder / "Z.COM"), cs);
        }
        EXPECT_FALSE(fs::exists(folder / "a.com"));
        fs::remove(folder / "Z.COM");
    }
    // POSIXLY_CORRECT makes getopt stop at the first word that is no option, unless told to hand
    // such words back in order: options after the drive arguments still count.
    for (const std::string& arguments : {"C:S --disk " + disk + " --save Z.COM", "C:S --save=Z.COM --disk=" + disk}) {
        SCOPED_TRACE("POSIXLY_CORRECT=1 " + arguments);
        Result r = run(arguments, "POSIXLY_CORRECT=1 ");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readBytes(folder / "Z.COM"), cs);
        fs::remove(folder / "Z.COM");
    }
}

TEST_F(HostCommandLine, WhenTheSurveyRunsOutOfRowsItSaysSoBeforeTheFileAndLaterDisksStaySystem)
{
    // Big enough for the chain's last link, at cylinder 200.
    const uint64_t chainBytes = 256ull * 16 * 63 * 512;
    ASSERT_EQ(chainDisk(19).writeImage((folder / "nineteen.img").string(), chainBytes), "");
    ASSERT_EQ(chainDisk(20).writeImage((folder / "twenty.img").string(), chainBytes), "");
    ASSERT_EQ(onePartitionDisk().writeImage((folder / "one.img").string()), "");
    ASSERT_EQ(onePartitionDisk().writeImage((folder / "two.img").string()), "");
    struct Case {
        const char* disks;
        const char* notice;
        const char* lastEntry;   // it governs to the end of all disks
    } cases[] = {
        {"--disk nineteen.img --disk one.img", "Table full from HD1 on: partitions not listed stay System",
         " 40  HD1      0     0    1  System  81000001   HD1 0/0/1 to the end of all disks"},
        {"--disk nineteen.img --disk one.img --disk two.img", "Table full from HD1 on: partitions not listed stay System",
         " 40  HD1      0     0    1  System  81000001   HD1 0/0/1 to the end of all disks"},
        {"--disk twenty.img --disk one.img --disk two.img", "Table full from HD0 on: partitions not listed stay System",
         " 40  HD0    200     0    1  System  80320001   HD0 200/0/1 to the end of all disks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disks);
        fs::remove(folder / "Z.COM");
        Result r = run(std::string(c.disks) + " --save Z.COM C:W");
        EXPECT_EQ(r.status, 0) << r.err;
        // Behind the disks' geometry lines, the file written; the one line on standard error.
        EXPECT_NE(r.out.find("sectors, from the disk's size as BIOSes translate it\n\nDriver file Z.COM"), std::string::npos)
            << r.out;
        EXPECT_EQ(r.err, std::string(c.notice) + "\n");
        EXPECT_NE(r.out.find("Z.COM"), std::string::npos) << r.out;
        Result dump = run("--dump Z.COM");
        EXPECT_EQ(dump.status, 0) << dump.err;
        EXPECT_EQ(dump.out.substr(dump.out.rfind('\n', dump.out.size() - 2) + 1), std::string(c.lastEntry) + "\n")
            << dump.out;
    }
}

// The program run with its standard output on a descriptor of the test's (a pipe, a node of the
// test's own), its standard error read from a file in the folder.
Result runWithOutput(const fs::path& folder, const std::string& arguments, int output)
{
    ProgramRun r = runProgramWithOutput(program, folder, folder, arguments, output);
    return Result{r.status, r.out, r.err};
}

TEST_F(HostCommandLine, OutputThatCannotBeWrittenFailsWithAMessageAndStatus1)
{
    ASSERT_EQ(run("--disk '" + sampleDisk + "' --save Z.COM C:S").status, 0);
    struct Output {
        const char* what;
        int fd;
    };
    std::vector<Output> outputs;
    int closedPipe[2];
    ASSERT_EQ(pipe(closedPipe), 0);
    close(closedPipe[0]);
    outputs.push_back({"a pipe nobody reads", closedPipe[1]});
    // A full device of the test's own (only root may make one).
    int full = -1;
    if (geteuid() == 0) {
        ASSERT_EQ(mknod((folder / "full").c_str(), S_IFCHR | 0600, makedev(1, 7)), 0);
        full = open((folder / "full").c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        outputs.push_back({"a full device", full});
    }
    const char* const commands[] = {"--version", "--help", "--dump Z.COM", "--disk '" BUILD_DIR "/samples/sample0.img' --save W.COM C:S"};
    for (const Output& output : outputs) {
        for (const char* command : commands) {
            SCOPED_TRACE(std::string(output.what) + ": " + command);
            fs::remove(folder / "W.COM");
            Result r = runWithOutput(folder, command, output.fd);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(lineCount(r.err), 1) << r.err;
            EXPECT_EQ(r.err.rfind("dskward: standard output: ", 0), 0u) << r.err;
        }
        // The driver file itself was written whole; only its report could not be.
        EXPECT_EQ(readBytes(folder / "W.COM"), readBytes(folder / "Z.COM"));
    }
    close(closedPipe[1]);
    if (full >= 0)
        close(full);
}

TEST_F(HostCommandLine, SavingToAStandardOutputThatIsAPipeIsRefusedAsAPipe)
{
    // /dev/stdout, as a link of the test's own: the descriptor's link names no file ("pipe:[...]").
    fs::create_symlink("/proc/self/fd/1", folder / "out");
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    Result r = runWithOutput(folder, "--disk '" + sampleDisk + "' --save out C:S", output[1]);
    close(output[1]);
    // Only the disk's geometry line, said before the survey; nothing of a driver file.
    std::string piped;
    char chunk[256];
    for (ssize_t n; (n = read(output[0], chunk, sizeof chunk)) > 0;)
        piped.append(chunk, (size_t)n);
    EXPECT_EQ(piped, "HD0 " + sampleDisk + ": 16 heads x 63 sectors, from its partition table\n")
        << "nothing else went into the pipe";
    close(output[0]);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_TRUE(contains(r.err, "dskward: out: cannot write: it is a FIFO (a pipe); ")) << r.err;
    EXPECT_EQ(files(), std::vector<std::string>{"out"});
}

// Standard output a file since deleted, and beside it a regular file under the very name the
// descriptor's link shows ("x (deleted)"): a save through /dev/stdout must not take that text for
// a path, and the file of that name stays as it was.
TEST_F(HostCommandLine, SavingToADeletedStandardOutputLeavesTheFileNamedLikeItAlone)
{
    fs::create_symlink("/proc/self/fd/1", folder / "out");
    int output = open((folder / "x").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(output, 0);
    ASSERT_EQ(unlink((folder / "x").c_str()), 0);
    std::ofstream(folder / "x (deleted)") << "keep";
    const auto before = folderState(folder);
    Result r = runWithOutput(folder, "--disk '" + sampleDisk + "' --save out C:S", output);
    close(output);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_TRUE(contains(r.err, "dskward: out: cannot write: ")) << r.err;
    EXPECT_EQ(readText(folder / "x (deleted)"), "keep");
    EXPECT_EQ(folderState(folder), before);
}

// Rewritten in place (nobody may make no file in the folder), a longer old file is cut to the
// driver file's 782 bytes: nothing of the old tail stays behind them.
TEST_F(HostCommandLine, AFileRewrittenInPlaceHoldsExactlyTheDriverFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "it needs root, to give the file to nobody and to run as nobody";
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    fs::create_directory(folder / "locked");
    ASSERT_EQ(chmod((folder / "locked").c_str(), 0755), 0);
    std::ofstream(folder / "locked" / "Z.COM") << std::string(2000, 'x');
    ASSERT_EQ(chown((folder / "locked" / "Z.COM").c_str(), 65534, 65534), 0);
    CopiesForNobody nobodys;
    Result r = run("--disk '" + nobodys.disk + "' --save locked/Z.COM C:S", asNobody, nobodys.program);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readBytes(folder / "locked" / "Z.COM"), driverFile({{0x00000000, 0}, {0x80000001, 2}}));
    EXPECT_EQ(fs::file_size(folder / "locked" / "Z.COM"), 782u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "locked"), fs::directory_iterator()), 1);
}

// The same image given twice, by any name of the file (or as a loop device and the file behind
// it): one line says so, and it is one disk.
TEST_F(HostCommandLine, TheSameImageGivenTwiceIsTakenOnce)
{
    fs::copy_file(sampleDisk, folder / "d.img");
    fs::create_symlink("d.img", folder / "link.img");
    fs::create_hard_link(folder / "d.img", folder / "hard.img");
    LoopDevice loop((folder / "d.img").string());
    struct Case {
        std::string second, line;
    };
    std::vector<Case> cases = {
        {"d.img", "dskward: disk image 'd.img' is HD0's image 'd.img' again: it is taken once\n"},
        {"./d.img", "dskward: disk image './d.img' is HD0's image 'd.img' again: it is taken once\n"},
        {"link.img", "dskward: disk image 'link.img' is HD0's image 'd.img' again: it is taken once\n"},
        {"hard.img", "dskward: disk image 'hard.img' is HD0's image 'd.img' again: it is taken once\n"},
    };
    if (!loop.device.empty())
        cases.push_back({loop.device, "dskward: disk image '" + loop.device + "' is HD0's image 'd.img' again: it is taken once\n"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        Result r = run("--disk d.img --disk " + c.second + " --list");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.line);
        EXPECT_TRUE(contains(r.out, "Disk HD0 d.img: ")) << r.out;
        EXPECT_FALSE(contains(r.out, "HD1")) << r.out;
    }
    // Two files alike are two disks.
    fs::copy_file(folder / "d.img", folder / "copy.img");
    Result r = run("--disk d.img --disk copy.img --list");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(contains(r.out, "Disk HD1 copy.img: ")) << r.out;
}

// A driver file saved into a file system mounted from an attached disk's image (the whole image,
// or a part of it as a partition is) is written there, and a line says that the image changes.
TEST_F(HostCommandLine, SavingIntoAFileSystemOnAnAttachedDiskSaysThatTheDiskChanges)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    struct Mount {
        fs::path point;
        bool mounted = false;
        ~Mount()
        {
            if (mounted)
                std::system(("umount '" + point.string() + "'").c_str());
        }
    };
    fs::create_directory(folder / "m");
    fs::create_directory(folder / "elsewhere");
    // The image's first MiB is left alone as a partition table's room; the file system lies behind.
    writeBytes(folder / "disk.img", Bytes(16 << 20, 0));
    struct Case {
        const char* what;
        std::string options;   // of the loop device under the mount
    } cases[] = {
        {"the whole image", ""},
        {"a part of the image, as a partition", "offset=1048576,sizelimit=8388608,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string make = "cd '" + folder.string() + "' && " +
                           (!c.options.empty() ? "L=$(losetup --find --show --offset 1048576 --sizelimit 8388608 disk.img) && "
                                         "mkfs.ext2 -q \"$L\" && losetup -d \"$L\""
                                       : std::string("mkfs.ext2 -q -F disk.img")) +
                           " >/dev/null 2>&1 && mount -o " + c.options + "loop disk.img m 2>/dev/null";
        Mount mount{folder / "m"};
        mount.mounted = std::system(make.c_str()) == 0;
        if (!mount.mounted)
            GTEST_SKIP() << "no ext2 file system can be mounted from a loop device here";
        Result r = run("--disk disk.img --save m/Z.COM A:S");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "dskward: the file lies in a file system on HD0's image: that image changes too\n");
        EXPECT_TRUE(contains(r.out, "Driver file m/Z.COM written (782 bytes).")) << r.out;
        EXPECT_EQ(fs::file_size(folder / "m" / "Z.COM"), 782u);
        // Beside it, not on it: nothing to say.
        r = run("--disk disk.img --save elsewhere/Z.COM A:S");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
}

// The program runs in a folder where it may create nothing, the target's folder takes new files:
// the target is replaced by a rename in its own folder, so a hard link to the old file keeps the
// old contents (a write in place would have changed both).
TEST_F(HostCommandLine, TheNewFileIsMadeInTheTargetsFolderNotInTheWorkingFolder)
{
    const bool root = geteuid() == 0;
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    fs::create_directory(folder / "ro");
    fs::create_directory(folder / "open");
    ASSERT_EQ(chmod((folder / "open").c_str(), 0777), 0);
    std::ofstream(folder / "open" / "f.com") << "old";
    ASSERT_EQ(chmod((folder / "open" / "f.com").c_str(), 0666), 0);
    fs::create_hard_link(folder / "open" / "f.com", folder / "keep.com");
    ASSERT_EQ(chmod((folder / "ro").c_str(), 0555), 0);
    CopiesForNobody nobodys;
    Result r = root ? run("--disk '" + nobodys.disk + "' --save ../open/f.com C:S", asNobody + "env -C ro ", nobodys.program)
                    : run("--disk '" + sampleDisk + "' --save ../open/f.com C:S", "env -C ro ");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readBytes(folder / "open" / "f.com"), driverFile({{0x00000000, 0}, {0x80000001, 2}}));
    EXPECT_EQ(readText(folder / "keep.com"), "old");
    EXPECT_TRUE(fs::is_empty(folder / "ro"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "open"), fs::directory_iterator()), 1);
    ASSERT_EQ(chmod((folder / "ro").c_str(), 0755), 0);
}

// Where the target must be rewritten in place (its folder takes no new file), a write that
// fails puts the old bytes back, and a file that cannot be read back is not rewritten at all.
TEST_F(HostCommandLine, AFailedWriteInPlaceLeavesTheOldFileWhole)
{
    const bool root = geteuid() == 0;
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    fs::create_directory(folder / "locked");
    std::ofstream(folder / "locked" / "short.com") << "old";
    std::ofstream(folder / "locked" / "long.com") << std::string(2000, 'x');
    std::ofstream(folder / "locked" / "writeonly.com") << "0123456789";
    ASSERT_EQ(chmod((folder / "locked" / "short.com").c_str(), 0666), 0);
    ASSERT_EQ(chmod((folder / "locked" / "long.com").c_str(), 0666), 0);
    ASSERT_EQ(chmod((folder / "locked" / "writeonly.com").c_str(), 0222), 0);
    ASSERT_EQ(chmod((folder / "locked").c_str(), 0555), 0);
    struct Case {
        const char* file;
        int sizeLimit;   // bytes a file may grow to (0: no limit)
        const char* why;
    } cases[] = {
        {"short.com", 100, "File too large"},   // the limit stops it at byte 100 of 782
        {"long.com", 500, "File too large"},
        {"writeonly.com", 0, "cannot be read"},
    };
    CopiesForNobody nobodys;
    const auto before = folderState(folder / "locked");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // As the user nobody where the test runs as root: root may create files in any folder.
        std::string prefix = root ? asNobody : "";
        if (c.sizeLimit)
            prefix += "prlimit --fsize=" + std::to_string(c.sizeLimit) + " ";
        std::string arguments = "--disk '" + (root ? nobodys.disk : sampleDisk) + "' --save locked/" + c.file + " C:S";
        Result r = run(arguments, prefix, root ? nobodys.program : program);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_TRUE(contains(r.err, std::string("locked/") + c.file + ": cannot write: ")) << r.err;
        EXPECT_TRUE(contains(r.err, c.why)) << r.err;
        EXPECT_EQ(folderState(folder / "locked"), before) << "the old file is whole, nothing is added";
    }
    ASSERT_EQ(chmod((folder / "locked").c_str(), 0755), 0);
}

// A block device given with --disk is also the file behind it: a loop device's backing file may
// not be written by any of its names. Where no loop device can be made, the kernel's report of
// the backing file is proven over a tree of the test's own (block_device_files_test.cpp).
TEST_F(HostCommandLine, TheFileBehindALoopDeviceGivenWithDiskIsNeverWritten)
{
    writeBytes(folder / "d.img", Bytes(64 * 512, 0));
    LoopDevice loop((folder / "d.img").string());
    if (loop.device.empty())
        GTEST_SKIP() << "no loop device can be made here (it needs root and /dev/loop*)";
    const std::string& device = loop.device;
    fs::create_symlink("d.img", folder / "link.img");
    fs::create_hard_link(folder / "d.img", folder / "hard.img");
    const auto before = folderState(folder);
    for (const char* save : {"d.img", "./d.img", "link.img", "hard.img"}) {
        SCOPED_TRACE(save);
        Result r = run("--disk " + device + " --save " + save + " A:S");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_TRUE(contains(r.err, std::string(save) + ": cannot write: it is the file behind the disk '" + device +
                                        "' given to --disk"))
            << r.err;
        EXPECT_EQ(folderState(folder), before);
    }
}

// The fault this guards against showed only in a race: a folder on the target's path turned
// between a harmless folder and the disk's own while the saves ran. However the turns fall,
// the disk is never replaced.
TEST_F(HostCommandLine, AFolderTurnedUnderTheSaveNeverLetsTheDiskBeReplaced)
{
    fs::create_directory(folder / "disks");
    fs::create_directory(folder / "harmless");
    const Bytes disk(4 * 512, 0xD5);
    writeBytes(folder / "disks" / "disk.img", disk);
    fs::create_directory_symlink("harmless", folder / "d");
    pid_t turner = fork();
    ASSERT_GE(turner, 0);
    if (turner == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(1);
        for (;;)
            for (const char* to : {"disks", "harmless"})
                if (symlink(to, "d.next") == 0)
                    rename("d.next", "d");
    }
    struct Stop {
        pid_t turner;
        ~Stop()
        {
            kill(turner, SIGKILL);
            waitpid(turner, nullptr, 0);
        }
    } stop{turner};
    for (int i = 0; i < 300; i++) {
        Result r = run("--disk disks/disk.img --save d/disk.img A:S");
        ASSERT_TRUE(r.status == 0 || r.status == 1) << r.err;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder / "disks"))
            names.push_back(entry.path().filename().string());
        ASSERT_EQ(names, std::vector<std::string>{"disk.img"}) << "save " << i << " wrote into the disk's folder";
        ASSERT_TRUE(readBytes(folder / "disks" / "disk.img") == disk) << "save " << i << " replaced the disk";
    }
}
}  // namespace

namespace {
// Images partitioned by sfdisk, as users make them today: a DOS label written for 255 heads x 63
// sectors with partitions aligned to 1 MiB, which no longer end on cylinder boundaries. The
// geometry comes from the addresses and block numbers of the entries, and one line names it; a
// blank image gets the one BIOSes translate its size to.
TEST_F(HostCommandLine, ImagesPartitionedBySfdiskGetTheGeometryTheirTableWasWrittenFor)
{
    struct Case {
        const char* size;
        const char* script;   // sfdisk's input
        std::string line;     // after "HD0 NAME: "
    } cases[] = {
        {"50M", "label: dos\n,20M,6\n,,5\n,5M,6\n,5M,6\n", "255 heads x 63 sectors, from its partition table"},
        {"20G", "label: dos\n,100M,6\n,,5\n,200M,c\n", "255 heads x 63 sectors, from its partition table"},
        {"2G", "label: dos\n,500M,6\n,,5\n,700M,b\n,,b\n", "255 heads x 63 sectors, from its partition table"},
        {"10M", "", "16 heads x 63 sectors, from the disk's size as BIOSes translate it"},
        {"3G", "", "128 heads x 63 sectors, from the disk's size as BIOSes translate it"},
        {"10M", "label: gpt\n,5M\n",
         "16 heads x 63 sectors, from the disk's size as BIOSes translate it\n"
         "HD0 disk.img: a GPT disk: DOS sees only its protective entry (type EEh), a partition without a letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + c.script);
        fs::remove(folder / "disk.img");
        std::string make = "cd '" + folder.string() + "' && truncate -s " + c.size + " disk.img";
        if (*c.script)
            make += " && printf '" + std::string(c.script) + "' | sfdisk -q disk.img > sfdisk.log 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        Result r = run("--disk disk.img --save Z.COM A:W");
        EXPECT_EQ(r.out.substr(0, r.out.find("\n\n") + 1), "HD0 disk.img: " + c.line + "\n") << r.out << r.err;
    }
}

// The same images through the backend: every entry's addresses land on their blocks with 255 x 63,
// so the extended chain is followed and its logical drives are listed where the BIOS addresses them.
TEST_F(HostCommandLine, AnSfdiskChainIsListedAtTheAddressesOfItsGeometry)
{
    std::string make = "cd '" + folder.string() + "' && truncate -s 50M disk.img && printf 'label: dos\\n,20M,6\\n,,5\\n,5M,6\\n,5M,6\\n' | "
                       "sfdisk -q disk.img > sfdisk.log 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    Result r = run("--disk disk.img --save Z.COM E:R");
    ASSERT_EQ(r.status, 0) << r.err;
    Result dump = run("--dump Z.COM");
    // Blocks: C at 2048, the extended partition at 43008 with E at +2048 (45056), its second
    // table at 43008 + 12288 = 55296 with F at +2048 (57344); at 255 x 63 a block b is cylinder
    // b / 16065, head b % 16065 / 63, sector b % 63 + 1. E's data area (45057) and on: Read.
    auto chs = [](unsigned b) {
        return std::to_string(b / 16065) + "/" + std::to_string(b % 16065 / 63) + "/" + std::to_string(b % 63 + 1);
    };
    EXPECT_NE(dump.out.find("HD0 " + chs(45057) + " "), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("Read    "), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("HD0 " + chs(55296) + " "), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("HD0 " + chs(57345) + " "), std::string::npos) << dump.out;
}
}  // namespace
