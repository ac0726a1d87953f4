// Every function number 00h-FFh against every mode, with an address inside each interval (for the
// extended functions 42h and 43h in a disk address packet): only what the mode lets through
// reaches the previous handler, with the caller's registers.
#include "tests/emu/filter_fixture.h"

namespace {

const uint8_t modes[] = {modeWrite, modeRead, modeSystem, modeHidden, modeIgnore};

TEST_F(FilterTest, EveryFunctionAgainstEveryMode)
{
    std::vector<Entry> table;
    for (int i = 0; i < 5; i++)
        table.push_back({keyOf({0x80, (uint16_t)(100 * i), 0, 1}), modes[i]});
    install(table);
    int reached = 0;
    for (int f = 0; f <= 0xFF; f++)
        for (int i = 0; i < 5; i++) {
            Chs address = {0x80, (uint16_t)(100 * i + 50), 7, 9};
            Regs in = chsRequest((uint8_t)f, 2, address);
            // 42h read, 43h write: the same address as a sector number, 16 heads x 63 sectors.
            uint8_t requestClass = f == 0x42 ? 1 : f == 0x43 ? 2 : classOf((uint8_t)f);
            if (f == 0x42 || f == 0x43)
                writePacket(in, ((uint64_t)address.cylinder * 16 + address.head) * 63 + address.sector - 1, 2);
            std::string why;
            Outcome o = outcomeOf(in, &why);
            std::string where = "function " + hex(f, 2) + " mode " + std::to_string(modes[i]);
            ASSERT_EQ(std::string(outcomeName(o)), outcomeName(expectedOutcome(modes[i], requestClass))) << where;
            ASSERT_EQ(why, "") << where;
            if (o == passed) {
                const Regs& e = passedCall(in)->regs;
                ASSERT_EQ(e.ax, in.ax) << where;
                ASSERT_EQ(e.cx, in.cx) << where;
                ASSERT_EQ(e.dx, in.dx) << where;
                ASSERT_EQ(e.bx, in.bx) << where;
                ASSERT_EQ(e.es, in.es) << where;
                ASSERT_EQ(e.ds, in.ds) << where;
                ASSERT_EQ(e.si, in.si) << where;
                ASSERT_EQ(e.di, in.di) << where;
                reached++;
            }
        }
    // The 238 other functions above 0Fh and 7 classic ones of class 0 pass in all five modes, the
    // 4 reads (02h, 0Ah, 0Eh, 42h) in four modes (all but Hidden), the 4 writes (03h, 0Bh, 0Fh,
    // 43h) and the 3 formats (05h, 06h, 07h) only in Write.
    EXPECT_EQ(reached, (238 + 7) * 5 + 4 * 4 + 7 * 1);
}

}  // namespace
