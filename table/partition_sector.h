// A sector that holds a partition table (a master boot record or an extended partition table),
// parsed once into its four entries, and what a partition's type says to DOS.
#pragma once

#include <stdint.h>

enum {
    sectorBytes = 512,
    partitionEntriesOffset = 446,
    partitionEntryBytes = 16,
    partitionEntries = 4,
    partitionTypeEmpty = 0,
    partitionTypeExtended = 0x05,
    partitionTypeExtendedLba = 0x0F,
    partitionTypeGptProtective = 0xEE,
    bootIndicatorActive = 0x80,
    // A cylinder field of 1023 is what partitioning tools write for any start or end beyond it:
    // the LBA fields tell where the sector really is.
    saturatedCylinder = 1023
};

// A cylinder, head and sector as a partition entry or a BIOS request names them.
struct ChsPlace {
    uint16_t cylinder;
    uint8_t head;
    uint8_t sector;
};

struct PartitionEntry {
    uint8_t bootIndicator;
    ChsPlace first;            // as written: bytes 1-3
    uint8_t type;
    ChsPlace last;             // as written: bytes 5-7
    uint32_t relativeSector;   // from the disk's start, the extended partition's or the table's
    uint32_t sectorCount;
};

struct PartitionSector {
    PartitionEntry entries[partitionEntries];
};

// The four entries of sector (512 bytes). 1 when it carries the signature 55h AAh, 0 when it does
// not: then it is no partition table, and the entries are not filled.
int parsePartitionSector(const uint8_t* sector, PartitionSector& parsed);

// 05h and 0Fh: a chain of extended partition tables, which DOS follows.
int isExtendedType(uint8_t type);
// 0Ch, 0Eh, 0Fh: the entry is meant to be read by its LBA fields.
int isLbaType(uint8_t type);
// 01h, 04h, 06h, 0Bh, 0Ch, 0Eh: the FAT partitions, the only ones DOS gives a drive letter.
int takesDriveLetter(uint8_t type);

// 1 when one of the entries is a GPT disk's protective one (type EEh): DOS sees that one partition
// without a letter, whose addresses span the disk whatever its geometry.
int holdsGptProtectiveEntry(const PartitionSector& table);
