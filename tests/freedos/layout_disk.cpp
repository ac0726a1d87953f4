/*
 * Lays partitions one after another on whole cylinders, writes the image and then formats the
 * labelled ones in place. The first pass over the list fixes the disk's size, the second fills the
 * partition tables and records each start in placed. Formatting works from placed and needs the
 * image file on disk, so it comes after writeImage. The first error stops further formatting and
 * stays in error.
 */
#include "tests/freedos/layout_disk.h"

#include "tests/fixtures/disk_builder.h"
#include "tests/freedos/image_files.h"
#include "tests/tmux/tmux_session.h"

LayoutDisk::LayoutDisk(const std::filesystem::path& path, const std::vector<LayoutPartition>& partitions)
    : path(path)
{
    // One cylinder more than the partitions take. The extended partition is not counted, as its
    // logical drives bring their own cylinders: 100, 16 and 16 give 133.
    uint16_t total = 1;
    for (const LayoutPartition& p : partitions)
        if (p.type != 0x05 && p.type != 0x0F)
            total = (uint16_t)(total + p.cylinders);
    DiskBuilder disk(total, heads, sectors);
    const Chs mbr = {0, 0, 1};
    uint16_t next = 0;       // the next free cylinder
    int entry = 0;           // of the master boot record
    Chs extended{}, previousLink{};
    bool inChain = false, linked = false;
    uint16_t extendedEnd = (uint16_t)(total - 1);
    for (const LayoutPartition& p : partitions) {
        if (p.type == 0x05 || p.type == 0x0F) {
            // next stays where it is, so the first logical drive's table falls on the extended
            // partition's first sector, where DOS looks for the chain.
            extended = {next, 0, 1};
            disk.setEntry(mbr, entry++, p.type, extended, {extendedEnd, heads - 1, sectors});
            inChain = true;
            linked = false;
            continue;
        }
        if (!p.logical) {
            // The first partition leaves cylinder 0's first track to the master boot record.
            Chs start = {next, (uint8_t)(next == 0), 1};
            disk.setEntry(mbr, entry, p.type, start, {(uint16_t)(next + p.cylinders - 1), heads - 1, sectors});
            if (p.active)
                disk.sector(mbr)[446 + 16 * entry] = 0x80;
            entry++;
            placed.push_back({p, start.cylinder, start.head});
        } else {
            // Each logical drive has its table on head 0 and its data from head 1. Links count
            // from the extended partition, drives from their own table: with the extended
            // partition at cylinder 10 and a first drive of 16 cylinders, the link holds 16 * 1008
            // = 16128 and each drive starts at 63.
            Chs table = {next, 0, 1}, start = {next, 1, 1}, end = {(uint16_t)(next + p.cylinders - 1), heads - 1, sectors};
            if (linked)
                disk.setEntry(previousLink, 1, 0x05, table, end, disk.blockOf(extended));
            disk.setEntry(table, 0, p.type, start, end, disk.blockOf(table));
            previousLink = table;
            linked = true;
            placed.push_back({p, start.cylinder, start.head});
        }
        next = (uint16_t)(next + p.cylinders);
    }
    (void)inChain;
    error = disk.writeImage(path.string());
    for (const Placed& at : placed) {
        if (!error.empty() || at.partition.label.empty())
            continue;
        uint32_t start = disk.blockOf({at.cylinder, at.head, 1});
        uint32_t blocks = disk.blockOf({(uint16_t)(at.cylinder + at.partition.cylinders - 1), heads - 1, sectors}) - start + 1;
        std::string output;
        // mkfs.fat takes the offset in sectors but the size in blocks of 1024 bytes, hence the
        // halving: 16 full cylinders are 16128 sectors, so 8064 blocks.
        if (!runBounded(shellQuote(MKFS_FAT) + " -F 16 -s 1 -n " + at.partition.label + " --offset " + std::to_string(start) +
                            " -g " + std::to_string((int)heads) + "/" + std::to_string((int)sectors) + " -h " +
                            std::to_string(start) + " " + shellQuote(path.string()) + " " + std::to_string(blocks / 2),
                        output)) {
            error = "mkfs.fat: " + output;
            break;
        }
        std::filesystem::path who = path.string() + ".who";
        std::string text = at.partition.label + "\r\n";
        if (!writeHostBytes(who, std::vector<uint8_t>(text.begin(), text.end())) ||
            !copyIntoImage(mtoolsImage(path, (uint64_t)start * 512), who, "WHO.TXT", error))
            error = error.empty() ? "cannot write WHO.TXT" : error;
        std::filesystem::remove(who);
    }
}
