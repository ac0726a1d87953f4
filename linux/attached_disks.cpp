#include "linux/attached_disks.h"

#include <cstdio>

#include "screen/host/disk_images.h"
#include "screen/host/shown_name.h"
#include "table/partition_sector.h"

namespace {
const char* sourceText(GeometrySource source)
{
    switch (source) {
    case geometryStated: return "as stated";
    case geometryFromTable: return "from its partition table";
    case geometryFromSize: return "from the disk's size as BIOSes translate it";
    case geometryFromBios: break;
    }
    return "from the BIOS";
}
}  // namespace

std::string attachedDiskLines(int withSizes)
{
    std::string lines;
    for (int i = 0; i < diskImageCount(); i++) {
        DiskImageFacts facts;
        if (!diskImageFacts((uint8_t)(0x80 + i), &facts))
            continue;
        std::string name = "HD" + std::to_string(i) + " " + shownName(facts.path) + ": ";
        if (withSizes)
            lines += "Disk " + name + std::to_string(facts.bytes) + " bytes, " +
                     std::to_string(facts.bytes / sectorBytes) + " sectors; ";
        else
            lines += name;
        lines += std::to_string(facts.heads) + " heads x " + std::to_string(facts.sectors) + " sectors, " +
                 sourceText(facts.source) + "\n";
        if (facts.gptProtective)
            lines += name + "a GPT disk: DOS sees only its protective entry (type EEh), a partition without a letter\n";
    }
    return lines;
}

void sayAttachedDisks()
{
    std::fputs(attachedDiskLines().c_str(), stdout);
    std::fflush(stdout);
}
