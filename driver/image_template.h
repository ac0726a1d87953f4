// The generator's single mutable copy of the resident image, assembled from driver/image.asm at
// build time, followed by the word tableCapacity (50), which never reaches a file.
#pragma once

#include <stdint.h>

#include "driver/image_layout.h"

extern uint8_t imageTemplate[imageLength + 2];

// Little-endian words of the template: read as any image's are (imageWordAt), and written in place.
inline uint16_t templateWord(uint16_t offset) { return imageWordAt(imageTemplate, offset); }
inline void setTemplateWord(uint16_t offset, uint16_t value)
{
    imageTemplate[offset] = (uint8_t)value;
    imageTemplate[offset + 1] = (uint8_t)(value >> 8);
}
