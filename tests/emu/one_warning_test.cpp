// The one-warning rule on real instructions: a request refused after the warning screen and
// repeated at once (same function, same drive and first sector, within 18 ticks of the BIOS clock
// at 0040:006Ch from the last refusal, in the same hour of that clock) is refused without a new
// warning; any other request a System interval refuses brings the warning and takes its place, and
// so do the time passing and the clock's hour changing (midnight among them). A warning that is not
// the rule's own (the tracing warning, the 43h fallback's) leaves no request to spare. Without the
// rule (no room for it behind the mode bytes) every refusal brings the warning.
#include "tests/emu/filter_fixture.h"

namespace {

// The BIOS tick count: a doubleword at 0040:006Ch, 1800B0h ticks a day (its low word turns every
// hour, its third byte is the hour of the day), and the midnight flag at 0040:0070h.
const uint32_t biosTicks = 0x46C, midnightFlag = 0x470;
const uint32_t ticksPerDay = 0x1800B0;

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
    uint32_t escTicks = 0;   // the clock while the user reads the warning: set at the ESC

    void SetUp() override
    {
        install(systemAreas);
        pc.onKey = [this] { setClock(escTicks); };
    }

    void setClock(uint32_t ticks)
    {
        pc.setWord(biosTicks, (uint16_t)ticks);
        pc.setWord(biosTicks + 2, (uint16_t)(ticks >> 16));
    }

    // The request at `ticks`, the user pressing ESC at `esc` if the warning comes; what happened,
    // with the registers each outcome promises checked.
    Outcome at(uint32_t ticks, uint32_t esc, const Regs& in, const std::string& where)
    {
        setClock(ticks);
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

    // One request after another at its time, each with the outcome it must have.
    struct Step {
        const char* what;
        uint32_t ticks, esc;
        Regs in;
        Outcome expected;
    };
    template <size_t n> void expectSteps(const Step (&steps)[n])
    {
        for (const Step& s : steps)
            EXPECT_EQ(outcomeName(at(s.ticks, s.esc, s.in, s.what)), outcomeName(s.expected)) << s.what;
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
    const Step steps[] = {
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
        {"17 ticks later, across the hour's turn (the low word wrapping): warned again, a stated limit",
         0x10009, 0x10009, chsRequest(0x03, 1, {0x81, 0, 0, 2}), warned},
        {"at once again in the new hour", 0x1000A, 0, chsRequest(0x03, 1, {0x81, 0, 0, 2}), refused},
    };
    expectSteps(steps);
}

// The clock may go back (midnight sets the count to 0): that counts as a long time.
TEST_F(OneWarningTest, AClockThatWentBackBringsTheWarning)
{
    const Regs write = chsRequest(0x0B, 1, bootOfC);
    EXPECT_EQ(outcomeName(at(0x00B0, 0x00B0, write, "before midnight")), outcomeName(warned));
    EXPECT_EQ(outcomeName(at(0x0000, 0x0000, write, "after midnight")), outcomeName(warned));
}

// Midnight as the BIOS makes it: after 1800AFh the count goes back to 0 (and the midnight flag
// is set). The same request a moment before and a moment after warns again, however the two low
// words compare: the count's hour went from 18h (or 17h) to 0. Before midnight and after it, the
// same request at once is spared as ever.
TEST_F(OneWarningTest, TheSameRequestAcrossMidnightWarnsAgain)
{
    const Regs write = chsRequest(0x03, 1, mbr);
    const uint32_t last = ticksPerDay - 1;
    const Regs other = chsRequest(0x0B, 1, bootOfC);
    EXPECT_EQ(outcomeName(at(last - 17, last - 17, other, "a second before midnight")), outcomeName(warned));
    EXPECT_EQ(outcomeName(at(last, 0, other, "at once, the last tick of the day")), outcomeName(refused));
    struct Pair {
        const char* what;
        uint32_t before, after;
    } pairs[] = {
        {"the last tick of the day, then the first", last, 0},
        {"a second before, a tick after", last - 17, 1},
        {"15 ticks before, 2 after: a second in all", last - 15, 2},
        {"the low words 0000h and 0005h (about ten seconds)", 0x180000, 5},
        {"the low words FFF8h and 0002h (about ten seconds, from the hour before)", 0x17FFF8, 2},
        {"the low words 0000h and 0011h", 0x180000, 0x11},
    };
    for (const Pair& p : pairs) {
        std::string where = p.what;
        pc.setWord(midnightFlag, 0);
        EXPECT_EQ(outcomeName(at(p.before, p.before, write, where + ": before midnight")), outcomeName(warned))
            << where;
        pc.setWord(midnightFlag, 1);
        EXPECT_EQ(outcomeName(at(p.after, p.after, write, where + ": after midnight")), outcomeName(warned)) << where;
        EXPECT_EQ(outcomeName(at(p.after + 1, 0, write, where + ": at once, after midnight")), outcomeName(refused))
            << where;
    }
}

// The low word alone said "at once" for the same request an hour later to the tick; the hour says
// otherwise.
TEST_F(OneWarningTest, TheSameRequestAnHourLaterWarns)
{
    const Regs write = chsRequest(0x05, 1, mbrOf81);
    EXPECT_EQ(outcomeName(at(0x021000, 0x021000, write, "at 02:xx")), outcomeName(warned));
    EXPECT_EQ(outcomeName(at(0x031005, 0x031005, write, "an hour and 5 ticks later")), outcomeName(warned));
    EXPECT_EQ(outcomeName(at(0x031006, 0, write, "at once again")), outcomeName(refused));
}

// A table of 33 rows: no room for the extended-request routine, so 43h brings the fallback's
// warning, but the rule fits behind the mode bytes.
std::vector<Entry> withoutTheRoutine()
{
    std::vector<Entry> table = systemAreas;
    for (uint16_t c = 0; table.size() < 33; c++)
        table.push_back({keyOf({0x82, c, 0, 1}), modeWrite});
    return table;
}

// The 43h fallback's warning is not the rule's: it leaves no request to spare, so the System
// request warned before it warns again (it used to be refused silently, its second renewed by the
// fallback's ESC).
TEST_F(OneWarningTest, AFallbackWarningLeavesNoRequestToSpare)
{
    install(withoutTheRoutine());
    const Regs write = chsRequest(0x03, 1, mbr), extended = chsRequest(0x43, 0x5A, {0x80, 0, 0x33, 1});
    writePacket(extended, 0, 1);
    const Step steps[] = {
        {"03h of the MBR", 1000, 1000, write, warned},
        {"at once again", 1001, 0, write, refused},
        {"43h: the fallback's warning", 1100, 1100, extended, warned},
        {"43h at once again: the fallback warns every time", 1101, 1101, extended, warned},
        {"03h of the MBR: warned, not spared by the fallback's ESC", 1105, 1105, write, warned},
        {"at once again", 1106, 0, write, refused},
    };
    expectSteps(steps);
}

// The tracing warning is not the rule's either.
TEST_F(OneWarningTest, ATracingWarningLeavesNoRequestToSpare)
{
    const Regs write = chsRequest(0x03, 1, mbr);
    EXPECT_EQ(outcomeName(at(1000, 1000, write, "03h of the MBR")), outcomeName(warned));
    EXPECT_EQ(outcomeName(at(1001, 0, write, "at once again")), outcomeName(refused));

    // pushf / call far 1000:0115 with TF set, the tracer following: the tracing warning.
    setClock(1050);
    escTicks = 1052;
    pc.keys.assign({escKey});
    pc.videoCalls.clear();
    pc.tracerFollows = true;
    Regs traced = write;
    traced.flags |= flagTF;
    Regs out = pc.run({0x9C, 0x9A, 0x15, 0x01, 0x00, 0x10}, traced);
    pc.tracerFollows = false;
    ASSERT_TRUE(pc.finished) << pc.stopReason;
    EXPECT_TRUE(out.carry());
    EXPECT_EQ(pc.rowText(1, 9, 21), "No tracing allowed ! ");
    EXPECT_TRUE(pc.diskCalls.empty());

    EXPECT_EQ(outcomeName(at(1055, 1055, write, "03h of the MBR after the tracing warning")), outcomeName(warned));
    EXPECT_EQ(outcomeName(at(1056, 0, write, "at once again")), outcomeName(refused));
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

// The rule's state is the nine bytes at 0108h: nothing else of the image changes when the filter
// refuses, so two resident tables compare byte for byte around them.
TEST_F(OneWarningTest, TheStateLivesInItsNineBytesAlone)
{
    const uint32_t imageAt = EmuPc::linear(filterSegment, 0x100);
    const std::vector<uint8_t> before = pc.read(imageAt, 0x30E);
    EXPECT_EQ(outcomeName(at(0x0C1234, 0x0CABCD, chsRequest(0x05, 1, bootOfC), "format")), outcomeName(warned));
    EXPECT_EQ(outcomeName(at(0x0CABCD, 0, chsRequest(0x05, 1, bootOfC), "again")), outcomeName(refused));
    const std::vector<uint8_t> after = pc.read(imageAt, 0x30E);
    for (size_t i = 0; i < before.size(); i++)
        if (i < 0x108 || i >= 0x108 + 9)
            EXPECT_EQ(hex(after[i], 2), hex(before[i], 2)) << "image byte " << hex((uint32_t)i, 3);
    // The key of 0/1/1 on 80h, low word first; the clock of the last refusal, its low word and its
    // hour; the function spared; none pending.
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 0x108, after.begin() + 0x111),
              (std::vector<uint8_t>{0x41, 0x00, 0x00, 0x80, 0xCD, 0xAB, 0x0C, 0x05, 0x00}));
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
