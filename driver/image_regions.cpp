#include "driver/image_regions.h"

#include "driver/image_layout.h"

namespace {
const ImageRegion changingRegions[] = {
    {headerNextOffset, 4, writtenByDeviceInit, 0},   // INIT's FFFFh, then DOS links its chain through it
    {headerStrategy, 2, writtenByDeviceInit, 0},     // both routine offsets point at the far return
    {headerInterrupt, 2, writtenByDeviceInit, 0},
    {extendedJumpField, 2, writtenByBuild, 0},
    {entryCountField, 2, writtenByBuild, 0},
    {savedVectorField, 4, writtenByInstall, 0},
    {warnJumpField, 2, writtenByBuild, 0},
    {stampJumpField, 2, writtenByBuild, 0},
    {refusalState, refusalStateLength, writtenAtRunTime, 0},
    {tableArea, tableAreaLength, writtenByBuild, 0},   // keys, mode bytes and what the builder puts behind them
    {keepEndField, 2, writtenByBuild, 0},
    {breakOffsetField, 2, writtenByBuild, 0},
};
}  // namespace

int writtenBy(uint16_t offset, uint16_t n, uint8_t writers)
{
    uint16_t modesEnd = modesEndOf(n);
    for (const ImageRegion& region : changingRegions) {
        uint16_t start = region.behindModes ? (uint16_t)(modesEnd + region.offset) : region.offset;
        if ((region.writers & writers) && offset >= start && offset < start + region.length)
            return 1;
    }
    return 0;
}
