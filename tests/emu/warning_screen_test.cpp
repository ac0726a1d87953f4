// The warning screen of a System write: the video calls, the text memory it leaves, and the wait
// for ESC.
#include "tests/emu/filter_fixture.h"

namespace {

class WarningScreenTest : public FilterTest {
protected:
    void SetUp() override { install({{0, modeSystem}}); }
    Regs write() { return request(chsRequest(0x03, 1, {0x80, 0, 1, 1})); }
};

TEST_F(WarningScreenTest, VideoCallsWithTheirRegisters)
{
    pc.videoMode = 0x12;
    pc.keys.assign({escKey});
    Regs out = write();
    ASSERT_TRUE(pc.finished) << pc.stopReason;
    ASSERT_EQ(pc.videoCalls.size(), 6u);
    const std::vector<VideoCall>& v = pc.videoCalls;
    EXPECT_EQ(v[0].regs.ah(), 0x0F);
    EXPECT_EQ(v[1].regs.ax, 0x0083);
    EXPECT_EQ(v[2].regs.ah(), 0x02);
    EXPECT_EQ(v[2].regs.bx >> 8, 0);
    EXPECT_EQ(v[2].regs.dx, 0x0000);
    EXPECT_EQ(v[3].regs.ax, 0x0900);
    EXPECT_EQ(v[3].regs.bx, 0x00CF);
    EXPECT_EQ(v[3].regs.cx, 240);
    EXPECT_EQ(v[4].regs.ax, 0x1301);
    EXPECT_EQ(v[4].regs.bx, 0x00CF);
    EXPECT_EQ(v[4].regs.cx, 37);
    EXPECT_EQ(v[4].regs.dx, 0x0109);
    EXPECT_EQ(v[4].text, std::string("protected fields writing ! \aPress ESC"));
    EXPECT_EQ(v[5].regs.ax, 0x0092);   // the mode found first, video memory kept
    EXPECT_EQ(pc.videoMode, 0x12);
    EXPECT_EQ(out.ah(), 0x03);
    EXPECT_TRUE(out.carry());
    EXPECT_TRUE(pc.diskCalls.empty());
}

TEST_F(WarningScreenTest, ThreeRedRowsWithTheTextAtRowOneColumnNine)
{
    pc.fillScreen('x', 0x1E);
    pc.keys.assign({escKey});
    write();
    ASSERT_TRUE(pc.finished) << pc.stopReason;
    const std::string text = "protected fields writing ! Press ESC";   // the bell takes no cell
    for (int row = 0; row < 3; row++)
        for (int column = 0; column < 80; column++) {
            int inText = row == 1 ? column - 9 : -1;
            uint8_t expected = inText >= 0 && inText < (int)text.size() ? (uint8_t)text[inText] : 0x00;
            ASSERT_EQ(pc.cellChar(row, column), expected) << row << "," << column;
            ASSERT_EQ(pc.cellAttr(row, column), 0xCF) << row << "," << column;
        }
    EXPECT_EQ(pc.rowText(3, 0, 80), std::string(80, 'x'));   // nothing below, and nothing restored
    EXPECT_EQ(pc.cellAttr(3, 0), 0x1E);
    EXPECT_EQ(pc.cursorRow, 1);
    EXPECT_EQ(pc.cursorColumn, 9 + 36);
}

TEST_F(WarningScreenTest, OnlyEscEndsTheWait)
{
    pc.keys.assign({0x1C0D, 0x0231, 0x3920, 0x011C, 0x001B, 0x4B00});   // Enter, 1, space, near misses
    Regs out = write();
    EXPECT_FALSE(pc.finished);
    EXPECT_EQ(pc.stopReason, "keyboard wait with no key queued");
    EXPECT_EQ(pc.keysRead, 6);
    EXPECT_TRUE(pc.diskCalls.empty());
    EXPECT_EQ(pc.videoCalls.size(), 5u);   // the mode is not restored before ESC

    EmuPc again;
    again.installFilter(filterSegment, image);
    again.keys.assign({0x1C0D, 0x3920, escKey, 0x1C0D});
    out = again.interrupt(0x13, chsRequest(0x03, 1, {0x80, 0, 1, 1}));
    ASSERT_TRUE(again.finished) << again.stopReason;
    EXPECT_EQ(again.keysRead, 3);
    EXPECT_EQ(again.keys.size(), 1u);
    EXPECT_EQ(out.ah(), 0x03);
    EXPECT_TRUE(out.carry());
}

TEST_F(WarningScreenTest, TheCallersEsAndBpComeBack)
{
    Regs in = chsRequest(0x05, 9, {0x80, 0, 1, 1});
    in.es = 0x4321;
    in.bp = 0x8765;
    pc.keys.assign({escKey});
    Regs out = request(in);
    ASSERT_TRUE(pc.finished) << pc.stopReason;
    EXPECT_EQ(pc.videoCalls[4].regs.es, filterSegment);   // the text was taken from the image
    EXPECT_EQ(out.es, 0x4321);
    EXPECT_EQ(out.bp, 0x8765);
    EXPECT_EQ(out.bx, in.bx);
    EXPECT_EQ(out.cx, in.cx);
    EXPECT_EQ(out.dx, in.dx);
    EXPECT_EQ(out.si, in.si);
    EXPECT_EQ(out.di, in.di);
    EXPECT_EQ(out.ds, in.ds);
    EXPECT_EQ(out.ax, 0x0309);
}

TEST_F(WarningScreenTest, ReadsOfASystemIntervalShowNothing)
{
    for (uint8_t f : {0x02, 0x0A, 0x0E}) {
        pc.videoCalls.clear();
        Regs out = request(chsRequest(f, 1, {0x80, 0, 1, 1}));
        ASSERT_TRUE(pc.finished) << pc.stopReason;
        EXPECT_TRUE(pc.videoCalls.empty());
        EXPECT_EQ(pc.diskCalls.size(), 1u);
        EXPECT_FALSE(out.carry());
    }
}

}  // namespace
