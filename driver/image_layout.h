// The fixed layout of the 782-byte resident image: file offsets of its regions and patch fields,
// and the shape of the table in its table area. The offsets are written once, in
// driver/image_offsets.inc, which driver/image.asm asserts offset by offset; the build writes them
// out for C++ as the enum ImageLayout of image_offsets.h.
#pragma once

#include <stdint.h>

#include "driver/disk_key.h"
#include "image_offsets.h"   // generated from driver/image_offsets.inc: enum ImageLayout

// The table area holds a table of n entries as n keys from tableArea, then their n mode bytes;
// the builder places its resident code behind the mode bytes, in the area's unused tail.
enum : uint16_t {
    tableEntryLength = diskKeyLength + 1,   // a key and its mode byte
    tableCapacity = tableAreaLength / tableEntryLength,
    tableAreaEnd = tableArea + tableAreaLength,
};

// The template holds the word tableCapacity behind the image, where no file has it.
enum : uint16_t { tableCapacityField = imageLength };

// In program mode the program segment prefix stands in front of the image: a device driver's load
// segment lies this many paragraphs above the segment where the image's program offsets hold.
enum : uint16_t { prefixParagraphs = programOffsetBase / 16 };

// File offsets in the table area: key i, and the mode bytes of a table of n entries and their end.
inline uint16_t keyAt(uint16_t i) { return (uint16_t)(tableArea + diskKeyLength * i); }
inline uint16_t modesAt(uint16_t n) { return (uint16_t)(tableArea + diskKeyLength * n); }
inline uint16_t modesEndOf(uint16_t n) { return (uint16_t)(tableArea + tableEntryLength * n); }

// The little-endian word at offset of an image (a file's bytes, a resident copy, the template).
inline uint16_t imageWordAt(const uint8_t* image, uint16_t offset)
{
    return (uint16_t)(image[offset] | image[offset + 1] << 8);
}
