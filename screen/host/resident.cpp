// The resident primitives on a Linux host: the program segment is a 64 KB buffer, the vector table
// holds no handlers (every vector reads 0:0), and terminate-and-stay-resident writes the image
// copied at offset 0100h to the driver file named by --save, then ends the process.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/image_layout.h"
#include "screen/bios_dos.h"
#include "screen/host/resident_file.h"
#include "screen/host/whole_file_write.h"

namespace {
enum : uint16_t { hostProgramSegment = 0x0800 };

std::vector<uint8_t>& programMemory()
{
    static std::vector<uint8_t> memory(0x10000, 0);
    return memory;
}

uint32_t hostVectors[256];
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

// Only the program segment exists; a far access anywhere else does nothing.
void farCopyTo(uint16_t segment, uint16_t offset, const uint8_t* source, uint16_t length)
{
    if (segment != hostProgramSegment)
        return;
    for (uint32_t i = 0; i < length && offset + i < 0x10000; i++)
        programMemory()[offset + i] = source[i];
}

uint16_t farReadWord(uint16_t segment, uint16_t offset)
{
    if (segment != hostProgramSegment || offset == 0xFFFF)
        return 0;
    return (uint16_t)(programMemory()[offset] | programMemory()[offset + 1] << 8);
}

void farWriteWord(uint16_t segment, uint16_t offset, uint16_t value)
{
    if (segment != hostProgramSegment || offset == 0xFFFF)
        return;
    programMemory()[offset] = (uint8_t)value;
    programMemory()[offset + 1] = (uint8_t)(value >> 8);
}

void dosGetVector(uint8_t number, uint16_t* segment, uint16_t* offset)
{
    *segment = (uint16_t)(hostVectors[number] >> 16);
    *offset = (uint16_t)hostVectors[number];
}

void dosSetVector(uint8_t number, uint16_t segment, uint16_t offset)
{
    hostVectors[number] = (uint32_t)segment << 16 | offset;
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
    writeDriverFile(residentFile, programMemory().data() + programOffsetBase, imageLength);
    std::printf("\nDriver file %s written (%u bytes).\n", residentFile.c_str(), (unsigned)imageLength);
    if (!residentProtection.empty())
        std::printf("%s\n", residentProtection.c_str());
    std::fflush(stdout);
    std::exit(status);
}
