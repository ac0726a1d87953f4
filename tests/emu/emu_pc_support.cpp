#include "tests/emu/emu_pc.h"

#include <unicorn/unicorn.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {
const uint32_t memorySize = 0x110000;
const uint32_t stubStart = 0xF0000 + stubBase;

void check(uc_err e, const char* what)
{
    if (e != UC_ERR_OK)
        throw std::runtime_error(std::string(what) + ": " + uc_strerror(e));
}
}  // namespace

std::string hex(uint32_t value, int digits)
{
    char s[16];
    std::snprintf(s, sizeof s, "%0*X", digits, value);
    return s;
}

namespace {
std::vector<uint8_t> builtFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

std::vector<uint8_t> EmuPc::imageFile() { return builtFile(IMAGE_BIN); }

std::vector<uint8_t> EmuPc::routineFile() { return builtFile(ROUTINE_BIN); }

std::vector<uint8_t> EmuPc::oneWarningFile() { return builtFile(ONE_WARNING_BIN); }

EmuPc::EmuPc()
{
    check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), "uc_open");
    check(uc_mem_map(uc_, 0, memorySize, UC_PROT_ALL), "uc_mem_map");
    for (int n = 0; n < 256; n++) {
        setVector((uint8_t)n, stubSegment, stubOffset((uint8_t)n));
        uint8_t iret = 0xCF;
        write(stubStart + n, &iret, 1);
    }
    fillScreen(' ', 0x07);
    uc_hook h;
    check(uc_hook_add(uc_, &h, UC_HOOK_INTR, (void*)onInterrupt, this, 1, 0), "hook intr");
    check(uc_hook_add(uc_, &h, UC_HOOK_CODE, (void*)onStub, this, stubStart, stubStart + 255), "hook stubs");
    check(uc_hook_add(uc_, &h, UC_HOOK_CODE, (void*)onCode, this, 0, memorySize - 1), "hook code");
    check(uc_hook_add(uc_, &h, UC_HOOK_MEM_WRITE, (void*)onVectorWrite, this, 0x4C, 0x4F), "hook vector");
}

EmuPc::~EmuPc() { uc_close(uc_); }

void EmuPc::write(uint32_t address, const void* bytes, size_t length)
{
    check(uc_mem_write(uc_, address, bytes, length), "uc_mem_write");
}

std::vector<uint8_t> EmuPc::read(uint32_t address, size_t length) const
{
    std::vector<uint8_t> bytes(length);
    check(uc_mem_read(uc_, address, bytes.data(), length), "uc_mem_read");
    return bytes;
}

uint8_t EmuPc::byte(uint32_t address) const { return read(address, 1)[0]; }

uint16_t EmuPc::word(uint32_t address) const
{
    std::vector<uint8_t> b = read(address, 2);
    return (uint16_t)(b[0] | b[1] << 8);
}

void EmuPc::setWord(uint32_t address, uint16_t value)
{
    uint8_t b[2] = {(uint8_t)value, (uint8_t)(value >> 8)};
    write(address, b, 2);
}

void EmuPc::setVector(uint8_t n, uint16_t segment, uint16_t offset)
{
    setWord(n * 4u, offset);
    setWord(n * 4u + 2, segment);
}

void EmuPc::installFilter(uint16_t segment, const std::vector<uint8_t>& image)
{
    uint32_t at = linear(segment, 0x100);
    write(at, image);
    // Code run before from these bytes (an earlier table, its entry count an instruction's
    // operand) must not run again from the emulator's translation cache.
    check(uc_ctl_remove_cache(uc_, at, at + image.size()), "uc_ctl_remove_cache");
    setWord(linear(segment, 0x1A7), vectorOffset(0x13));
    setWord(linear(segment, 0x1A9), vectorSegment(0x13));
    setVector(0x13, segment, 0x115);
}

std::string EmuPc::rowText(int row, int column, int length) const
{
    std::string s;
    for (int i = 0; i < length; i++)
        s += (char)cellChar(row, column + i);
    return s;
}

void EmuPc::fillScreen(uint8_t ch, uint8_t attr)
{
    std::vector<uint8_t> cells(80 * 25 * 2);
    for (size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = ch;
        cells[i + 1] = attr;
    }
    write(0xB8000, cells);
}

Regs EmuPc::readRegs() const
{
    Regs r;
    struct { int id; uint16_t* v; } words[] = {
        {UC_X86_REG_AX, &r.ax}, {UC_X86_REG_BX, &r.bx}, {UC_X86_REG_CX, &r.cx}, {UC_X86_REG_DX, &r.dx},
        {UC_X86_REG_SI, &r.si}, {UC_X86_REG_DI, &r.di}, {UC_X86_REG_BP, &r.bp}, {UC_X86_REG_SP, &r.sp},
        {UC_X86_REG_DS, &r.ds}, {UC_X86_REG_ES, &r.es}, {UC_X86_REG_SS, &r.ss}, {UC_X86_REG_CS, &r.cs},
        {UC_X86_REG_IP, &r.ip}};
    for (auto& w : words)
        check(uc_reg_read(uc_, w.id, w.v), "uc_reg_read");
    check(uc_reg_read(uc_, UC_X86_REG_EFLAGS, &r.flags), "uc_reg_read");
    return r;
}

void EmuPc::writeRegs(const Regs& r)
{
    struct { int id; uint16_t v; } words[] = {
        {UC_X86_REG_DS, r.ds}, {UC_X86_REG_ES, r.es}, {UC_X86_REG_SS, r.ss}, {UC_X86_REG_CS, r.cs},
        {UC_X86_REG_AX, r.ax}, {UC_X86_REG_BX, r.bx}, {UC_X86_REG_CX, r.cx}, {UC_X86_REG_DX, r.dx},
        {UC_X86_REG_SI, r.si}, {UC_X86_REG_DI, r.di}, {UC_X86_REG_BP, r.bp}, {UC_X86_REG_SP, r.sp}};
    for (auto& w : words)
        check(uc_reg_write(uc_, w.id, &w.v), "uc_reg_write");
    uint32_t ip = r.ip;
    check(uc_reg_write(uc_, UC_X86_REG_EIP, &ip), "uc_reg_write");
    uint32_t flags = r.flags | 0x2;
    check(uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags), "uc_reg_write");
}

// The processor's real-mode interrupt: flags, CS, IP pushed; IF and TF cleared; through the table.
void EmuPc::deliver(uint8_t n)
{
    Regs r = readRegs();
    r.sp = (uint16_t)(r.sp - 6);
    setWord(linear(r.ss, r.sp), r.ip);
    setWord(linear(r.ss, r.sp + 2), r.cs);
    setWord(linear(r.ss, r.sp + 4), (uint16_t)r.flags);
    r.flags &= ~(flagIF | flagTF);
    r.cs = vectorSegment(n);
    r.ip = vectorOffset(n);
    writeRegs(r);
}

void EmuPc::onInterrupt(uc_struct*, uint32_t n, void* self) { ((EmuPc*)self)->deliver((uint8_t)n); }

void EmuPc::onStub(uc_struct*, uint64_t address, uint32_t, void* self)
{
    ((EmuPc*)self)->service((uint8_t)(address - stubStart));
}

void EmuPc::onCode(uc_struct* uc, uint64_t address, uint32_t, void* self)
{
    EmuPc* pc = (EmuPc*)self;
    if (address >= pc->countFrom && address < pc->countTo) {
        pc->instructions++;
        uint16_t sp;
        uc_reg_read(uc, UC_X86_REG_SP, &sp);
        if (sp < pc->lowestSp)
            pc->lowestSp = sp;
    }
}

void EmuPc::onVectorWrite(uc_struct* uc, int, uint64_t, int, int64_t, void* self)
{
    uint32_t flags;
    uc_reg_read(uc, UC_X86_REG_EFLAGS, &flags);
    ((EmuPc*)self)->vectorWritesWithInterruptsOn.push_back(flags & flagIF);
}

void EmuPc::setReturnCarry(bool carry)
{
    Regs r = readRegs();
    uint32_t at = linear(r.ss, r.sp + 4);
    uint16_t flags = word(at);
    setWord(at, carry ? (flags | flagCF) : (flags & ~flagCF));
}

void EmuPc::service(uint8_t n)
{
    Regs r = readRegs();
    switch (n) {
    case 0x13: {
        DiskCall call;
        call.regs = r;
        for (int i = 0; i < 3; i++)
            call.frame[i] = word(linear(r.ss, r.sp + 2 * i));
        diskCalls.push_back(call);
        Regs answer = r;
        answer.flags &= ~flagCF;
        if (r.ah() == 0x08 && (r.dx & 0xFF) >= 0x80 && (r.dx & 0xFF) <= 0x81) {
            const Geometry& g = geometry[(r.dx & 0xFF) - 0x80];
            uint16_t last = (uint16_t)(g.cylinders - 1);
            answer.ax = 0;
            answer.cx = (uint16_t)((last & 0xFF) << 8 | ((last >> 2) & 0xC0) | g.sectors);
            answer.dx = (uint16_t)((g.heads - 1) << 8 | 2);
        } else {
            answer.ax &= 0x00FF;
        }
        if (diskAnswer)
            diskAnswer(answer);
        Regs out = readRegs();
        out.ax = answer.ax; out.bx = answer.bx; out.cx = answer.cx; out.dx = answer.dx;
        out.si = answer.si; out.di = answer.di; out.es = answer.es; out.ds = answer.ds;
        writeRegs(out);
        setReturnCarry(answer.flags & flagCF);
        return;
    }
    case 0x10: video(r); writeRegs(r); return;
    case 0x16:
        if (r.ah() == 0x00) {
            if (keys.empty()) {
                stopReason = "keyboard wait with no key queued";
                uc_emu_stop(uc_);
                return;
            }
            r.ax = keys.front();
            keys.pop_front();
            keysRead++;
            if (onKey)
                onKey();
            writeRegs(r);
            return;
        }
        stopReason = "unexpected keyboard function " + hex(r.ah(), 2);
        uc_emu_stop(uc_);
        return;
    case 0x21: dos(r); return;
    case 0x27:
        residentParagraphsCall++;
        residentDx = r.dx;
        residentCs = word(linear(r.ss, r.sp + 2));
        stopReason = "int 27h";
        uc_emu_stop(uc_);
        return;
    case 0x01: {
        uint16_t ip = word(linear(r.ss, r.sp)), cs = word(linear(r.ss, r.sp + 2));
        traced.push_back(linear(cs, ip));
        if (tracerFollows)
            setWord(linear(r.ss, r.sp + 4), (uint16_t)(word(linear(r.ss, r.sp + 4)) | flagTF));
        return;
    }
    default:
        stopReason = "unexpected interrupt " + hex(n, 2) + " from " +
                     hex(word(linear(r.ss, r.sp + 2))) + ":" + hex(word(linear(r.ss, r.sp)));
        uc_emu_stop(uc_);
    }
}

void EmuPc::video(Regs& r)
{
    VideoCall call;
    call.regs = r;
    auto put = [&](uint8_t ch, uint8_t attr) {
        uint32_t at = 0xB8000 + (cursorRow * 80 + cursorColumn) * 2;
        uint8_t cell[2] = {ch, attr};
        write(at, cell, 2);
    };
    switch (r.ah()) {
    case 0x00:
        videoMode = r.al() & 0x7F;
        if (!(r.al() & 0x80))
            fillScreen(' ', 0x07);
        break;
    case 0x02:
        cursorRow = r.dx >> 8;
        cursorColumn = r.dx & 0xFF;
        break;
    case 0x09: {
        uint8_t row = cursorRow, column = cursorColumn;
        for (int i = 0; i < r.cx; i++) {
            put(r.al(), r.bx & 0xFF);
            if (++cursorColumn == 80) { cursorColumn = 0; cursorRow++; }
        }
        cursorRow = row;
        cursorColumn = column;
        break;
    }
    case 0x0F:
        r.ax = (uint16_t)(80 << 8 | videoMode);
        r.bx = (uint16_t)(r.bx & 0x00FF);
        break;
    case 0x13: {
        uint8_t row = cursorRow, column = cursorColumn;
        cursorRow = r.dx >> 8;
        cursorColumn = r.dx & 0xFF;
        std::vector<uint8_t> text = read(linear(r.es, r.bp), r.cx);
        call.text.assign(text.begin(), text.end());
        for (uint8_t ch : text) {
            if (ch == 0x07)
                continue;   // the bell sounds and takes no cell
            put(ch, r.bx & 0xFF);
            if (++cursorColumn == 80) { cursorColumn = 0; cursorRow++; }
        }
        if (!(r.al() & 1)) { cursorRow = row; cursorColumn = column; }
        break;
    }
    default:
        stopReason = "unexpected video function " + hex(r.ah(), 2);
        uc_emu_stop(uc_);
    }
    videoCalls.push_back(call);
}

void EmuPc::dos(Regs& r)
{
    dosCalls.push_back(r);
    if (onDosCall)
        onDosCall(r);
    switch (r.ah()) {
    case 0x25: setVector(r.al(), r.ds, r.dx); break;
    case 0x35: r.es = vectorSegment(r.al()); r.bx = vectorOffset(r.al()); break;
    case 0x49: releasedBlocks.push_back(r.es); setReturnCarry(false); break;
    case 0x62: r.bx = psp; break;
    case 0x4C:
        exitCode = r.al();
        stopReason = "exit";
        uc_emu_stop(uc_);
        return;
    default:
        stopReason = "unexpected DOS function " + hex(r.ah(), 2);
        uc_emu_stop(uc_);
        return;
    }
    writeRegs(r);
}

Regs EmuPc::run(const std::vector<uint8_t>& code, Regs in)
{
    write(linear(callerSegment, 0), code);
    in.cs = callerSegment;
    in.ip = 0;
    if (!in.ss) {
        in.ss = stackSegment;
        in.sp = callerStackTop;
    }
    stopAt_ = linear(callerSegment, (uint16_t)code.size());
    stopReason.clear();
    writeRegs(in);
    uc_err e = uc_emu_start(uc_, linear(in.cs, in.ip), stopAt_, 0, 5000000);
    Regs out = readRegs();
    if (e != UC_ERR_OK && stopReason.empty())
        stopReason = std::string("emulator: ") + uc_strerror(e);
    finished = stopReason.empty() && linear(out.cs, out.ip) == stopAt_;
    if (!finished && stopReason.empty())
        stopReason = "did not come back (at " + hex(out.cs) + ":" + hex(out.ip) + ")";
    return out;
}

Regs EmuPc::start(uint16_t segment, uint16_t offset, Regs in, bool farCall)
{
    uint8_t nop = 0x90;
    write(linear(callerSegment, 0), &nop, 1);
    if (!in.ss) {
        in.ss = stackSegment;
        in.sp = callerStackTop;
    }
    if (farCall) {
        in.sp = (uint16_t)(in.sp - 4);
        setWord(linear(in.ss, in.sp), 0);
        setWord(linear(in.ss, in.sp + 2), callerSegment);
    }
    in.cs = segment;
    in.ip = offset;
    stopAt_ = linear(callerSegment, 0);
    stopReason.clear();
    writeRegs(in);
    uc_err e = uc_emu_start(uc_, linear(in.cs, in.ip), stopAt_, 0, 5000000);
    Regs out = readRegs();
    if (e != UC_ERR_OK && stopReason.empty())
        stopReason = std::string("emulator: ") + uc_strerror(e);
    finished = stopReason.empty() && linear(out.cs, out.ip) == stopAt_;
    return out;
}
