// The resident primitives on a Linux host: the program segment is a 64 KB buffer, the vector table
// holds no handlers (every vector reads 0:0), and terminate-and-stay-resident writes the image
// copied at offset 0100h to the driver file named by --save, then ends the process.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/image_layout.h"
#include "screen/bios_dos.h"
#include "screen/host/resident_file.h"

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

int writeAll(int fd, const uint8_t* data, size_t length)
{
    while (length > 0) {
        ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        data += n;
        length -= (size_t)n;
    }
    return 1;
}

// Written beside the target under a temporary name and renamed over it, so a failure leaves no
// partial driver file and an existing file is either kept or wholly replaced.
void writeDriverFile(const std::string& path, const uint8_t* data, size_t length)
{
    std::string temporary = path + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back(0);
    int fd = mkstemp(name.data());
    if (fd < 0)
        fail(path, std::string("cannot write: ") + std::strerror(errno));
    mode_t mask = umask(0);
    umask(mask);
    int ok = fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, data, length);
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = 0;
        error = errno;
    }
    if (ok && rename(name.data(), path.c_str()) != 0) {
        ok = 0;
        error = errno;
    }
    if (!ok) {
        unlink(name.data());
        fail(path, std::string("cannot write: ") + std::strerror(error));
    }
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
void dosKeepResident(uint16_t)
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
    std::exit(0);
}
