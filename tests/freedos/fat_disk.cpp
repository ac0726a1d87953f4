/*
 * Builds a partitioned disk image on the host and moves files in and out of its FAT file systems.
 * The constructor writes the partition table first, then formats the partitions inside that image,
 * stopping at the first failure with its text in error. Formatting and file transfers take their
 * offsets from the same drive letter arithmetic, so they agree on where a partition begins.
 */
#include "tests/freedos/fat_disk.h"

#include "tests/fixtures/disk_builder.h"
#include "tests/freedos/image_files.h"
#include "tests/tmux/tmux_session.h"

// The header must keep fat32 declared before cylindersEach: members initialise in declaration
// order, and the second reads the first.
FatDisk::FatDisk(const std::filesystem::path& path, uint8_t partitionType, int partitions)
    : path(path), partitionType(partitionType), fat32(partitionType == 0x0B || partitionType == 0x0C),
      cylindersEach(fat32 ? 70 : 20), partitions(partitions)
{
    DiskBuilder disk((uint16_t)(cylindersEach * partitions), heads, sectors);
    for (int p = 0; p < partitions; p++)
        disk.setEntry({0, 0, 1}, p, partitionType, {(uint16_t)(p * cylindersEach), (uint8_t)(p == 0), 1},
                      {(uint16_t)((p + 1) * cylindersEach - 1), heads - 1, sectors});
    error = disk.writeImage(path.string());
    // mkfs.fat counts the file system's size in 1 KB blocks; the hidden sectors are the blocks
    // in front of the partition, as DOS expects them in its boot sector.
    for (int p = 0; p < partitions && error.empty(); p++) {
        char drive = (char)('C' + p);
        std::string output;
        // Halving rounds down: a 20-cylinder C has 20160 - 63 = 20097 sectors, so 10048 blocks,
        // leaving the last sector unused.
        if (!runBounded(shellQuote(MKFS_FAT) + (fat32 ? " -F 32 -s 1" : " -F 16") + " -i 1DEA5EC7 -n FREEDOSTEST --offset " +
                            std::to_string(startOf(drive)) + " -g " + std::to_string(heads) + "/" +
                            std::to_string(sectors) + " -h " + std::to_string(startOf(drive)) + " " +
                            shellQuote(path.string()) + " " + std::to_string(blocksOf(drive) / 2),
                        output))
            error = "mkfs.fat: " + output;
    }
}

uint32_t FatDisk::startOf(char drive) const
{
    // C skips the first track, D starts on a cylinder boundary: with 20 cylinders each, at 20 * 16
    // * 63 = 20160.
    return drive == 'C' ? partitionStart() : (uint32_t)(drive - 'C') * cylindersEach * heads * sectors;
}

uint32_t FatDisk::blocksOf(char drive) const
{
    return (uint32_t)(drive - 'C' + 1) * cylindersEach * heads * sectors - startOf(drive);
}

int FatDisk::putFile(const std::string& dosName, const std::vector<uint8_t>& bytes, char drive)
{
    std::filesystem::path source = path.string() + "." + dosName;
    // The offset is in bytes: C's is 63 * 512 = 32256.
    int ok = writeHostBytes(source, bytes) &&
             copyIntoImage(mtoolsImage(path, (uint64_t)startOf(drive) * 512), source, dosName, error);
    std::filesystem::remove(source);
    return ok;
}

int FatDisk::readFile(const std::string& dosName, std::vector<uint8_t>& bytes, char drive) const
{
    return readFromImage(mtoolsImage(path, (uint64_t)startOf(drive) * 512), dosName, bytes);
}

std::vector<uint8_t> FatDisk::bytes() const { return readHostBytes(path); }
