// The resident primitives on a Linux host, over the emulated PC's memory (screen/host/emulated_pc.h):
// the program runs at segment 0800h, the vector table holds no handlers (every vector reads 0:0),
// nothing is resident, and terminate-and-stay-resident writes the image copied at offset 0100h to
// the driver file named by --save, then ends the process.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/image_layout.h"
#include "screen/bios_dos.h"
#include "screen/host/emulated_pc.h"
#include "screen/host/output_status.h"
#include "screen/host/resident_file.h"
#include "screen/host/whole_file_write.h"

namespace {
enum : uint16_t { hostProgramSegment = EmulatedPc::hostProgram };

EmulatedPc& pc() { return emulatedPc(); }

std::string residentFile;
std::string residentProtection;

[[noreturn]] void fail(const std::string& file, const std::string& why)
{
    std::fprintf(stderr, "dskward: %s: %s\n", file.c_str(), why.c_str());
    std::fflush(stdout);
    std::exit(1);
}

// Under the write rule of every file the Linux build writes (screen/host/whole_file_write.h).
void writeDriverFile(const std::string& path, const uint8_t* data, size_t length)
{
    WholeFileWrite write;
    if (!write.begin(path.c_str()))
        fail(path, write.why());
    write.write(data, length);   // a failed write fails the finish, which says why
    if (!write.finish())
        fail(path, write.why());
}
}  // namespace

void setResidentFile(const char* path) { residentFile = path ? path : ""; }

void setResidentProtection(const char* line) { residentProtection = line ? line : ""; }

uint16_t dosProgramSegment() { return hostProgramSegment; }

void farCopyTo(uint16_t segment, uint16_t offset, const uint8_t* source, uint16_t length)
{
    for (uint16_t i = 0; i < length; i++)
        pc().byte(segment, (uint16_t)(offset + i)) = source[i];
}

void farCopyFrom(uint16_t segment, uint16_t offset, uint8_t* target, uint16_t length)
{
    for (uint16_t i = 0; i < length; i++)
        target[i] = pc().byte(segment, (uint16_t)(offset + i));
}

uint16_t farReadWord(uint16_t segment, uint16_t offset) { return pc().word(segment, offset); }

void farWriteWord(uint16_t segment, uint16_t offset, uint16_t value) { pc().setWord(segment, offset, value); }

void dosGetVector(uint8_t number, uint16_t* segment, uint16_t* offset)
{
    *offset = pc().word(0, (uint16_t)(4 * number));
    *segment = pc().word(0, (uint16_t)(4 * number + 2));
}

void dosSetVector(uint8_t number, uint16_t segment, uint16_t offset)
{
    pc().setWord(0, (uint16_t)(4 * number), offset);
    pc().setWord(0, (uint16_t)(4 * number + 2), segment);
}

void dosListOfLists(uint16_t* segment, uint16_t* offset)
{
    *segment = EmulatedPc::dosData;
    *offset = EmulatedPc::listOfLists;
}

void dosReleaseBlock(uint16_t) {}

// What would stay resident is the image at PSP:0100h; its whole 782 bytes are the driver file.
void dosKeepResident(uint16_t, uint8_t status)
{
    std::fflush(stdout);
    if (residentFile.empty()) {
        std::fprintf(stderr, "dskward: installing into memory needs DOS; name a driver file with --save FILE\n");
        std::exit(1);
    }
    std::vector<uint8_t> image(imageLength);
    farCopyFrom(hostProgramSegment, programOffsetBase, image.data(), imageLength);
    writeDriverFile(residentFile, image.data(), imageLength);
    std::printf("\nDriver file %s written (%u bytes).\n", residentFile.c_str(), (unsigned)imageLength);
    if (!residentProtection.empty())
        std::printf("%s\n", residentProtection.c_str());
    std::exit(finishStandardOutput() ? status : 1);
}
