// Writes the sample hard disk images into the directory given as the argument:
//
// sample0.img - 1024 cylinders x 16 heads x 63 sectors (528 MB, sparse). The master boot record
//   holds a primary partition (06h) at 0/1/1 and an extended partition (05h) at 500/0/1; the
//   extended table at 500/0/1 holds a logical drive (06h) at 500/1/1 and the next link (05h) at
//   800/0/1; the table at 800/0/1 holds a logical drive (06h) at 800/1/1. Surveyed as drive 80h it
//   gives C, D and E.
// sample1.img - 100 cylinders x 64 heads x 32 sectors (100 MB, sparse). A primary partition
//   (06h) at 0/1/1 and an LBA extended partition (0Fh) at 50/0/1, whose own table at 50/0/1 names
//   a logical drive (06h) at 50/1/1, which DOS follows by the LBA fields.
//
// Positions are cylinder/head/sector. Only the partition sectors are written: there is no file
// system. Each image is written under a temporary name and renamed, so no half-written image is
// ever left under the final name.
#include <cstdio>
#include <string>

#include "tests/fixtures/disk_builder.h"

namespace {
DiskBuilder sample0()
{
    DiskBuilder disk(1024, 16, 63);
    const Chs mbr{0, 0, 1}, firstLink{500, 0, 1}, secondLink{800, 0, 1};
    disk.setEntry(mbr, 0, 0x06, {0, 1, 1}, {499, 15, 63});
    disk.setEntry(mbr, 1, 0x05, firstLink, {1023, 15, 63});
    const uint32_t extendedStart = disk.blockOf(firstLink);
    disk.setEntry(firstLink, 0, 0x06, {500, 1, 1}, {799, 15, 63}, disk.blockOf(firstLink));
    disk.setEntry(firstLink, 1, 0x05, secondLink, {1023, 15, 63}, extendedStart);
    disk.setEntry(secondLink, 0, 0x06, {800, 1, 1}, {1023, 15, 63}, disk.blockOf(secondLink));
    return disk;
}

DiskBuilder sample1()
{
    DiskBuilder disk(100, 64, 32);
    const Chs mbr{0, 0, 1}, extended{50, 0, 1};
    disk.setEntry(mbr, 0, 0x06, {0, 1, 1}, {49, 63, 32});
    disk.setEntry(mbr, 2, 0x0F, extended, {99, 63, 32});
    disk.setEntry(extended, 0, 0x06, {50, 1, 1}, {99, 63, 32}, disk.blockOf(extended));
    return disk;
}

bool writeSample(const DiskBuilder& disk, const std::string& path)
{
    std::string temporary = path + ".part";
    std::string error = disk.writeImage(temporary);
    if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = "cannot rename " + temporary + " to " + path;
    if (!error.empty()) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "make_sample_disk: %s\n", error.c_str());
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_disk DIRECTORY\n");
        return 2;
    }
    std::string directory = argv[1];
    bool ok = writeSample(sample0(), directory + "/sample0.img") && writeSample(sample1(), directory + "/sample1.img");
    return ok ? 0 : 1;
}
