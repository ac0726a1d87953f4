// What the filter tests share: an image with a table of the test's own, made resident in an
// EmuPc, and the expected behaviour written out independently of the image's code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/emu/emu_pc.h"

enum Mode : uint8_t { modeWrite = 0, modeRead = 1, modeSystem = 2, modeHidden = 3, modeIgnore = 4 };

struct Entry {
    uint32_t key;
    uint8_t mode;
};

struct Chs {
    uint8_t drive;
    uint16_t cylinder;
    uint8_t head;
    uint8_t sector;
};

// Drive in bits 31-24, cylinder 23-14, head 13-6, sector 5-0.
inline uint32_t keyOf(const Chs& a)
{
    return (uint32_t)a.drive << 24 | (uint32_t)(a.cylinder & 0x3FF) << 14 | (uint32_t)a.head << 6 | (a.sector & 0x3F);
}

// A classic request's registers: CH cylinder bits 7-0, CL sector and cylinder bits 9-8 in 7-6.
inline Regs chsRequest(uint8_t function, uint8_t count, const Chs& a)
{
    Regs r;
    r.ax = (uint16_t)(function << 8 | count);
    r.cx = (uint16_t)((a.cylinder & 0xFF) << 8 | (a.cylinder >> 2 & 0xC0) | (a.sector & 0x3F));
    r.dx = (uint16_t)(a.head << 8 | a.drive);
    r.bx = 0x1234;
    r.es = 0x7000;
    r.si = 0x5151;
    r.di = 0x6161;
    r.bp = 0x7171;
    r.ds = 0x2222;
    r.flags = 0x0002 | flagIF;
    r.ss = stackSegment;
    r.sp = callerStackTop;
    return r;
}

// Every register but AX as the caller passed it, and the caller's stack as it was before the call.
inline void expectKeptButAx(const Regs& in, const Regs& out)
{
    EXPECT_EQ(out.bx, in.bx);
    EXPECT_EQ(out.cx, in.cx);
    EXPECT_EQ(out.dx, in.dx);
    EXPECT_EQ(out.si, in.si);
    EXPECT_EQ(out.di, in.di);
    EXPECT_EQ(out.bp, in.bp);
    EXPECT_EQ(out.ds, in.ds);
    EXPECT_EQ(out.es, in.es);
    EXPECT_EQ(out.sp, callerStackTop);
}

// The previous handler entered with every register the caller passed, interrupts off as the
// interrupt left them, and the caller's own interrupt frame (behind its int 13h at
// callerSegment:0000) on the stack.
inline void expectPassedOnAsGiven(const Regs& in, const DiskCall& call, const std::string& where)
{
    const Regs& e = call.regs;
    EXPECT_EQ(e.ax, in.ax) << where;
    EXPECT_EQ(e.bx, in.bx) << where;
    EXPECT_EQ(e.cx, in.cx) << where;
    EXPECT_EQ(e.dx, in.dx) << where;
    EXPECT_EQ(e.si, in.si) << where;
    EXPECT_EQ(e.di, in.di) << where;
    EXPECT_EQ(e.bp, in.bp) << where;
    EXPECT_EQ(e.ds, in.ds) << where;
    EXPECT_EQ(e.es, in.es) << where;
    EXPECT_EQ(e.ss, in.ss) << where;
    EXPECT_EQ(e.sp, callerStackTop - 6) << where;
    EXPECT_EQ(hex(e.flags & 0xFFF), hex(in.flags & ~flagIF & 0xFFF)) << where;
    EXPECT_EQ(call.frame[0], 2) << where;
    EXPECT_EQ(call.frame[1], callerSegment) << where;
    EXPECT_EQ(call.frame[2], (uint16_t)in.flags) << where;
}

// Classes of functions 00h-0Fh: 0 not filtered, 1 read, 2 write, 80h format (05h format track,
// 06h format track and set bad sectors, 07h format drive from a track: all three judged alike).
inline uint8_t classOf(uint8_t function)
{
    static const uint8_t classes[16] = {0, 0, 1, 2, 0, 0x80, 0x80, 0x80, 0, 0, 1, 2, 0, 0, 1, 2};
    return function < 16 ? classes[function] : 0;
}

enum Outcome { passed, refused, faked, warned };

inline const char* outcomeName(Outcome o)
{
    static const char* names[] = {"passed", "refused", "faked", "warned"};
    return names[o];
}

// What a mode does to a request of a class (read = 1; write and format alike).
inline Outcome expectedOutcome(uint8_t mode, uint8_t requestClass)
{
    if (requestClass == 0)
        return passed;
    bool read = requestClass == 1;
    switch (mode) {
    case modeWrite: return passed;
    case modeRead: return read ? passed : refused;
    case modeSystem: return read ? passed : warned;
    case modeHidden: return refused;
    case modeIgnore: return read ? passed : faked;
    default: return refused;   // not a mode: treated as Hidden
    }
}

const uint16_t filterSegment = 0x1000;
const uint16_t escKey = 0x011B;

class FilterTest : public ::testing::Test {
protected:
    EmuPc pc;
    Regs lastOut;   // what the request of outcomeOf handed back
    std::vector<uint8_t> image = EmuPc::imageFile();

    // Writes the table the way the generator does: keys, then mode bytes, entryCount; for the
    // extended functions the routine right behind the mode bytes when it fits in the 250-byte table
    // area, else the fallback (program offset 01A1h: extended reads pass; 01AEh: they are refused,
    // for a table with a Hidden interval or a byte that is no mode), named in the operand of the
    // near jump at 0031h; then the one-warning rule behind that when it fits too (`withRule`),
    // named at its byte 0 by the near jump at 00F1h (behind the warning screen; else on to 01F4h,
    // refuse) and at its byte 1 by the one at 00ABh (systemMode; else on to 01B0h, the warning).
    // The size fields are left alone.
    static void fillTable(std::vector<uint8_t>& bytes, const std::vector<Entry>& table, bool withRule = true)
    {
        size_t n = table.size();
        bool readsRefused = false;
        for (size_t i = 0; i < n; i++) {
            for (int b = 0; b < 4; b++)
                bytes[0x168 + 4 * i + b] = (uint8_t)(table[i].key >> (8 * b));
            bytes[0x168 + 4 * n + i] = table[i].mode;
            readsRefused = readsRefused || table[i].mode == modeHidden || table[i].mode > modeIgnore;
        }
        bytes[0x06A] = (uint8_t)n;
        bytes[0x06B] = (uint8_t)(n >> 8);
        std::vector<uint8_t> routine = EmuPc::routineFile(), rule = EmuPc::oneWarningFile();
        size_t behind = 0x168 + 5 * n;
        uint16_t target = readsRefused ? 0x1AE : 0x1A1, warnTarget = 0x1B0, stampTarget = 0x1F4;
        if (behind + routine.size() <= 0x262) {
            std::copy(routine.begin(), routine.end(), bytes.begin() + behind);
            target = (uint16_t)(0x100 + behind);
            behind += routine.size();
        }
        if (withRule && behind + rule.size() <= 0x262) {
            std::copy(rule.begin(), rule.end(), bytes.begin() + behind);
            stampTarget = (uint16_t)(0x100 + behind);
            warnTarget = (uint16_t)(0x100 + behind + 1);
        }
        putOperand(bytes, 0x032, target);
        putOperand(bytes, 0x0AC, warnTarget);
        putOperand(bytes, 0x0F2, stampTarget);
    }

    // A near jump's operand at `field` (a file offset) for a program offset to go to.
    static void putOperand(std::vector<uint8_t>& bytes, uint16_t field, uint16_t target)
    {
        uint16_t operand = (uint16_t)(target - (0x100 + field + 2));
        bytes[field] = (uint8_t)operand;
        bytes[field + 1] = (uint8_t)(operand >> 8);
    }

    // The image with this table made resident in front of the stub BIOS (again, if need be).
    void install(const std::vector<Entry>& table)
    {
        pc.setVector(0x13, stubSegment, pc.stubOffset(0x13));
        fillTable(image, table);
        pc.installFilter(filterSegment, image);
        pc.countFrom = EmuPc::linear(filterSegment, 0x100);
        pc.countTo = EmuPc::linear(filterSegment, 0x100 + 0x30E);
    }

    // A disk address packet at the request's DS:SI: 16 bytes, `count` sectors from `lba` into a
    // buffer at 7000:1234.
    static std::vector<uint8_t> packetOf(uint64_t lba, uint16_t count)
    {
        std::vector<uint8_t> p = {16, 0, (uint8_t)count, (uint8_t)(count >> 8), 0x34, 0x12, 0x00, 0x70};
        for (int b = 0; b < 8; b++)
            p.push_back((uint8_t)(lba >> (8 * b)));
        return p;
    }
    void writePacket(const Regs& in, uint64_t lba, uint16_t count)
    {
        pc.write(EmuPc::linear(in.ds, in.si), packetOf(lba, count));
    }

    Regs request(const Regs& in)
    {
        pc.diskCalls.clear();
        pc.videoCalls.clear();
        pc.instructions = 0;
        pc.lowestSp = 0xFFFF;
        return pc.interrupt(0x13, in);
    }

    // The request as the previous handler got it, or null when it never reached it. An extended
    // request also asks it for the drive's geometry first (function 08h), which is not the request.
    const DiskCall* passedCall(const Regs& in) const
    {
        for (const DiskCall& call : pc.diskCalls)
            if (call.regs.ah() == in.ah())
                return &call;
        return nullptr;
    }

    // Runs the request and names what happened, checking the registers each outcome promises:
    // refused with AH 03h; faked with AH the function number, 00h for the extended functions.
    Outcome outcomeOf(const Regs& in, std::string* why = nullptr)
    {
        pc.keys.assign({escKey});
        Regs out = lastOut = request(in);
        std::string problem;
        Outcome o;
        bool extended = in.ah() == 0x42 || in.ah() == 0x43;
        size_t queries = 0;
        for (const DiskCall& call : pc.diskCalls)
            queries += call.regs.ah() == 0x08 && in.ah() != 0x08;
        if (!pc.finished)
            problem = "did not return: " + pc.stopReason;
        if (queries > (extended ? 1u : 0u))
            problem += " asked for the geometry " + std::to_string(queries) + " times";
        if (passedCall(in)) {
            o = passed;
            if (pc.diskCalls.size() - queries != 1)
                problem += " entered the previous handler " + std::to_string(pc.diskCalls.size()) + " times";
        } else if (pc.diskCalls.size() != queries) {
            o = passed;
            problem += " passed on a request it was not given";
        } else if (out.carry()) {
            o = pc.videoCalls.empty() ? refused : warned;
            if (out.ah() != 0x03)
                problem += " refused with AH " + hex(out.ah(), 2);
        } else {
            o = faked;
            if (out.ah() != (extended ? 0x00 : in.ah()))
                problem += " faked with AH " + hex(out.ah(), 2);
        }
        if (o != warned && !pc.videoCalls.empty())
            problem += " touched the screen";
        if (why)
            *why = problem;
        return o;
    }
};
