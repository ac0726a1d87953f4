// The extended disk functions (disk address packet at DS:SI). The filter cannot turn a packet's
// sector number into an interval within its fixed size, so it never passes on what it cannot
// check: 43h (write) brings the warning and is refused whatever the table; 42h (read) is refused
// when the table holds a Hidden interval; 41h, 44h (verify), 45h-48h pass unchanged.
#include "tests/emu/filter_fixture.h"

namespace {

const uint32_t systemBoot = keyOf({0x80, 0, 1, 1});

class ExtendedTest : public FilterTest {
protected:
    std::vector<uint8_t> packet = {16, 0, 8, 0, 0x34, 0x12, 0x00, 0x70, 63, 0, 0, 0, 0, 0, 0, 0};

    Regs extended(uint8_t function, uint32_t lba, uint16_t count) { return extended(pc, function, lba, count); }
    Regs extended(EmuPc& m, uint8_t function, uint32_t lba, uint16_t count)
    {
        Regs r = chsRequest(function, 0, {0x80, 0, 0, 1});
        r.dx = 0x0080;
        packet[2] = (uint8_t)count;
        packet[3] = (uint8_t)(count >> 8);
        for (int b = 0; b < 4; b++)
            packet[8 + b] = (uint8_t)(lba >> (8 * b));
        m.write(EmuPc::linear(r.ds, r.si), packet);
        return r;
    }
    std::vector<uint8_t> packetNow(const EmuPc& m, const Regs& r) { return m.read(EmuPc::linear(r.ds, r.si), 16); }
    std::vector<uint8_t> packetNow(const Regs& r) { return packetNow(pc, r); }
    void expectUnchanged(const Regs& in, const Regs& out, const EmuPc& m)
    {
        EXPECT_EQ(out.al(), in.al());
        expectKeptButAx(in, out);
        EXPECT_EQ(packetNow(m, in), packet);
    }
};

TEST_F(ExtendedTest, AnExtendedWriteBringsTheWarningAndIsRefusedWhateverTheTable)
{
    struct { const char* name; std::vector<Entry> table; uint32_t lba; uint16_t count; } cases[] = {
        {"the boot sector of a System row", {{0x80000001, modeSystem}, {systemBoot, modeSystem},
                                              {keyOf({0x80, 0, 1, 2}), modeWrite}}, 63, 1},
        {"from a Write interval into a Read interval", {{0x80000001, modeWrite}, {keyOf({0x80, 5, 0, 1}), modeRead}},
         5 * 16 * 63 - 2, 4},
        {"beyond cylinder 1023", {{0x80000001, modeWrite}, {keyOf({0x80, 900, 0, 1}), modeRead}}, 20000000, 1},
        {"a table of Write alone", {{0, modeWrite}}, 100, 1},
        {"no table", {}, 100, 1},
    };
    for (auto& c : cases) {
        EmuPc m;
        std::vector<uint8_t> bytes = EmuPc::imageFile();
        fillTable(bytes, c.table);
        m.installFilter(filterSegment, bytes);
        Regs in = extended(m, 0x43, c.lba, c.count);
        m.keys.assign({escKey});
        Regs out = m.interrupt(0x13, in);
        ASSERT_TRUE(m.finished) << c.name << ": " << m.stopReason;
        EXPECT_TRUE(m.diskCalls.empty()) << c.name;
        ASSERT_EQ(m.videoCalls.size(), 6u) << c.name;
        EXPECT_EQ(m.videoCalls[4].text, std::string("protected fields writing ! \aPress ESC")) << c.name;
        EXPECT_EQ(out.ah(), 0x03) << c.name;
        EXPECT_TRUE(out.carry()) << c.name;
        expectUnchanged(in, out, m);
    }
}

TEST_F(ExtendedTest, AnExtendedReadIsRefusedWhenAnyIntervalIsHidden)
{
    install({{0x80000001, modeWrite}, {systemBoot, modeSystem}, {keyOf({0x81, 0, 0, 1}), modeHidden}});
    Regs in = extended(0x42, 63, 2);
    Regs out = request(in);
    ASSERT_TRUE(pc.finished) << pc.stopReason;
    EXPECT_TRUE(pc.diskCalls.empty());
    EXPECT_TRUE(pc.videoCalls.empty());
    EXPECT_EQ(out.ah(), 0x03);
    EXPECT_TRUE(out.carry());
    expectUnchanged(in, out, pc);
}

TEST_F(ExtendedTest, AnExtendedReadPassesWhenNothingIsHidden)
{
    for (auto table : {std::vector<Entry>{{0x80000001, modeSystem}, {systemBoot, modeRead}, {0x81000001, modeIgnore}},
                       std::vector<Entry>{}}) {
        EmuPc m;
        std::vector<uint8_t> bytes = EmuPc::imageFile();
        fillTable(bytes, table);
        m.installFilter(filterSegment, bytes);
        Regs in = extended(m, 0x42, 63, 2);
        in.flags = 0x0002 | flagIF | flagZF;
        m.interrupt(0x13, in);
        ASSERT_TRUE(m.finished) << m.stopReason;
        ASSERT_EQ(m.diskCalls.size(), 1u);
        const DiskCall& call = m.diskCalls[0];
        EXPECT_EQ(call.regs.ax, in.ax);
        EXPECT_EQ(call.regs.dx, in.dx);
        EXPECT_EQ(call.regs.ds, in.ds);
        EXPECT_EQ(call.regs.si, in.si);
        EXPECT_EQ(call.regs.cx, in.cx);
        EXPECT_EQ(call.regs.es, in.es);
        EXPECT_EQ(call.regs.sp, callerStackTop - 6);
        EXPECT_EQ(hex(call.regs.flags & 0xFFF), hex((in.flags & ~flagIF) & 0xFFF));
        EXPECT_EQ(call.frame[2], (uint16_t)in.flags);
        EXPECT_EQ(packetNow(m, in), packet);
    }
}

TEST_F(ExtendedTest, TheOtherExtendedFunctionsPassUnchangedEvenWithHiddenIntervals)
{
    install({{0, modeHidden}});
    for (uint8_t f : {0x41, 0x44, 0x45, 0x46, 0x47, 0x48}) {
        Regs in = extended(f, 63, 1);
        in.bx = 0x55AA;
        Regs out = request(in);
        ASSERT_TRUE(pc.finished) << pc.stopReason;
        ASSERT_EQ(pc.diskCalls.size(), 1u) << hex(f, 2);
        EXPECT_EQ(pc.diskCalls[0].regs.ax, in.ax) << hex(f, 2);
        EXPECT_EQ(pc.diskCalls[0].regs.bx, 0x55AA) << hex(f, 2);
        EXPECT_EQ(pc.diskCalls[0].regs.si, in.si) << hex(f, 2);
        EXPECT_FALSE(pc.diskCalls[0].regs.flags & flagIF) << hex(f, 2);
        EXPECT_EQ(out.ah(), 0x00) << hex(f, 2);
        EXPECT_EQ(packetNow(in), packet) << hex(f, 2);
    }
}

}  // namespace
