// What the DOS programs print fits FreeDOS's 80-column screen: every line DSKWARD.COM and
// HIDELETR.COM write is at most 79 columns wide, read back from the files their output went to.
// One boot makes each of the long texts: the usage and the banners, drive arguments that change
// nothing for each reason, installations in front of another protector and over the same table,
// drives made Hidden, and a /L of three protectors whose tables reach cylinder 116 and hold 40
// rows with a Hidden one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/scratch_folder.h"
#include "tests/freedos/freedos_harness.h"
#include "tests/freedos/layout_disk.h"

namespace {

class LineWidthUnderFreedos : public FreedosTest {
protected:
    ScratchFolder scratch{"dskward-line-width"};
};

// The lines of a DOS text file (CR LF), without their line ends.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Screen columns, a tab running to the next multiple of 8.
size_t columnsOf(const std::string& line)
{
    size_t columns = 0;
    for (char c : line)
        columns = c == '\t' ? (columns / 8 + 1) * 8 : columns + 1;
    return columns;
}

TEST_F(LineWidthUnderFreedos, EveryLineTheProgramsPrintFitsSeventyNineColumns)
{
    // A Linux partition takes cylinders 0-99; C: (active) starts at cylinder 100, D: at 116.
    LayoutDisk disk(scratch.path / "disk.img",
                    {{0x83, false, false, "", 100}, {0x06, false, true, "CEE"}, {0x06, false, false, "DEE"}});
    ASSERT_EQ(disk.error, "");
    // A driver file of 40 rows, too many for the extended functions' check, with a Hidden one on a
    // second disk the machine does not have: every hard disk row Write, so DOS goes on as before.
    std::vector<ExpectedRow> rows = {{0, 0, 0, 0, 0x00}};
    for (uint16_t c = 0; c < 38; c++)
        rows.push_back({c, 0, 0, 1, 0x80});
    rows.push_back({0, 3, 0, 1, 0x81});
    ASSERT_EQ(rows.size(), 40u);

    FreedosRun dos;
    dos.setHardDisk(disk.path);
    dos.addFileFromImage(distributionFloppy(), "DSKWARD.COM");
    dos.addFileFromImage(distributionFloppy(), "HIDELETR.COM");
    dos.writeFile("LONG.COM", expectedDriverFile(readBytes(builtFile("driver/image.bin").string()), rows));
    const std::vector<std::string> outputs = {"USAGE.TXT", "HIDELETR.TXT", "FIRST.TXT", "SECOND.TXT", "SAME.TXT", "LISTED.TXT"};
    dos.addCommand("DSKWARD.COM /? > USAGE.TXT");
    dos.addCommand("HIDELETR.COM > HIDELETR.TXT");
    dos.addCommand("DSKWARD.COM /Z D: C:X 1:W Q:H C:R > FIRST.TXT");
    dos.addCommand("DSKWARD.COM D:H > SECOND.TXT");
    dos.addCommand("DSKWARD.COM D:H > SAME.TXT");
    // Last: its table refuses extended reads, and nothing after it reads a hard disk.
    dos.addCommand("A:\\LONG.COM");
    dos.addCommand("DSKWARD.COM /L > LISTED.TXT");
    ASSERT_TRUE(dos.run(60)) << dos.failure();

    for (const std::string& file : outputs) {
        const std::string text = dos.readText(file);
        EXPECT_FALSE(text.empty()) << file;
        for (const std::string& line : linesOf(text))
            EXPECT_LE(columnsOf(line), 79u) << file << ": " << line;
    }

    // The three lines of the arguments that change nothing and are too long for one row: broken
    // at the last blank within 79 columns, going on two blanks in.
    const std::string first = dos.readText("FIRST.TXT");
    for (const char* argument : {"'/Z'", "'D:'"})
        EXPECT_NE(first.find(std::string(argument) +
                             " changes nothing: a drive argument is a letter, a separator and a mode\r\n"
                             "  letter, as C:S\r\n"),
                  std::string::npos)
            << first;
    EXPECT_NE(first.find("'Q:H': there is no drive Q: (the drives are A: to D:); it counts only for the\r\n"
                         "  partitions without a letter\r\n"),
              std::string::npos)
        << first;
    EXPECT_NE(dos.readText("SECOND.TXT").find("Hidden, so disabled for DOS: D:\r\n"), std::string::npos)
        << dos.readText("SECOND.TXT");

    // The listing: a row that covers to the end of all disks from HD0 116/0/2 or from HD1 0/0/1
    // takes 80 columns or more; each goes on with "disks" under the covers column.
    const std::vector<std::string> listed = linesOf(dos.readText("LISTED.TXT"));
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed[0], "3 protectors resident, nearest first; each applies its own table.");
    int brokenRows = 0;
    for (size_t i = 0; i + 1 < listed.size(); i++) {
        const std::string ending = " to the end of all";
        const std::string& line = listed[i];
        if (line.size() >= ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0) {
            EXPECT_EQ(listed[i + 1], std::string(47, ' ') + "disks");
            brokenRows++;
        }
    }
    EXPECT_EQ(brokenRows, 3) << dos.readText("LISTED.TXT");
    const std::string listing = dos.readText("LISTED.TXT");
    EXPECT_NE(listing.find("all extended writes refused: table of 40 rows is over 32, and all extended\r\n"
                           "  reads: it holds a Hidden interval\r\n"),
              std::string::npos)
        << listing;
}

}  // namespace
