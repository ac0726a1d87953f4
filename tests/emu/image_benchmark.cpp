// Benchmark of the resident image, from the emulator's instruction count (not a test): the
// instructions the image executes per request (the classic functions, and the extended ones
// through the routine behind the mode bytes or through the fallback), a System write warned and
// then repeated at once (the one-warning rule), the routine's and the rule's sizes and the largest
// tables that get them, and the resident size for some table sizes. The images are filled
// by the generator's own builder code. The sizes of the DOS programs are tools/program_sizes.sh's
// part of the benchmark.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/extended_request.h"
#include "driver/image_template.h"
#include "driver/place_extended_request.h"
#include "tests/emu/emu_pc.h"

namespace {

const uint16_t segment = 0x1000;

// n entries on drive 80h at cylinders 0, 10, 20, ..., all of one mode, as the builder lays them out.
std::vector<uint8_t> withTable(int n, uint8_t mode)
{
    std::vector<uint8_t> image = EmuPc::imageFile();
    std::copy(image.begin(), image.end(), imageTemplate);
    for (int i = 0; i < n; i++) {
        uint32_t key = 0x80000001u + ((uint32_t)(10 * i) << 14);
        for (int b = 0; b < 4; b++)
            imageTemplate[tableArea + 4 * i + b] = (uint8_t)(key >> (8 * b));
        imageTemplate[tableArea + 4 * n + i] = mode;
    }
    setTemplateWord(entryCountField, (uint16_t)n);
    placeExtendedRequest((uint16_t)n);
    return std::vector<uint8_t>(imageTemplate, imageTemplate + imageLength);
}

Regs chs(uint8_t function, uint16_t cylinder)
{
    Regs r;
    r.ax = (uint16_t)(function << 8 | 1);
    r.cx = (uint16_t)((cylinder & 0xFF) << 8 | (cylinder >> 2 & 0xC0) | 1);
    r.dx = 0x0080;
    r.ss = stackSegment;
    r.sp = callerStackTop;
    r.flags = 0x0202;
    return r;
}

// An extended request for the first sector of a cylinder: its packet at 2000:0100, 16 x 63 sectors
// to the cylinder as the stub BIOS reports drive 80h.
Regs extended(uint8_t function, uint16_t cylinder)
{
    Regs r = chs(function, 0);
    r.ds = 0x2000;
    r.si = 0x0100;
    return r;
}

// The instructions of the last of `times` runs of the request (the earlier ones leave the
// one-warning rule's state behind; the BIOS clock stands still).
uint64_t count(const std::vector<uint8_t>& image, const Regs& in, uint16_t cylinder = 0, int times = 1)
{
    EmuPc pc;
    pc.installFilter(segment, image);
    uint32_t lba = (uint32_t)cylinder * 16 * 63;
    std::vector<uint8_t> packet = {16, 0, 1, 0, 0, 0, 0, 0x30, (uint8_t)lba, (uint8_t)(lba >> 8),
                                   (uint8_t)(lba >> 16), (uint8_t)(lba >> 24), 0, 0, 0, 0};
    pc.write(EmuPc::linear(in.ds, in.si), packet);
    pc.countFrom = EmuPc::linear(segment, 0x100);
    pc.countTo = EmuPc::linear(segment, 0x100 + 0x30E);
    for (int i = 0; i < times; i++) {
        pc.keys.assign({0x011B});   // for a warning screen
        pc.instructions = 0;
        pc.interrupt(0x13, in);
        if (!pc.finished)
            std::fprintf(stderr, "request did not return: %s\n", pc.stopReason.c_str());
    }
    return pc.instructions;
}

void row(const std::string& what, uint64_t instructions)
{
    std::printf("  %-64s %6llu\n", what.c_str(), (unsigned long long)instructions);
}

std::string entries(int n) { return (n < 10 ? " " : "") + std::to_string(n) + " entries"; }

}  // namespace

int main()
{
    const int largest = largestTableWithExtendedRequest;
    std::printf("Instructions executed by the image per request\n");
    std::vector<uint8_t> one = withTable(1, 0);
    row("function above 0Fh (41h), passed on", count(one, chs(0x41, 0)));
    row("class-0 function (04h verify), passed on", count(one, chs(0x04, 0)));
    for (int n : {1, 26, 50}) {
        std::vector<uint8_t> passing = withTable(n, 0), refusing = withTable(n, 1);
        uint16_t last = (uint16_t)(10 * (n - 1) + 5);
        row("read 02h, " + entries(n) + ", first entry, passed on", count(passing, chs(0x02, 0)));
        row("read 02h, " + entries(n) + ", last entry, passed on", count(passing, chs(0x02, last)));
        row("write 03h, " + entries(n) + ", first entry, refused", count(refusing, chs(0x03, 0)));
        row("write 03h, " + entries(n) + ", last entry, refused", count(refusing, chs(0x03, last)));
    }

    std::printf("\nExtended functions (the stub BIOS's function 08h not counted)\n");
    for (int n : {1, 26, largest}) {
        std::vector<uint8_t> passing = withTable(n, 0), refusing = withTable(n, 1);
        uint16_t last = (uint16_t)(10 * (n - 1) + 5);
        row("extended read 42h, " + entries(n) + ", first entry, passed on", count(passing, extended(0x42, 0)));
        row("extended read 42h, " + entries(n) + ", last entry, passed on", count(passing, extended(0x42, 0), last));
        row("extended write 43h, " + entries(n) + ", last entry, refused", count(refusing, extended(0x43, 0), last));
    }
    row("extended write 43h beyond cylinder 1023, " + entries(largest) + ", refused",
        count(withTable(largest, 1), extended(0x43, 0), 2000));
    row("fallback: extended read 42h, 50 entries, none Hidden, passed on", count(withTable(50, 1), extended(0x42, 0)));
    row("fallback: extended read 42h, 50 entries, Hidden, refused", count(withTable(50, 3), extended(0x42, 0)));
    row("fallback: extended write 43h, refused after the warning screen", count(withTable(50, 0), extended(0x43, 0)));

    std::printf("\nSystem writes (the warning screen's BIOS calls not counted)\n");
    const int withRule = largestTableWithOneWarning, withRuleAlone = largestTableWithOneWarningAlone;
    row("write 03h, 1 entry, after the warning screen", count(withTable(1, 2), chs(0x03, 0)));
    row("write 03h, 1 entry, repeated at once: refused, no warning", count(withTable(1, 2), chs(0x03, 0), 0, 2));
    row("write 03h, " + entries(largest) + ", no rule: after the warning screen again",
        count(withTable(largest, 2), chs(0x03, 0), 0, 2));
    row("extended write 43h, 1 entry, repeated at once: refused, no warning",
        count(withTable(1, 2), extended(0x43, 0), 0, 2));

    std::printf("\nExtended-request routine: %u bytes behind the mode bytes; tables of up to %d entries get it\n",
                (unsigned)extendedRequestLength, largest);
    std::printf("One-warning rule: %u bytes behind the routine, up to %d entries; without the routine (fallback)"
                " behind the mode bytes, up to %d\n",
                (unsigned)oneWarningLength, withRule, withRuleAlone);

    std::printf("\nResident bytes\n");
    std::printf("  %-8s %-22s %-30s\n", "entries", "device mode (break)", "program mode: bytes kept from the PSP on (whole paragraphs)");
    for (int n : {1, withRule, withRule + 1, 26, largest, largest + 1, withRuleAlone, withRuleAlone + 1, 50}) {
        std::vector<uint8_t> image = withTable(n, 0);
        EmuPc program;
        program.psp = segment;
        program.write(EmuPc::linear(segment, 0x100), image);
        Regs in;
        in.ds = in.es = in.ss = segment;
        in.sp = 0xFFFE;
        program.start(segment, 0x100, in, false);
        unsigned kept = program.residentDx;
        EmuPc device;
        device.write(EmuPc::linear(0x2000, 0), image);
        Regs s;
        s.es = 0x6000;
        device.start(0x2000, 0x297, s, true);
        device.start(0x2000, 0x2A6, Regs(), true);
        unsigned brk = device.word(EmuPc::linear(0x6000, 0x0E));
        const char* behind = n <= withRule ? "   with the routine and the rule"
                             : n <= largest ? "   with the routine"
                             : n <= withRuleAlone ? "   with the rule" : "";
        std::printf("  %-8d %-22u %u (%u bytes)%s\n", n, brk, kept, (kept + 15) / 16 * 16, behind);
    }
    return 0;
}
