// The extended disk functions (disk address packet at DS:SI) governed by the table: the packet's
// first sector becomes a cylinder, head and sector by the drive's geometry (function 08h of the
// previous handler), and 42h is judged as a classic read, 43h as a classic write of that address.
// Beyond cylinder 1023 the drive's last interval governs, and so it does for reads of sector 2^32
// and above, while writes there are refused. A packet that does not lie whole in its segment is
// refused before anything else, for the BIOS reads it past the segment's end while 16-bit offsets
// would wrap to the segment's start. A table too long to
// leave room for the routine behind its mode bytes gets the fallback instead: every extended write
// brings the warning and is refused, extended reads are refused only when the table holds a Hidden
// interval. 41h, 44h (verify), 45h-48h pass unchanged.
#include "tests/emu/filter_fixture.h"

#include <functional>

namespace {

// The stub BIOS: drive 80h 16 heads x 63 sectors, drive 81h 255 x 63.
uint8_t headsOf(uint8_t drive) { return drive == 0x81 ? 255 : 16; }

uint64_t lbaOf(uint8_t drive, uint16_t cylinder, uint8_t head, uint8_t sector)
{
    return ((uint64_t)cylinder * headsOf(drive) + head) * 63 + sector - 1;
}

// A table as the survey lays one out, on both hard disks.
const std::vector<Entry> twoDisks = {
    {keyOf({0x00, 0, 0, 1}), modeWrite},        // the floppy drives
    {keyOf({0x80, 0, 0, 1}), modeSystem},       // MBR of 80h
    {keyOf({0x80, 0, 1, 1}), modeSystem},       // boot sector of C
    {keyOf({0x80, 0, 1, 2}), modeWrite},        // C's data area
    {keyOf({0x80, 200, 0, 1}), modeRead},
    {keyOf({0x80, 400, 0, 1}), modeHidden},
    {keyOf({0x80, 600, 0, 1}), modeIgnore},
    {keyOf({0x80, 1000, 0, 1}), modeRead},      // the last interval of 80h
    {keyOf({0x81, 0, 0, 1}), modeSystem},       // MBR of 81h
    {keyOf({0x81, 0, 1, 1}), modeWrite},
    {keyOf({0x81, 700, 200, 30}), modeHidden},
    {keyOf({0x81, 1023, 254, 63}), modeRead},   // the last interval of 81h, where LBA partitions start
};

class ExtendedTest : public FilterTest {
protected:
    void SetUp() override { pc.geometry[1].heads = 255; }

    // An extended request: AL and DH carry nothing for these functions, so they hold marks that
    // must come back; the packet lies at DS:SI.
    Regs extended(uint8_t function, uint8_t drive, uint64_t lba, uint16_t count = 3)
    {
        Regs r = chsRequest(function, 0x5A, {drive, 0, 0x33, 1});
        writePacket(r, lba, count);
        return r;
    }
    std::vector<uint8_t> packetNow(const Regs& r) { return pc.read(EmuPc::linear(r.ds, r.si), 16); }

    // Runs the request and checks what each outcome promises in the extended functions' terms:
    // passed with the caller's registers, flags and packet; refused or warned with AH 03h, CF set;
    // faked with AH 00h, CF clear; the packet and every other register as the caller gave them.
    Outcome run(const Regs& in, uint64_t lba, uint16_t count, const std::string& where)
    {
        std::string why;
        Outcome o = outcomeOf(in, &why);
        EXPECT_EQ(why, "") << where;
        EXPECT_EQ(packetNow(in), packetOf(lba, count)) << where;
        if (const DiskCall* call = passedCall(in)) {
            expectPassedOnAsGiven(in, *call, where);
        } else {
            EXPECT_EQ(lastOut.al(), in.al()) << where;
            expectKeptButAx(in, lastOut);
        }
        return o;
    }
};

struct ExtendedCase {
    const char* name;
    uint8_t function;
    uint8_t drive;
    uint64_t lba;
    Outcome expected;
};

TEST_F(ExtendedTest, TheTableGovernsTheFirstSectorOfAnExtendedRequest)
{
    const uint64_t beyond1023On80 = (uint64_t)1024 * 16 * 63, beyond1023On81 = (uint64_t)1024 * 255 * 63;
    const ExtendedCase cases[] = {
        {"write of the System boot sector of C", 0x43, 0x80, lbaOf(0x80, 0, 1, 1), warned},
        {"read of the System boot sector of C", 0x42, 0x80, lbaOf(0x80, 0, 1, 1), passed},
        {"write of the MBR", 0x43, 0x80, 0, warned},
        {"write of C's first data sector", 0x43, 0x80, lbaOf(0x80, 0, 1, 2), passed},
        {"write inside C's data area", 0x43, 0x80, lbaOf(0x80, 150, 9, 40), passed},
        {"write of the last sector below a Read interval", 0x43, 0x80, lbaOf(0x80, 199, 15, 63), passed},
        {"write of the first sector of a Read interval", 0x43, 0x80, lbaOf(0x80, 200, 0, 1), refused},
        {"read of a Read interval", 0x42, 0x80, lbaOf(0x80, 300, 4, 4), passed},
        {"read of a Hidden interval", 0x42, 0x80, lbaOf(0x80, 400, 0, 1), refused},
        {"write of a Hidden interval", 0x43, 0x80, lbaOf(0x80, 599, 15, 63), refused},
        {"write of an Ignore interval", 0x43, 0x80, lbaOf(0x80, 600, 0, 1), faked},
        {"read of an Ignore interval", 0x42, 0x80, lbaOf(0x80, 999, 15, 63), passed},
        {"write of cylinder 1023, last sector", 0x43, 0x80, beyond1023On80 - 1, refused},
        {"write past cylinder 1023: the drive's last interval", 0x43, 0x80, beyond1023On80, refused},
        {"read far past cylinder 1023", 0x42, 0x80, 0xFFFFFFFFu, passed},
        {"write with the upper 32 bits set: refused", 0x43, 0x80, ((uint64_t)1 << 32) + 63, refused},
        {"write with only the top bit set", 0x43, 0x80, (uint64_t)1 << 63, refused},
        {"read with the upper 32 bits set: the drive's last interval", 0x42, 0x80, ((uint64_t)1 << 32) + 63, passed},
        {"255 heads: write of the MBR of 81h", 0x43, 0x81, 0, warned},
        {"255 heads: write of its first data sector", 0x43, 0x81, lbaOf(0x81, 0, 1, 1), passed},
        {"255 heads: read just below a Hidden interval", 0x42, 0x81, lbaOf(0x81, 700, 200, 29), passed},
        {"255 heads: read of its first sector", 0x42, 0x81, lbaOf(0x81, 700, 200, 30), refused},
        {"255 heads: read of head 254 in that interval", 0x42, 0x81, lbaOf(0x81, 1023, 254, 62), refused},
        {"255 heads: write where LBA partitions start", 0x43, 0x81, lbaOf(0x81, 1023, 254, 63), refused},
        {"255 heads: write past cylinder 1023", 0x43, 0x81, beyond1023On81 + 100000, refused},
    };
    install(twoDisks);
    for (const ExtendedCase& c : cases) {
        Regs in = extended(c.function, c.drive, c.lba);
        Outcome o = run(in, c.lba, 3, c.name);
        EXPECT_EQ(std::string(outcomeName(o)), outcomeName(c.expected)) << c.name;
        if (o == warned)
            EXPECT_EQ(pc.videoCalls[4].text, std::string("protected fields writing ! \aPress ESC")) << c.name;
        // The geometry came from the previous handler, asked as an interrupt asks it.
        ASSERT_FALSE(pc.diskCalls.empty()) << c.name;
        const DiskCall& query = pc.diskCalls[0];
        EXPECT_EQ(query.regs.ah(), 0x08) << c.name;
        EXPECT_EQ(query.regs.dx & 0xFF, c.drive) << c.name;
        EXPECT_FALSE(query.regs.flags & flagIF) << c.name;
    }
}

// Where the drive's last interval lets everything pass or fakes writes, the sectors the cylinder
// numbers cannot reach show what governs them: the last interval, but a write with the upper 32 bits
// set is refused, since a BIOS that drops them would write near the start of the disk. Sector heads
// x sectors x 65536 is the first whose cylinder does not fit the routine's 16-bit division.
TEST_F(ExtendedTest, SectorsPastTheCylindersAreTheLastIntervalsAndWritesPast2To32AreRefused)
{
    const uint64_t overflowOn80 = (uint64_t)16 * 63 * 65536, overflowOn81 = (uint64_t)255 * 63 * 65536;
    struct {
        uint8_t last80, last81;   // modes of each drive's last interval
        struct {
            const char* name;
            uint8_t function, drive;
            uint64_t lba;
            Outcome expected;
        } cases[10];
    } tables[] = {
        {modeWrite, modeIgnore, {
            {"read, upper bits set, last interval Write", 0x42, 0x80, (uint64_t)1 << 32, passed},
            {"write, upper bits set, last interval Write", 0x43, 0x80, (uint64_t)1 << 32, refused},
            {"write, upper bits set, last interval Ignore", 0x43, 0x81, ((uint64_t)1 << 32) + 1, refused},
            {"write, 16 heads, where the division would overflow", 0x43, 0x80, overflowOn80, passed},
            {"read, 16 heads, where the division would overflow", 0x42, 0x80, overflowOn80, passed},
            {"write, 16 heads, cylinder 65535", 0x43, 0x80, overflowOn80 - 1, passed},
            {"write, 255 heads, where the division would overflow", 0x43, 0x81, overflowOn81, faked},
            {"read, 255 heads, where the division would overflow", 0x42, 0x81, overflowOn81, passed},
            {"write, 255 heads, cylinder 65535", 0x43, 0x81, overflowOn81 - 1, faked},
            {"write, 255 heads, the last sector below 2^32", 0x43, 0x81, 0xFFFFFFFFu, faked},
        }},
        {modeHidden, modeRead, {
            {"read, upper bits set, last interval Hidden", 0x42, 0x80, (uint64_t)1 << 32, refused},
            {"read, upper bits set, last interval Read", 0x42, 0x81, (uint64_t)3 << 40, passed},
            {"write, upper bits set, last interval Read", 0x43, 0x81, (uint64_t)3 << 40, refused},
            {"read, 16 heads, where the division would overflow", 0x42, 0x80, overflowOn80, refused},
            {"read, 255 heads, where the division would overflow", 0x42, 0x81, overflowOn81, passed},
            {"write, 255 heads, where the division would overflow", 0x43, 0x81, overflowOn81, refused},
            {"read, 16 heads, below the last interval", 0x42, 0x80, 63, passed},
            {"read, 255 heads, below the last interval", 0x42, 0x81, 63, passed},
            {"write, 16 heads, below the last interval", 0x43, 0x80, 63, passed},
            {"write, 255 heads, below the last interval", 0x43, 0x81, 63, passed},
        }},
    };
    for (auto& t : tables) {
        install({{keyOf({0x80, 0, 0, 1}), modeWrite}, {keyOf({0x80, 1000, 0, 1}), t.last80},
                 {keyOf({0x81, 0, 0, 1}), modeWrite}, {keyOf({0x81, 1000, 0, 1}), t.last81}});
        for (auto& c : t.cases) {
            Regs in = extended(c.function, c.drive, c.lba);
            EXPECT_EQ(std::string(outcomeName(run(in, c.lba, 3, c.name))), outcomeName(c.expected)) << c.name;
        }
    }
}

// The BIOS reads the packet at the linear address DS x 16 + SI, past the segment's end where
// 16-bit offsets would wrap to DS:0000. A packet that does not lie whole in its segment is refused,
// for reads and writes alike, untouched, before anything reaches the previous handler; one that
// ends on the segment's last byte is judged as any other.
TEST_F(ExtendedTest, APacketPastItsSegmentsEndIsRefusedUntouched)
{
    install(twoDisks);
    const uint64_t dataOfC = lbaOf(0x80, 0, 1, 2);
    for (uint16_t si : {0xFFF1, 0xFFF4, 0xFFF8, 0xFFFF})
        for (uint8_t f : {0x42, 0x43}) {
            Regs in = extended(f, 0x80, 0);   // the BIOS would write the MBR ...
            in.ds = 0x6000;
            in.si = si;
            pc.write(EmuPc::linear(0x6000, 0), packetOf(dataOfC, 3));   // ... judged by C's data
            writePacket(in, 0, 3);   // at the linear address, on into 7000:0000
            std::string where = "packet at 6000:" + hex(si) + ", function " + hex(f, 2);
            std::string why;
            Outcome o = outcomeOf(in, &why);
            EXPECT_EQ(why, "") << where;
            EXPECT_EQ(std::string(outcomeName(o)), outcomeName(refused)) << where;
            EXPECT_TRUE(pc.diskCalls.empty()) << where << ": reached the previous handler";
            EXPECT_EQ(packetNow(in), packetOf(0, 3)) << where;
            EXPECT_EQ(pc.read(EmuPc::linear(0x6000, 0), 16), packetOf(dataOfC, 3)) << where;
            expectKeptButAx(in, lastOut);
        }
    struct { uint64_t lba; Outcome expected; } whole[] = {{dataOfC, passed}, {0, warned}};
    for (auto& c : whole) {
        Regs in = extended(0x43, 0x80, c.lba);
        in.ds = 0x6000;
        in.si = 0xFFF0;
        writePacket(in, c.lba, 3);
        std::string where = "packet at 6000:FFF0, sector " + std::to_string(c.lba);
        EXPECT_EQ(std::string(outcomeName(run(in, c.lba, 3, where))), outcomeName(c.expected)) << where;
    }
}

TEST_F(ExtendedTest, WithoutTheDrivesGeometryTheRequestIsRefused)
{
    struct {
        const char* name;
        std::function<void(Regs&)> answer;   // to function 08h
    } cases[] = {
        {"function 08h fails", [](Regs& r) { r.ax = 0x0700; r.flags |= flagCF; }},
        {"no sectors per track", [](Regs& r) { r.cx &= 0xFFC0; }},
    };
    install({{0, modeWrite}});
    for (auto& c : cases)
        for (uint8_t f : {0x42, 0x43}) {
            pc.diskAnswer = [&](Regs& r) {
                if (pc.diskCalls.back().regs.ah() == 0x08)
                    c.answer(r);
            };
            Regs in = extended(f, 0x80, 1000);
            std::string where = std::string(c.name) + ", function " + hex(f, 2);
            EXPECT_EQ(std::string(outcomeName(run(in, 1000, 3, where))), outcomeName(refused)) << where;
        }
}

TEST_F(ExtendedTest, AFloppyDrivesAnswerToFunction08hLeavesTheCallersRegisters)
{
    // Function 08h of a floppy drive also sets BL, ES:DI (its parameter table).
    pc.diskAnswer = [this](Regs& r) {
        if (pc.diskCalls.back().regs.ah() != 0x08)
            return;
        r.ax = 0;
        r.bx = 0x0004;
        r.cx = 0x4F12;   // 80 cylinders, 18 sectors
        r.dx = 0x0102;   // 2 heads, 2 drives
        r.es = 0xF000;
        r.di = 0xEFC7;
    };
    install({{keyOf({0x00, 0, 0, 1}), modeWrite}, {keyOf({0x00, 40, 1, 1}), modeRead}});
    struct { uint64_t lba; Outcome expected; } cases[] = {
        {(40 * 2 + 1) * 18 - 1, passed}, {(40 * 2 + 1) * 18, refused}, {2879, refused}};
    for (auto& c : cases) {
        Regs in = extended(0x43, 0x00, c.lba);
        std::string where = "floppy sector " + std::to_string(c.lba);
        EXPECT_EQ(std::string(outcomeName(run(in, c.lba, 3, where))), outcomeName(c.expected)) << where;
    }
}

// The routine stands wherever the table ends, up to the largest table that leaves room for it;
// one row more and the fallback takes over.
TEST_F(ExtendedTest, TheRoutineWorksBehindEveryTableThatHasRoomForItAndTheFallbackBeyond)
{
    const size_t routineLength = EmuPc::routineFile().size();
    const int largest = (int)(250 - routineLength) / 5;
    ASSERT_GE(largest, 26) << "a table of the command line's 26 rows must get the routine";
    // n - 1 floppy rows (Write, or Hidden for the last of them), then 80h from cylinder 500 on Read.
    auto table = [](int n, uint8_t lastFloppy) {
        std::vector<Entry> t;
        for (int i = 0; i < n - 1; i++)
            t.push_back({keyOf({0x00, (uint16_t)i, 0, 1}), i == n - 2 ? lastFloppy : modeWrite});
        t.push_back({keyOf({0x80, 500, 0, 1}), modeRead});
        return t;
    };
    struct {
        int n;
        uint8_t lastFloppy;
        Outcome writeBelow500, writeAbove, readAbove;
    } cases[] = {
        {2, modeWrite, passed, refused, passed},
        {19, modeWrite, passed, refused, passed},
        {largest, modeWrite, passed, refused, passed},
        {largest, modeHidden, refused, refused, passed},   // below 500: the floppies' last row
        {largest + 1, modeWrite, warned, warned, passed},  // the fallback
        {largest + 1, modeHidden, warned, warned, refused},
        {50, modeIgnore, warned, warned, passed},
        {50, 7, warned, warned, refused},                  // a byte that is no mode counts as Hidden
    };
    for (auto& c : cases) {
        install(table(c.n, c.lastFloppy));
        struct { uint8_t function; uint64_t lba; Outcome expected; } requests[] = {
            {0x43, lbaOf(0x80, 100, 0, 1), c.writeBelow500},
            {0x43, lbaOf(0x80, 700, 0, 1), c.writeAbove},
            {0x42, lbaOf(0x80, 700, 0, 1), c.readAbove},
        };
        for (auto& r : requests) {
            Regs in = extended(r.function, 0x80, r.lba);
            std::string where = std::to_string(c.n) + " entries, function " + hex(r.function, 2) + ", sector " +
                                std::to_string(r.lba);
            Outcome o = outcomeOf(in, nullptr);
            EXPECT_EQ(std::string(outcomeName(o)), outcomeName(r.expected)) << where;
            // The fallback asks nothing of the previous handler.
            size_t queries = c.n > largest ? 0 : 1;
            EXPECT_EQ(pc.diskCalls.size(), queries + (o == passed)) << where;
        }
    }
}

TEST_F(ExtendedTest, TheOtherExtendedFunctionsPassUnchangedEvenWithHiddenIntervals)
{
    install({{0, modeHidden}});
    for (uint8_t f : {0x41, 0x44, 0x45, 0x46, 0x47, 0x48}) {
        Regs in = extended(f, 0x80, 63, 1);
        in.bx = 0x55AA;
        Regs out = request(in);
        ASSERT_TRUE(pc.finished) << pc.stopReason;
        ASSERT_EQ(pc.diskCalls.size(), 1u) << hex(f, 2);
        EXPECT_EQ(pc.diskCalls[0].regs.ax, in.ax) << hex(f, 2);
        EXPECT_EQ(pc.diskCalls[0].regs.bx, 0x55AA) << hex(f, 2);
        EXPECT_EQ(pc.diskCalls[0].regs.si, in.si) << hex(f, 2);
        EXPECT_FALSE(pc.diskCalls[0].regs.flags & flagIF) << hex(f, 2);
        EXPECT_EQ(out.ah(), 0x00) << hex(f, 2);
        EXPECT_EQ(packetNow(in), packetOf(63, 1)) << hex(f, 2);
    }
}

}  // namespace
