#include "driver/image_regions.h"

#include "driver/image_layout.h"

namespace {
const ImageRegion changingRegions[] = {
    {headerNextOffset, 4, writtenByDeviceInit},   // INIT's FFFFh, then DOS links its chain through it
    {headerStrategy, 2, writtenByDeviceInit},     // both routine offsets point at the far return
    {headerInterrupt, 2, writtenByDeviceInit},
    {extendedJumpField, 2, writtenByBuild},
    {entryCountField, 2, writtenByBuild},
    {savedVectorField, 4, writtenByInstall},
    {warnJumpField, 2, writtenByBuild},
    {stampJumpField, 2, writtenByBuild},
    {refusalState, refusalStateLength, writtenAtRunTime},
    {tableArea, tableAreaLength, writtenByBuild},   // keys, mode bytes and what the builder puts behind them
    {keepEndField, 2, writtenByBuild},
    {breakOffsetField, 2, writtenByBuild},
};
}  // namespace

int writtenBy(uint16_t offset, uint8_t writers)
{
    for (const ImageRegion& region : changingRegions)
        if ((region.writers & writers) && offset >= region.offset && offset < region.offset + region.length)
            return 1;
    return 0;
}
