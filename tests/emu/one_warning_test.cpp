// The one-warning rule on real instructions: a request refused after the warning screen and
// repeated at once (same function, same drive and first sector, within 18 ticks of the BIOS clock
// at 0040:006Ch from the last refusal) is refused without a new warning; any other request a
// System interval refuses brings the warning and takes its place, and so does the time passing.
// Without the rule (no room for it behind the mode bytes) every refusal brings the warning.
#include "tests/emu/filter_fixture.h"

namespace {

const uint32_t biosTicks = 0x46C;

const Chs mbr = {0x80, 0, 0, 1}, bootOfC = {0x80, 0, 1, 1}, dataOfC = {0x80, 0, 1, 2};
const Chs mbrOf81 = {0x81, 0, 0, 1};

const std::vector<Entry> systemAreas = {
    {keyOf({0x00, 0, 0, 1}), modeWrite},
    {keyOf(mbr), modeSystem},
    {keyOf(bootOfC), modeSystem},
    {keyOf(dataOfC), modeWrite},
    {keyOf({0x80, 500, 0, 1}), modeRead},
    {keyOf(mbrOf81), modeSystem},
};

class OneWarningTest : public FilterTest {
protected:
    uint16_t escTicks = 0;   // the clock while the user reads the warning: set at the ESC

    void SetUp() override
    {
        install(systemAreas);
        pc.onKey = [this] { pc.setWord(biosTicks, escTicks); };
    }

    // The request at `ticks`, the user pressing ESC at `esc` if the warning comes; what happened,
    // with the registers each outcome promises checked.
    Outcome at(uint16_t ticks, uint16_t esc, const Regs& in, const std::string& where)
    {
        pc.setWord(biosTicks, ticks);
        escTicks = esc;
        std::string why;
        Outcome o = outcomeOf(in, &why);
        EXPECT_EQ(why, "") << where;
        if (o != passed) {
            EXPECT_EQ(lastOut.al(), in.al()) << where;
            expectKeptButAx(in, lastOut);
        }
        return o;
    }
};

TEST_F(OneWarningTest, DosRetriesOfARefusedWriteBringOneWarning)
{
    // DOS tries a write five times, and resets the disk (function 00h) between the tries.
    Regs write = chsRequest(0x03, 2, mbr), reset = chsRequest(0x00, 0, mbr);
    for (int attempt = 0; attempt < 5; attempt++) {
        std::string where = "attempt " + std::to_string(attempt + 1);
        EXPECT_EQ(outcomeName(at((uint16_t)(1000 + attempt), (uint16_t)(1000 + attempt), write, where)),
                  outcomeName(attempt == 0 ? warned : refused))
            << where;
        EXPECT_EQ(outcomeName(at((uint16_t)(1000 + attempt), 0, reset, where + ", reset")), outcomeName(passed));
    }
    EXPECT_EQ(pc.keysRead, 1);
}

TEST_F(OneWarningTest, TheSameRequestAtOnceIsRefusedSilentlyAndAnyOtherBringsTheWarning)
{
    const Regs write = chsRequest(0x03, 1, mbr);
    struct Step {
        const char* what;
        uint16_t ticks, esc;
        Regs in;
        Outcome expected;
    } steps[] = {
        {"the first refusal: the user reads the warning for 100 ticks", 1000, 1100, write, warned},
        {"17 ticks after the ESC", 1117, 0, write, refused},
        {"17 ticks after that refusal: the second runs on from each", 1134, 0, write, refused},
        {"18 ticks after the last refusal", 1152, 1160, write, warned},
        {"at once again", 1160, 0, write, refused},
        {"a write that passes in between", 1161, 0, chsRequest(0x03, 1, dataOfC), passed},
        {"a refusal by a Read interval in between", 1161, 0, chsRequest(0x03, 1, {0x80, 600, 0, 1}), refused},
        {"the same write after those", 1162, 0, write, refused},
        {"another count, the same request", 1162, 0, chsRequest(0x03, 7, mbr), refused},
        {"another function at that address: format", 1163, 1163, chsRequest(0x05, 1, mbr), warned},
        {"the write again: the format took its place", 1163, 1163, write, warned},
        {"another sector of a System interval", 1164, 1164, chsRequest(0x03, 1, bootOfC), warned},
        {"the MBR again", 1164, 1164, write, warned},
        {"the same address on the other drive", 1165, 1165, chsRequest(0x03, 1, mbrOf81), warned},
        {"the next sector on that drive", 0xFFF0, 0xFFF8, chsRequest(0x03, 1, {0x81, 0, 0, 2}), warned},
        {"17 ticks later, across the clock's low word wrapping", 0x0009, 0, chsRequest(0x03, 1, {0x81, 0, 0, 2}),
         refused},
    };
    for (Step& s : steps) {
        Outcome o = at(s.ticks, s.esc, s.in, s.what);
        EXPECT_EQ(outcomeName(o), outcomeName(s.expected)) << s.what;
    }
}

// The clock may go back (midnight sets the count to 0): that counts as a long time.
TEST_F(OneWarningTest, AClockThatWentBackBringsTheWarning)
{
    const Regs write = chsRequest(0x0B, 1, bootOfC);
    EXPECT_EQ(outcomeName(at(0x00B0, 0x00B0, write, "before midnight")), outcomeName(warned));
    EXPECT_EQ(outcomeName(at(0x0000, 0x0000, write, "after midnight")), outcomeName(warned));
}

TEST_F(OneWarningTest, ExtendedWritesFollowTheRuleByTheirFirstSector)
{
    // The stub BIOS: drive 80h 16 heads x 63 sectors; the boot sector of C is sector 63.
    struct Step {
        const char* what;
        uint8_t function;
        uint64_t lba;   // 43h; 03h: the same sector
        uint16_t count;
        Outcome expected;
    } steps[] = {
        {"43h of the boot sector of C", 0x43, 63, 2, warned},
        {"again at once, another count", 0x43, 63, 9, refused},
        {"03h of the same sector", 0x03, 63, 1, warned},
        {"43h again: the classic write took its place", 0x43, 63, 2, warned},
        {"43h of the MBR", 0x43, 0, 2, warned},
        {"43h of the MBR again", 0x43, 0, 2, refused},
    };
    for (Step& s : steps) {
        Regs in = chsRequest(s.function, 1, bootOfC);
        if (s.function == 0x43) {
            in = chsRequest(0x43, 0x5A, {0x80, 0, 0x33, 1});
            writePacket(in, s.lba, s.count);
        }
        Outcome o = at(500, 500, in, s.what);
        EXPECT_EQ(outcomeName(o), outcomeName(s.expected)) << s.what;
    }
}

// The rule's state is the seven bytes at 0108h: nothing else of the image changes when the filter
// refuses, so two resident tables compare byte for byte around them.
TEST_F(OneWarningTest, TheStateLivesInItsSevenBytesAlone)
{
    const uint32_t imageAt = EmuPc::linear(filterSegment, 0x100);
    const std::vector<uint8_t> before = pc.read(imageAt, 0x30E);
    EXPECT_EQ(outcomeName(at(0x1234, 0xABCD, chsRequest(0x05, 1, bootOfC), "format")), outcomeName(warned));
    EXPECT_EQ(outcomeName(at(0xABCD, 0, chsRequest(0x05, 1, bootOfC), "again")), outcomeName(refused));
    const std::vector<uint8_t> after = pc.read(imageAt, 0x30E);
    for (size_t i = 0; i < before.size(); i++)
        if (i < 0x108 || i >= 0x108 + 7)
            EXPECT_EQ(hex(after[i], 2), hex(before[i], 2)) << "image byte " << hex((uint32_t)i, 3);
    // The key of 0/1/1 on 80h, low word first; the function; the ticks of the last refusal.
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 0x108, after.begin() + 0x10F),
              (std::vector<uint8_t>{0x41, 0x00, 0x00, 0x80, 0x05, 0xCD, 0xAB}));
}

// A table without room for the rule behind its mode bytes warns at every refusal, and so do the
// fallback's refused extended writes.
TEST_F(OneWarningTest, WithoutTheRuleEveryRefusalBringsTheWarning)
{
    const Regs write = chsRequest(0x03, 1, mbr);
    fillTable(image, systemAreas, false);
    pc.setVector(0x13, stubSegment, pc.stubOffset(0x13));
    pc.installFilter(filterSegment, image);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(outcomeName(at(100, 100, write, "without the rule")), outcomeName(warned)) << i;

    std::vector<Entry> long37;
    for (int i = 0; i < 37; i++)
        long37.push_back({keyOf({0x80, (uint16_t)(10 * i), 0, 1}), modeSystem});
    install(long37);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(outcomeName(at(100, 100, write, "37 rows")), outcomeName(warned)) << i;
}

}  // namespace
