// A DiskKey, the 32-bit address the filter compares: drive in bits 31-24, cylinder 23-14, head
// 13-6, sector 5-0. Its order is the address order of the disks, so the table's keys sort as the
// intervals lie. The driver file stores it little-endian.
#pragma once

#include <stdint.h>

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

// A key as the image stores it: diskKeyLength bytes, the lowest first.
enum : uint16_t { diskKeyLength = 4 };
inline void writeKeyBytes(uint8_t* bytes, uint32_t key)
{
    bytes[0] = (uint8_t)key;
    bytes[1] = (uint8_t)(key >> 8);
    bytes[2] = (uint8_t)(key >> 16);
    bytes[3] = (uint8_t)(key >> 24);
}
inline uint32_t readKeyBytes(const uint8_t* bytes)
{
    return (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24;
}
