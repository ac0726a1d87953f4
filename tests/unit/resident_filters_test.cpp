// Finding the filters of ours that are resident, over the emulated PC: from the interrupt 13h
// vector through each filter's saved vector while the handler is ours, and in DOS's device chain
// and memory blocks for those behind a handler that is not ours; and whether a resident filter is
// the table about to be installed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver/build_driver_image.h"
#include "driver/image_template.h"
#include "driver/resident_filters.h"
#include "tests/fake/fake_resident.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/resident_machine.h"
#include "tests/fixtures/table_rows.h"

namespace {
using Bytes = std::vector<uint8_t>;
using Entries = std::vector<std::pair<uint32_t, uint8_t>>;

using namespace table_rows;

// Given both to the fake DOS and to each ResidentMachine, so that the two agree on the segment.
enum : uint16_t { program = 0x3000 };

// Each entry is a key and its mode. The key's top byte is the drive: 80000042h belongs to drive
// 80h, the first hard disk.
const Entries threeRows = {{0x00000000, W}, {0x80000001, S}, {0x80000042, R}};
const Entries twoRows = {{0x00000000, W}, {0x80000001, H}};

// The file as the fixture builds it from the plain image, not as buildDriverImage makes it. So the
// finder is tested against bytes that do not come from the program's own builder.
Bytes driverFile(const Entries& entries) { return expectedDriverFileOfKeys(readBytes(BUILD_DIR "/driver/image.bin"), entries); }

// The part of a found filter that the tests compare. `reached` is true when the walk from the
// interrupt 13h vector gets to it, false when it was found behind a foreign handler.
struct Found {
    uint16_t segment;
    LoadedAs loadedAs;
    bool reached;
    bool operator==(const Found& o) const { return segment == o.segment && loadedAs == o.loadedAs && reached == o.reached; }
};

// Lets gtest print a failed comparison in words. It has to stay in the namespace of Found, where
// gtest's printer looks it up.
std::ostream& operator<<(std::ostream& out, const Found& f)
{
    return out << std::hex << f.segment << (f.loadedAs == loadedAsDevice ? " device" : " program")
               << (f.reached ? " reached" : " behind");
}

// Keeps the finder's order, so comparing the lists also checks that the nearest filter comes
// first.
std::vector<Found> filtersOf(const ResidentFilters& found)
{
    std::vector<Found> list;
    for (int i = 0; i < found.count; i++)
        list.push_back({found.filters[i].segment, found.filters[i].loadedAs, found.filters[i].reached != 0});
    return list;
}

class ResidentFiltersTest : public ::testing::Test {
protected:
    // Also called by hand inside the loops below, because gtest runs it once per test and not once
    // per row. The segment is set after the reset, so the reset cannot undo it.
    void SetUp() override
    {
        fakeResidentDos.reset();
        fakeResidentDos.programSegment = program;
    }
};

TEST_F(ResidentFiltersTest, FindsOursNearestFirstAndStopsAtTheFirstHandlerThatIsNot)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas may capture nothing. Each builds its machine,
        // returns the filters expected and sets `foreign` (segment high, offset low) if the walk
        // must end at a handler that is not ours.
        std::vector<Found> (*setUp)(ResidentMachine& pc, uint32_t& foreign);
    };
    const Case cases[] = {
        {"none", [](ResidentMachine&, uint32_t&) { return std::vector<Found>{}; }},
        {"a device driver",
         [](ResidentMachine& pc, uint32_t&) {
             uint16_t device = pc.loadDevice(driverFile(threeRows));
             // A device driver's image starts at offset 0 of its load segment, a program's at
             // 100h. Taking 10h paragraphs off lets the same offsets serve both: if loaded at
             // 2000h, the image is at 1FF0:0100.
             return std::vector<Found>{{(uint16_t)(device - 0x10), loadedAsDevice, true}};
         }},
        {"a program",
         [](ResidentMachine& pc, uint32_t&) {
             uint16_t psp = pc.runProgram(driverFile(threeRows));
             return std::vector<Found>{{psp, loadedAsProgram, true}};
         }},
        {"two chained: a device driver, then a program in front of it",
         [](ResidentMachine& pc, uint32_t&) {
             uint16_t device = pc.loadDevice(driverFile(threeRows));
             // Loaded last, so it holds the vector and is listed first; its saved vector leads on
             // to the device driver.
             uint16_t psp = pc.runProgram(driverFile(twoRows));
             return std::vector<Found>{{psp, loadedAsProgram, true}, {(uint16_t)(device - 0x10), loadedAsDevice, true}};
         }},
        {"two device drivers",
         [](ResidentMachine& pc, uint32_t&) {
             uint16_t first = pc.loadDevice(driverFile(threeRows));
             uint16_t second = pc.loadDevice(driverFile(twoRows));
             return std::vector<Found>{{(uint16_t)(second - 0x10), loadedAsDevice, true},
                                       {(uint16_t)(first - 0x10), loadedAsDevice, true}};
         }},
        {"a foreign handler in front of a device driver",
         [](ResidentMachine& pc, uint32_t& foreign) {
             uint16_t device = pc.loadDevice(driverFile(threeRows));
             // The walk stops at this handler, so the device driver behind it has to be found in
             // DOS's own lists and counts as not reached.
             foreign = (uint32_t)pc.hookForeign(0x0000) << 16;
             return std::vector<Found>{{(uint16_t)(device - 0x10), loadedAsDevice, false}};
         }},
        {"a foreign handler at offset 0115h in front of a program",
         [](ResidentMachine& pc, uint32_t& foreign) {
             uint16_t psp = pc.runProgram(driverFile(threeRows));
             // 0115h is also the offset of our own handler, so the offset alone must not make a
             // handler ours; the bytes around it decide.
             foreign = (uint32_t)pc.hookForeign(0x0115) << 16 | 0x0115;
             return std::vector<Found>{{psp, loadedAsProgram, false}};
         }},
        {"a foreign handler in front of a program in DOS's last memory block",
         [](ResidentMachine& pc, uint32_t& foreign) {
             // The foreign handler gets its memory before the program does, since the program is
             // to have the last block. It takes the vector only afterwards, and so still stands in
             // front.
             uint16_t segment = pc.placeForeign(0x0040);
             uint16_t psp = pc.runProgram(driverFile(threeRows), true);
             ResidentMachine::hookPlacedForeign(segment, 0x0040);
             foreign = (uint32_t)segment << 16 | 0x0040;
             return std::vector<Found>{{psp, loadedAsProgram, false}};
         }},
        {"ours, a foreign handler, ours",
         [](ResidentMachine& pc, uint32_t& foreign) {
             // The order of loading is the reverse of the walk: `second` is reached, the foreign
             // handler ends the walk, and `first` turns up only in the search behind it.
             uint16_t first = pc.runProgram(driverFile(threeRows));
             foreign = (uint32_t)pc.hookForeign(0x0040) << 16 | 0x0040;
             uint16_t second = pc.runProgram(driverFile(twoRows));
             return std::vector<Found>{{second, loadedAsProgram, true}, {first, loadedAsProgram, false}};
         }},
    };
    for (const Case& c : cases) {
        // Each row needs an empty machine, or the filters of the row before would still be
        // resident.
        SetUp();
        ResidentMachine pc(program);
        uint32_t foreign = 0;   // the handler in the vector table at the start: 0000:0000
        std::vector<Found> expected = c.setUp(pc, foreign);
        ResidentFilters found;
        findResidentFilters(found);
        EXPECT_EQ(filtersOf(found), expected) << c.what;
        // For rows without a foreign handler this is 0: the walk ends at the empty vector that the
        // first filter saved, or at the vector itself when there is none.
        EXPECT_EQ((uint32_t)found.foreignSegment << 16 | found.foreignOffset, foreign) << c.what;
        int reached = 0;
        for (const Found& f : expected)
            reached += f.reached;
        EXPECT_EQ(found.reachedCount, reached) << c.what;
    }
}

TEST_F(ResidentFiltersTest, AnImageWhoseFixedBytesOrHeaderDifferIsNotOurs)
{
    // Each row spoils one spot of a filter that would otherwise be found.
    struct Case {
        const char* what;
        // Counted from the program's segment, where the image starts at 0100h. The last row skips
        // three 4-byte keys and one mode to reach the second entry's mode: 0268h + 12 + 1 = 0275h.
        uint16_t offset;   // program offset in the resident copy
        uint8_t value;
    } cases[] = {
        {"a byte of the filter code", 0x0140, 0x90},
        {"a byte of the warning text", 0x0229, 'P'},
        {"the request class table", 0x0265, 0x02},
        {"the device name", 0x010A, 'k'},
        {"only the strategy offset as INIT sets it", 0x0106, 0x11},
        {"an entry count of 0", 0x016A, 0x00},
        {"a mode byte that is no mode", 0x0268 + 12 + 1, 0x05},
    };
    for (const Case& c : cases) {
        SetUp();
        ResidentMachine pc(program);
        uint16_t psp = pc.runProgram(driverFile(threeRows));
        // An offset is a word, so both of its bytes are written here; the other rows change a
        // single byte.
        if (c.offset == 0x0106)
            fakeResidentDos.setWord(psp, 0x0106, 0x0011);
        else
            fakeResidentDos.setByte(psp, c.offset, c.value);
        ResidentFilters found;
        findResidentFilters(found);
        EXPECT_EQ(found.count, 0) << c.what;
        // An image that is refused counts as a foreign handler: the walk ends at its entry, offset
        // 0115h in the program's segment.
        EXPECT_EQ((uint32_t)found.foreignSegment << 16 | found.foreignOffset, (uint32_t)psp << 16 | 0x0115) << c.what;
    }
}

TEST_F(ResidentFiltersTest, TheResidentTableIsReadAsTheFilterHoldsIt)
{
    ResidentMachine pc(program);
    uint16_t device = pc.loadDevice(driverFile(threeRows));
    ResidentFilters found;
    findResidentFilters(found);
    // ASSERT, since filters[0] is read next and means nothing if none was found.
    ASSERT_EQ(found.count, 1);
    DriverTable table;
    readResidentTable(found.filters[0], table);
    ASSERT_EQ(table.count, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(table.entries[i].key, threeRows[i].first) << i;
        EXPECT_EQ(table.entries[i].mode, threeRows[i].second) << i;
    }
    EXPECT_EQ(table.extended, extendedByTable);
    // The resident end depends on the number of entries, here three.
    EXPECT_EQ(table.residentEnd, residentImageBytes(3));
    // The segment shown is the one the driver was loaded at, not the one kept in the filter, which
    // is 10h lower.
    EXPECT_EQ(shownSegment(found.filters[0]), device);
}

TEST_F(ResidentFiltersTest, AResidentFilterMatchesTheBuiltTableOnlyWhenItsTableIsTheSame)
{
    // The table to be installed: the keys of threeRows.
    IntervalTable table;
    // These rows give the keys of threeRows: the first field is the key's top byte, the third
    // counts 40h and the fourth is added. So {80h, 0, 1, 2} gives 80000000h + 40h + 2 = 80000042h.
    fill(table, {{0x00, 0, 0, 0, boot, 'A', W}, {0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 0, 1, 2, data, 'C', R}});
    struct Case {
        const char* what;
        // The table of the filter already in memory; `device` says how it was loaded and `same`
        // whether it must match the table built from the rows above.
        Entries resident;
        bool device;
        bool same;
        bool refusedOnce = false;   // the one-warning rule's state set, as after a warned refusal
    } cases[] = {
        {"the same table as a device driver (its header and saved vector changed)", threeRows, true, true},
        {"the same table as a program", threeRows, false, true},
        {"the same table as a device driver that has refused a write", threeRows, true, true, true},
        {"the same table as a program that has refused a write", threeRows, false, true, true},
        {"one mode differs, after a refusal", {{0x00000000, W}, {0x80000001, S}, {0x80000042, H}}, true, false, true},
        {"one mode differs", {{0x00000000, W}, {0x80000001, S}, {0x80000042, H}}, false, false},
        {"one key differs", {{0x00000000, W}, {0x80000001, S}, {0x80000043, R}}, true, false},
        {"one entry more", {{0x00000000, W}, {0x80000001, S}, {0x80000042, R}, {0x81000001, S}}, false, false},
        {"one entry less", twoRows, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        ResidentMachine pc(program);
        // Has to come before the load, because the filter saves the vector it finds then.
        pc.hookForeign(0x0000);   // the handler the filter saves: not 0000:0000 as in the file
        // The image starts at a device driver's load segment, at offset 100h of a program's.
        uint16_t segment = c.device ? pc.loadDevice(driverFile(c.resident)) : pc.runProgram(driverFile(c.resident));
        // Overwrites nine bytes from image offset 108h with 91h to 99h, at 0208h to 0210h in a
        // program's segment. A match must not depend on them. For rows without a refusal the
        // condition is false at once and nothing is written.
        for (uint16_t i = 0; c.refusedOnce && i < 9; i++)
            fakeResidentDos.setByte(segment, (uint16_t)((c.device ? 0 : 0x100) + 0x108 + i), (uint8_t)(0x91 + i));
        // Builds the image that residentMatchesTemplate compares with. The two calls share it
        // without passing it, so this one must come first.
        ASSERT_EQ(buildDriverImage(table), 782);
        ResidentFilters found;
        findResidentFilters(found);
        ASSERT_EQ(found.count, 1) << c.what;
        // Loading as a device driver or a program, the saved vector and the refusal state may
        // differ; a mode, a key or the number of entries may not.
        EXPECT_EQ(residentMatchesTemplate(found.filters[0]), c.same ? 1 : 0) << c.what;
    }
}
}  // namespace
