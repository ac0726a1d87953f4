// Benchmark of the resident image, from the emulator's instruction count (not a test): the
// instructions the image executes per request, and the resident size for 1, 26 and 50 entries.
// The sizes of the DOS programs are tools/program_sizes.sh's part of the benchmark.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/emu/emu_pc.h"

namespace {

const uint16_t segment = 0x1000;

std::vector<uint8_t> withTable(int n, uint8_t mode)
{
    std::vector<uint8_t> image = EmuPc::imageFile();
    for (int i = 0; i < n; i++) {
        uint32_t key = 0x80000001u + ((uint32_t)(10 * i) << 14);   // cylinders 0, 10, 20, ...
        for (int b = 0; b < 4; b++)
            image[0x168 + 4 * i + b] = (uint8_t)(key >> (8 * b));
        image[0x168 + 4 * n + i] = mode;
    }
    image[0x06A] = (uint8_t)n;
    image[0x06B] = 0;
    return image;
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

uint64_t count(const std::vector<uint8_t>& image, const Regs& in)
{
    EmuPc pc;
    pc.keys.assign({0x011B});   // for a warning screen
    pc.installFilter(segment, image);
    pc.countFrom = EmuPc::linear(segment, 0x100);
    pc.countTo = EmuPc::linear(segment, 0x100 + 0x30E);
    pc.interrupt(0x13, in);
    if (!pc.finished)
        std::fprintf(stderr, "request did not return: %s\n", pc.stopReason.c_str());
    return pc.instructions;
}

void row(const char* what, uint64_t instructions) { std::printf("  %-52s %6llu\n", what, (unsigned long long)instructions); }

}  // namespace

int main()
{
    std::printf("Instructions executed by the image per request\n");
    std::vector<uint8_t> one = withTable(1, 0);
    row("function above 0Fh (41h), passed on", count(one, chs(0x41, 0)));
    row("class-0 function (04h verify), passed on", count(one, chs(0x04, 0)));
    for (int n : {1, 26, 50}) {
        std::vector<uint8_t> passing = withTable(n, 0), refusing = withTable(n, 1);
        uint16_t last = (uint16_t)(10 * (n - 1) + 5);
        char text[96];
        std::snprintf(text, sizeof text, "read 02h, %2d entries, first entry, passed on", n);
        row(text, count(passing, chs(0x02, 0)));
        std::snprintf(text, sizeof text, "read 02h, %2d entries, last entry, passed on", n);
        row(text, count(passing, chs(0x02, last)));
        std::snprintf(text, sizeof text, "write 03h, %2d entries, first entry, refused", n);
        row(text, count(refusing, chs(0x03, 0)));
        std::snprintf(text, sizeof text, "write 03h, %2d entries, last entry, refused", n);
        row(text, count(refusing, chs(0x03, last)));
    }

    for (int n : {1, 26, 50}) {
        char text[96];
        std::snprintf(text, sizeof text, "extended read 42h, %2d entries, none Hidden, passed on", n);
        row(text, count(withTable(n, 1), chs(0x42, 0)));
    }
    row("extended read 42h, 50 entries, all Hidden, refused", count(withTable(50, 3), chs(0x42, 0)));
    row("extended write 43h, refused after the warning screen", count(withTable(50, 0), chs(0x43, 0)));

    std::printf("\nResident bytes\n");
    std::printf("  %-8s %-22s %-30s\n", "entries", "device mode (break)", "program mode: bytes kept from the PSP on (whole paragraphs)");
    for (int n : {1, 26, 50}) {
        std::vector<uint8_t> image = withTable(n, 0);
        uint16_t keepEnd = (uint16_t)(0x268 + 5 * n), breakOffset = (uint16_t)(0x168 + 5 * n);
        image[0x28F] = (uint8_t)keepEnd;
        image[0x290] = (uint8_t)(keepEnd >> 8);
        image[0x2D4] = (uint8_t)breakOffset;
        image[0x2D5] = (uint8_t)(breakOffset >> 8);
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
        std::printf("  %-8d %-22u %u (%u bytes)\n", n, brk, kept, (kept + 15) / 16 * 16);
    }

    return 0;
}
