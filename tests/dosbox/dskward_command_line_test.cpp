// DSKWARD.COM from the DOS command line in DOSBox: the usage text, and the installation on the
// worked-example disk, after which the filter answers interrupt 13h from its table and the
// generator's memory beyond the resident block is free again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/fixtures/disk_builder.h"

namespace {
namespace fs = std::filesystem;

const std::string usageDos =
    "\r\n"
    "DSKWARD [/?] [D:M [D:M]]\r\n"
    "\t D: log disk\r\n"
    "\t M  acses mode:\r\n"
    "\t\tWrite - NO limits\r\n"
    "\t\tRead  - read only\r\n"
    "\t\tSystem   - same as,but warning to request write or formatting\r\n"
    "\t\tHidden - don't read/write\r\n"
    "\t\tIgnore - don't write, but return that is.\r\n"
    "\t Default - instalation of driver.\r\n"
    "EXAMPLE:>DSKWARD A:I C:S E:H G:W\r\n"
    "A & B no write,without warning\r\n"
    "C and D - protected disks as SYStem\r\n"
    "E & H - not visible\r\n"
    "G and above - opened.\r\n";
const std::string bannerTitleDos = "\r\nProtect driver instalator.\tV 1.1\r\n";

// Assembles a probe program of tests/dosbox/probes into the run's folder under its DOS name.
void addProbe(DosboxRun& dos, const std::string& source, const std::string& dosName)
{
    fs::path out = dos.folder() / dosName;
    std::string command = "nasm -f bin -o '" + out.string() + "' '" + SOURCE_DIR + "/tests/dosbox/probes/" + source +
                          "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The worked example: C primary at 0/1/1, an extended chain at 500/0/1 and 800/0/1 holding D
// and E. A small geometry keeps the image at 4 MB.
enum { cylinders = 1024, heads = 2, sectorsPerTrack = 4 };
DiskBuilder exampleDisk()
{
    DiskBuilder disk(cylinders, heads, sectorsPerTrack);
    disk.setEntry({0, 0, 1}, 0, 0x06, {0, 1, 1}, {499, 1, 4});
    disk.setEntry({0, 0, 1}, 1, 0x05, {500, 0, 1}, {1023, 1, 4});
    disk.setEntry({500, 0, 1}, 0, 0x06, {500, 1, 1}, {799, 1, 4}, disk.blockOf({500, 0, 1}));
    disk.setEntry({500, 0, 1}, 1, 0x05, {800, 0, 1}, {1023, 1, 4}, disk.blockOf({500, 0, 1}));
    disk.setEntry({800, 0, 1}, 0, 0x06, {800, 1, 1}, {1023, 1, 4}, disk.blockOf({800, 0, 1}));
    return disk;
}

fs::path writeExampleDisk(const DosboxRun& dos)
{
    fs::path image = dos.folder().parent_path() / "example.img";
    std::string error = exampleDisk().writeImage(image.string());
    EXPECT_EQ(error, "");
    return image;
}

unsigned hexValue(const std::string& text) { return (unsigned)std::strtoul(text.c_str(), nullptr, 16); }

TEST(DskwardInDosbox, UsageTextAndBannerWithoutTouchingTheDisksAndExitStatus10)
{
    DosboxRun dos;
    dos.addFile(builtProgram("DSKWARD.COM"), "DSKWARD.COM");
    // No disk is attached: a survey would find none, but must not even look.
    dos.addCommand("DSKWARD.COM /? > USAGE.TXT");
    dos.addCommand("IF ERRORLEVEL 10 ECHO ten> TEN.TXT");
    dos.addCommand("DSKWARD.COM /?");
    dos.addCommand("IF ERRORLEVEL 11 ECHO above> ABOVE.TXT");
    dos.addCommand("DSKWARD.COM x? C:S > OTHER.TXT");
    ASSERT_TRUE(dos.run()) << dos.log();
    std::string usage = dos.readText("USAGE.TXT");
    ASSERT_GE(usage.size(), usageDos.size());
    EXPECT_EQ(usage.substr(0, usageDos.size()), usageDos);
    std::string banner = usage.substr(usageDos.size());
    EXPECT_EQ(banner.substr(0, bannerTitleDos.size()), bannerTitleDos);
    EXPECT_NE(banner.find("the dskward maintainers\r\n"), std::string::npos) << banner;
    EXPECT_EQ(banner.substr(banner.size() - 2), "\r\n");
    EXPECT_EQ(dos.readText("TEN.TXT"), "ten\r\n");
    // The shell opens an IF line's redirection whatever the condition: the file is there, but empty.
    EXPECT_EQ(dos.readText("ABOVE.TXT"), "");
    EXPECT_EQ(dos.readText("OTHER.TXT"), usage);
}

TEST(DskwardInDosbox, InstallationKeepsOnlyTheResidentBlock)
{
    DosboxRun dos;
    dos.addFile(builtProgram("DSKWARD.COM"), "DSKWARD.COM");
    addProbe(dos, "memprobe.asm", "MEMPROBE.COM");
    dos.addDisk({writeExampleDisk(dos), cylinders, heads, sectorsPerTrack});
    dos.addCommand("MEMPROBE.COM > BEFORE.TXT");
    dos.addCommand("DSKWARD.COM A:I C:S E:H G:W > INSTALL.TXT");
    dos.addCommand("MEMPROBE.COM > AFTER.TXT");
    ASSERT_TRUE(dos.run()) << dos.log();
    EXPECT_EQ(dos.readText("INSTALL.TXT"), "\r\nProtector installed into memory.\r\n\r\n");
    // Six entries: keepEnd = 0268h + 30; DOS keeps keepEnd + 1 bytes from the prefix on, in whole
    // paragraphs, and one paragraph more for the block's header.
    unsigned keepEnd = 0x268 + 5 * 6;
    unsigned residentParagraphs = (keepEnd + 1 + 15) / 16 + 1;
    unsigned before = hexValue(dos.readText("BEFORE.TXT"));
    unsigned after = hexValue(dos.readText("AFTER.TXT"));
    ASSERT_GT(before, 0x1000u) << dos.readText("BEFORE.TXT");
    EXPECT_EQ(before - after, residentParagraphs) << std::hex << before << " then " << after;
}
}  // namespace
