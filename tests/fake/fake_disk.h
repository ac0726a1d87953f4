// The scripted BIOS disk of the unit tests: sectors set per drive and address, every read
// request logged; a read of a sector that was not scripted fails like a missing disk. A test may
// replace the script with a function of its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

struct FakeDisk {
    using Sector = std::array<uint8_t, 512>;
    using Address = std::array<uint8_t, 4>;   // DL, DH, CL, CH

    std::map<Address, Sector> sectors;
    std::vector<Address> reads;
    // When set, answers every read instead of the script: 1 when the buffer holds the sector.
    std::function<int(const uint8_t address[4], uint8_t* buffer)> answer;
    // The platform's line for a survey that finds no hard disk (screen/no_hard_disk_notice.h):
    // none, as on DOS, unless a test gives one.
    const char* noHardDiskNotice = nullptr;

    static Address address(uint8_t drive, uint16_t cylinder, uint8_t head, uint8_t sector)
    {
        return {drive, head, (uint8_t)((sector & 0x3F) | (cylinder >> 8 & 3) << 6), (uint8_t)cylinder};
    }
    void setSector(uint8_t drive, uint16_t cylinder, uint8_t head, uint8_t sector, const Sector& data)
    {
        sectors[address(drive, cylinder, head, sector)] = data;
    }
    void reset() { *this = FakeDisk(); }
};

extern FakeDisk fakeDisk;
