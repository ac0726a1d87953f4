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
//            read gets the chunk its address hashes to, so chains can point back into themselves;
//            bit 3: no drive geometry; bit 4: 255 heads, else 1 + the low 4 bits of byte 0; bit 5:
//            63 sectors, else 1 + bits 4-6 of byte 0
//  then    - chunks of 512 bytes, the last one padded with zeros
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "table/disk_survey.h"
#include "table/survey_state.h"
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

// Names the broken rule's line before the abort, so a failing input says what it broke.
void checkAt(bool holds, int line)
{
    if (holds)
        return;
    std::fprintf(stderr, "survey_fuzz.cpp:%d: the survey broke this rule\n", line);
    std::abort();
}
#define check(holds) checkAt((holds), __LINE__)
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
    fakeDisk.answerLba = [](uint8_t drive, uint32_t lba, uint8_t* buffer) {
        const uint8_t address[4] = {drive, (uint8_t)lba, (uint8_t)(lba >> 8), (uint8_t)(lba >> 16)};
        return answerRead(address, buffer);
    };
    // The geometry of each drive from the input too: sometimes none, sometimes odd ones.
    fakeDisk.geometryFails = data[1] & 8;
    for (int d = 0; d < 4; d++)
        fakeDisk.geometry[(uint8_t)(0x80 + d)] = {(uint16_t)(data[1] & 16 ? 255 : 1 + (data[0] & 15)),
                                                  (uint8_t)(data[1] & 32 ? 63 : 1 + (data[0] >> 4 & 7))};

    runSurvey();
    fakeMemory.reset();

    check(surveyState.recordCount >= 4 && surveyState.recordCount <= 64);
    check(initialTable.count == surveyState.recordCount);
    // A disk is left out only once the 64 rows are full even with the partitions without a letter
    // merged, and it is a hard disk; the last row then stands for the rest, as System.
    check(surveyState.firstDriveLeftOut == 0 ||
          (surveyState.firstDriveLeftOut >= 0x80 && surveyState.recordCount == 64 && surveyState.unletteredMerged &&
           initialTable.rows[63].mode.stored == modeSystem));
    for (int i = 0; i < initialTable.count; i++) {
        const TableRow& row = initialTable.rows[i];
        bool area = row.kind() == kindData && row.letter() == pastLimitLetter;
        check(row.sector.stored <= 63 && row.cylinder.stored <= 1023 && row.head.stored <= 255);
        // Structural rows are System; data rows, the areas beyond cylinder 1023 among them, Write.
        check(row.mode.stored == (i >= 4 && row.kind() != kindData ? modeSystem : modeWrite));
        check(i < 4 || row.drive.stored >= 0x80);
        // An area stands at the address that stands for everything beyond cylinder 1023.
        check(!area || (row.cylinder.stored == 1023 && row.head.stored == 255 && row.sector.stored == 63));
        // A letter is C to Z, or none.
        check(i < 4 || row.kind() != kindData || area || row.letter() == noLetter ||
              (row.letter() >= 2 && row.letter() <= 25));
    }
    check(surveyState.itemCount <= surveyItemLimit && surveyState.diskCount <= surveyDiskLimit);
    // Every read went to a hard disk that was asked for in order: no drive number wrapped.
    for (const FakeDisk::Address& read : fakeDisk.reads)
        check(read[0] >= 0x80);
    return 0;
}
