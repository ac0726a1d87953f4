// Arbitrary sector contents fed to the disk survey through the scripted disk. Whatever the disks
// hold, the survey must end, keep to 26 records and at most 24 System rows behind them for what
// found no room, stay inside its buffers (the sanitizers watch every access) and release every
// buffer it takes (the leak check at the end of each input).
//
// Input layout:
//  byte 0  - the nothrow allocation that fails (1 = the first), 0: none fails; bit 7 set: that one
//            and every later one fail, clear: only that one
//  byte 1  - bits 0-1: number of hard disks - 1 (drives 80h to 83h); bit 2: how sectors are dealt
//            out - clear: the n-th read gets chunk n and reads after the last chunk fail; set: every
//            read gets the chunk its address hashes to, so chains can point back into themselves
//  then    - chunks of 512 bytes, the last one padded with zeros
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "table/disk_survey.h"
#include "table/interval_table.h"
#include "tests/fake/fake_disk.h"
#include "tests/fake/fake_dos.h"
#include "tests/fake/fake_memory.h"

namespace {
std::vector<FakeDisk::Sector> chunks;
size_t nextChunk;
bool hashed;
int disks;

int answerRead(const uint8_t address[4], uint8_t* buffer)
{
    if (address[0] < 0x80 || address[0] >= 0x80 + disks || chunks.empty())
        return 0;
    size_t index;
    if (hashed) {
        uint32_t key = (uint32_t)address[0] << 24 | address[1] << 16 | address[2] << 8 | address[3];
        index = (key * 2654435761u >> 7) % chunks.size();
    } else {
        if (nextChunk >= chunks.size())
            return 0;
        index = nextChunk++;
    }
    std::memcpy(buffer, chunks[index].data(), 512);
    return 1;
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    fakeDisk.reset();
    fakeDos.reset();
    fakeMemory.reset();
    fakeMemory.failFrom = data[0] & 0x7F;
    fakeMemory.failOnce = !(data[0] & 0x80);
    disks = (data[1] & 3) + 1;
    hashed = data[1] & 4;
    chunks.clear();
    nextChunk = 0;
    for (size_t at = 2; at < size; at += 512) {
        FakeDisk::Sector sector{};
        std::memcpy(sector.data(), data + at, size - at < 512 ? size - at : 512);
        chunks.push_back(sector);
    }
    fakeDisk.answer = answerRead;

    runSurvey();
    fakeMemory.reset();

    check(surveyState.recordCount >= 4 && surveyState.recordCount <= 26);
    // Rows behind the 26 only once the 26 are full, and never more than a driver file holds.
    check(surveyState.extraCount == 0 || surveyState.recordCount == 26);
    check(initialTable.count == surveyState.recordCount + surveyState.extraCount && initialTable.count <= 50);
    // A disk is left out only once the 26 are full, and it is a hard disk.
    check(surveyState.firstDriveLeftOut == 0 || (surveyState.firstDriveLeftOut >= 0x80 && surveyState.recordCount == 26));
    check(surveyState.extraCount == 0 || surveyState.firstDriveLeftOut >= 0x80);
    for (int i = 0; i < initialTable.count; i++) {
        const TableRow& row = initialTable.rows[i];
        check(row.sector.stored <= 63 && row.cylinder.stored <= 1023 && row.head.stored <= 255);
        check(row.mode.stored == ((i >= 4 && row.kind() != kindData) ? modeSystem : modeWrite));
        check(i < 4 || row.drive.stored >= 0x80);
        check(i < 26 || (row.kind() != kindData && row.drive.stored >= surveyState.firstDriveLeftOut));
    }
    // Every read went to a hard disk that was asked for in order: no drive number wrapped.
    for (const FakeDisk::Address& read : fakeDisk.reads)
        check(read[0] >= 0x80);
    return 0;
}
