// A driver file with a table of the test's own, run as a DOS program in DOSBox, then the INT13.COM
// probe's requests against a mounted hard-disk image: what the filter lets through, refuses and
// fakes, seen from DOS and in the disk image afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/int13_results.h"
#include "tests/fixtures/expected_driver_file.h"

namespace {

const int cylinders = 20, heads = 16, sectors = 63;

uint32_t keyOf(uint8_t drive, uint16_t cylinder, uint8_t head, uint8_t sector)
{
    return (uint32_t)drive << 24 | (uint32_t)cylinder << 14 | (uint32_t)head << 6 | sector;
}

uint32_t lbaOf(uint16_t cylinder, uint8_t head, uint8_t sector) { return (cylinder * heads + head) * sectors + sector - 1; }

// The assembled image with a table, as the driver file fixture builds it.
std::vector<uint8_t> driverFile(const std::vector<std::pair<uint32_t, uint8_t>>& table)
{
    return expectedDriverFileOfKeys(readHostFile(builtFile("driver/image.bin")), table);
}

// An extended request line for the probe: AX, drive 80h, the sector number, one sector, a fill.
std::string extendedLine(uint16_t ax, uint32_t lba, const char* fill = "")
{
    char line[64];
    std::snprintf(line, sizeof line, "E %04X 0080 %04X %04X 0001%s%s\r\n", ax, lba >> 16, lba & 0xFFFF,
                  *fill ? " " : "", fill);
    return line;
}

TEST(FilterInDosbox, ReadWriteIgnoreHiddenAndSystemIntervalsAndExtendedRequestsOnARealInterruptChain)
{
    DosboxRun dos;
    std::filesystem::path disk = dos.folder().parent_path() / "disk.img";
    std::vector<uint8_t> original((size_t)cylinders * heads * sectors * 512);
    for (size_t i = 0; i < original.size(); i++)
        original[i] = (uint8_t)(i / 512 * 7 + i % 512);
    {
        std::ofstream out(disk, std::ios::binary);
        out.write((const char*)original.data(), (std::streamsize)original.size());
    }
    dos.addDisk({disk, cylinders, heads, sectors});
    dos.writeFile("ZONLOK.COM", driverFile({{keyOf(0x00, 0, 0, 1), 0},     // floppies: Write
                                            {keyOf(0x80, 0, 0, 1), 2},     // MBR: System
                                            {keyOf(0x80, 0, 0, 2), 0},
                                            {keyOf(0x80, 0, 1, 1), 1},     // Read
                                            {keyOf(0x80, 2, 0, 1), 4},     // Ignore
                                            {keyOf(0x80, 4, 0, 1), 0},     // Write
                                            {keyOf(0x80, 6, 0, 1), 3}}));  // Hidden
    dos.addFile(builtFile("probes/INT13.COM"), "INT13.COM");
    dos.writeFile("REQUESTS.TXT", std::string(
        "W 0301 0001 0180 5A\r\n"     // Read interval: refused
        "R 0201 0001 0180\r\n"        // and still there
        "W 0301 0201 0080 5A\r\n"     // Ignore: success reported
        "R 0201 0201 0080\r\n"        // nothing written
        "W 0301 0401 0080 5A\r\n"     // Write: written
        "R 0201 0401 0080\r\n"
        "R 0201 0601 0080\r\n"        // Hidden: even a read is refused
        "K 011B\r\n"                  // ESC for the warning
        "W 0301 0001 0080 5A\r\n"     // System: warning, refused
        "V\r\n"
        "R 0201 0001 0080\r\n"
        "K 011B\r\n") +
        // The extended functions by the same table: the MBR (System) warns and refuses, Ignore
        // answers success, Hidden refuses even a read; the Write interval's write and the Read
        // interval's read are passed on. DOSBox's BIOS has none of the extensions, so what
        // reaches it comes back as an unknown function (AH FFh, carry set), never as the
        // filter's 03h.
        extendedLine(0x4300, lbaOf(0, 0, 1), "5A") +
        extendedLine(0x4300, lbaOf(4, 0, 2), "A5") +
        extendedLine(0x4300, lbaOf(2, 0, 9), "5A") +
        extendedLine(0x4200, lbaOf(6, 0, 1)) +
        extendedLine(0x4200, lbaOf(0, 1, 1)));
    dos.addCommand("ZONLOK.COM");
    dos.addCommand("INT13.COM");
    ASSERT_TRUE(dos.run()) << dos.log();
    std::vector<std::string> r = resultLines(dos.readText("RESULTS.TXT"));
    ASSERT_EQ(r.size(), 17u) << dos.readText("RESULTS.TXT");

    auto sector = [&](uint32_t lba) { return hexBytes(original.data() + lba * 512, 512); };
    EXPECT_EQ(resultField(r[0], "AX"), "0301");
    EXPECT_EQ(resultField(r[0], "CF"), "1");
    EXPECT_EQ(resultField(r[1], "CF"), "0");
    EXPECT_EQ(resultField(r[1], "DATA"), sector(lbaOf(0, 1, 1)));
    EXPECT_EQ(resultField(r[2], "AX"), "0301");
    EXPECT_EQ(resultField(r[2], "CF"), "0");
    EXPECT_EQ(resultField(r[3], "DATA"), sector(lbaOf(2, 0, 1)));
    EXPECT_EQ(resultField(r[4], "CF"), "0");
    EXPECT_EQ(resultField(r[4], "AX").substr(0, 2), "00");
    std::string written;
    for (int i = 0; i < 512; i++)
        written += "5A";
    EXPECT_EQ(resultField(r[5], "DATA"), written);
    EXPECT_EQ(resultField(r[6], "AX"), "0301");
    EXPECT_EQ(resultField(r[6], "CF"), "1");
    EXPECT_EQ(r[7], "K AL=00");
    EXPECT_EQ(resultField(r[8], "AX"), "0301");
    EXPECT_EQ(resultField(r[8], "CF"), "1");
    EXPECT_EQ(resultField(r[10], "DATA"), sector(lbaOf(0, 0, 1)));
    EXPECT_EQ(r[12], "E AX=0300 CF=1 COUNT=0001");                    // MBR: warned, refused
    EXPECT_EQ(resultField(r[13], "AX").substr(0, 2), "FF");           // Write: passed on
    EXPECT_EQ(resultField(r[13], "CF"), "1");
    EXPECT_EQ(r[14], "E AX=0000 CF=0 COUNT=0001");                    // Ignore: success, nothing written
    EXPECT_EQ(r[15].substr(0, 25), "E AX=0300 CF=1 COUNT=0001");      // Hidden: even a read refused
    EXPECT_EQ(resultField(r[15], "DATA"), std::string(1024, 'E'));
    EXPECT_EQ(resultField(r[16], "AX").substr(0, 2), "FF");           // Read: passed on
    EXPECT_EQ(resultField(r[16], "CF"), "1");

    // the warning: three rows in CFh, the text at row 1, column 9
    std::string cells = resultField(r[9], "CELLS");
    ASSERT_EQ(cells.size(), 1920u);
    const std::string text = "protected fields writing ! Press ESC";
    for (int cell = 0; cell < 240; cell++) {
        ASSERT_EQ(cells.substr(cell * 4 + 2, 2), "CF") << cell;
        int inText = cell - 80 - 9;
        std::string expected = inText >= 0 && inText < (int)text.size()
                                   ? hexBytes((const uint8_t*)&text[inText], 1) : "00";
        ASSERT_EQ(cells.substr(cell * 4, 2), expected) << cell;
    }

    // on the disk: only the Write interval's sector changed (the extended write went to a BIOS
    // that does not know it)
    std::vector<uint8_t> after = readHostFile(disk);
    ASSERT_EQ(after.size(), original.size());
    std::vector<uint8_t> expected = original;
    std::fill(expected.begin() + lbaOf(4, 0, 1) * 512, expected.begin() + lbaOf(4, 0, 1) * 512 + 512, 0x5A);
    for (uint32_t lba : {lbaOf(0, 0, 1), lbaOf(0, 1, 1), lbaOf(2, 0, 1), lbaOf(2, 0, 9), lbaOf(4, 0, 1),
                         lbaOf(4, 0, 2), lbaOf(6, 0, 1)})
        EXPECT_TRUE(std::equal(after.begin() + lba * 512, after.begin() + lba * 512 + 512,
                               expected.begin() + lba * 512)) << "sector " << lba;
    EXPECT_TRUE(after == expected);
}

}  // namespace
