#include <gtest/gtest.h>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/fixtures/dos_program_texts.h"

namespace {

TEST(HideletrInDosbox, BannerAloneWithoutArgumentsAndStopAtTheFirstRefusal)
{
    DosboxRun dos;
    dos.addFile(builtProgram("HIDELETR.COM"), "HIDELETR.COM");
    dos.addCommand("HIDELETR.COM > NOARGS.TXT");
    // DOSBox's DOS has no disable-drive service: B: is refused, so A: is never reached.
    dos.addCommand("HIDELETR.COM a: b: > TWO.TXT");
    dos.addCommand("HIDELETR.COM a: b:");
    dos.addCommand("IF ERRORLEVEL 1 ECHO failed> STATUS.TXT");
    ASSERT_TRUE(dos.run()) << dos.log();
    EXPECT_EQ(dos.readText("NOARGS.TXT"), hideletrBannerDos);
    EXPECT_EQ(dos.readText("TWO.TXT"), std::string("\r\ndisable drive \r\nB:\r\n") + hideletrBannerDos);
    EXPECT_EQ(dos.readText("STATUS.TXT"), "failed\r\n");
}
}  // namespace
