// The scripted BIOS disk of the unit tests: sectors set per drive and address, every read
// request logged; a read of a sector that was not scripted fails like a missing disk. A test may
// replace the script with a function of its own. Each drive answers function 08h with its geometry
// (16 x 63 unless set); reads by sector number (function 42h) go through the same script, by the
// CHS address the number has in that geometry, or, beyond cylinder 1023, by the number itself.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

struct FakeDisk {
    using Sector = std::array<uint8_t, 512>;
    using Address = std::array<uint8_t, 4>;   // DL, DH, CL, CH
    struct Geometry {
        uint16_t heads;
        uint8_t sectors;
    };

    std::map<Address, Sector> sectors;
    std::map<std::pair<uint8_t, uint32_t>, Sector> farSectors;   // beyond cylinder 1023, by number
    std::vector<Address> reads;
    std::vector<std::pair<uint8_t, uint32_t>> lbaReads;          // drive and sector number
    std::map<uint8_t, Geometry> geometry;                         // by drive; others 16 x 63
    bool geometryFails = false;                                   // function 08h fails for every drive
    std::map<uint8_t, uint64_t> sectorCounts;                     // function 48h's answer by drive; none unless set
    // When set, answers every read instead of the script: 1 when the buffer holds the sector.
    std::function<int(const uint8_t address[4], uint8_t* buffer)> answer;
    std::function<int(uint8_t drive, uint32_t lba, uint8_t* buffer)> answerLba;
    // The platform's line for a survey that finds no hard disk (screen/no_hard_disk_notice.h):
    // none, as on DOS, unless a test gives one.
    const char* noHardDiskNotice = nullptr;

    static Address address(uint8_t drive, uint16_t cylinder, uint8_t head, uint8_t sector)
    {
        return {drive, head, (uint8_t)((sector & 0x3F) | (cylinder >> 8 & 3) << 6), (uint8_t)cylinder};
    }
    Geometry geometryOf(uint8_t drive) const
    {
        auto found = geometry.find(drive);
        return found == geometry.end() ? Geometry{16, 63} : found->second;
    }
    void setSector(uint8_t drive, uint16_t cylinder, uint8_t head, uint8_t sector, const Sector& data)
    {
        sectors[address(drive, cylinder, head, sector)] = data;
    }
    // A sector by its number in the drive's geometry.
    void setSectorAt(uint8_t drive, uint32_t lba, const Sector& data)
    {
        Geometry g = geometryOf(drive);
        uint32_t track = lba / g.sectors, cylinder = track / g.heads;
        if (cylinder > 1023)
            farSectors[{drive, lba}] = data;
        else
            setSector(drive, (uint16_t)cylinder, (uint8_t)(track % g.heads), (uint8_t)(lba % g.sectors + 1), data);
    }
    void reset() { *this = FakeDisk(); }
};

extern FakeDisk fakeDisk;
