#include "driver/set_image_sizes.h"

#include "driver/image_template.h"

uint16_t setImageSizes(uint16_t n)
{
    uint16_t modeBytesEnd = (uint16_t)(5 * n);   // 16-bit arithmetic, as the image's fields are
    setTemplateWord(keepEndField, (uint16_t)(programOffsetBase + tableArea + modeBytesEnd));
    setTemplateWord(breakOffsetField, (uint16_t)(tableArea + modeBytesEnd));
    return imageLength;
}
