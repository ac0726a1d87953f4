// The image becoming active: as a DOS program, as a device driver (INIT and other commands), two
// activations in a chain, and the size fields that setImageSizes writes.
#include "tests/emu/filter_fixture.h"

#include "driver/image_template.h"
#include "driver/set_image_sizes.h"

namespace {

const uint16_t environment = 0x0F00;
const uint32_t biosVector = (uint32_t)stubSegment << 16 | (stubBase + 0x13);

uint32_t farPointer(const EmuPc& pc, uint32_t at) { return (uint32_t)pc.word(at + 2) << 16 | pc.word(at); }

// DOS starts a program: image at PSP:0100h, CS = DS = ES = SS = PSP.
Regs startProgram(EmuPc& pc, uint16_t psp, const std::vector<uint8_t>& image, uint32_t flags = 0x0202)
{
    pc.psp = psp;
    pc.write(EmuPc::linear(psp, 0x100), image);
    pc.setWord(EmuPc::linear(psp, 0x2C), environment);
    Regs in;
    in.ds = in.es = in.ss = psp;
    in.sp = 0xFFFE;
    in.flags = flags;
    return pc.start(psp, 0x100, in, false);
}

class ProgramModeTest : public FilterTest {};

TEST_F(ProgramModeTest, SavesTheVectorThenHooksItReleasesTheEnvironmentAndStaysResident)
{
    fillTable(image, {{0, modeRead}});
    uint32_t savedWhenSet = 0;
    pc.onDosCall = [&](const Regs& r) {
        if (r.ah() == 0x25)
            savedWhenSet = farPointer(pc, EmuPc::linear(0x1000, 0x1A7));
    };
    startProgram(pc, 0x1000, image);
    ASSERT_EQ(pc.stopReason, "int 27h");
    ASSERT_EQ(pc.dosCalls.size(), 4u);
    EXPECT_EQ(pc.dosCalls[0].ax, 0x3513);
    EXPECT_EQ(pc.dosCalls[1].ax, 0x2513);
    EXPECT_EQ(pc.dosCalls[1].ds, 0x1000);
    EXPECT_EQ(pc.dosCalls[1].dx, 0x0115);
    EXPECT_EQ(hex(savedWhenSet, 8), hex(biosVector, 8));
    EXPECT_EQ(pc.dosCalls[2].ah(), 0x62);
    EXPECT_EQ(pc.dosCalls[3].ah(), 0x49);
    EXPECT_EQ(pc.releasedBlocks, std::vector<uint16_t>{environment});
    EXPECT_EQ(pc.residentDx, 0x0367 + 1);   // keepEnd of an image nobody sized
    EXPECT_EQ(pc.residentCs, 0x1000);
    EXPECT_EQ(pc.vectorSegment(0x13), 0x1000);
    EXPECT_EQ(pc.vectorOffset(0x13), 0x0115);
    EXPECT_EQ(pc.exitCode, -1);

    Regs out = pc.interrupt(0x13, chsRequest(0x03, 1, {0x80, 0, 0, 1}));
    ASSERT_TRUE(pc.finished) << pc.stopReason;
    EXPECT_EQ(out.ah(), 0x03);
    EXPECT_TRUE(out.carry());
    pc.interrupt(0x13, chsRequest(0x02, 1, {0x80, 0, 0, 1}));
    EXPECT_EQ(pc.diskCalls.size(), 1u);
}

TEST_F(ProgramModeTest, InstallsWhateverTheCarryFlagAtStart)
{
    startProgram(pc, 0x1000, image, 0x0203);
    EXPECT_EQ(pc.stopReason, "int 27h");
    EXPECT_EQ(pc.vectorSegment(0x13), 0x1000);
    EXPECT_EQ(pc.exitCode, -1);
}

TEST_F(ProgramModeTest, TwoActivationsChainAndEachAppliesItsTable)
{
    std::vector<uint8_t> readOnly = image, ignoring = image;
    fillTable(readOnly, {{0, modeRead}});
    fillTable(ignoring, {{0, modeWrite}, {keyOf({0x81, 0, 0, 1}), modeIgnore}});
    startProgram(pc, 0x1000, readOnly);
    ASSERT_EQ(pc.stopReason, "int 27h");
    startProgram(pc, 0x1100, ignoring);
    ASSERT_EQ(pc.stopReason, "int 27h");
    EXPECT_EQ(pc.vectorSegment(0x13), 0x1100);
    EXPECT_EQ(farPointer(pc, EmuPc::linear(0x1100, 0x1A7)), 0x10000115u);
    EXPECT_EQ(hex(farPointer(pc, EmuPc::linear(0x1000, 0x1A7)), 8), hex(biosVector, 8));

    // drive 80h: the newer filter passes, the older refuses
    Regs out = pc.interrupt(0x13, chsRequest(0x03, 1, {0x80, 0, 0, 1}));
    EXPECT_EQ(out.ah(), 0x03);
    EXPECT_TRUE(out.carry());
    EXPECT_TRUE(pc.diskCalls.empty());
    // drive 81h: the newer filter answers alone
    out = pc.interrupt(0x13, chsRequest(0x03, 1, {0x81, 0, 0, 1}));
    EXPECT_FALSE(out.carry());
    EXPECT_EQ(out.ah(), 0x03);
    EXPECT_TRUE(pc.diskCalls.empty());
    // a read passes both, with the caller's frame still on the stack
    Regs in = chsRequest(0x02, 1, {0x80, 0, 0, 1});
    pc.interrupt(0x13, in);
    ASSERT_EQ(pc.diskCalls.size(), 1u);
    EXPECT_EQ(pc.diskCalls[0].regs.sp, callerStackTop - 6);
    EXPECT_EQ(pc.diskCalls[0].frame[1], callerSegment);
    EXPECT_EQ(pc.diskCalls[0].regs.ax, in.ax);
    EXPECT_EQ(pc.diskCalls[0].regs.cx, in.cx);
}

// ---- device mode ------------------------------------------------------------------------------

const uint16_t loadSegment = 0x2000;
const uint16_t requestSegment = 0x6000, requestOffset = 0x0010;

class DeviceModeTest : public FilterTest {
protected:
    uint32_t request = EmuPc::linear(requestSegment, requestOffset);

    void load(const std::vector<uint8_t>& bytes, uint8_t command)
    {
        pc.write(EmuPc::linear(loadSegment, 0), bytes);
        std::vector<uint8_t> header(0x20, 0xEE);
        header[0] = 0x17;
        header[2] = command;
        pc.write(request, header);
    }
    // DOS calls the strategy routine and the interrupt routine named in the header, far.
    Regs callDevice(uint16_t headerField, Regs in)
    {
        uint16_t routine = pc.word(EmuPc::linear(loadSegment, headerField));
        Regs out = pc.start(loadSegment, routine, in, true);
        EXPECT_TRUE(pc.finished) << pc.stopReason;
        return out;
    }
    void strategyAndInterrupt(Regs in)
    {
        Regs s;
        s.es = requestSegment;
        s.bx = requestOffset;
        callDevice(0x06, s);
        callDevice(0x08, in);
    }
};

TEST_F(DeviceModeTest, InitHooksTheVectorAndKeepsTheResidentPart)
{
    fillTable(image, {{0, modeRead}});
    load(image, 0);
    Regs s;
    s.es = requestSegment;
    s.bx = requestOffset;
    Regs afterStrategy = callDevice(0x06, s);
    EXPECT_EQ(farPointer(pc, EmuPc::linear(loadSegment, 0x2A2)), (uint32_t)requestSegment << 16 | requestOffset);
    EXPECT_EQ(afterStrategy.es, requestSegment);
    EXPECT_EQ(afterStrategy.bx, requestOffset);

    Regs in;
    in.ax = 0x1111; in.bx = 0x2222; in.cx = 0x3333; in.dx = 0x4444;
    in.si = 0x5555; in.di = 0x6666; in.bp = 0x7777; in.ds = 0x0888; in.es = 0x0999;
    in.flags = 0x0202;
    Regs out = callDevice(0x08, in);
    EXPECT_EQ(out.ax, in.ax);
    expectKeptButAx(in, out);

    EXPECT_EQ(pc.word(EmuPc::linear(loadSegment, 0x00)), 0xFFFF);
    EXPECT_EQ(pc.word(EmuPc::linear(loadSegment, 0x06)), 0x0011);
    EXPECT_EQ(pc.word(EmuPc::linear(loadSegment, 0x08)), 0x0011);
    EXPECT_EQ(pc.word(request + 3), 0x0100);
    EXPECT_EQ(pc.byte(request + 0x0D), 0);
    EXPECT_EQ(pc.word(request + 0x0E), 0x040E);   // breakOffset of an image nobody sized
    EXPECT_EQ(pc.word(request + 0x10), loadSegment);
    EXPECT_EQ(pc.byte(request + 0x12), 0xEE);
    EXPECT_EQ(pc.vectorSegment(0x13), loadSegment - 0x10);
    EXPECT_EQ(pc.vectorOffset(0x13), 0x0115);
    EXPECT_EQ(hex(farPointer(pc, EmuPc::linear(loadSegment, 0xA7)), 8), hex(biosVector, 8));
    EXPECT_TRUE(pc.dosCalls.empty());
    EXPECT_EQ(pc.vectorWritesWithInterruptsOn, std::vector<bool>({false, false}));   // offset, segment
    EXPECT_TRUE(out.flags & flagIF);

    // the filter works from there with program offsets
    Regs refused = pc.interrupt(0x13, chsRequest(0x03, 1, {0x80, 0, 0, 1}));
    EXPECT_EQ(refused.ah(), 0x03);
    EXPECT_TRUE(refused.carry());
    pc.interrupt(0x13, chsRequest(0x02, 1, {0x80, 0, 0, 1}));
    EXPECT_EQ(pc.diskCalls.size(), 1u);

    // later calls by DOS return at once and touch nothing
    std::vector<uint8_t> before = pc.read(request, 0x20);
    Regs other;
    other.es = 0x0123;
    other.bx = 0x0456;
    strategyAndInterrupt(other);
    EXPECT_EQ(pc.read(request, 0x20), before);
    EXPECT_EQ(farPointer(pc, EmuPc::linear(loadSegment, 0x2A2)), (uint32_t)requestSegment << 16 | requestOffset);
}

TEST_F(DeviceModeTest, OtherCommandsOnlyGetTheirStatus)
{
    for (uint8_t command : {0x04, 0x01, 0x08, 0x10, 0xFF}) {
        EmuPc fresh;
        fresh.write(EmuPc::linear(loadSegment, 0), image);
        std::vector<uint8_t> header(0x20, 0xEE);
        header[2] = command;
        fresh.write(request, header);
        Regs s;
        s.es = requestSegment;
        s.bx = requestOffset;
        fresh.start(loadSegment, 0x297, s, true);
        Regs in;
        in.ds = 0x0888;
        Regs out = fresh.start(loadSegment, 0x2A6, in, true);
        ASSERT_TRUE(fresh.finished) << fresh.stopReason;
        std::vector<uint8_t> expected = header;
        expected[3] = 0x00;
        expected[4] = 0x01;
        EXPECT_EQ(fresh.read(request, 0x20), expected) << hex(command, 2);
        std::vector<uint8_t> withPointer = image;
        withPointer[0x2A2] = requestOffset;
        withPointer[0x2A3] = 0;
        withPointer[0x2A4] = requestSegment & 0xFF;
        withPointer[0x2A5] = requestSegment >> 8;
        EXPECT_EQ(fresh.read(EmuPc::linear(loadSegment, 0), image.size()), withPointer) << hex(command, 2);
        EXPECT_EQ(fresh.vectorSegment(0x13), stubSegment);
        EXPECT_EQ(out.ds, 0x0888);
    }
}

// ---- the size fields, through the generator's own template ------------------------------------

TEST(ImageSizes, SetImageSizesWritesBothFieldsAndTheActivationsUseThem)
{
    std::vector<uint8_t> assembled = EmuPc::imageFile();
    ASSERT_EQ(assembled.size(), 782u);
    EXPECT_EQ(std::vector<uint8_t>(imageTemplate, imageTemplate + 782), assembled);
    EXPECT_EQ(imageTemplate[782] | imageTemplate[783] << 8, 50);

    // behind: resident code behind the mode bytes (the extended-request routine, 65 bytes or so).
    struct { uint16_t n, behind, keepEnd, breakOffset; } cases[] = {
        {1, 0, 0x026D, 0x016D}, {26, 0, 0x02EA, 0x01EA}, {30, 0, 0x02FE, 0x01FE}, {50, 0, 0x0362, 0x0262},
        {1, 65, 0x02AE, 0x01AE}, {37, 65, 0x0362, 0x0262}, {20, 100, 0x0330, 0x0230}};
    for (auto& c : cases) {
        EXPECT_EQ(setImageSizes(c.n, c.behind), 782);
        EXPECT_EQ(templateWord(0x28F), c.keepEnd) << c.n;
        EXPECT_EQ(templateWord(0x2D4), c.breakOffset) << c.n;
        std::vector<uint8_t> sized(imageTemplate, imageTemplate + 782);

        EmuPc program;
        startProgram(program, 0x1000, sized);
        EXPECT_EQ(program.residentDx, c.keepEnd + 1) << c.n;

        EmuPc device;
        device.write(EmuPc::linear(loadSegment, 0), sized);
        std::vector<uint8_t> header(0x20, 0);
        device.write(EmuPc::linear(requestSegment, requestOffset), header);
        Regs s;
        s.es = requestSegment;
        s.bx = requestOffset;
        device.start(loadSegment, 0x297, s, true);
        device.start(loadSegment, 0x2A6, Regs(), true);
        EXPECT_EQ(device.word(EmuPc::linear(requestSegment, requestOffset + 0x0E)), c.breakOffset) << c.n;
    }
    setImageSizes(0, 0);   // leave the shared template as it was built: sizes of an empty table
    setTemplateWord(0x28F, 0x0367);
    setTemplateWord(0x2D4, 0x040E);
}

}  // namespace
