// Checks a driver file and lists its table (see driver_dump.h).
#include "linux/driver_dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/image_layout.h"

namespace {

// Bytes that every driver file holds at a fixed place, whatever its table.
struct FixedBytes {
    uint16_t offset;
    const char* what;
    std::vector<uint8_t> bytes;
};

const std::vector<uint8_t> warningBytes = [] {
    const char text[] = "protected fields writing ! \aPress ESC";
    return std::vector<uint8_t>(text, text + 37);
}();

const std::vector<FixedBytes> fixedBytes = {
    {headerNextOffset, "device header: next-driver link (EBh 10h FFh FFh)", {0xEB, 0x10, 0xFF, 0xFF}},
    {headerAttributes, "device header: attributes 8000h", {0x00, 0x80}},
    {headerStrategy, "device header: strategy routine 0297h", {0x97, 0x02}},
    {headerInterrupt, "device header: interrupt routine 02A6h", {0xA6, 0x02}},
    {headerName, "device header: name \"Kolvex \"", {'K', 'o', 'l', 'v', 'e', 'x', ' '}},
    {farReturnByte, "far return (CBh) at the end of the device name", {0xCB}},
    {programJump, "near jump to the program entry (E9h 52h 02h)", {0xE9, 0x52, 0x02}},
    {entryCountField - 1, "instruction that loads the entry count (B9h)", {0xB9}},
    {savedVectorField - 1, "far jump to the saved vector (EAh)", {0xEA}},
    {warningText, "warning text", warningBytes},
    {classTable, "request class table",
     {0x00, 0x00, 0x01, 0x02, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x01, 0x02}},
    {earlyExit, "early exit (B8h 00h 4Ch CDh 21h)", {0xB8, 0x00, 0x4C, 0xCD, 0x21}},
    {keepEndField - 1, "instruction that loads the resident size (BAh)", {0xBA}},
    {breakOffsetField - 3, "instruction that stores the break address (C7h 47h 0Eh)", {0xC7, 0x47, 0x0E}},
    {imageLength - 1, "far return (CBh) at the end of the interrupt routine", {0xCB}},
};

const char* const modeNames[] = {"Write", "Read", "System", "Hidden", "Ignore"};

uint16_t wordAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    return (uint16_t)(bytes[offset] | bytes[offset + 1] << 8);
}

uint32_t keyAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    return (uint32_t)wordAt(bytes, offset) | (uint32_t)wordAt(bytes, offset + 2) << 16;
}

std::string hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*Xh", digits, value);
    return text;
}

std::string driveName(unsigned drive)
{
    if (drive == 0)
        return "A:";
    if (drive == 1)
        return "B:";
    if (drive & 0x80)
        return "HD" + std::to_string(drive & 0x7F);
    return hex(drive, 2);
}

std::string padded(const std::string& text, size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

std::string diskKeyText(uint32_t key)
{
    return driveName(key >> 24) + " " + std::to_string((key >> 14) & 0x3FF) + "/" +
           std::to_string((key >> 6) & 0xFF) + "/" + std::to_string(key & 0x3F);
}

int describeDriverFile(const std::vector<uint8_t>& bytes, std::string& listing, std::string& failure)
{
    listing.clear();
    failure.clear();
    if (bytes.size() != imageLength) {
        failure = "not a driver file: it has " + std::to_string(bytes.size()) +
                  " bytes, a driver file has exactly 782";
        return 0;
    }
    for (const FixedBytes& fixed : fixedBytes)
        for (size_t i = 0; i < fixed.bytes.size(); i++)
            if (bytes[fixed.offset + i] != fixed.bytes[i]) {
                failure = "not a driver file: the " + std::string(fixed.what) + " differs at offset " +
                          hex(fixed.offset + i, 3);
                return 0;
            }

    unsigned n = wordAt(bytes, entryCountField);
    if (n < 1 || n > tableCapacity) {
        failure = "not a driver file: its entry count is " + std::to_string(n) + ", not 1 to 50";
        return 0;
    }
    unsigned keepEnd = wordAt(bytes, keepEndField), breakOffset = wordAt(bytes, breakOffsetField);
    if (keepEnd != 0x268 + 5 * n || breakOffset != 0x168 + 5 * n) {
        failure = "not a driver file: its resident size fields (" + hex(keepEnd, 4) + ", " +
                  hex(breakOffset, 4) + ") do not fit its " + std::to_string(n) + " entries";
        return 0;
    }
    std::vector<uint32_t> keys(n);
    std::vector<unsigned> modes(n);
    for (unsigned i = 0; i < n; i++) {
        keys[i] = keyAt(bytes, tableArea + 4 * i);
        modes[i] = bytes[tableArea + 4 * n + i];
        if (modes[i] > 4) {
            failure = "not a driver file: entry " + std::to_string(i + 1) + " has mode byte " +
                      hex(modes[i], 2) + ", not a mode (0 to 4)";
            return 0;
        }
    }

    listing = std::to_string(n) + (n == 1 ? " entry" : " entries") + "; resident " +
              std::to_string(0x168 + 5 * n) + " bytes as a device driver, " +
              std::to_string(0x100 + 0x168 + 5 * n + 1) + " bytes with its PSP as a program\n";
    listing += "  #  drive  cyl  head  sec  mode    key        covers\n";
    // The filter compares the request with the keys from the second one on and takes the entry
    // just before the first key above it: entry 0 serves everything below the second key (below
    // its own key too), entry i the addresses from the highest of keys 1..i up to key i + 1. The
    // generator writes its entries in ascending key order; a file out of that order (made by hand,
    // or by an older build) is listed as the filter reads it, and its first key out of order named.
    uint32_t highest = 0;
    unsigned firstOutOfOrder = 0;
    for (unsigned i = 0; i < n; i++) {
        if (i > 0)
            highest = i == 1 || keys[i] > highest ? keys[i] : highest;
        if (i > 0 && keys[i] < keys[i - 1] && !firstOutOfOrder)
            firstOutOfOrder = i + 1;
        char line[96];
        std::snprintf(line, sizeof line, "%3u  %-5s %4u  %4u  %3u  %-6s  %08X   ", i + 1,
                      driveName(keys[i] >> 24).c_str(), (unsigned)(keys[i] >> 14) & 0x3FF,
                      (unsigned)(keys[i] >> 6) & 0xFF, (unsigned)keys[i] & 0x3F, modeNames[modes[i]],
                      (unsigned)keys[i]);
        // Sector numbers start at 1, so below key 00000001 there is no address.
        std::string from = i > 0 || keys[0] <= 1 ? diskKeyText(i > 0 ? highest : keys[0])
                                                 : "the start of all disks";
        std::string covers;
        if (i + 1 == n)
            covers = from + " to the end of all disks";
        else if (keys[i + 1] <= (i > 0 ? highest : keys[0] <= 1 ? keys[0] : 0))
            covers = "nothing: a key before it is not below the next key";
        else
            covers = padded(from, 14) + " up to " + diskKeyText(keys[i + 1]);
        listing += line + covers + "\n";
    }
    if (firstOutOfOrder)
        listing += "  not in ascending key order from entry " + std::to_string(firstOutOfOrder) +
                   ": each entry governs only what it covers\n";
    return 1;
}

int dumpDriverFile(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "dskward: %s: cannot be read: %s\n", path, std::strerror(errno));
        return 2;
    }
    // One byte more than a driver file holds is enough to tell that a file is too long.
    std::vector<uint8_t> bytes(imageLength + 1);
    size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    int readFailed = std::ferror(file);
    int error = errno;
    std::fclose(file);
    if (readFailed) {
        std::fprintf(stderr, "dskward: %s: cannot be read: %s\n", path, std::strerror(error));
        return 2;
    }
    bytes.resize(got);
    std::string listing, failure;
    if (!describeDriverFile(bytes, listing, failure)) {
        if (got > imageLength)
            failure = "not a driver file: it is longer than 782 bytes, a driver file has exactly 782";
        std::fprintf(stderr, "dskward: %s: %s\n", path, failure.c_str());
        return 1;
    }
    std::printf("%s: driver file, %s", path, listing.c_str());
    return std::fflush(stdout) == 0 ? 0 : 2;
}
