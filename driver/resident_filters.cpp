#include "driver/resident_filters.h"

#include "driver/image_regions.h"
#include "driver/image_template.h"
#include "screen/bios_dos.h"

namespace {
enum : uint16_t {
    diskVector = 0x13,
    // DOS's list of lists: the NUL device's header in it, the first memory control block before it.
    listNulDevice = 0x22,
    listFirstBlock = (uint16_t)-2,
    // A memory control block: its type ('M', or 'Z' for the last), owner and size in paragraphs.
    blockType = 0, blockOwner = 1, blockParagraphs = 3,
    // Bounds on walks through memory that nothing guarantees to end.
    chainLimit = 256, blockLimit = 4096,
};

// An image up to its table area's end: all a resident copy can hold.
uint8_t imageBytes[tableAreaEnd];

// 1 with loadedAs set when the image at segment:0100h is ours; imageBytes then hold it.
int isOurs(uint16_t segment, LoadedAs* loadedAs)
{
    farCopyFrom(segment, programOffsetBase, imageBytes, sizeof imageBytes);
    // The bytes in front of the table, but for what is written into them.
    for (uint16_t i = 0; i < tableArea; i++)
        if (imageBytes[i] != imageTemplate[i] &&
            !writtenBy(i, writtenByBuild | writtenByInstall | writtenByDeviceInit | writtenAtRunTime))
            return 0;
    // A device driver's INIT points both routine offsets at the far return; a program's keep them.
    uint16_t strategy = imageWordAt(imageBytes, headerStrategy);
    uint16_t interrupt = imageWordAt(imageBytes, headerInterrupt);
    if (strategy == farReturnByte && interrupt == farReturnByte)
        *loadedAs = loadedAsDevice;
    else if (strategy == imageWordAt(imageTemplate, headerStrategy) &&
             interrupt == imageWordAt(imageTemplate, headerInterrupt))
        *loadedAs = loadedAsProgram;
    else
        return 0;
    DriverTable table;
    uint16_t where;
    return readDriverTable(imageBytes, table, &where) == tableRead;
}

int alreadyFound(const ResidentFilters& found, uint16_t segment)
{
    for (uint8_t i = 0; i < found.count; i++)
        if (found.filters[i].segment == segment)
            return 1;
    return 0;
}

// A filter found in memory beyond the way from the vector, when it is ours and loaded as expected.
void addUnreached(ResidentFilters& found, uint16_t segment, LoadedAs expected)
{
    LoadedAs loadedAs;
    if (found.count < ResidentFilters::capacity && !alreadyFound(found, segment) && isOurs(segment, &loadedAs) &&
        loadedAs == expected)
        found.filters[found.count++] = {segment, loadedAs, 0};
}

// From the vector, while the handler is ours: each one's saved vector leads to the next.
void walkFromVector(ResidentFilters& found)
{
    uint16_t segment, offset;
    dosGetVector(diskVector, &segment, &offset);
    LoadedAs loadedAs;
    while (found.count < ResidentFilters::capacity && offset == programOffsetBase + filterEntry &&
           !alreadyFound(found, segment) && isOurs(segment, &loadedAs)) {
        found.filters[found.count++] = {segment, loadedAs, 1};
        offset = farReadWord(segment, programOffsetBase + savedVectorField);
        segment = farReadWord(segment, programOffsetBase + savedVectorField + 2);
    }
    found.reachedCount = found.count;
    found.foreignSegment = segment;
    found.foreignOffset = offset;
}

// DOS's device chain from the NUL device on: a driver of ours lies at offset 0 of its load
// segment, the filter's segment 10h below it.
void searchDevices(ResidentFilters& found, uint16_t list, uint16_t listOffset)
{
    uint16_t segment = list, offset = (uint16_t)(listOffset + listNulDevice);
    for (int i = 0; i < chainLimit; i++) {
        uint16_t nextOffset = farReadWord(segment, offset), nextSegment = farReadWord(segment, (uint16_t)(offset + 2));
        if (nextOffset == 0xFFFF)
            return;
        segment = nextSegment;
        offset = nextOffset;
        if (offset == 0 && segment >= 0x10)
            addUnreached(found, (uint16_t)(segment - 0x10), loadedAsDevice);
    }
}

// The memory control blocks: a program that stays resident owns the block of its prefix.
void searchPrograms(ResidentFilters& found, uint16_t list, uint16_t listOffset)
{
    uint16_t block = farReadWord(list, (uint16_t)(listOffset + listFirstBlock));
    for (int i = 0; i < blockLimit; i++) {
        uint8_t type = (uint8_t)farReadWord(block, blockType);
        if (type != 'M' && type != 'Z')
            return;
        uint16_t owner = farReadWord(block, blockOwner), paragraphs = farReadWord(block, blockParagraphs);
        if (owner == (uint16_t)(block + 1))
            addUnreached(found, owner, loadedAsProgram);
        uint16_t next = (uint16_t)(block + paragraphs + 1);
        if (type == 'Z' || next <= block)
            return;
        block = next;
    }
}
}  // namespace

void findResidentFilters(ResidentFilters& found)
{
    found = ResidentFilters();
    walkFromVector(found);
    uint16_t list, listOffset;
    dosListOfLists(&list, &listOffset);
    searchDevices(found, list, listOffset);
    searchPrograms(found, list, listOffset);
}

void readResidentTable(const ResidentFilter& filter, DriverTable& table)
{
    farCopyFrom(filter.segment, programOffsetBase, imageBytes, sizeof imageBytes);
    uint16_t where;
    readDriverTable(imageBytes, table, &where);
}

int residentMatchesTemplate(const ResidentFilter& filter)
{
    uint16_t residentEnd = (uint16_t)(imageWordAt(imageTemplate, keepEndField) - programOffsetBase);
    farCopyFrom(filter.segment, programOffsetBase, imageBytes, sizeof imageBytes);
    for (uint16_t i = 0; i < residentEnd; i++)
        if (imageBytes[i] != imageTemplate[i] &&
            !writtenBy(i, writtenByInstall | writtenByDeviceInit | writtenAtRunTime))
            return 0;
    return 1;
}
