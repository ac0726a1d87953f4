#include "driver/set_image_sizes.h"

#include "driver/image_template.h"

uint16_t setImageSizes(uint16_t n, uint16_t behindModes)
{
    // 16-bit arithmetic, as the image's fields are.
    uint16_t residentEnd = (uint16_t)(modesEndOf(n) + behindModes);
    setTemplateWord(keepEndField, (uint16_t)(programOffsetBase + residentEnd));
    setTemplateWord(breakOffsetField, residentEnd);
    return imageLength;
}
