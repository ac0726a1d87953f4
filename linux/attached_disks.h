// What the Linux build says of each disk image it attached, before it surveys them: the geometry
// its BIOS addresses are read with and where that came from, and for a GPT disk that DOS sees only
// its protective entry.
#pragma once

#include <string>

// One line per attached disk ("HD0 disk.img: 255 heads x 63 sectors, from its partition table"),
// and one more for each GPT disk; every line ends in '\n'. With sizes, as --list heads its table
// (fdisk's "Disk" line): "Disk HD0 disk.img: 528482304 bytes, 1032192 sectors; 16 heads x 63
// sectors, from its partition table".
std::string attachedDiskLines(int withSizes = 0);

// The same on standard output at once, before the survey reads the disks (or the editor takes the
// terminal).
void sayAttachedDisks();
