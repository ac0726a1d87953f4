// Hard disk images of a chosen partition layout for DOS: primary partitions in table order, one
// extended partition (type 05h or 0Fh) whose chain holds logical drives, each FAT partition
// formatted by mkfs.fat with a volume label of its own and a file WHO.TXT holding that label, so
// that DOS names the partition behind each of its letters. 16 heads x 63 sectors, cylinder-aligned
// (the geometry the BIOS of QEMU gives a disk of this size); every partition is given in
// cylinders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct LayoutPartition {
    uint8_t type;          // 06h, 0Eh, 83h ...; for the extended partition 05h or 0Fh
    bool logical;          // inside the extended partition (which comes before its logical drives)
    bool active;           // boot indicator 80h
    std::string label;     // the FAT volume label; empty for a partition that is not FAT
    uint16_t cylinders = 16;
};

class LayoutDisk {
public:
    enum { heads = 16, sectors = 63 };

    LayoutDisk(const std::filesystem::path& path, const std::vector<LayoutPartition>& partitions);

    const std::filesystem::path path;
    std::string error;   // empty when the disk was made

    // Where each partition (in the order given, the extended one included) starts and its data
    // area: the sector after its boot sector.
    struct Placed {
        LayoutPartition partition;
        uint16_t cylinder;
        uint8_t head;
    };
    std::vector<Placed> placed;
};
