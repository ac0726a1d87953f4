#include "tests/fake/fake_disk.h"

#include <cstring>

#include "screen/bios_dos.h"
#include "screen/no_hard_disk_notice.h"

FakeDisk fakeDisk;

int biosReadSector(const uint8_t address[4], uint8_t* buffer)
{
    fakeDisk.reads.push_back({address[0], address[1], address[2], address[3]});
    if (fakeDisk.answer)
        return fakeDisk.answer(address, buffer);
    auto found = fakeDisk.sectors.find({address[0], address[1], address[2], address[3]});
    if (found == fakeDisk.sectors.end())
        return 0;
    std::memcpy(buffer, found->second.data(), found->second.size());
    return 1;
}

const char* noHardDiskNotice() { return fakeDisk.noHardDiskNotice; }
