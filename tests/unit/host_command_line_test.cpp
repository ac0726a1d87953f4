// The Linux dskward from the outside: host options, then the DOS-style arguments. On the host the
// command-line installation writes the driver file named by --save instead of going resident.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fixtures/crowded_disks.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const std::string program = BUILD_DIR "/bin/dskward";
const std::string sampleDisk = BUILD_DIR "/samples/sample0.img";

Bytes readBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string readText(const fs::path& path)
{
    Bytes b = readBytes(path);
    return std::string(b.begin(), b.end());
}

void putWord(Bytes& image, size_t at, uint16_t value)
{
    image[at] = (uint8_t)value;
    image[at + 1] = (uint8_t)(value >> 8);
}

// The assembled image with a table patched in by hand: keys low byte first, then mode bytes.
Bytes driverFile(const std::vector<std::pair<uint32_t, uint8_t>>& entries)
{
    Bytes image = readBytes(BUILD_DIR "/driver/image.bin");
    size_t n = entries.size();
    for (size_t i = 0; i < n; i++) {
        for (int b = 0; b < 4; b++)
            image[0x168 + 4 * i + b] = (uint8_t)(entries[i].first >> (8 * b));
        image[0x168 + 4 * n + i] = entries[i].second;
    }
    putWord(image, 0x06A, (uint16_t)n);
    putWord(image, 0x28F, (uint16_t)(0x268 + 5 * n));
    putWord(image, 0x2D4, (uint16_t)(0x168 + 5 * n));
    putWord(image, 0x0A7, 0);   // savedVector: no previous handler on the host
    putWord(image, 0x0A9, 0);
    return image;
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

    Result run(const std::string& arguments)
    {
        std::string command = "cd '" + folder.string() + "' && '" + program + "' " + arguments +
                              " >.stdout 2>.stderr </dev/null";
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

TEST_F(HostCommandLine, WorkedExampleWritesTheDriverFileTheBuildGives)
{
    Result r = run("--disk '" + sampleDisk + "' --save Z.COM A:I C:S E:H G:W");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // A boot S, A data I, B boot S, B data I, the MBR of 80h S, E's data row (800/1/2) H.
    Bytes expected = driverFile({{0x00000000, 2}, {0x00000002, 4}, {0x01000001, 2}, {0x01000002, 4},
                                 {0x80000001, 2}, {0x80C80042, 3}});
    EXPECT_EQ(readBytes(folder / "Z.COM"), expected);
    EXPECT_NE(r.out.find("Z.COM"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("installed into memory"), std::string::npos) << r.out;
    EXPECT_EQ(files(), std::vector<std::string>{"Z.COM"});
    // The file is what the host's own inspection accepts as a driver file.
    EXPECT_EQ(run("--dump Z.COM").status, 0);
}

TEST_F(HostCommandLine, WithoutDisksTheFloppyRowsOptimizeToOneEntryAndAnOldFileIsReplaced)
{
    std::ofstream(folder / "old.com") << std::string(2000, 'x');
    Result r = run("--save=old.com X:W");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readBytes(folder / "old.com"), driverFile({{0x00000000, 0}}));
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

TEST_F(HostCommandLine, WhenTheSurveyRunsOutOfRowsItSaysSoBeforeTheFileAndLaterDisksStaySystem)
{
    ASSERT_EQ(chainDisk(7).writeImage((folder / "seven.img").string()), "");
    ASSERT_EQ(chainDisk(8).writeImage((folder / "eight.img").string()), "");
    ASSERT_EQ(onePartitionDisk().writeImage((folder / "one.img").string()), "");
    ASSERT_EQ(onePartitionDisk().writeImage((folder / "two.img").string()), "");
    struct Case {
        const char* disks;
        const char* notice;
        const char* lastEntry;   // it governs to the end of all disks
    } cases[] = {
        {"--disk seven.img --disk one.img", "Table full from HD1 on: partitions not listed stay System",
         " 16  HD1      0     0    1  System  81000001   HD1 0/0/1 to the end of all disks"},
        {"--disk seven.img --disk one.img --disk two.img", "Table full from HD1 on: partitions not listed stay System",
         " 16  HD1      0     0    1  System  81000001   HD1 0/0/1 to the end of all disks"},
        {"--disk eight.img --disk one.img --disk two.img", "Table full from HD0 on: partitions not listed stay System",
         " 16  HD0     80     0    1  System  80140001   HD0 80/0/1 to the end of all disks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disks);
        fs::remove(folder / "Z.COM");
        Result r = run(std::string(c.disks) + " --save Z.COM X:W");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.rfind(std::string(c.notice) + "\n\n", 0), 0u) << "one line first:\n" << r.out;
        EXPECT_NE(r.out.find("Z.COM"), std::string::npos) << r.out;
        Result dump = run("--dump Z.COM");
        EXPECT_EQ(dump.status, 0) << dump.err;
        EXPECT_EQ(dump.out.substr(dump.out.rfind('\n', dump.out.size() - 2) + 1), std::string(c.lastEntry) + "\n")
            << dump.out;
    }
}
}  // namespace
