// The drive letters as DOS itself gives them, and DSKWARD.COM's drive arguments by them. Each
// layout is booted twice under FreeDOS: once to read back which partition DOS calls C:, D:, ...
// (each FAT partition holds WHO.TXT with its own volume label), once with DSKWARD.COM X:H at the
// prompt, after which the drives DOS letters before X stay readable, X: and those after it are
// not (disabled for DOS, and their data areas refused by the filter when read through the BIOS),
// and partitions without a letter take the arguments' strictest mode, Hidden.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/dosbox/int13_results.h"
#include "tests/fixtures/scratch_folder.h"
#include "tests/freedos/drive_labels.h"
#include "tests/freedos/freedos_harness.h"
#include "tests/freedos/layout_disk.h"

namespace {

struct LetterCase {
    const char* name;
    std::vector<std::vector<LayoutPartition>> disks;
    std::vector<std::string> labelsByLetter;   // from C: on, as the rule DOS follows gives them
    char hiddenFrom;                            // the X of X:H
};

void PrintTo(const LetterCase& c, std::ostream* out) { *out << c.name; }

LayoutPartition fat(const char* label, bool active = false) { return {0x06, false, active, label}; }
LayoutPartition logical(const char* label, uint8_t type = 0x06) { return {type, true, false, label}; }
LayoutPartition extended(uint8_t type) { return {type, false, false, ""}; }

const LetterCase letterCases[] = {
    // Each disk's primary first, then the logical drives disk by disk.
    {"TwoDisks", {{fat("ONEPRI"), extended(0x05), logical("ONELOG")}, {fat("TWOPRI"), extended(0x05), logical("TWOLOG")}},
     {"ONEPRI", "TWOPRI", "ONELOG", "TWOLOG"}, 'D'},
    // The second primary partition comes after the logical drives: here there are none.
    {"TwoPrimaries", {{fat("PRIONE"), fat("PRITWO")}}, {"PRIONE", "PRITWO"}, 'D'},
    // The active primary partition is C:, the first one comes after.
    {"ActiveSecondPrimary", {{fat("PRIONE"), fat("PRITWO", true)}}, {"PRITWO", "PRIONE"}, 'D'},
    // A chain of type 0Fh, followed by its LBA fields.
    {"ChainOf0Fh", {{fat("PRIMARY"), extended(0x0F), logical("LOGONE", 0x0E), logical("LOGTWO", 0x0E)}},
     {"PRIMARY", "LOGONE", "LOGTWO"}, 'E'},
    // Six Linux logical drives on the first disk: the second disk's primary is D:, with rows of
    // its own, and D:H hides it.
    {"SixLinuxLogicalsThenASecondDisk",
     {{fat("FIRST"), extended(0x05), logical("", 0x83), logical("", 0x83), logical("", 0x83), logical("", 0x83),
       logical("", 0x83), logical("", 0x83)},
      {fat("SECOND")}},
     {"FIRST", "SECOND"}, 'D'},
    // A partition DOS does not mount in front: the FAT partition behind it is C:.
    {"LinuxInFront", {{{0x83, false, false, ""}, fat("FATPRI"), extended(0x05), logical("FATLOG")}}, {"FATPRI", "FATLOG"}, 'D'},
};

const char lastLetter = 'H';

class DosLettersUnderFreedos : public FreedosTest, public ::testing::WithParamInterface<LetterCase> {
protected:
    ScratchFolder scratch{"dskward-letters"};
    std::vector<LayoutDisk> disks;

    void makeDisks()
    {
        const LetterCase& c = GetParam();
        for (size_t d = 0; d < c.disks.size(); d++)
            disks.emplace_back(scratch.path / ("disk" + std::to_string(d) + ".img"), c.disks[d]);
    }

    static void copyEachDrive(FreedosRun& dos) { copyEachDrivesLabel(dos, lastLetter); }
    static std::vector<std::string> labelsRead(const FreedosRun& dos) { return labelsByLetter(dos, lastLetter); }
};

TEST_P(DosLettersUnderFreedos, AreTheSurveysAndDriveArgumentsFollowThem)
{
    const LetterCase& c = GetParam();
    makeDisks();
    {
        FreedosRun dos;
        for (const LayoutDisk& disk : disks) {
            ASSERT_EQ(disk.error, "");
            dos.addHardDisk(disk.path);
        }
        copyEachDrive(dos);
        ASSERT_TRUE(dos.run(60)) << dos.failure();
        EXPECT_EQ(labelsRead(dos), c.labelsByLetter) << "the letters DOS gives";
    }

    FreedosRun dos;
    for (const LayoutDisk& disk : disks)
        dos.addHardDisk(disk.path);
    dos.addFileFromImage(distributionFloppy(), "DSKWARD.COM");
    dos.addFile(builtFile("probes/INT13.COM"), "INT13.COM");
    dos.addCommand(std::string("DSKWARD.COM ") + c.hiddenFrom + ":H > INSTALL.TXT");
    copyEachDrive(dos);
    // The first sector of each partition's data area, through the BIOS.
    std::string requests;
    std::vector<bool> hidden;
    for (size_t d = 0; d < disks.size(); d++) {
        for (const LayoutDisk::Placed& at : disks[d].placed) {
            char line[64];
            unsigned cx = (unsigned)(at.cylinder & 0xFF) << 8 | (at.cylinder >> 8 & 3) << 6 | 2;
            std::snprintf(line, sizeof line, "R 0201 %04X %04X\r\n", cx, (unsigned)at.head << 8 | (unsigned)(0x80 + d));
            requests += line;
            size_t letter = 0;
            while (letter < c.labelsByLetter.size() && c.labelsByLetter[letter] != at.partition.label)
                letter++;
            bool lettered = !at.partition.label.empty();
            hidden.push_back(!lettered || (char)('C' + letter) >= c.hiddenFrom);
        }
    }
    dos.writeFile("REQUESTS.TXT", requests);
    dos.addCommand("INT13.COM");
    ASSERT_TRUE(dos.run(60)) << dos.failure();

    // The drives before X as DOS letters them, read; X and those after it, not.
    std::vector<std::string> readable(c.labelsByLetter.begin(), c.labelsByLetter.begin() + (c.hiddenFrom - 'C'));
    EXPECT_EQ(labelsRead(dos), readable) << dos.readText("INSTALL.TXT");
    std::string disabled = "Hidden, so disabled for DOS:";
    for (char letter = c.hiddenFrom; letter < (char)('C' + c.labelsByLetter.size()); letter++)
        disabled += std::string(" ") + letter + ":";
    EXPECT_NE(dos.readText("INSTALL.TXT").find(disabled + "\r\n"), std::string::npos) << dos.readText("INSTALL.TXT");
    EXPECT_EQ(dos.criticalErrors, 0) << screenText(dos.lastScreen);

    std::vector<std::string> r = resultLines(dos.readText("RESULTS.TXT"));
    ASSERT_EQ(r.size(), hidden.size()) << dos.readText("RESULTS.TXT");
    for (size_t i = 0; i < r.size(); i++)
        EXPECT_EQ(resultField(r[i], "CF"), hidden[i] ? "1" : "0") << "partition " << i << ": " << r[i].substr(0, 20);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DosLettersUnderFreedos, ::testing::ValuesIn(letterCases),
                         [](const ::testing::TestParamInfo<LetterCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {
class DriveArgumentsUnderFreedos : public FreedosTest {
protected:
    ScratchFolder scratch{"dskward-arguments"};
};

// A typo among the arguments: one line names it, the others install all the same (C's data area
// refuses DOS's write), and the exit status, as ERRORLEVEL sees it, is 3.
TEST_F(DriveArgumentsUnderFreedos, OneThatChangesNothingIsSaidAndTheRestInstallWithStatus3)
{
    LayoutDisk disk(scratch.path / "disk.img", {fat("ONLY")});
    ASSERT_EQ(disk.error, "");
    FreedosRun dos;
    dos.setHardDisk(disk.path);
    dos.addFileFromImage(distributionFloppy(), "DSKWARD.COM");
    dos.writeFile("NEW.TXT", std::string("new\r\n"));
    dos.addCommand("DSKWARD.COM C:R Q:H > INSTALL.TXT");
    dos.addExitStatusCommands("STATUS.TXT", {4, 3, 1, 0});
    dos.addCommand("COPY A:\\NEW.TXT C:\\NEW.TXT");
    ASSERT_TRUE(dos.run(60)) << dos.failure();
    EXPECT_EQ(dos.readText("INSTALL.TXT").rfind("'Q:H' changes nothing: there is no drive Q: (the drives are A: to C:)\r\n", 0), 0u)
        << dos.readText("INSTALL.TXT");
    EXPECT_EQ(dos.readText("STATUS.TXT"), "3 \r\n");
    EXPECT_GE(dos.criticalErrors, 1) << "C: is Read: " << screenText(dos.lastScreen);
}
}  // namespace
