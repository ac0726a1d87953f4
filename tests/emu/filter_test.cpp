// The interrupt 13h filter on real instructions: modes by class, the table scan, the registers and
// flags each action hands back, the previous handler's entry, and the stack.
#include "tests/emu/filter_fixture.h"

namespace {

const Chs someAddress = {0x80, 5, 3, 7};

TEST_F(FilterTest, EveryModeAgainstEveryClassicFunctionAndSomeAbove)
{
    const uint8_t modes[] = {modeWrite, modeRead, modeSystem, modeHidden, modeIgnore};
    std::vector<uint8_t> functions;
    for (int f = 0; f <= 0x0F; f++)
        functions.push_back((uint8_t)f);
    for (uint8_t f : {0x10, 0x15, 0x41, 0x48, 0x80, 0xFF})
        functions.push_back(f);
    for (uint8_t mode : modes) {
        EmuPc fresh;
        FilterTest::fillTable(image, {{0, mode}});
        fresh.installFilter(filterSegment, image);
        for (uint8_t f : functions) {
            fresh.keys.assign({escKey});
            fresh.diskCalls.clear();
            fresh.videoCalls.clear();
            Regs in = chsRequest(f, 1, someAddress);
            Regs out = fresh.interrupt(0x13, in);
            ASSERT_TRUE(fresh.finished) << fresh.stopReason;
            Outcome expected = expectedOutcome(mode, classOf(f));
            std::string where = "mode " + std::to_string(mode) + " function " + hex(f, 2);
            EXPECT_EQ(fresh.diskCalls.size(), expected == passed ? 1u : 0u) << where;
            EXPECT_EQ(!fresh.videoCalls.empty(), expected == warned) << where;
            if (expected == refused || expected == warned) {
                EXPECT_EQ(out.ah(), 0x03) << where;
                EXPECT_TRUE(out.carry()) << where;
            }
            if (expected == faked) {
                EXPECT_EQ(out.ah(), f) << where;
                EXPECT_FALSE(out.carry()) << where;
            }
            if (expected != passed)
                EXPECT_EQ(out.al(), 1) << where;
        }
    }
}

struct ScanCase {
    const char* name;
    std::vector<Entry> table;
    Chs address;
    uint8_t governingMode;
};

class ScanTest : public FilterTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScanTest, TheGoverningEntryDecides)
{
    const ScanCase& c = GetParam();
    install(c.table);
    for (uint8_t function : {0x02, 0x03}) {
        std::string why;
        Outcome o = outcomeOf(chsRequest(function, 1, c.address), &why);
        EXPECT_EQ(outcomeName(o), outcomeName(expectedOutcome(c.governingMode, classOf(function))))
            << c.name << ", function " << hex(function, 2);
        EXPECT_EQ(why, "") << c.name;
    }
}

const uint32_t k80 = 0x80000001;                 // drive 80h, cylinder 0, head 0, sector 1
const uint32_t cyl1 = keyOf({0x80, 1, 0, 1});    // 80004001h
const uint32_t cyl2 = keyOf({0x80, 2, 0, 1});

std::vector<Entry> fiftyEntries()
{
    std::vector<Entry> t;
    for (int i = 0; i < 50; i++)
        t.push_back({keyOf({0x80, (uint16_t)(20 * i), 0, 1}), (uint8_t)(i % 2 ? modeRead : modeIgnore)});
    return t;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanTest, ::testing::Values(
    ScanCase{"equal key", {{k80, modeWrite}, {cyl1, modeRead}, {cyl2, modeIgnore}}, {0x80, 1, 0, 1}, modeRead},
    ScanCase{"just below the next key", {{k80, modeWrite}, {cyl1, modeRead}, {cyl2, modeIgnore}},
             {0x80, 1, 255, 63}, modeRead},
    ScanCase{"above the last key", {{k80, modeWrite}, {cyl1, modeRead}, {cyl2, modeIgnore}}, {0x81, 0, 0, 1},
             modeIgnore},
    ScanCase{"equal keys: the later", {{k80, modeWrite}, {cyl1, modeRead}, {cyl1, modeIgnore}},
             {0x80, 1, 0, 1}, modeIgnore},
    ScanCase{"equal keys, above both", {{k80, modeWrite}, {cyl1, modeHidden}, {cyl1, modeSystem}},
             {0x80, 1, 9, 9}, modeSystem},
    ScanCase{"unsorted: stops at the first greater key",
             {{k80, modeWrite}, {keyOf({0x80, 4, 0, 1}), modeRead}, {cyl1, modeIgnore}}, {0x80, 2, 0, 1}, modeWrite},
    ScanCase{"below the first key: the first entry", {{k80, modeRead}, {cyl1, modeWrite}}, {0x00, 0, 0, 1},
             modeRead},
    ScanCase{"below the first key but not the second, out of order: the second entry",
             {{cyl2, modeRead}, {k80, modeWrite}}, {0x80, 1, 0, 1}, modeWrite},
    ScanCase{"one entry, below it", {{cyl1, modeHidden}}, {0x80, 0, 0, 1}, modeHidden},
    ScanCase{"one entry, above it", {{cyl1, modeSystem}}, {0x80, 900, 0, 1}, modeSystem},
    ScanCase{"cylinder bits 9-8 count", {{k80, modeWrite}, {keyOf({0x80, 512, 0, 1}), modeRead}},
             {0x80, 768, 0, 1}, modeRead},
    ScanCase{"cylinder 511 lies below 512", {{k80, modeWrite}, {keyOf({0x80, 512, 0, 1}), modeRead}},
             {0x80, 511, 255, 63}, modeWrite},
    ScanCase{"head above sector", {{k80, modeWrite}, {keyOf({0x80, 0, 1, 1}), modeHidden}}, {0x80, 0, 0, 63},
             modeWrite},
    ScanCase{"head boundary", {{k80, modeWrite}, {keyOf({0x80, 0, 1, 1}), modeHidden}}, {0x80, 0, 1, 1},
             modeHidden},
    ScanCase{"drive above cylinder", {{0x00000001, modeIgnore}, {k80, modeRead}}, {0x00, 1023, 255, 63},
             modeIgnore},
    ScanCase{"50 entries, the last", fiftyEntries(), {0x80, 999, 0, 1}, modeRead},
    ScanCase{"50 entries, the first", fiftyEntries(), {0x80, 19, 255, 63}, modeIgnore},
    ScanCase{"50 entries, in the middle", fiftyEntries(), {0x80, 500, 0, 1}, modeRead},
    ScanCase{"a byte that is no mode: as Hidden", {{k80, 7}}, {0x80, 0, 0, 1}, modeHidden},
    ScanCase{"mode byte FFh: as Hidden", {{k80, 0xFF}}, {0x80, 0, 0, 1}, modeHidden}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::to_string(info.index); });

TEST_F(FilterTest, AnImageWithoutEntriesPassesEverything)
{
    install({});
    for (uint8_t f : {0x02, 0x03, 0x05})
        EXPECT_EQ(outcomeOf(chsRequest(f, 1, someAddress)), passed) << hex(f, 2);
}

// ---- registers and flags handed back ----------------------------------------------------------

const uint32_t arithmetic = 0x0002 | 0x0004 | 0x0010 | flagZF | flagSF | 0x0800;

struct ReturnCase {
    uint8_t mode;
    uint8_t function;
    uint32_t callerFlags;
};

class ReturnTest : public FilterTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, EveryRegisterButAhAndTheCarryComesBackAsPassed)
{
    const ReturnCase& c = GetParam();
    install({{0, c.mode}});
    Regs in = chsRequest(c.function, 0x2A, someAddress);
    in.flags = c.callerFlags;
    pc.keys.assign({escKey});
    Regs out = request(in);
    ASSERT_TRUE(pc.finished) << pc.stopReason;
    ASSERT_TRUE(pc.diskCalls.empty());
    bool refusedNow = c.mode != modeIgnore;
    EXPECT_EQ(out.ah(), refusedNow ? 0x03 : c.function);
    EXPECT_EQ(out.al(), 0x2A);
    expectKeptButAx(in, out);
    EXPECT_EQ(out.ss, in.ss);
    // The caller's own flags (interrupt flag included), the carry as the answer, no trace flag.
    uint32_t expected = (c.callerFlags & ~(flagCF | flagTF)) | (refusedNow ? flagCF : 0);
    EXPECT_EQ(hex(out.flags & 0xFFF), hex(expected & 0xFFF));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReturnTest, ::testing::Values(
    ReturnCase{modeRead, 0x03, arithmetic | flagIF},
    ReturnCase{modeRead, 0x03, arithmetic},
    ReturnCase{modeHidden, 0x02, 0x0002 | flagIF | flagCF},
    ReturnCase{modeHidden, 0x0E, 0x0002 | flagDF},
    ReturnCase{modeSystem, 0x03, arithmetic | flagIF},
    ReturnCase{modeSystem, 0x05, 0x0002},
    ReturnCase{modeIgnore, 0x03, arithmetic | flagIF | flagCF},
    ReturnCase{modeIgnore, 0x05, 0x0002 | flagCF},
    ReturnCase{modeIgnore, 0x0B, arithmetic | flagIF}));

// ---- the previous handler ---------------------------------------------------------------------

TEST_F(FilterTest, ThePreviousHandlerGetsTheCallersRegistersAndFrameWithInterruptsOff)
{
    install({{0, modeRead}});
    for (uint8_t f : {0x02, 0x04, 0x0C, 0x10, 0x41, 0xC3}) {
        Regs in = chsRequest(f, 3, someAddress);
        in.flags = arithmetic | flagIF | flagDF;
        pc.diskAnswer = [](Regs& r) {
            r.ax = 0x1100 | (r.ax & 0xFF);
            r.bx = 0xBEEF;
            r.flags |= flagCF;
        };
        Regs out = request(in);
        ASSERT_TRUE(pc.finished) << pc.stopReason;
        ASSERT_EQ(pc.diskCalls.size(), 1u) << hex(f, 2);
        std::string where = "function " + hex(f, 2);
        expectPassedOnAsGiven(in, pc.diskCalls[0], where);
        // and it answered the caller directly
        EXPECT_EQ(out.ax, 0x1100 | (in.ax & 0xFF)) << where;
        EXPECT_EQ(out.bx, 0xBEEF) << where;
        EXPECT_TRUE(out.carry()) << where;
    }
}

// ---- the stack --------------------------------------------------------------------------------

TEST_F(FilterTest, TwentyBytesOfStackAndNothingWrittenBelow)
{
    install({{k80, modeWrite}, {cyl1, modeRead}, {cyl2, modeIgnore}});
    const uint16_t frameBottom = callerStackTop - 6;
    struct { uint8_t function; Chs address; } cases[] = {
        {0x02, {0x80, 1, 0, 1}}, {0x03, {0x80, 1, 0, 1}}, {0x03, {0x80, 2, 0, 1}}, {0x04, {0x80, 1, 0, 1}},
        {0x41, {0x80, 1, 0, 1}}, {0x03, {0x80, 0, 0, 1}}};
    for (auto& c : cases) {
        std::vector<uint8_t> pattern(64, 0xA5);
        pc.write(EmuPc::linear(stackSegment, frameBottom - 64), pattern);
        outcomeOf(chsRequest(c.function, 1, c.address));
        EXPECT_EQ(pc.lowestSp, frameBottom - 20) << hex(c.function, 2);
        EXPECT_EQ(pc.read(EmuPc::linear(stackSegment, frameBottom - 64), 44), std::vector<uint8_t>(44, 0xA5))
            << hex(c.function, 2);
    }
}

}  // namespace
