#include "table/partition_sector.h"

namespace {
enum { signatureOffset = 510 };

const uint8_t lbaTypes[] = {0x0C, 0x0E, 0x0F};
const uint8_t letteredTypes[] = {0x01, 0x04, 0x06, 0x0B, 0x0C, 0x0E};

template <int n> int listed(const uint8_t (&types)[n], uint8_t type)
{
    for (uint8_t known : types)
        if (known == type)
            return 1;
    return 0;
}

ChsPlace chsAt(const uint8_t* p)
{
    return ChsPlace{(uint16_t)((p[1] & 0xC0) << 2 | p[2]), p[0], (uint8_t)(p[1] & 0x3F)};
}

uint32_t dwordAt(const uint8_t* p) { return p[0] | p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }
}  // namespace

int parsePartitionSector(const uint8_t* sector, PartitionSector& parsed)
{
    if (sector[signatureOffset] != 0x55 || sector[signatureOffset + 1] != 0xAA)
        return 0;
    for (int e = 0; e < partitionEntries; e++) {
        const uint8_t* p = sector + partitionEntriesOffset + e * partitionEntryBytes;
        PartitionEntry& entry = parsed.entries[e];
        entry.bootIndicator = p[0];
        entry.first = chsAt(p + 1);
        entry.type = p[4];
        entry.last = chsAt(p + 5);
        entry.relativeSector = dwordAt(p + 8);
        entry.sectorCount = dwordAt(p + 12);
    }
    return 1;
}

int isExtendedType(uint8_t type) { return type == partitionTypeExtended || type == partitionTypeExtendedLba; }

int isLbaType(uint8_t type) { return listed(lbaTypes, type); }

int takesDriveLetter(uint8_t type) { return listed(letteredTypes, type); }

int holdsGptProtectiveEntry(const PartitionSector& table)
{
    for (const PartitionEntry& entry : table.entries)
        if (entry.type == partitionTypeGptProtective)
            return 1;
    return 0;
}
