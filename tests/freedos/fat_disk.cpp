#include "tests/freedos/fat_disk.h"

#include "tests/fixtures/disk_builder.h"
#include "tests/freedos/image_files.h"
#include "tests/tmux/tmux_session.h"

FatDisk::FatDisk(const std::filesystem::path& path, uint8_t partitionType)
    : path(path), partitionType(partitionType), fat32(partitionType == 0x0B || partitionType == 0x0C),
      cylinders(fat32 ? 70 : 20)
{
    DiskBuilder disk(cylinders, heads, sectors);
    disk.setEntry({0, 0, 1}, 0, partitionType, {0, 1, 1}, {(uint16_t)(cylinders - 1), heads - 1, sectors});
    error = disk.writeImage(path.string());
    if (!error.empty())
        return;
    // mkfs.fat counts the file system's size in 1 KB blocks; the hidden sectors are the blocks
    // in front of the partition, as DOS expects them in its boot sector.
    std::string output;
    if (!runBounded(shellQuote(MKFS_FAT) + (fat32 ? " -F 32 -s 1" : " -F 16") + " -i 1DEA5EC7 -n FREEDOSTEST --offset " +
                        std::to_string(partitionStart()) + " -g " + std::to_string(heads) + "/" +
                        std::to_string(sectors) + " -h " + std::to_string(partitionStart()) + " " +
                        shellQuote(path.string()) + " " + std::to_string(partitionBlocks() / 2),
                    output))
        error = "mkfs.fat: " + output;
}

int FatDisk::putFile(const std::string& dosName, const std::vector<uint8_t>& bytes)
{
    std::filesystem::path source = path.string() + "." + dosName;
    int ok = writeHostBytes(source, bytes) &&
             copyIntoImage(mtoolsImage(path, (uint64_t)partitionStart() * 512), source, dosName, error);
    std::filesystem::remove(source);
    return ok;
}

int FatDisk::readFile(const std::string& dosName, std::vector<uint8_t>& bytes) const
{
    return readFromImage(mtoolsImage(path, (uint64_t)partitionStart() * 512), dosName, bytes);
}

std::vector<uint8_t> FatDisk::bytes() const { return readHostBytes(path); }
