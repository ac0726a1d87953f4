// The fixed layout of the 782-byte resident image: file offsets of its regions and patch fields.
// Each is written once, in driver/image_offsets.inc, which driver/image.asm asserts offset by
// offset; the build writes them out for C++ as the enum ImageLayout of image_offsets.h.
#pragma once

#include <stdint.h>

#include "image_offsets.h"   // generated from driver/image_offsets.inc: enum ImageLayout

enum : uint16_t {
    tableCapacityField = imageLength,   // the word 50 behind the image in the template
};

enum : uint16_t { tableCapacity = 50 };

// The little-endian word at offset of an image (a file's bytes, a resident copy, the template).
inline uint16_t imageWordAt(const uint8_t* image, uint16_t offset)
{
    return (uint16_t)(image[offset] | image[offset + 1] << 8);
}
