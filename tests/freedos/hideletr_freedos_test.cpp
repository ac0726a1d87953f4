// HIDELETR.COM under FreeDOS, whose DOS has the disable-drive service: a disabled drive is gone
// for DOS afterwards, the drives go from the last argument to the first up to the first that DOS
// refuses, and the exit status tells which way it went (read through IF ERRORLEVEL).
#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/dos_program_texts.h"
#include "tests/freedos/fat_disk.h"
#include "tests/freedos/freedos_harness.h"

namespace {

struct HideletrCase {
    const char* name;
    const char* arguments;
    const char* status;       // as the exit-status commands write it
    bool driveCGone;
    std::string output;       // on standard output
};

void PrintTo(const HideletrCase& c, std::ostream* out) { *out << c.name; }

// LASTDRIVE=E: DOS knows the letters A to E, so it refuses to disable Z.
const HideletrCase hideletrCases[] = {
    {"OneDrive", "c:", "0 ", true, "\r\ndisable drive \r\nC:\r\n"},
    {"NoDrive", "", "2 ", false, hideletrBannerDos},
    // Z: comes first and is refused, so C: is never reached.
    {"RefusedDriveStopsBeforeTheOthers", "C: Z:", "1 ", false, "\r\ndisable drive \r\nZ:\r\n" + hideletrBannerDos},
};

class HideletrUnderFreedos : public FreedosTest, public ::testing::WithParamInterface<HideletrCase> {};

TEST_P(HideletrUnderFreedos, DisablesDrivesForDos)
{
    const HideletrCase& c = GetParam();
    FreedosRun dos;
    FatDisk disk(dos.folder() / "disk.img", 0x06);
    ASSERT_EQ(disk.error, "");
    ASSERT_TRUE(disk.putFile("HERE.TXT", {'h', 'e', 'r', 'e'})) << disk.error;
    dos.setHardDisk(disk.path);
    dos.addFileFromImage(distributionFloppy(), "HIDELETR.COM");
    dos.addConfigLine("LASTDRIVE=E");
    dos.addCommand("IF EXIST C:\\HERE.TXT ECHO seen >A:\\BEFORE.TXT");
    dos.addCommand(std::string("HIDELETR.COM ") + c.arguments + " > OUT.TXT");
    dos.addExitStatusCommands("STATUS.TXT", {3, 2, 1, 0});
    dos.addCommand("IF EXIST C:\\HERE.TXT ECHO seen >A:\\AFTER.TXT");
    ASSERT_TRUE(dos.run()) << dos.failure();

    EXPECT_EQ(dos.readText("BEFORE.TXT"), "seen \r\n");
    EXPECT_EQ(dos.readText("STATUS.TXT"), std::string(c.status) + "\r\n");
    EXPECT_EQ(dos.readText("OUT.TXT"), c.output);
    // The shell opens an IF line's redirection whatever the condition: a drive that is gone
    // leaves the file empty.
    EXPECT_EQ(dos.readText("AFTER.TXT"), c.driveCGone ? "" : "seen \r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, HideletrUnderFreedos, ::testing::ValuesIn(hideletrCases),
                         [](const ::testing::TestParamInfo<HideletrCase>& info) { return std::string(info.param.name); });

}  // namespace
