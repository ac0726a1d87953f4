// A small PC around the resident image's real bytes, in the unicorn x86 emulator.
//
// Real-mode interrupts (software interrupts and the single-step trap) are delivered through the
// interrupt vector table as the processor does. Every vector starts out at a one-byte IRET stub at
// F000:0100+n; when a stub runs, the matching stub service below acts on the registers first:
//  - int 13h: the "previous handler", a BIOS disk service that records how it was entered and
//    answers as the test says (geometry for function 08h, status 0 otherwise);
//  - int 10h: video functions 00h, 02h, 09h, 0Fh and 13h over text memory at B800h;
//  - int 16h: keyboard function 00h from a queue (an empty queue stops the run);
//  - int 21h: DOS functions 25h, 35h, 49h, 4Ch, 62h; int 27h: stay resident (stops the run);
//  - int 01h: a tracer that records every trapped address and goes on tracing.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

struct uc_struct;

struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, sp = 0;
    uint16_t ds = 0, es = 0, ss = 0, cs = 0, ip = 0;
    uint32_t flags = 0x0002;
    uint8_t ah() const { return ax >> 8; }
    uint8_t al() const { return ax & 0xFF; }
    bool carry() const { return flags & 0x001; }
};

enum : uint32_t { flagCF = 0x001, flagZF = 0x040, flagSF = 0x080, flagTF = 0x100, flagIF = 0x200, flagDF = 0x400 };

struct DiskCall {
    Regs regs;               // as the previous handler was entered
    uint16_t frame[3];       // IP, CS, flags on top of its stack
};

struct VideoCall {
    Regs regs;
    std::string text;        // function 13h: the string at ES:BP
};

struct Geometry {
    uint16_t cylinders = 1024;   // reported as the highest cylinder number, cylinders - 1
    uint8_t heads = 16;
    uint8_t sectors = 63;
};

// Where things sit in the machine.
enum : uint16_t {
    stubSegment = 0xF000, stubBase = 0x0100,
    callerSegment = 0x3000,      // the requesting program's code
    stackSegment = 0x5000, callerStackTop = 0x1000,
};

class EmuPc {
public:
    EmuPc();
    ~EmuPc();
    EmuPc(const EmuPc&) = delete;
    EmuPc& operator=(const EmuPc&) = delete;

    static uint32_t linear(uint16_t segment, uint16_t offset) { return (uint32_t)segment * 16 + offset; }
    static std::vector<uint8_t> imageFile();     // build/driver/image.bin
    static std::vector<uint8_t> routineFile();   // build/driver/extended_request.bin
    static std::vector<uint8_t> oneWarningFile();   // build/driver/one_warning.bin

    void write(uint32_t address, const void* bytes, size_t length);
    void write(uint32_t address, const std::vector<uint8_t>& bytes) { write(address, bytes.data(), bytes.size()); }
    std::vector<uint8_t> read(uint32_t address, size_t length) const;
    uint8_t byte(uint32_t address) const;
    uint16_t word(uint32_t address) const;
    void setWord(uint32_t address, uint16_t value);
    uint16_t vectorOffset(uint8_t n) const { return word(n * 4u); }
    uint16_t vectorSegment(uint8_t n) const { return word(n * 4u + 2); }
    void setVector(uint8_t n, uint16_t segment, uint16_t offset);
    uint16_t stubOffset(uint8_t n) const { return (uint16_t)(stubBase + n); }

    // The image made resident by hand: bytes at segment:0x100 (program mode layout), the vector
    // pointing at segment:0115h, savedVector at the vector found before. May be called again with
    // another image once the vector points back at the stub BIOS.
    void installFilter(uint16_t segment, const std::vector<uint8_t>& image);

    // Runs `code` placed at callerSegment:0 with the registers given (CS:IP and SS:SP are set
    // here unless `keepStack`), until execution reaches the end of the code. Returns the registers
    // at the end. `finished` tells whether the end was reached (not stopped by a stub or a fault).
    Regs run(const std::vector<uint8_t>& code, Regs in);
    // The usual case: one "int n" instruction.
    Regs interrupt(uint8_t n, Regs in) { return run({0xCD, n}, in); }
    // Starts at segment:offset, as DOS would start a program or call a driver, until a stub stops
    // the run or the far return lands at callerSegment:0 (pushed as the return address).
    Regs start(uint16_t segment, uint16_t offset, Regs in, bool farCall);

    bool finished = false;
    std::string stopReason;

    // Counting: instructions executed inside [countFrom, countTo) (linear), and the lowest SP seen
    // there.
    uint32_t countFrom = 0, countTo = 0;
    uint64_t instructions = 0;
    uint16_t lowestSp = 0xFFFF;

    // int 13h previous handler
    std::vector<DiskCall> diskCalls;
    std::function<void(Regs&)> diskAnswer;         // default: AH = 0, CF = 0; 08h: geometry
    Geometry geometry[2];                          // drives 80h and 81h

    // video
    std::vector<VideoCall> videoCalls;
    uint8_t videoMode = 3;
    uint8_t cursorRow = 0, cursorColumn = 0;
    uint8_t cellChar(int row, int column) const { return byte(0xB8000 + (row * 80 + column) * 2); }
    uint8_t cellAttr(int row, int column) const { return byte(0xB8000 + (row * 80 + column) * 2 + 1); }
    std::string rowText(int row, int column, int length) const;
    void fillScreen(uint8_t ch, uint8_t attr);

    // keyboard
    std::deque<uint16_t> keys;
    int keysRead = 0;
    std::function<void()> onKey;                   // called as each key is handed over

    // DOS
    uint16_t psp = 0;
    std::vector<Regs> dosCalls;                    // as each call was entered
    std::function<void(const Regs&)> onDosCall;    // called as each call is entered
    std::vector<uint16_t> releasedBlocks;
    int exitCode = -1;
    int residentParagraphsCall = 0;
    uint16_t residentDx = 0, residentCs = 0;

    // writes to the interrupt 13h vector (linear 4Ch-4Fh): whether interrupts were enabled
    std::vector<bool> vectorWritesWithInterruptsOn;

    // tracer (int 1): addresses trapped
    std::vector<uint32_t> traced;
    bool tracerFollows = false;                   // sets TF again in every frame it returns to

private:
    uc_struct* uc_;
    Regs readRegs() const;
    void writeRegs(const Regs& r);
    void deliver(uint8_t n);
    void service(uint8_t n);
    void setReturnCarry(bool carry);
    void video(Regs& r);
    void dos(Regs& r);
    static void onInterrupt(uc_struct* uc, uint32_t n, void* self);
    static void onStub(uc_struct* uc, uint64_t address, uint32_t size, void* self);
    static void onCode(uc_struct* uc, uint64_t address, uint32_t size, void* self);
    static void onVectorWrite(uc_struct* uc, int type, uint64_t address, int size, int64_t value, void* self);
    uint32_t stopAt_ = 0;
};

std::string hex(uint32_t value, int digits = 4);
