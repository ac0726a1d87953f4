// The anti-tracing check: a caller that single-steps into the filter never reaches the previous
// handler; a caller that is not traced, or that steps over the interrupt, notices nothing.
#include "tests/emu/filter_fixture.h"

namespace {

const uint32_t previousHandler = EmuPc::linear(stubSegment, stubBase + 0x13);

// pushf / call far 1000:0115 with TF set: the handler runs traced, the tracer follows everywhere.
std::vector<uint8_t> tracedCall() { return {0x9C, 0x9A, 0x15, 0x01, 0x00, 0x10}; }

TEST_F(FilterTest, ATracedRequestNeverReachesThePreviousHandler)
{
    for (uint8_t mode : {modeWrite, modeRead}) {
        EmuPc fresh;
        fillTable(image, {{0, mode}});
        fresh.installFilter(filterSegment, image);
        fresh.tracerFollows = true;
        fresh.keys.assign({escKey});
        Regs in = chsRequest(0x02, 1, {0x80, 0, 0, 1});
        in.flags |= flagTF;
        Regs out = fresh.run(tracedCall(), in);
        ASSERT_TRUE(fresh.finished) << fresh.stopReason;
        EXPECT_TRUE(fresh.diskCalls.empty());
        ASSERT_FALSE(fresh.traced.empty());
        EXPECT_GE(fresh.traced[1], EmuPc::linear(filterSegment, 0x115));   // it did step inside
        for (uint32_t a : fresh.traced) {
            EXPECT_NE(a, previousHandler);
            EXPECT_NE(a, EmuPc::linear(filterSegment, 0x1A6)) << "at the far jump";
        }
        EXPECT_EQ(out.ah(), 0x03);
        EXPECT_TRUE(out.carry());
        EXPECT_EQ(fresh.rowText(1, 9, 57), "No tracing allowed ! protected fields writing ! Press ESC");
        EXPECT_EQ(fresh.cellAttr(1, 9), 0xCF);
        EXPECT_EQ(out.bx, in.bx);
        EXPECT_EQ(out.di, in.di);   // the slot the check uses is put back
        EXPECT_EQ(out.si, in.si);
    }
}

TEST_F(FilterTest, AnUntracedFarCallIsServedAsUsual)
{
    install({{0, modeWrite}});
    Regs in = chsRequest(0x03, 1, {0x80, 0, 0, 1});
    Regs out = pc.run(tracedCall(), in);
    ASSERT_TRUE(pc.finished) << pc.stopReason;
    EXPECT_EQ(pc.diskCalls.size(), 1u);
    EXPECT_TRUE(pc.videoCalls.empty());
    EXPECT_FALSE(out.carry());
}

TEST_F(FilterTest, SteppingOverTheInterruptIsNotTracing)
{
    install({{0, modeWrite}});
    Regs in = chsRequest(0x03, 1, {0x80, 0, 0, 1});
    in.flags |= flagTF;
    Regs out = pc.run({0xCD, 0x13, 0x90, 0x90}, in);   // the tracer does not follow into handlers
    ASSERT_TRUE(pc.finished) << pc.stopReason;
    EXPECT_EQ(pc.diskCalls.size(), 1u);
    EXPECT_TRUE(pc.videoCalls.empty());
    EXPECT_FALSE(out.carry());
    for (uint32_t a : pc.traced)
        EXPECT_EQ(a >> 4 & 0xF000, callerSegment & 0xF000) << hex(a, 5);
}

}  // namespace
