#include "driver/resident_filters.h"

#include "driver/image_regions.h"
#include "driver/image_template.h"
#include "screen/bios_dos.h"

namespace {
enum : uint16_t {
    diskVector = 0x13,
    // DOS's list of lists: the NUL device's header in it, and in the word before it the segment of
    // the first memory control block.
    listNulDevice = 0x22,
    listFirstBlock = (uint16_t)-2,
    // A next-driver offset of FFFFh ends DOS's device chain.
    chainEnd = 0xFFFF,
    // A memory control block: its type ('M', or 'Z' for the last), owner and size in paragraphs;
    // the memory it describes starts one paragraph behind it.
    blockType = 0, blockOwner = 1, blockParagraphs = 3, blockHeaderParagraphs = 1,
    blockTypeMore = 'M', blockTypeLast = 'Z',
    // Bounds on walks through memory that nothing guarantees to end.
    chainLimit = 256, blockLimit = 4096,
};

// An image in memory up to its table area's end (all that a resident copy can hold), copied out
// once by each look at it, on that look's stack: 610 bytes, and no look calls deep.
struct ImageCopy {
    uint8_t bytes[tableAreaEnd];
};

// The image whose program offsets hold at segment.
void copyImage(uint16_t segment, ImageCopy& image)
{
    farCopyFrom(segment, programOffsetBase, image.bytes, sizeof image.bytes);
}

// 1 with loadedAs set when the image at segment:0100h is ours.
int isOurs(uint16_t segment, LoadedAs* loadedAs)
{
    ImageCopy image;
    copyImage(segment, image);
    const uint8_t* bytes = image.bytes;
    // The bytes in front of the table, but for what is written into them.
    for (uint16_t i = 0; i < tableArea; i++)
        if (bytes[i] != imageTemplate[i] &&
            !writtenBy(i, writtenByBuild | writtenByInstall | writtenByDeviceInit | writtenAtRunTime))
            return 0;
    // A device driver's INIT points both routine offsets at the far return; a program's keep them.
    uint16_t strategy = imageWordAt(bytes, headerStrategy);
    uint16_t interrupt = imageWordAt(bytes, headerInterrupt);
    if (strategy == farReturnByte && interrupt == farReturnByte)
        *loadedAs = loadedAsDevice;
    else if (strategy == imageWordAt(imageTemplate, headerStrategy) &&
             interrupt == imageWordAt(imageTemplate, headerInterrupt))
        *loadedAs = loadedAsProgram;
    else
        return 0;
    DriverTable table;
    uint16_t where;
    return readDriverTable(bytes, table, &where) == tableRead;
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
// segment, the filter's segment prefixParagraphs below it.
void searchDevices(ResidentFilters& found, uint16_t list, uint16_t listOffset)
{
    uint16_t segment = list, offset = (uint16_t)(listOffset + listNulDevice);
    for (int i = 0; i < chainLimit; i++) {
        uint16_t nextOffset = farReadWord(segment, offset), nextSegment = farReadWord(segment, (uint16_t)(offset + 2));
        if (nextOffset == chainEnd)
            return;
        segment = nextSegment;
        offset = nextOffset;
        if (offset == 0 && segment >= prefixParagraphs)
            addUnreached(found, (uint16_t)(segment - prefixParagraphs), loadedAsDevice);
    }
}

// The memory control blocks: a program that stays resident owns the block of its prefix.
void searchPrograms(ResidentFilters& found, uint16_t list, uint16_t listOffset)
{
    uint16_t block = farReadWord(list, (uint16_t)(listOffset + listFirstBlock));
    for (int i = 0; i < blockLimit; i++) {
        uint8_t type = (uint8_t)farReadWord(block, blockType);
        if (type != blockTypeMore && type != blockTypeLast)
            return;
        uint16_t owner = farReadWord(block, blockOwner), paragraphs = farReadWord(block, blockParagraphs);
        if (owner == (uint16_t)(block + blockHeaderParagraphs))
            addUnreached(found, owner, loadedAsProgram);
        uint16_t next = (uint16_t)(block + blockHeaderParagraphs + paragraphs);
        if (type == blockTypeLast || next <= block)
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
    ImageCopy image;
    copyImage(filter.segment, image);
    uint16_t where;
    readDriverTable(image.bytes, table, &where);
}

int residentMatchesTemplate(const ResidentFilter& filter)
{
    uint16_t residentEnd = (uint16_t)(imageWordAt(imageTemplate, keepEndField) - programOffsetBase);
    ImageCopy image;
    copyImage(filter.segment, image);
    for (uint16_t i = 0; i < residentEnd; i++)
        if (image.bytes[i] != imageTemplate[i] &&
            !writtenBy(i, writtenByInstall | writtenByDeviceInit | writtenAtRunTime))
            return 0;
    return 1;
}
