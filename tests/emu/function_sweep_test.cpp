// Every function number 00h-FFh against every mode, with an address inside each interval: only
// what the mode lets through reaches the previous handler, with the caller's registers.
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
            Regs in = chsRequest((uint8_t)f, 2, {0x80, (uint16_t)(100 * i + 50), 7, 9});
            std::string why;
            Outcome o = outcomeOf(in, &why);
            Outcome expected = f == 0x42 || f == 0x43 ? expectedExtended((uint8_t)f, true)
                                                      : expectedOutcome(modes[i], classOf((uint8_t)f));
            std::string where = "function " + hex(f, 2) + " mode " + std::to_string(modes[i]);
            ASSERT_EQ(outcomeName(o), outcomeName(expected)) << where;
            ASSERT_EQ(why, "") << where;
            if (o == passed) {
                const Regs& e = pc.diskCalls[0].regs;
                ASSERT_EQ(e.ax, in.ax) << where;
                ASSERT_EQ(e.cx, in.cx) << where;
                ASSERT_EQ(e.dx, in.dx) << where;
                ASSERT_EQ(e.bx, in.bx) << where;
                ASSERT_EQ(e.es, in.es) << where;
                ASSERT_EQ(e.ds, in.ds) << where;
                ASSERT_EQ(e.si, in.si) << where;
                reached++;
            }
        }
    // 238 functions above 0Fh and 9 classic ones of class 0 pass in all five modes, the 3 reads
    // in four modes (all but Hidden), the 3 writes and the format only in Write; 42h and 43h never
    // (this table holds a Hidden interval).
    EXPECT_EQ(reached, (238 + 9) * 5 + 3 * 4 + 4 * 1);
}

}  // namespace
