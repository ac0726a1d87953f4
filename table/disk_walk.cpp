// The walk of one hard disk: its master boot record and every extended chain it names, each
// table and partition recorded with the sector where it starts.
//
// Where a position comes from: an entry whose type is an LBA type (0Ch, 0Eh, 0Fh), every entry of
// a chain linked by type 0Fh, and an entry whose C/H/S fields are the saturated ones (cylinder
// 1023) are placed by their LBA fields, relative to the disk for the master boot record's entries,
// to the extended partition's start for a chain's links, and to the table holding it for a
// logical drive; that sector number becomes a cylinder, head and sector in the drive's geometry.
// Elsewhere the C/H/S fields stand as written. Without a geometry there are only those.
//
// A chain is followed by its first link in each table, at most chainTableLimit tables, and only
// while the link stays inside the extended partition (where its size is known) and leads to a
// table not read before.
#include <new>

#include "screen/standard_output.h"
#include "screen/text_window.h"
#include "table/disk_survey.h"
#include "table/survey_state.h"

const char insufficientMemoryText[] = "\nInsufficient memory \n";

namespace {
enum : uint16_t { largestChsCylinder = 1023, unknownCylinder = 0xFFFF };

// A sector as a C/H/S place and, with a geometry, its number.
struct Spot {
    ChsPlace chs;
    uint32_t lba;
};

// The survey runs before screenWindow is ever opened (its width is still 0 then). The message
// then goes to standard output, where the user sees it on the screen of the command line; the
// editor's frame, once drawn, keeps it in the saved area that it puts back when the editor ends.
void showInsufficientMemory()
{
    if (screenWindow.width)
        screenWindow.print(insufficientMemoryText, 0);
    else
        writeText(insufficientMemoryText);
}

class DiskWalk {
public:
    explicit DiskWalk(SurveyedDisk& disk) : disk(disk) {}

    // 1 when the master boot record was read.
    int walk();

private:
    SurveyedDisk& disk;

    uint32_t trackSectors() const { return (uint32_t)disk.geometry.heads * disk.geometry.sectors; }

    Spot spotOfNumber(uint32_t lba) const
    {
        uint32_t cylinder = lba / trackSectors(), within = lba % trackSectors();
        ChsPlace chs = {(uint16_t)(cylinder > unknownCylinder ? (uint32_t)unknownCylinder : cylinder),
                        (uint8_t)(within / disk.geometry.sectors), (uint8_t)(within % disk.geometry.sectors + 1)};
        return Spot{chs, lba};
    }

    Spot spotOfPlace(ChsPlace chs) const
    {
        if (!disk.geometryKnown)
            return Spot{chs, 0};
        uint32_t sector = chs.sector ? chs.sector - 1u : 0u;
        return Spot{chs, ((uint32_t)chs.cylinder * disk.geometry.heads + chs.head) * disk.geometry.sectors + sector};
    }

    // Where an entry's partition or table starts; base is what its relative sector counts from.
    Spot entrySpot(const PartitionEntry& entry, uint32_t base, int lbaChain) const
    {
        int byNumber = disk.geometryKnown &&
                       (lbaChain || isLbaType(entry.type) || entry.first.cylinder == saturatedCylinder);
        return byNumber ? spotOfNumber(base + entry.relativeSector) : spotOfPlace(entry.first);
    }

    // The sector after chs in the drive's geometry (without one: the next sector of a 63-sector
    // track, then the next head).
    ChsPlace following(ChsPlace chs) const
    {
        uint16_t heads = disk.geometryKnown ? disk.geometry.heads : 256;
        uint8_t sectors = disk.geometryKnown ? disk.geometry.sectors : 63;
        if (chs.sector < sectors)
            return ChsPlace{chs.cylinder, chs.head, (uint8_t)(chs.sector + 1)};
        if (chs.head + 1 < heads)
            return ChsPlace{chs.cylinder, (uint8_t)(chs.head + 1), 1};
        return ChsPlace{(uint16_t)(chs.cylinder == unknownCylinder ? chs.cylinder : chs.cylinder + 1), 0, 1};
    }

    static int pastLimit(ChsPlace chs) { return chs.cylinder > largestChsCylinder; }

    // What tells a chain's tables apart: the sector number, or without a geometry the place.
    uint32_t tableIdentity(const Spot& spot) const
    {
        return disk.geometryKnown ? spot.lba : (uint32_t)spot.chs.cylinder << 16 | spot.chs.head << 8 | spot.chs.sector;
    }

    SurveyedItem* record(uint8_t kind, const PartitionEntry* entry, uint8_t flags, const Spot& spot);
    void recordPartition(const PartitionEntry& entry, const Spot& spot, uint8_t flags);
    int read(const Spot& spot, uint8_t* buffer) const;
    void followChain(const PartitionEntry& entry, const Spot& start);
};

// entry: the one that names the table or partition, null for the master boot record.
SurveyedItem* DiskWalk::record(uint8_t kind, const PartitionEntry* entry, uint8_t flags, const Spot& spot)
{
    if (surveyState.itemCount >= surveyItemLimit) {
        surveyState.itemsLeftOut = 1;
        return nullptr;
    }
    SurveyedItem& item = surveyState.items[surveyState.itemCount++];
    disk.itemCount++;
    if (pastLimit(spot.chs)) {
        flags |= surveyedPastLimit;
        disk.hasPastLimitArea = 1;
    }
    item = SurveyedItem{disk.drive, kind, entry ? entry->type : (uint8_t)0, flags, noLetter, spot.chs, spot.chs,
                        entry ? entry->sectorCount : 0};
    return &item;
}

void DiskWalk::recordPartition(const PartitionEntry& entry, const Spot& spot, uint8_t flags)
{
    if (entry.bootIndicator == bootIndicatorActive)
        flags |= surveyedActive;
    SurveyedItem* item = record(kindBoot, &entry, flags, spot);
    if (!item)
        return;
    item->data = following(item->first);
    if (pastLimit(item->data)) {
        item->flags |= surveyedDataPastLimit;
        disk.hasPastLimitArea = 1;
    }
    if (disk.geometryKnown && entry.sectorCount != 0 && pastLimit(spotOfNumber(spot.lba + (entry.sectorCount - 1)).chs))
        item->flags |= surveyedReachesPastLimit;
}

// Within cylinder 1023 by the classic read, as DOS's own reads go; beyond it by sector number.
int DiskWalk::read(const Spot& spot, uint8_t* buffer) const
{
    if (pastLimit(spot.chs))
        return biosReadSectorLba(disk.drive, spot.lba, buffer);
    const uint8_t address[4] = {disk.drive, spot.chs.head,
                                (uint8_t)((spot.chs.sector & 0x3F) | (spot.chs.cylinder >> 8 & 3) << 6),
                                (uint8_t)spot.chs.cylinder};
    return biosReadSector(address, buffer);
}

void DiskWalk::followChain(const PartitionEntry& entry, const Spot& start)
{
    uint8_t* buffer = new (std::nothrow) uint8_t[sectorBytes];
    if (!buffer) {
        showInsufficientMemory();
        return;
    }
    int lbaChain = entry.type == partitionTypeExtendedLba;
    uint32_t visited[chainTableLimit];
    int tables = 0;
    Spot table = start;
    PartitionSector parsed;
    // A broken chain ends where it breaks; its tables' rows stay.
    while (tables < chainTableLimit && read(table, buffer) && parsePartitionSector(buffer, parsed)) {
        visited[tables++] = tableIdentity(table);
        const PartitionEntry* link = nullptr;
        for (const PartitionEntry& e : parsed.entries) {
            if (e.type == partitionTypeEmpty)
                continue;
            if (isExtendedType(e.type)) {
                if (!link)
                    link = &e;   // DOS follows the first link of a table, and no other
                continue;
            }
            recordPartition(e, entrySpot(e, table.lba, lbaChain), surveyedLogical);
        }
        if (!link)
            break;
        int linkByNumber = lbaChain || link->type == partitionTypeExtendedLba;
        Spot next = entrySpot(*link, start.lba, linkByNumber);
        uint32_t identity = tableIdentity(next);
        int seen = 0;
        for (int i = 0; i < tables; i++)
            seen = seen || visited[i] == identity;
        int outside = disk.geometryKnown && (next.lba == 0 || (entry.sectorCount != 0 && (next.lba < start.lba ||
                                                                                      next.lba - start.lba >= entry.sectorCount)));
        if (seen || outside || !record(kindExtended, link, 0, next))
            break;
        lbaChain = linkByNumber;
        table = next;
    }
    delete[] buffer;
}

int DiskWalk::walk()
{
    uint8_t* buffer = new (std::nothrow) uint8_t[sectorBytes];
    if (!buffer) {
        showInsufficientMemory();
        return 0;
    }
    const Spot masterBootRecord = spotOfPlace(ChsPlace{0, 0, 1});
    if (!read(masterBootRecord, buffer)) {
        delete[] buffer;
        return 0;
    }
    record(kindMbr, nullptr, 0, masterBootRecord);
    PartitionSector parsed;
    disk.hasPartitionTable = (uint8_t)parsePartitionSector(buffer, parsed);
    for (int e = 0; disk.hasPartitionTable && e < partitionEntries; e++) {
        const PartitionEntry& entry = parsed.entries[e];
        if (entry.type == partitionTypeEmpty)
            continue;
        Spot start = entrySpot(entry, 0, 0);
        if (isExtendedType(entry.type)) {
            // One that starts at the master boot record itself is no extended partition.
            if (disk.geometryKnown && start.lba == 0)
                continue;
            if (record(kindExtended, &entry, 0, start))
                followChain(entry, start);
        } else {
            recordPartition(entry, start, 0);
        }
    }
    delete[] buffer;
    return 1;
}
}  // namespace

int walkDisk(uint8_t drive)
{
    if (surveyState.diskCount >= surveyDiskLimit)
        return 0;
    SurveyedDisk& disk = surveyState.disks[surveyState.diskCount];
    disk = SurveyedDisk();
    disk.drive = drive;
    disk.firstItem = surveyState.itemCount;
    disk.geometryKnown = (uint8_t)biosDriveGeometry(drive, &disk.geometry);
    uint64_t sectors = 0;
    disk.over2TiB = (uint8_t)(biosDriveSectorCount(drive, &sectors) && sectors >> 32 != 0);
    if (!DiskWalk(disk).walk()) {
        surveyState.itemCount = disk.firstItem;   // nothing of an absent disk stays
        return 0;
    }
    surveyState.diskCount++;
    return 1;
}
