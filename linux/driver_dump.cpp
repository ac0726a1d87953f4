// Checks a driver file and lists its table (see driver_dump.h).
#include "linux/driver_dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "driver/extended_request.h"
#include "driver/image_layout.h"
#include "driver/image_template.h"
#include "driver/place_extended_request.h"
#include "screen/host/file_rules.h"
#include "screen/host/output_status.h"

namespace {

struct ImageRegion {
    uint16_t offset;
    uint16_t length;
    const char* what;
};

// The bytes that a build or an installation writes: the table with whatever follows it there (the
// extended-request routine among it), and the patch fields. Every other byte of a driver file is
// the template's own. checkExtendedPart checks the routine and the jump to it.
const ImageRegion buildDependent[] = {
    {extendedJumpField, 2, "jump for the extended functions"},
    {entryCountField, 2, "entry count"},
    {savedVectorField, 4, "saved vector (filled when the filter is installed)"},
    {tableArea, tableAreaLength, "table area"},
    {keepEndField, 2, "resident size"},
    {breakOffsetField, 2, "break address"},
};

// Names of the image's parts for the message; where parts nest, the smallest one names a byte.
const ImageRegion namedRegions[] = {
    {headerNextOffset, 4, "device header: next-driver link"},
    {headerAttributes, 2, "device header: attributes"},
    {headerStrategy, 2, "device header: strategy routine's offset"},
    {headerInterrupt, 2, "device header: interrupt routine's offset"},
    {headerName, 7, "device header: name"},
    {farReturnByte, 1, "far return (CBh) at the end of the device name"},
    {programJump, 3, "near jump to the program entry"},
    {filterEntry, traceText - filterEntry, "filter code"},
    {extendedJumpField - 1, 1, "near jump for the extended functions (E9h)"},
    {entryCountField - 1, 1, "instruction that loads the entry count (B9h)"},
    {savedVectorField - 1, 1, "far jump to the saved vector (EAh)"},
    {traceText, warningText - traceText, "trace text"},
    {warningText, modeDispatch - warningText, "warning text"},
    {modeDispatch, classTable - modeDispatch, "mode dispatch"},
    {classTable, tableArea - classTable, "request class table"},
    {earlyExit, programEntry - earlyExit, "early exit"},
    {programEntry, strategyRoutine - programEntry, "program entry"},
    {keepEndField - 1, 1, "instruction that loads the resident size (BAh)"},
    {strategyRoutine, requestPointerField - strategyRoutine, "strategy routine"},
    {requestPointerField, interruptRoutine - requestPointerField, "request pointer"},
    {interruptRoutine, imageLength - interruptRoutine, "interrupt routine"},
    {breakOffsetField - 3, 3, "instruction that stores the break address (C7h 47h 0Eh)"},
    {imageLength - 1, 1, "far return (CBh) at the end of the interrupt routine"},
};

template <size_t n> const ImageRegion* regionAt(const ImageRegion (&regions)[n], unsigned offset)
{
    const ImageRegion* found = nullptr;
    for (const ImageRegion& region : regions)
        if (offset >= region.offset && offset < region.offset + region.length &&
            (!found || region.length < found->length))
            found = &region;
    return found;
}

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

// What a build writes for the extended functions: the routine right behind the n mode bytes and
// the near jump to it when there is room for it, else the jump to the fallback that fits the
// modes. The resident part ends behind the routine, or behind the mode bytes. 1 when the file
// holds what a build of its table writes: `line` then says what the filter does with the extended
// functions, `residentEnd` is the file offset where its resident part ends.
int checkExtendedPart(const std::vector<uint8_t>& bytes, unsigned n, const std::vector<unsigned>& modes,
                      unsigned& residentEnd, std::string& line, std::string& failure)
{
    unsigned modesEnd = tableArea + 5 * n, target = wordAt(bytes, extendedJumpField) + extendedJumpField + 2;
    residentEnd = modesEnd;
    if (extendedRequestFits((uint16_t)n)) {
        residentEnd += extendedRequestLength;
        line = "extended functions: checked by the table";
        for (unsigned i = 0; i < extendedRequestLength; i++)
            if (bytes[modesEnd + i] != extendedRequestRoutine[i]) {
                failure = "not a driver file: the extended-request routine behind its mode bytes differs at "
                          "offset " + hex(modesEnd + i, 3);
                return 0;
            }
        if ((target & 0xFFFF) == modesEnd)
            return 1;
    } else {
        int hidden = 0;
        for (unsigned mode : modes)
            hidden = hidden || mode == 3;
        line = "all extended writes refused: table of " + std::to_string(n) + " rows is over " +
               std::to_string(largestTableWithExtendedRequest);
        if (hidden)
            line += ", and all extended reads: it holds a Hidden interval";
        if ((target & 0xFFFF) == (hidden ? extendedReadsRefused : extendedReadsPassed))
            return 1;
    }
    failure = "not a driver file: its jump for the extended functions (to " + hex((target + 0x100) & 0xFFFF, 4) +
              ") does not fit its " + std::to_string(n) + " entries";
    return 0;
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
                  (bytes.size() == 1 ? " byte" : " bytes") + ", a driver file has exactly 782";
        return 0;
    }
    for (unsigned i = 0; i < imageLength; i++) {
        if (bytes[i] == imageTemplate[i] || regionAt(buildDependent, i))
            continue;
        const ImageRegion* part = regionAt(namedRegions, i);
        failure = "not a driver file: the " + std::string(part ? part->what : "image") + " differs at offset " +
                  hex(i, 3) + " (" + hex(bytes[i], 2) + " where a driver file has " + hex(imageTemplate[i], 2) + ")";
        return 0;
    }

    unsigned n = wordAt(bytes, entryCountField);
    if (n < 1 || n > tableCapacity) {
        failure = "not a driver file: its entry count is " + std::to_string(n) + ", not 1 to 50";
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
    unsigned residentEnd;
    std::string extendedLine;
    if (!checkExtendedPart(bytes, n, modes, residentEnd, extendedLine, failure))
        return 0;
    unsigned keepEnd = wordAt(bytes, keepEndField), breakOffset = wordAt(bytes, breakOffsetField);
    if (keepEnd != programOffsetBase + residentEnd || breakOffset != residentEnd) {
        failure = "not a driver file: its resident size fields (" + hex(keepEnd, 4) + ", " +
                  hex(breakOffset, 4) + ") do not fit its " + std::to_string(n) + " entries";
        return 0;
    }

    listing = std::to_string(n) + (n == 1 ? " entry" : " entries") + "; resident " +
              std::to_string(residentEnd) + " bytes as a device driver, " +
              std::to_string(programOffsetBase + residentEnd + 1) + " bytes with its PSP as a program\n";
    listing += extendedLine + "\n";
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
    std::string why;
    int fd = openForReading(path, why);
    if (fd < 0) {
        std::fprintf(stderr, "dskward: %s: cannot be read: %s\n", path, why.c_str());
        return 2;
    }
    // One byte more than a driver file holds is enough to tell that a file is too long.
    std::vector<uint8_t> bytes(imageLength + 1);
    size_t got = 0;
    int error = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    ::close(fd);
    if (error) {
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
    return finishStandardOutput() ? 0 : 1;
}
