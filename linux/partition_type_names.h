// Partition types by the names fdisk and sfdisk give them (util-linux's table of DOS label types),
// for the listings: the common DOS and Linux types.
#pragma once

#include <stdint.h>

// "FAT16" for 06h, "Linux" for 83h, ...; null for a type the table does not name.
const char* partitionTypeName(uint8_t type);

// The longest name the table holds, for the listing's column.
unsigned longestPartitionTypeName();
