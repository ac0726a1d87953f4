// The Linux build's hard disks: disk images attached as drives 80h, 81h, ..., their geometry, the
// mapping of BIOS addresses to image blocks, and the messages for images that cannot be used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "screen/host/disk_images.h"
#include "screen/host/file_rules.h"
#include "table/disk_survey.h"
#include "table/interval_table.h"
#include "tests/fake/fake_disk.h"
#include "tests/fixtures/disk_builder.h"

namespace {
std::vector<uint8_t> address(uint8_t drive, uint16_t cylinder, uint8_t head, uint8_t sector)
{
    return {drive, head, (uint8_t)((sector & 0x3F) | (cylinder >> 8) << 6), (uint8_t)cylinder};
}

class DiskImages : public ::testing::Test {
protected:
    std::string directory;

    void SetUp() override
    {
        char pattern[] = "/tmp/disk_images_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        detachDiskImages();
    }
    void TearDown() override
    {
        detachDiskImages();
        std::string command = "rm -rf '" + directory + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // A file of the given size whose block n starts with the marker bytes n % 251 + 1 and 7Eh
    // (block 0 keeps what the builder put there).
    std::string image(const std::string& name, const DiskBuilder& disk, uint64_t bytes, std::vector<uint32_t> marked)
    {
        std::string path = directory + "/" + name;
        EXPECT_EQ(disk.writeImage(path, bytes), "");
        int fd = ::open(path.c_str(), O_WRONLY);
        for (uint32_t block : marked) {
            uint8_t mark[2] = {(uint8_t)(block % 251 + 1), 0x7E};
            EXPECT_EQ(::pwrite(fd, mark, 2, (off_t)block * 512), 2);
        }
        ::close(fd);
        return path;
    }

    static bool attach(const std::string& spec)
    {
        char error[200] = "unchanged";
        int done = attachDiskImage(spec.c_str(), error, sizeof error);
        EXPECT_STREQ(error, "unchanged") << spec;
        return done == 1;
    }

    static std::string attachError(const std::string& spec)
    {
        char error[300] = "";
        int before = diskImageCount();
        EXPECT_EQ(attachDiskImage(spec.c_str(), error, sizeof error), 0) << spec;
        EXPECT_EQ(diskImageCount(), before);
        return error;
    }

    // The block that the read of address came from, by its marker; -1 when the read failed.
    static int readMarker(const std::vector<uint8_t>& at)
    {
        uint8_t buffer[512] = {0};
        if (!readDiskImageSector(at.data(), buffer))
            return -1;
        return buffer[1] == 0x7E ? buffer[0] - 1 : 0;
    }
};

// A disk partitioned for 64 heads x 32 sectors: primary partitions ending at cylinders 9 and 19.
DiskBuilder partitionedFor64x32()
{
    DiskBuilder disk(20, 64, 32);
    disk.setEntry({0, 0, 1}, 0, 0x06, {0, 1, 1}, {9, 63, 32});
    disk.setEntry({0, 0, 1}, 1, 0x06, {10, 0, 1}, {19, 63, 32});
    return disk;
}

TEST_F(DiskImages, GeometryComesFromThePartitionTable)
{
    // 2/5/7 with 64 x 32 is block (2 x 64 + 5) x 32 + 6 = 4262.
    std::string path = image("table.img", partitionedFor64x32(), 20ull * 64 * 32 * 512, {4262});
    ASSERT_TRUE(attach(path));
    int heads = 0, sectors = 0;
    ASSERT_TRUE(diskImageGeometry(0x80, &heads, &sectors));
    EXPECT_EQ(heads, 64);
    EXPECT_EQ(sectors, 32);
    EXPECT_EQ(readMarker(address(0x80, 2, 5, 7)), 4262 % 251);
}

TEST_F(DiskImages, WithoutAUsableTableTheGeometryIs16By63)
{
    DiskBuilder unpartitioned(10, 16, 63);
    DiskBuilder disagreeing(10, 16, 63);
    disagreeing.setStart({0, 0, 1}, 0, 0x06, {0, 1, 1});   // no end, no block numbers
    uint64_t bytes = 10ull * 16 * 63 * 512;
    // 3/2/1 with 16 x 63 is block (3 x 16 + 2) x 63 = 3150.
    ASSERT_TRUE(attach(image("blank.img", unpartitioned, bytes, {3150})));
    ASSERT_TRUE(attach(image("odd.img", disagreeing, bytes, {3150})));
    for (uint8_t drive : {0x80, 0x81}) {
        int heads = 0, sectors = 0;
        ASSERT_TRUE(diskImageGeometry(drive, &heads, &sectors));
        EXPECT_EQ(heads, 16);
        EXPECT_EQ(sectors, 63);
        EXPECT_EQ(readMarker(address(drive, 3, 2, 1)), 3150 % 251);
    }
}

// A disk whose table names no geometry (none, or no used entry) gets the one of the LBA-assisted
// translation: 63 sectors, and 16, 32, 64 or 128 heads while the disk fits 1024 cylinders of them
// (504, 1008, 2016 and 4032 MiB), 255 beyond. A stated geometry still wins.
TEST_F(DiskImages, WithoutAGeometryInTheTableTheDiskGetsTheOneBiosesTranslateItsSizeTo)
{
    const uint64_t mib = 1ull << 20;
    struct Case {
        const char* name;
        uint64_t bytes;
        int heads;
    } cases[] = {
        {"300M", 300 * mib, 16},  {"700M", 700 * mib, 32},    {"1536M", 1536 * mib, 64},
        {"3G", 3072 * mib, 128},  {"20G", 20480 * mib, 255},  {"504M", 504 * mib, 16},
        {"504M+1", 504 * mib + 512, 32}, {"4032M", 4032 * mib, 128}, {"4032M+1", 4032 * mib + 512, 255},
    };
    DiskBuilder unpartitioned(1, 16, 63);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        detachDiskImages();
        ASSERT_TRUE(attach(image(std::string(c.name) + ".img", unpartitioned, c.bytes, {})));
        DiskImageFacts facts{};
        ASSERT_TRUE(diskImageFacts(0x80, &facts));
        EXPECT_EQ(facts.heads, c.heads);
        EXPECT_EQ(facts.sectors, 63);
        EXPECT_EQ(facts.source, geometryFromSize);
    }
    detachDiskImages();
    ASSERT_TRUE(attach(directory + "/20G.img,16,63"));
    DiskImageFacts facts{};
    ASSERT_TRUE(diskImageFacts(0x80, &facts));
    EXPECT_EQ(facts.heads * 100 + facts.sectors, 16 * 100 + 63);
    EXPECT_EQ(facts.source, geometryStated);
}

TEST_F(DiskImages, StatedGeometryOverridesTheTable)
{
    // 1/3/5 with 4 x 17 is block (1 x 4 + 3) x 17 + 4 = 123.
    std::string path = image("stated.img", partitionedFor64x32(), 20ull * 64 * 32 * 512, {123});
    ASSERT_TRUE(attach(path + ",4,17"));
    int heads = 0, sectors = 0;
    ASSERT_TRUE(diskImageGeometry(0x80, &heads, &sectors));
    EXPECT_EQ(heads, 4);
    EXPECT_EQ(sectors, 17);
    EXPECT_EQ(readMarker(address(0x80, 1, 3, 5)), 123);
}

TEST_F(DiskImages, ReadsOutsideTheImageOrTheGeometryFail)
{
    DiskBuilder blank(1, 4, 17);
    // Three whole sectors and a part of a fourth.
    ASSERT_TRUE(attach(image("short.img", blank, 3 * 512 + 100, {1, 2}) + ",4,17"));
    EXPECT_EQ(readMarker(address(0x80, 0, 0, 3)), 2);
    struct Case {
        std::vector<uint8_t> at;
        const char* why;
    } cases[] = {
        {address(0x80, 0, 0, 4), "a sector only partly in the image"},
        {address(0x80, 0, 0, 5), "past the end"},
        {address(0x80, 5, 0, 1), "a cylinder past the end"},
        {address(0x80, 0, 0, 0), "sector 0"},
        {address(0x80, 0, 0, 18), "a sector beyond the track"},
        {address(0x80, 0, 4, 1), "a head beyond the geometry"},
        {address(0x81, 0, 0, 1), "a drive not attached"},
        {address(0x00, 0, 0, 1), "a floppy drive"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readMarker(c.at), -1) << c.why;
}

TEST_F(DiskImages, ImagesBecomeDrivesInTheOrderAttached)
{
    DiskBuilder blank(1, 16, 63);
    ASSERT_TRUE(attach(image("first.img", blank, 10 * 512, {5})));
    ASSERT_TRUE(attach(image("second.img", blank, 10 * 512, {7})));
    EXPECT_EQ(diskImageCount(), 2);
    EXPECT_EQ(readMarker(address(0x80, 0, 0, 6)), 5);
    EXPECT_EQ(readMarker(address(0x81, 0, 0, 6)), 0);
    EXPECT_EQ(readMarker(address(0x81, 0, 0, 8)), 7);
    detachDiskImages();
    EXPECT_EQ(diskImageCount(), 0);
    EXPECT_EQ(readMarker(address(0x80, 0, 0, 6)), -1);
}

TEST_F(DiskImages, UnusableImagesAreRefusedWithAMessageNamingTheFile)
{
    std::string missing = directory + "/missing.img";
    EXPECT_EQ(attachError(missing), "cannot open disk image '" + missing + "': No such file or directory");
    EXPECT_EQ(attachError(directory), "cannot read disk image '" + directory + "': Is a directory");
    std::string empty = image("empty.img", DiskBuilder(1, 1, 1), 0, {});
    EXPECT_EQ(attachError(empty), "cannot read disk image '" + empty + "': it holds no whole 512-byte sector");
}

// A file is the disk only when device and inode both agree: another file system numbers its
// inodes afresh, so the same inode number there is another file.
TEST_F(DiskImages, AFileIsTheAttachedDiskByDeviceAndInodeTogether)
{
    std::string path = image("d.img", DiskBuilder(1, 1, 1), 4 * 512, {});
    ASSERT_TRUE(attach(path));
    struct stat disk;
    ASSERT_EQ(::stat(path.c_str(), &disk), 0);
    struct Case {
        const char* what;
        dev_t device;
        ino_t inode;
        int allowed;
    } cases[] = {
        {"the disk itself", disk.st_dev, disk.st_ino, 0},
        {"its inode number on another file system", disk.st_dev + 1, disk.st_ino, 1},
        {"another inode on its file system", disk.st_dev, disk.st_ino + 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct stat st = disk;
        st.st_dev = c.device;
        st.st_ino = c.inode;
        WriteProblem problem;
        EXPECT_EQ(checkOpenWriteTarget(st, problem), c.allowed);
        EXPECT_EQ(problem.why.find("disk image") != std::string::npos, !c.allowed) << problem.why;
    }
}

TEST_F(DiskImages, MalformedOrOutOfRangeGeometriesAreRefused)
{
    std::string path = image("good.img", DiskBuilder(1, 16, 63), 512 * 63, {});
    const std::string rangeRule = "(heads must be 1-255, sectors 1-63)";
    EXPECT_EQ(attachError(path + ",0,63"), "bad geometry for disk image '" + path + "': 0 heads, 63 sectors " + rangeRule);
    EXPECT_EQ(attachError(path + ",256,63"), "bad geometry for disk image '" + path + "': 256 heads, 63 sectors " + rangeRule);
    EXPECT_EQ(attachError(path + ",16,64"), "bad geometry for disk image '" + path + "': 16 heads, 64 sectors " + rangeRule);
    EXPECT_EQ(attachError(path + ",16,0"), "bad geometry for disk image '" + path + "': 16 heads, 0 sectors " + rangeRule);
    const std::string shapeRule = "expected IMAGE,HEADS,SECTORS with heads 1-255 and sectors 1-63";
    EXPECT_EQ(attachError(path + ",16"), "bad geometry for disk image '" + path + "' in '" + path + ",16': " + shapeRule);
    EXPECT_EQ(attachError(path + ",x,63"), "bad geometry for disk image '" + path + "' in '" + path + ",x,63': " + shapeRule);
    EXPECT_EQ(attachError(path + ",16,63,"), "bad geometry for disk image '" + path + "' in '" + path + ",16,63,': " + shapeRule);
}

TEST_F(DiskImages, ANameWithCommasIsTakenWholeWhenItExists)
{
    std::string path = image("a,b.img", DiskBuilder(1, 16, 63), 512 * 63, {3});
    ASSERT_TRUE(attach(path));
    EXPECT_EQ(readMarker(address(0x80, 0, 0, 4)), 3);
}

TEST_F(DiskImages, ANameThatCouldMeanTwoFilesOrNoneIsReportedAsSuch)
{
    DiskBuilder blank(1, 16, 63);
    std::string plain = image("b.img", blank, 512 * 63, {});
    std::string commas = image("b.img,4,17", blank, 512 * 63, {5});
    // Both "b.img" with 4 x 17 and the file "b.img,4,17" exist: neither is taken.
    std::string error = attachError(plain + ",4,17");
    EXPECT_NE(error.find("ambiguous"), std::string::npos) << error;
    EXPECT_NE(error.find("'" + plain + "'"), std::string::npos) << error;
    EXPECT_NE(error.find("'" + commas + "'"), std::string::npos) << error;
    // The way out the message offers: the file with commas and its geometry stated.
    ASSERT_TRUE(attach(commas + ",16,63"));
    EXPECT_EQ(readMarker(address(0x80, 0, 0, 6)), 5);
    // Where only the name with commas exists, it is that file, in its own geometry.
    std::string only = image("c.img,16,63", blank, 512 * 63, {});
    ASSERT_TRUE(attach(only));
    // Where no file fits at all, the file is missing; a bad geometry needs a file before it.
    struct Case {
        std::string spec, message;
    } missing[] = {
        {directory + "/img,x", "cannot open disk image '" + directory + "/img,x': No such file or directory"},
        {directory + "/img,4", "cannot open disk image '" + directory + "/img,4': No such file or directory"},
        {directory + "/img,4,17", "cannot open disk image '" + directory + "/img': No such file or directory"},
        {plain + ",x", "bad geometry for disk image '" + plain + "' in '" + plain +
                           ",x': expected IMAGE,HEADS,SECTORS with heads 1-255 and sectors 1-63"},
    };
    for (const Case& c : missing)
        EXPECT_EQ(attachError(c.spec), c.message);
}

TEST_F(DiskImages, MessagesAreCutToTheRoomGiven)
{
    char error[12];
    EXPECT_EQ(attachDiskImage((directory + "/missing.img").c_str(), error, sizeof error), 0);
    EXPECT_STREQ(error, "cannot open");
}

// Geometry from a master boot record: heads from the largest ending head, sectors from the largest
// ending sector, accepted only when the entries' block numbers agree.
TEST(DiskGeometry, InferredFromTheEntries)
{
    struct Case {
        uint8_t heads, sectors;    // the geometry the table is written for
        uint16_t endCylinder;
    } cases[] = {
        {16, 63, 499},
        {64, 32, 99},
        {255, 63, 1023},   // a large disk: the end stands at 1023 and is not checked
        {4, 17, 30},
    };
    for (const Case& c : cases) {
        DiskBuilder disk((uint16_t)(c.endCylinder + 1), c.heads, c.sectors);
        disk.setEntry({0, 0, 1}, 1, 0x0B, {0, 1, 1}, {c.endCylinder, (uint8_t)(c.heads - 1), c.sectors});
        int heads = 0, sectors = 0;
        EXPECT_EQ(inferDiskGeometry(disk.sector({0, 0, 1}).data(), &heads, &sectors), 1);
        EXPECT_EQ(heads, c.heads);
        EXPECT_EQ(sectors, c.sectors);
    }
}

// Partitions aligned to 1 MiB end anywhere in a cylinder: their largest head and sector are not
// the geometry's, but their addresses and block numbers fit only one.
TEST(DiskGeometry, InferredFromAlignedPartitionsThatEndInsideACylinder)
{
    struct Case {
        uint8_t heads, sectors;
    } cases[] = {{255, 63}, {16, 63}, {128, 32}};
    for (const Case& c : cases) {
        DiskBuilder disk(100, c.heads, c.sectors);
        disk.setBlockEntry({0, 0, 1}, 0, 0x06, 2048, 40960);     // ends at block 43007
        disk.setBlockEntry({0, 0, 1}, 1, 0x05, 43008, 10000);
        int heads = 0, sectors = 0;
        EXPECT_EQ(inferDiskGeometry(disk.sector({0, 0, 1}).data(), &heads, &sectors), 1) << (int)c.heads;
        EXPECT_EQ(heads * 100 + sectors, c.heads * 100 + c.sectors);
    }
}

// Master boot records as FreeDOS FDISK 1.3.4 wrote them on blank disks under QEMU (its BIOS gave
// 16 x 63 at 200 MB, 128 x 63 at 2 GB, 255 x 63 at 12 and 40 GB): the four entries, in hex. Each
// last address stands one cylinder past the partition's last sector (127/127/63 for a partition
// ending at block 1024127 on 128 x 63), and past cylinder 1023 the cylinder is written modulo 1024
// (12 GB's extended partition ends on cylinder 1566, written 542).
TEST(DiskGeometry, InferredFromTablesAsDosFdiskWritesThem)
{
    struct Case {
        const char* disk;
        const char* entries;
        int heads, sectors;   // 0, 0: not inferred
    } cases[] = {
        {"200 MB", "80010100060f3f663f0000006191010000000167050f7f969095010010a904", 16, 63},
        {"2 GB", "80010100067f3f7f3f00000041a00f0000000180057f7ffd00c00f0080e12e00", 128, 63},
        {"12 GB", "800101000bfe3fff3f00000000823e00000041000ffebf1e00c13e009e1f4101", 255, 63},
        {"40 GB", "800101000bfe3fff3f00000000823e00000041000ffe3f6500c13e002515c104", 255, 63},
        // 2 GB's with the extended partition's last sector one off: no geometry reads it so.
        {"2 GB, one off", "80010100067f3f7f3f00000041a00f0000000180057f7ffd00c00f0081e12e00", 0, 0},
        // 2 GB's with the first partition's last cylinder two on: more than FDISK's one.
        {"2 GB, two on", "8001010006"
                         "7f3f80"
                         "3f00000041a00f0000000180057f7ffd00c00f0080e12e00", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disk);
        DiskBuilder::Sector mbr{};
        for (int i = 0; c.entries[2 * i]; i++)
            mbr[446 + i] = (uint8_t)std::stoi(std::string(c.entries + 2 * i, 2), nullptr, 16);
        mbr[510] = 0x55;
        mbr[511] = 0xAA;
        int heads = 0, sectors = 0;
        EXPECT_EQ(inferDiskGeometry(mbr.data(), &heads, &sectors), c.heads ? 1 : 0);
        EXPECT_EQ(heads * 100 + sectors, c.heads * 100 + c.sectors);
    }
}

TEST(DiskGeometry, NotInferredWhenTheTableCannotTell)
{
    int heads = 7, sectors = 7;
    DiskBuilder::Sector blank{};
    EXPECT_EQ(inferDiskGeometry(blank.data(), &heads, &sectors), 0);   // no signature

    DiskBuilder empty(10, 16, 63);
    empty.setRawEntry({0, 0, 1}, 0, std::array<uint8_t, 16>{}.data());
    EXPECT_EQ(inferDiskGeometry(empty.sector({0, 0, 1}).data(), &heads, &sectors), 0);   // no used entry

    DiskBuilder shifted(10, 16, 63);
    shifted.setEntry({0, 0, 1}, 0, 0x06, {0, 1, 1}, {9, 15, 63});
    shifted.sector({0, 0, 1})[446 + 8] = 62;   // the start block no longer matches 0/1/1
    EXPECT_EQ(inferDiskGeometry(shifted.sector({0, 0, 1}).data(), &heads, &sectors), 0);

    DiskBuilder shortEnd(10, 16, 63);
    shortEnd.setEntry({0, 0, 1}, 0, 0x06, {0, 1, 1}, {9, 15, 63});
    shortEnd.sector({0, 0, 1})[446 + 12] ^= 1;   // the length no longer matches the end
    EXPECT_EQ(inferDiskGeometry(shortEnd.sector({0, 0, 1}).data(), &heads, &sectors), 0);
    EXPECT_EQ(heads, 7);
    EXPECT_EQ(sectors, 7);
}

// The sample images of the build, surveyed through this backend.
std::string samplePath(const char* name)
{
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return name;
    std::string exe(self, (size_t)n);
    std::string build = exe.substr(0, exe.rfind('/'));   // .../tests
    build = build.substr(0, build.rfind('/'));
    return build + "/samples/" + name;
}

class SampleDisks : public ::testing::Test {
protected:
    void SetUp() override
    {
        detachDiskImages();
        fakeDisk.reset();
        fakeDisk.answer = readDiskImageSector;
    }
    void TearDown() override
    {
        detachDiskImages();
        fakeDisk.reset();
    }
};

TEST_F(SampleDisks, SurveyAsTheirLayoutsSay)
{
    char error[300] = "";
    ASSERT_EQ(attachDiskImage(samplePath("sample0.img").c_str(), error, sizeof error), 1) << error;
    ASSERT_EQ(attachDiskImage(samplePath("sample1.img").c_str(), error, sizeof error), 1) << error;
    int heads = 0, sectors = 0;
    ASSERT_TRUE(diskImageGeometry(0x80, &heads, &sectors));
    EXPECT_EQ(heads * 100 + sectors, 16 * 100 + 63);
    ASSERT_TRUE(diskImageGeometry(0x81, &heads, &sectors));
    EXPECT_EQ(heads * 100 + sectors, 64 * 100 + 32);
    // Function 08h answers as the host's BIOS does: with the geometry each image was attached with.
    fakeDisk.geometry[0x80] = {16, 63};
    fakeDisk.geometry[0x81] = {64, 32};
    fakeDisk.answerLba = readDiskImageBlock;
    runSurvey();

    // drive, cylinder, head, sector, kind/letter byte (kind in bits 0-2, letter in bits 3-7), mode.
    // Letters as DOS gives them: each disk's primary (C, D), then sample0's logical drives (E, F),
    // then the logical drive in sample1's chain of type 0Fh (G).
    const uint16_t expected[][6] = {
        {0x00, 0, 0, 0, 3 | 0 << 3, 0},     {0x00, 0, 0, 2, 0 | 0 << 3, 0},    {0x01, 0, 0, 1, 3 | 1 << 3, 0},
        {0x01, 0, 0, 2, 0 | 1 << 3, 0},     {0x80, 0, 0, 1, 1, 2},             {0x80, 0, 1, 1, 3 | 2 << 3, 2},
        {0x80, 0, 1, 2, 0 | 2 << 3, 0},     {0x80, 500, 0, 1, 4, 2},           {0x80, 500, 1, 1, 3 | 4 << 3, 2},
        {0x80, 500, 1, 2, 0 | 4 << 3, 0},   {0x80, 800, 0, 1, 4, 2},           {0x80, 800, 1, 1, 3 | 5 << 3, 2},
        {0x80, 800, 1, 2, 0 | 5 << 3, 0},   {0x81, 0, 0, 1, 1, 2},             {0x81, 0, 1, 1, 3 | 3 << 3, 2},
        {0x81, 0, 1, 2, 0 | 3 << 3, 0},     {0x81, 50, 0, 1, 4, 2},            {0x81, 50, 1, 1, 3 | 6 << 3, 2},
        {0x81, 50, 1, 2, 0 | 6 << 3, 0},
    };
    ASSERT_EQ(initialTable.count, 19);
    for (int i = 0; i < 19; i++) {
        const TableRow& row = initialTable.rows[i];
        const uint16_t actual[6] = {row.drive.stored, row.cylinder.stored, row.head.stored,
                                    row.sector.stored, row.kindLetter.stored, row.mode.stored};
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(actual[k], expected[i][k]) << "row " << i << " value " << k;
    }
}
}  // namespace
