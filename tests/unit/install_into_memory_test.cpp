// Installation by the generator over the scripted DOS: the image lands at PSP:0100h, the copy
// holds the previous interrupt 13h vector before the vector points at its filter, the environment
// is released and DOS keeps the prefix and the image through its last mode byte (and the
// extended-request routine behind them, where it fits), plus one.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/build_driver_image.h"
#include "driver/image_template.h"
#include "driver/install_into_memory.h"
#include "table/interval_table.h"
#include "tests/fake/fake_dos.h"
#include "tests/fake/fake_resident.h"
#include "tests/fixtures/expected_driver_file.h"

namespace {
using Bytes = std::vector<uint8_t>;

const Bytes& pristineImage()
{
    static const Bytes image = [] {
        std::ifstream file(BUILD_DIR "/driver/image.bin", std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    return image;
}

enum : uint16_t { program = 0x2345, environment = 0x2301, previousSegment = 0xF000, previousOffset = 0xE3FE };

class InstallIntoMemory : public ::testing::Test {
protected:
    IntervalTable table;

    void SetUp() override
    {
        ASSERT_EQ(pristineImage().size(), 782u);
        std::copy(pristineImage().begin(), pristineImage().end(), imageTemplate);
        fakeDos.reset();
        fakeResidentDos.reset();
        fakeResidentDos.programSegment = program;
        fakeResidentDos.setVector(0x13, (uint32_t)previousSegment << 16 | previousOffset);
        // The prefix as DOS leaves it, and the generator's own code behind it.
        for (uint32_t i = 0; i < 0x10000; i++)
            fakeResidentDos.setByte(program, (uint16_t)i, (uint8_t)(i * 7 + 3));
        fakeResidentDos.setWord(program, 0x2C, environment);
    }

    // Builds n entries and installs; the number of bytes DOS was asked to keep.
    uint16_t install(int n)
    {
        for (int i = 0; i < n; i++) {
            table.rows[i].drive.stored = 0x80;
            table.rows[i].cylinder.stored = (uint16_t)(i * 3);
            table.rows[i].mode.stored = (uint16_t)(i % 5);
        }
        table.count = (int16_t)n;
        EXPECT_EQ(buildDriverImage(table), 782);
        try {
            installIntoMemory();
        } catch (const FakeResident& resident) {
            return resident.bytesKept;
        }
        ADD_FAILURE() << "installIntoMemory returned";
        return 0;
    }
};

TEST_F(InstallIntoMemory, CopiesTheImageHooksTheVectorReleasesTheEnvironmentAndStaysResident)
{
    const Bytes before = fakeResidentDos.bytes(program, 0, 0x10000);
    // The copy must hold the previous handler before the vector points at its filter.
    uint32_t savedWhenHooked = 0;
    fakeResidentDos.onSetVector = [&](uint8_t) {
        savedWhenHooked = (uint32_t)fakeResidentDos.wordAt(program, 0x100 + 0x0A7 + 2) << 16 |
                          fakeResidentDos.wordAt(program, 0x100 + 0x0A7);
    };
    const uint16_t kept = (uint16_t)(0x268 + 30 + assembledRoutine().size() + assembledRule().size() + 1);
    EXPECT_EQ(install(6), kept);
    EXPECT_EQ(savedWhenHooked, (uint32_t)previousSegment << 16 | previousOffset);

    // The copy is the built template with the previous vector in savedVector (offset, segment).
    Bytes expected(imageTemplate, imageTemplate + 782);
    const size_t savedVector = 0x0A7;
    expected[savedVector] = (uint8_t)previousOffset;
    expected[savedVector + 1] = (uint8_t)(previousOffset >> 8);
    expected[savedVector + 2] = (uint8_t)previousSegment;
    expected[savedVector + 3] = (uint8_t)(previousSegment >> 8);
    const Bytes after = fakeResidentDos.bytes(program, 0, 0x10000);
    EXPECT_EQ(Bytes(after.begin() + 0x100, after.begin() + 0x100 + 782), expected);
    // The prefix stays, and nothing is written behind the image.
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 0x100), Bytes(before.begin(), before.begin() + 0x100));
    EXPECT_EQ(Bytes(after.begin() + 0x100 + 782, after.end()), Bytes(before.begin() + 0x100 + 782, before.end()));
    // The template itself keeps its own savedVector.
    EXPECT_EQ(Bytes(imageTemplate + savedVector, imageTemplate + savedVector + 4),
              Bytes(pristineImage().begin() + savedVector, pristineImage().begin() + savedVector + 4));

    EXPECT_EQ(fakeResidentDos.vector(0x13), (uint32_t)program << 16 | 0x0115);
    const std::vector<std::string> calls = {
        "programSegment", "copy 2345:0100 782", "getVector 13", "setVector 13 2345:0115", "release 2301",
        "keep " + std::to_string(kept),
    };
    EXPECT_EQ(fakeResidentDos.calls, calls);
    EXPECT_EQ(fakeDos.output, "");
}

// What stays resident behind the mode bytes: the routine and the one-warning rule where both fit,
// then the routine alone, then the rule alone, then nothing.
TEST_F(InstallIntoMemory, KeepsThePrefixAndTheImageThroughTheRoutineOrTheLastModeBytePlusOne)
{
    const uint16_t routine = (uint16_t)assembledRoutine().size(), rule = (uint16_t)assembledRule().size();
    const int withBoth = (250 - routine - rule) / 5, withRule = (250 - rule) / 5;
    const struct {
        int entries;
        uint16_t kept;
    } cases[] = {{1, (uint16_t)(0x026D + routine + rule + 1)},
                 {13, (uint16_t)(0x268 + 65 + routine + rule + 1)},
                 {withBoth, (uint16_t)(0x0268 + 5 * withBoth + routine + rule + 1)},
                 {withBoth + 1, (uint16_t)(0x0268 + 5 * withBoth + 5 + routine + 1)},
                 {largestTableWithRoutine(), (uint16_t)(0x0268 + 5 * largestTableWithRoutine() + routine + 1)},
                 {largestTableWithRoutine() + 1, (uint16_t)(0x0268 + 5 * largestTableWithRoutine() + 5 + rule + 1)},
                 {withRule, (uint16_t)(0x0268 + 5 * withRule + rule + 1)},
                 {withRule + 1, (uint16_t)(0x0268 + 5 * withRule + 5 + 1)},
                 {50, 0x0362 + 1}};
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(install(c.entries), c.kept) << c.entries << " entries";
        EXPECT_EQ(fakeResidentDos.wordAt(program, 0x100 + 0x28F), c.kept - 1) << "keepEnd of the copy";
    }
}
}  // namespace
