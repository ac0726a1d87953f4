#include "tests/fake/fake_disk.h"

#include <cstring>

#include "screen/bios_dos.h"
#include "screen/no_hard_disk_notice.h"

FakeDisk fakeDisk;

namespace {
int fromScript(const FakeDisk::Sector* found, uint8_t* buffer)
{
    if (!found)
        return 0;
    std::memcpy(buffer, found->data(), found->size());
    return 1;
}
}  // namespace

int biosReadSector(const uint8_t address[4], uint8_t* buffer)
{
    fakeDisk.reads.push_back({address[0], address[1], address[2], address[3]});
    if (fakeDisk.answer)
        return fakeDisk.answer(address, buffer);
    auto found = fakeDisk.sectors.find({address[0], address[1], address[2], address[3]});
    return fromScript(found == fakeDisk.sectors.end() ? nullptr : &found->second, buffer);
}

int biosReadSectorLba(uint8_t drive, uint32_t lba, uint8_t* buffer)
{
    fakeDisk.lbaReads.push_back({drive, lba});
    if (fakeDisk.answerLba)
        return fakeDisk.answerLba(drive, lba, buffer);
    FakeDisk::Geometry g = fakeDisk.geometryOf(drive);
    uint32_t track = lba / g.sectors, cylinder = track / g.heads;
    if (cylinder > 1023) {
        auto found = fakeDisk.farSectors.find({drive, lba});
        return fromScript(found == fakeDisk.farSectors.end() ? nullptr : &found->second, buffer);
    }
    auto found = fakeDisk.sectors.find(
        FakeDisk::address(drive, (uint16_t)cylinder, (uint8_t)(track % g.heads), (uint8_t)(lba % g.sectors + 1)));
    return fromScript(found == fakeDisk.sectors.end() ? nullptr : &found->second, buffer);
}

int biosDriveGeometry(uint8_t drive, DriveGeometry* geometry)
{
    if (fakeDisk.geometryFails || drive < 0x80)
        return 0;
    FakeDisk::Geometry g = fakeDisk.geometryOf(drive);
    geometry->heads = g.heads;
    geometry->sectors = g.sectors;
    geometry->source = geometryFromBios;
    return 1;
}

int biosDriveSectorCount(uint8_t drive, uint64_t* sectors)
{
    auto found = fakeDisk.sectorCounts.find(drive);
    if (drive < 0x80 || found == fakeDisk.sectorCounts.end())
        return 0;
    *sectors = found->second;
    return 1;
}

const char* noHardDiskNotice() { return fakeDisk.noHardDiskNotice; }
