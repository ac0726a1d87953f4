// A disk of 20 GB under FreeDOS, partitioned by sfdisk for 255 x 63 (the geometry QEMU's BIOS
// gives it): C: a FAT16 partition at 1 MiB, D: a FAT32 partition (type 0Ch) from 9 GiB on, past
// cylinder 1023, where the filter looks every sector up as the drive's last address. The survey
// gives that area a row of its own: Write by default, so DOS writes there without a warning;
// Hidden when D: is, so nothing of D: can be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dosbox/int13_results.h"
#include "tests/fixtures/scratch_folder.h"
#include "tests/freedos/freedos_harness.h"
#include "tests/freedos/image_files.h"
#include "tests/tmux/tmux_session.h"

namespace {

enum : uint64_t {
    diskBytes = 20ull << 30,
    cStart = 2048, cSectors = 204800,
    dStart = 9ull << 21,   // 9 GiB in sectors: cylinder 1174 at 255 x 63
    dSectors = 81920,
};

class PastCylinder1023UnderFreedos : public FreedosTest {
protected:
    ScratchFolder scratch{"dskward-8gb"};
    std::filesystem::path disk = scratch.path / "big.img";
    std::string error;

    std::vector<uint8_t> pattern(size_t size, uint8_t seed)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; i++)
            bytes[i] = (uint8_t)(i * 11 + i / 512 + seed);
        return bytes;
    }

    bool makeDisk(const std::vector<uint8_t>& old)
    {
        std::string output;
        std::string script = "label: dos\nunit: sectors\nstart=" + std::to_string(cStart) + ", size=" +
                             std::to_string(cSectors) + ", type=6\nstart=" + std::to_string(dStart) +
                             ", size=" + std::to_string(dSectors) + ", type=c\n";
        std::string image = shellQuote(disk.string());
        if (!runBounded("truncate -s " + std::to_string(diskBytes) + " " + image + " && printf '" + script +
                            "' | " + shellQuote(SFDISK) + " -q " + image,
                        output) ||
            !runBounded(shellQuote(MKFS_FAT) + " -F 16 -n CDRIVE -g 255/63 --offset " + std::to_string(cStart) +
                            " -h " + std::to_string(cStart) + " " + image + " " + std::to_string(cSectors / 2),
                        output) ||
            !runBounded(shellQuote(MKFS_FAT) + " -F 32 -s 1 -n FARDRIVE -g 255/63 --offset " + std::to_string(dStart) +
                            " -h " + std::to_string(dStart) + " " + image + " " + std::to_string(dSectors / 2),
                        output)) {
            error = output;
            return false;
        }
        std::filesystem::path source = scratch.path / "old.bin";
        return writeHostBytes(source, old) && copyIntoImage(mtoolsImage(disk, dStart * 512), source, "OLD.BIN", error);
    }
};

TEST_F(PastCylinder1023UnderFreedos, DosWritesThereWithTheDefaultTable)
{
    const std::vector<uint8_t> old = pattern(6000, 3), fresh = pattern(9000, 0x40);
    ASSERT_TRUE(makeDisk(old)) << error;
    FreedosRun dos;
    dos.setHardDisk(disk);
    dos.addFileFromImage(distributionFloppy(), "DSKWARD.COM");
    dos.writeFile("NEW.BIN", fresh);
    // C:W asks for what the survey gives anyway: every data area Write.
    dos.addCommand("DSKWARD.COM C:W > INSTALL.TXT");
    dos.addCommand("COPY A:\\NEW.BIN D:\\NEW.BIN");
    dos.addCommand("COPY D:\\OLD.BIN A:\\OLD.BIN");
    ASSERT_TRUE(dos.run(60)) << dos.failure();

    EXPECT_NE(dos.readText("INSTALL.TXT").find("HD0: D: lies past 8 GB and has a mode of its own\r\n"), std::string::npos)
        << dos.readText("INSTALL.TXT");
    EXPECT_EQ(dos.warnings, 0);
    EXPECT_EQ(dos.criticalErrors, 0) << screenText(dos.lastScreen);
    std::vector<uint8_t> written;
    ASSERT_TRUE(readFromImage(mtoolsImage(disk, dStart * 512), "NEW.BIN", written));
    EXPECT_TRUE(written == fresh);
    EXPECT_TRUE(dos.readFile("OLD.BIN") == old);
}

TEST_F(PastCylinder1023UnderFreedos, HiddenThereNothingOfItCanBeRead)
{
    const std::vector<uint8_t> old = pattern(6000, 3);
    ASSERT_TRUE(makeDisk(old)) << error;
    FreedosRun dos;
    dos.setHardDisk(disk);
    dos.addFileFromImage(distributionFloppy(), "DSKWARD.COM");
    dos.addFile(builtFile("probes/INT13.COM"), "INT13.COM");
    dos.addCommand("DSKWARD.COM D:H > INSTALL.TXT");
    dos.addCommand("COPY D:\\OLD.BIN A:\\OLD.BIN");
    // Through the BIOS's extended read: D's first sector, one far inside it, and one of C.
    dos.writeFile("REQUESTS.TXT", std::string("E 4200 0080 0120 0000 0001\r\n"
                                              "E 4200 0080 0120 2000 0001\r\n"
                                              "E 4200 0080 0000 0801 0001\r\n"));
    dos.addCommand("INT13.COM");
    ASSERT_TRUE(dos.run(60)) << dos.failure();

    const std::string said = dos.readText("INSTALL.TXT");
    EXPECT_NE(said.find("HD0: D: lies past 8 GB and has a mode of its own\r\n"), std::string::npos) << said;
    EXPECT_NE(said.find("Hidden, so disabled for DOS: D:\r\n"), std::string::npos) << said;
    EXPECT_FALSE(dos.exists("OLD.BIN"));
    EXPECT_EQ(dos.criticalErrors, 0) << screenText(dos.lastScreen);
    std::vector<std::string> r = resultLines(dos.readText("RESULTS.TXT"));
    ASSERT_EQ(r.size(), 3u) << dos.readText("RESULTS.TXT");
    EXPECT_EQ(resultField(r[0], "CF"), "1");
    EXPECT_EQ(resultField(r[1], "CF"), "1");
    EXPECT_EQ(resultField(r[2], "CF"), "0");
}

}  // namespace
