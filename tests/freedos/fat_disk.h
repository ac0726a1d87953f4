// A hard disk image for DOS: 16 heads x 63 sectors, one primary partition of a chosen type from
// cylinder 0, head 1, sector 1 (drive C), or two of that type one behind the other (C, and D from
// the first cylinder of the disk's second half), the partition table written by the tests' disk
// builder, each formatted in place by mkfs.fat: FAT32 for the types 0Bh and 0Ch, FAT16 for any
// other. Files go in and come out with mtools.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class FatDisk {
public:
    enum { heads = 16, sectors = 63 };

    FatDisk(const std::filesystem::path& path, uint8_t partitionType, int partitions = 1);

    const std::filesystem::path path;
    const uint8_t partitionType;
    const bool fat32;
    // Small partitions, just large enough for their file system: about 10 MB for FAT16, 36 MB for
    // FAT32 (at least 65525 clusters of one sector).
    const uint16_t cylindersEach;
    const int partitions;
    std::string error;   // empty when the disk was made

    // C's first sector (0/1/1) as a block number.
    static uint32_t partitionStart() { return sectors; }
    // The first block of drive 'C' or 'D' and its number of blocks.
    uint32_t startOf(char drive) const;
    uint32_t blocksOf(char drive) const;

    // A file in the root folder of drive C or D. 1 when done.
    int putFile(const std::string& dosName, const std::vector<uint8_t>& bytes, char drive = 'C');
    // A file of the root folder; 1 when it is there.
    int readFile(const std::string& dosName, std::vector<uint8_t>& bytes, char drive = 'C') const;
    // The whole image as it is now.
    std::vector<uint8_t> bytes() const;
};
