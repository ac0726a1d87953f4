// A DiskKey, the 32-bit address the filter compares: drive in bits 31-24, cylinder 23-14, head
// 13-6, sector 5-0. Its order is the address order of the disks, so the table's keys sort as the
// intervals lie. The driver file stores it little-endian.
#pragma once

#include <stdint.h>

enum : uint16_t { diskKeyLength = 4 };   // bytes of a key in the image

// Each value is cut to its field's width; nothing else enters the key.
inline uint32_t diskKey(uint16_t drive, uint16_t cylinder, uint16_t head, uint16_t sector)
{
    return (uint32_t)(drive & 0xFF) << 24 | (uint32_t)(cylinder & 0x3FF) << 14 | (uint32_t)(head & 0xFF) << 6 |
           (uint32_t)(sector & 0x3F);
}

inline uint8_t keyDrive(uint32_t key) { return (uint8_t)(key >> 24); }
inline uint16_t keyCylinder(uint32_t key) { return (uint16_t)((key >> 14) & 0x3FF); }
inline uint8_t keyHead(uint32_t key) { return (uint8_t)(key >> 6); }
inline uint8_t keySector(uint32_t key) { return (uint8_t)(key & 0x3F); }
