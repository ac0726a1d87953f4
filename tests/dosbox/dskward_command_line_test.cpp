// DSKWARD.COM from the DOS command line in DOSBox: the usage text, and the installation on the
// worked-example disk, after which the filter answers interrupt 13h from its table and the
// generator's memory beyond the resident block is free again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/int13_results.h"
#include "tests/fixtures/crowded_disks.h"
#include "tests/fixtures/disk_builder.h"
#include "tests/fixtures/dos_program_texts.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/resident_listing_texts.h"

namespace {
namespace fs = std::filesystem;

// The worked example: C primary at 0/1/1, an extended chain at 500/0/1 and 800/0/1 holding D
// and E. A small geometry keeps the image at 4 MB; every sector outside the partition tables holds
// a pattern of its own, so that any write shows.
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

uint32_t lbaOf(uint16_t cylinder, uint8_t head, uint8_t sector)
{
    return ((uint32_t)cylinder * heads + head) * sectorsPerTrack + sector - 1;
}

using Bytes = std::vector<uint8_t>;

Bytes exampleImage()
{
    Bytes image((size_t)cylinders * heads * sectorsPerTrack * 512);
    for (size_t i = 0; i < image.size(); i++)
        image[i] = (uint8_t)(i / 512 * 7 + i % 512);
    exampleDisk().forEachSector([&](uint16_t c, uint8_t h, uint8_t s, const DiskBuilder::Sector& bytes) {
        std::copy(bytes.begin(), bytes.end(), image.begin() + lbaOf(c, h, s) * 512);
    });
    return image;
}

fs::path writeImage(const DosboxRun& dos, const Bytes& image)
{
    fs::path path = dos.folder().parent_path() / "example.img";
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)image.data(), (std::streamsize)image.size());
    return path;
}

// The example disk as drive 80h, DSKWARD.COM and INT13.COM on C:.
fs::path attachExample(DosboxRun& dos, const Bytes& original)
{
    fs::path image = writeImage(dos, original);
    dos.addDisk({image, cylinders, heads, sectorsPerTrack});
    dos.addFile(builtProgram("DSKWARD.COM"), "DSKWARD.COM");
    dos.addFile(builtFile("probes/INT13.COM"), "INT13.COM");
    return image;
}

// A probe request line for one sector: "R 0201 CX DX" or "W 0301 CX DX 5A".
std::string request(char kind, uint8_t drive, uint16_t cylinder, uint8_t head, uint8_t sector)
{
    char text[64];
    unsigned cx = (unsigned)(cylinder & 0xFF) << 8 | (cylinder >> 8 & 3) << 6 | sector;
    unsigned dx = (unsigned)head << 8 | drive;
    std::snprintf(text, sizeof text, kind == 'R' ? "R 0201 %04X %04X\r\n" : "W 0301 %04X %04X 5A\r\n", cx, dx);
    return text;
}
const std::string escapeKey = "K 011B\r\n";   // for the warning of a write into a System interval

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
    ASSERT_GE(usage.size(), dskwardUsageDos.size());
    EXPECT_EQ(usage.substr(0, dskwardUsageDos.size()), dskwardUsageDos);
    std::string banner = usage.substr(dskwardUsageDos.size());
    EXPECT_EQ(banner.substr(0, dskwardBannerTitleDos.size()), dskwardBannerTitleDos);
    EXPECT_NE(banner.find("the dskward maintainers\r\n"), std::string::npos) << banner;
    EXPECT_EQ(banner.substr(banner.size() - 2), "\r\n");
    EXPECT_EQ(dos.readText("TEN.TXT"), "ten\r\n");
    // The shell opens an IF line's redirection whatever the condition: the file is there, but empty.
    EXPECT_EQ(dos.readText("ABOVE.TXT"), "");
    EXPECT_EQ(dos.readText("OTHER.TXT"), usage);
}

TEST(DskwardInDosbox, WorkedExampleInstallsAnswersFromItsTableAndKeepsOnlyTheResidentBlock)
{
    DosboxRun dos;
    Bytes original = exampleImage();
    fs::path image = attachExample(dos, original);
    dos.addFile(builtFile("probes/MEMPROBE.COM"), "MEMPROBE.COM");
    // The table: A boot S, A data I, B boot S, B data I, the MBR of 80h S (up to E's data row),
    // E data (800/1/2) H to the end.
    dos.writeFile("REQUESTS.TXT", request('R', 0x80, 0, 0, 1) +                  // MBR: read passes
                                      request('R', 0x80, 0, 1, 2) +              // C data: read passes
                                      escapeKey + request('W', 0x80, 0, 1, 2) +  // System: refused
                                      escapeKey + request('W', 0x80, 500, 1, 2) +  // D data: System
                                      escapeKey + request('W', 0x80, 800, 1, 1) +  // E boot: System
                                      request('R', 0x80, 800, 1, 2) +            // E data: Hidden
                                      request('W', 0x80, 800, 1, 2) +
                                      request('R', 0x80, 1023, 1, 4) +           // Hidden to the end
                                      request('W', 0, 0, 0, 2) +                 // A data: Ignore
                                      request('W', 1, 0, 0, 5));                 // B data: Ignore
    dos.addCommand("MEMPROBE.COM > BEFORE.TXT");
    dos.addCommand("DSKWARD.COM A:I C:S E:H G:W > INSTALL.TXT");
    dos.addCommand("MEMPROBE.COM > AFTER.TXT");
    dos.addCommand("INT13.COM");
    ASSERT_TRUE(dos.run()) << dos.log();
    // G names no drive: its line. E's data area Hidden: DOSBox's DOS has no disable-drive
    // service, which the line says.
    EXPECT_EQ(dos.readText("INSTALL.TXT"), "'G:W' changes nothing: there is no drive G: (the drives are A: to E:)\r\n"
                                           "Hidden, but DOS would not disable: E:\r\n" + dskwardInstalledDos);

    std::vector<std::string> r = resultLines(dos.readText("RESULTS.TXT"));
    ASSERT_EQ(r.size(), 13u) << dos.readText("RESULTS.TXT");
    auto sector = [&](uint16_t c, uint8_t h, uint8_t s) { return hexBytes(original.data() + lbaOf(c, h, s) * 512, 512); };
    EXPECT_EQ(resultField(r[0], "CF"), "0");
    EXPECT_EQ(resultField(r[0], "DATA"), sector(0, 0, 1));
    EXPECT_EQ(resultField(r[1], "CF"), "0");
    EXPECT_EQ(resultField(r[1], "DATA"), sector(0, 1, 2));
    for (int i : {3, 5, 7}) {
        EXPECT_EQ(r[i - 1], "K AL=00") << i;
        EXPECT_EQ(resultField(r[i], "AX"), "0301") << r[i];
        EXPECT_EQ(resultField(r[i], "CF"), "1") << r[i];
    }
    for (int i : {8, 9, 10})
        EXPECT_EQ(resultField(r[i], "CF"), "1") << r[i];
    EXPECT_EQ(resultField(r[8], "DATA"), std::string(1024, 'E')) << "a hidden sector is not read";
    // No floppy is attached: only the filter can answer these writes with success.
    for (int i : {11, 12}) {
        EXPECT_EQ(resultField(r[i], "AX"), "0301") << r[i];
        EXPECT_EQ(resultField(r[i], "CF"), "0") << r[i];
    }
    EXPECT_TRUE(readHostFile(image) == original) << "a write reached the disk";

    // Six entries, the extended-request routine and the one-warning rule behind them: keepEnd =
    // 0268h + 30 + their lengths; DOS keeps keepEnd + 1 bytes from the prefix on, in whole
    // paragraphs, and one paragraph more for the block's header. All else is free again.
    unsigned keepEnd = 0x268 + 5 * 6 + (unsigned)(assembledRoutine().size() + assembledRule().size());
    unsigned residentParagraphs = (keepEnd + 1 + 15) / 16 + 1;
    unsigned before = hexValue(dos.readText("BEFORE.TXT"));
    unsigned after = hexValue(dos.readText("AFTER.TXT"));
    ASSERT_GT(before, 0x1000u) << dos.readText("BEFORE.TXT");
    EXPECT_EQ(before - after, residentParagraphs) << std::hex << before << " then " << after;
}

TEST(DskwardInDosbox, WritesLandOnlyInTheWriteIntervalsTheArgumentsLeave)
{
    DosboxRun dos;
    Bytes original = exampleImage();
    fs::path image = writeImage(dos, original);
    dos.addDisk({image, cylinders, heads, sectorsPerTrack});
    dos.addFile(builtProgram("DSKWARD.COM"), "DSKWARD.COM");
    dos.addFile(builtFile("probes/INT13.COM"), "INT13.COM");
    // C:R E:W: A boot W, the MBR S, C data R, EXTND 500/0/1 S, D data R, EXTND 800/0/1 S,
    // E data (800/1/2) W to the end.
    dos.writeFile("REQUESTS.TXT", request('W', 0x80, 0, 1, 2) +                  // Read: refused
                                      request('W', 0x80, 500, 1, 2) +
                                      request('W', 0x80, 799, 1, 4) +            // still D's Read
                                      escapeKey + request('W', 0x80, 800, 0, 1) +  // EXTND: System
                                      escapeKey + request('W', 0x80, 800, 1, 1) +  // E boot: System
                                      request('W', 0x80, 800, 1, 2) +            // Write: written
                                      request('W', 0x80, 1023, 1, 4) +
                                      request('R', 0x80, 800, 1, 2));
    dos.addCommand("DSKWARD.COM c:r E-W > INSTALL.TXT");
    dos.addCommand("INT13.COM");
    ASSERT_TRUE(dos.run()) << dos.log();
    EXPECT_EQ(dos.readText("INSTALL.TXT"), dskwardInstalledDos);

    std::vector<std::string> r = resultLines(dos.readText("RESULTS.TXT"));
    ASSERT_EQ(r.size(), 10u) << dos.readText("RESULTS.TXT");
    for (int i : {0, 1, 2, 4, 6}) {
        EXPECT_EQ(resultField(r[i], "AX"), "0301") << r[i];
        EXPECT_EQ(resultField(r[i], "CF"), "1") << r[i];
    }
    for (int i : {7, 8}) {
        EXPECT_EQ(resultField(r[i], "CF"), "0") << r[i];
        EXPECT_EQ(resultField(r[i], "AX").substr(0, 2), "00") << r[i];
    }
    std::string written;
    for (int i = 0; i < 512; i++)
        written += "5A";
    EXPECT_EQ(resultField(r[9], "DATA"), written);

    Bytes expected = original;
    for (uint32_t lba : {lbaOf(800, 1, 2), lbaOf(1023, 1, 4)})
        std::fill(expected.begin() + lba * 512, expected.begin() + lba * 512 + 512, 0x5A);
    Bytes after = readHostFile(image);
    ASSERT_EQ(after.size(), expected.size());
    for (uint32_t lba : {lbaOf(0, 1, 2), lbaOf(500, 1, 2), lbaOf(799, 1, 4), lbaOf(800, 0, 1), lbaOf(800, 1, 1),
                         lbaOf(800, 1, 2), lbaOf(1023, 1, 4)})
        EXPECT_TRUE(std::equal(after.begin() + lba * 512, after.begin() + lba * 512 + 512, expected.begin() + lba * 512))
            << "sector " << lba;
    EXPECT_TRUE(after == expected);
}

TEST(DskwardInDosbox, WhenTheFirstOfTwoDisksFillsTheRowsItSaysSoAndTheSecondRefusesWrites)
{
    DosboxRun dos;
    fs::path first = dos.folder().parent_path() / "first.img", second = dos.folder().parent_path() / "second.img";
    // 19 logical drives and a second disk: 65 rows, one more than the table holds.
    ASSERT_EQ(chainDisk(19).writeImage(first.string(), 256ull * 16 * 63 * 512), "");
    ASSERT_EQ(onePartitionDisk().writeImage(second.string()), "");
    Bytes secondBefore = readHostFile(second);
    dos.addDisk({first, 256, 16, 63});
    dos.addDisk({second, 20, 16, 63});
    dos.addFile(builtProgram("DSKWARD.COM"), "DSKWARD.COM");
    dos.addFile(builtFile("probes/INT13.COM"), "INT13.COM");
    dos.writeFile("REQUESTS.TXT", escapeKey + request('W', 0x81, 0, 0, 1) +    // its MBR: System
                                      escapeKey + request('W', 0x81, 0, 1, 2) +  // its partition too
                                      escapeKey + request('W', 0x81, 19, 15, 63) +
                                      request('W', 0x80, 70, 1, 2));             // J's data: Write
    dos.addCommand("DSKWARD.COM C:W > INSTALL.TXT");
    dos.addCommand("INT13.COM");
    ASSERT_TRUE(dos.run()) << dos.log();
    // Over 32 entries even merged: too many for the extended functions' check.
    EXPECT_EQ(dos.readText("INSTALL.TXT"), "Table full from HD1 on: partitions not listed stay System\r\n"
                                           "\r\nProtector installed into memory.\r\n\r\n"
                                           "Extended disk functions: writes refused, the table is too long.\r\n");

    std::vector<std::string> r = resultLines(dos.readText("RESULTS.TXT"));
    ASSERT_EQ(r.size(), 7u) << dos.readText("RESULTS.TXT");
    for (int i : {1, 3, 5}) {
        EXPECT_EQ(r[i - 1], "K AL=00") << i;
        EXPECT_EQ(resultField(r[i], "AX"), "0301") << r[i];
        EXPECT_EQ(resultField(r[i], "CF"), "1") << r[i];
    }
    EXPECT_EQ(resultField(r[6], "CF"), "0") << r[6];
    EXPECT_TRUE(readHostFile(second) == secondBefore) << "a write reached the second disk";
}
}  // namespace

namespace {
using namespace resident_texts;

// The segment of the interrupt 13h handler in DOSLIST's output ("I13 SSSS:OOOO").
unsigned vectorSegmentIn(const std::string& list)
{
    size_t at = list.find("I13 ");
    return at == std::string::npos ? 0 : hexValue(list.substr(at + 4, 4));
}

// DOSLIST's memory control blocks, as the lines show them.
std::string blockLines(const std::string& list)
{
    std::string blocks;
    for (const std::string& line : resultLines(list))
        if (line.rfind("MCB ", 0) == 0)
            blocks += line + "\n";
    return blocks;
}
}  // namespace

TEST(DskwardInDosbox, ListsWhatIsResidentAndInstallsAgainOnlyADifferentTable)
{
    DosboxRun dos;
    Bytes original = exampleImage();
    fs::path image = attachExample(dos, original);
    dos.addFile(builtFile("probes/DOSLIST.COM"), "DOSLIST.COM");
    // C:R keeps C's, D's and E's data areas Read; D:H, installed in front of it, makes D's and E's
    // Hidden and leaves C's Write, which does not loosen the first one's Read.
    dos.writeFile("REQUESTS.TXT", request('W', 0x80, 0, 1, 2) +   // C data: refused by C:R
                                      request('R', 0x80, 0, 1, 2) +   // C data: both let it be read
                                      request('R', 0x80, 500, 1, 2) + // D data: refused by D:H
                                      request('W', 0x80, 800, 1, 2)); // E data: refused
    dos.addCommand("DSKWARD.COM /L > NONE.TXT");
    dos.addCommand("IF ERRORLEVEL 1 ECHO one> NONE1.TXT");
    dos.addCommand("DSKWARD.COM C:R > FIRST.TXT");
    dos.addCommand("DOSLIST.COM > LIST1.TXT");
    dos.addCommand("DSKWARD.COM /L > LISTED1.TXT");
    dos.addCommand("DSKWARD.COM c:r > SAME.TXT");
    dos.addCommand("IF ERRORLEVEL 1 ECHO one> SAME1.TXT");
    dos.addCommand("DOSLIST.COM > LIST2.TXT");
    dos.addCommand("DSKWARD.COM D:H > SECOND.TXT");
    dos.addCommand("DOSLIST.COM > LIST3.TXT");
    dos.addCommand("DSKWARD.COM /L > LISTED2.TXT");
    dos.addCommand("INT13.COM");
    ASSERT_TRUE(dos.run()) << dos.log();

    EXPECT_EQ(dos.readText("NONE.TXT"), "No protector resident.\r\n");
    EXPECT_EQ(dos.readText("NONE1.TXT"), "one\r\n");
    EXPECT_EQ(dos.readText("FIRST.TXT"), dskwardInstalledDos);

    const std::string first = dos.readText("LIST1.TXT"), second = dos.readText("LIST3.TXT");
    const unsigned firstSegment = vectorSegmentIn(first), secondSegment = vectorSegmentIn(second);
    ASSERT_NE(firstSegment, 0u) << first;
    ASSERT_NE(secondSegment, 0u) << second;
    EXPECT_NE(firstSegment, secondSegment);
    // The last row takes 82 columns: DOS breaks it at its last blank within 79, and it goes on
    // under the covers column.
    const std::string underCovers(47, ' ');
    const std::string readFromC = dosLines(tableHead) +
        "  1  A:       0     0    0  Write   00000000   A: 0/0/0       up to HD0 0/0/1\r\n"
        "  2  HD0      0     0    1  System  80000001   HD0 0/0/1      up to HD0 0/1/2\r\n"
        "  3  HD0      0     1    2  Read    80000042   HD0 0/1/2      up to HD0 500/0/1\r\n"
        "  4  HD0    500     0    1  System  807D0001   HD0 500/0/1    up to HD0 500/1/2\r\n"
        "  5  HD0    500     1    2  Read    807D0042   HD0 500/1/2    up to HD0 800/0/1\r\n"
        "  6  HD0    800     0    1  System  80C80001   HD0 800/0/1    up to HD0 800/1/2\r\n"
        "  7  HD0    800     1    2  Read    80C80042   HD0 800/1/2 to the end of all\r\n" +
        underCovers + "disks\r\n";
    const std::string hiddenFromD = dosLines(tableHead) +
        "  1  A:       0     0    0  Write   00000000   A: 0/0/0       up to HD0 0/0/1\r\n"
        "  2  HD0      0     0    1  System  80000001   HD0 0/0/1      up to HD0 0/1/2\r\n"
        "  3  HD0      0     1    2  Write   80000042   HD0 0/1/2      up to HD0 500/0/1\r\n"
        "  4  HD0    500     0    1  System  807D0001   HD0 500/0/1    up to HD0 500/1/2\r\n"
        "  5  HD0    500     1    2  Hidden  807D0042   HD0 500/1/2    up to HD0 800/0/1\r\n"
        "  6  HD0    800     0    1  System  80C80001   HD0 800/0/1    up to HD0 800/1/2\r\n"
        "  7  HD0    800     1    2  Hidden  80C80042   HD0 800/1/2 to the end of all\r\n" +
        underCovers + "disks\r\n";
    EXPECT_EQ(dos.readText("LISTED1.TXT"), dosLines(programLine(firstSegment, 7)) + readFromC);

    // The same table again: one line, exit status 0, and DOS's memory as it was.
    EXPECT_EQ(dos.readText("SAME.TXT"), dosLines(alreadyResident));
    EXPECT_EQ(dos.readText("SAME1.TXT"), "");
    EXPECT_EQ(blockLines(dos.readText("LIST2.TXT")), blockLines(first));
    EXPECT_EQ(vectorSegmentIn(dos.readText("LIST2.TXT")), firstSegment);

    // Another table goes in front, and says that both apply; its Hidden drives are not disabled
    // (DOSBox's DOS has no disable-drive service), and it says so.
    EXPECT_EQ(dos.readText("SECOND.TXT"), dosLines(anotherResident) + "Hidden, but DOS would not disable: D: E:\r\n" +
                                              dskwardInstalledDos);
    EXPECT_EQ(dos.readText("LISTED2.TXT"), dosLines(severalResident(2) + programLine(secondSegment, 7)) +
                                               hiddenFromD + "\r\n" +
                                               dosLines(programLine(firstSegment, 7)) + readFromC);

    std::vector<std::string> r = resultLines(dos.readText("RESULTS.TXT"));
    ASSERT_EQ(r.size(), 4u) << dos.readText("RESULTS.TXT");
    EXPECT_EQ(resultField(r[0], "AX"), "0301") << r[0];
    EXPECT_EQ(resultField(r[0], "CF"), "1") << "the first filter's Read holds: " << r[0];
    EXPECT_EQ(resultField(r[1], "CF"), "0") << r[1];
    EXPECT_EQ(resultField(r[1], "DATA"), hexBytes(original.data() + lbaOf(0, 1, 2) * 512, 512));
    EXPECT_EQ(resultField(r[2], "CF"), "1") << "the second filter's Hidden holds: " << r[2];
    EXPECT_EQ(resultField(r[3], "CF"), "1") << r[3];
    EXPECT_TRUE(readHostFile(image) == original) << "a write reached the disk";
}
