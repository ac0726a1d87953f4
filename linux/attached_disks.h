// What the Linux build says of each disk image it attached, before it surveys them: the geometry
// its BIOS addresses are read with and where that came from, and for a GPT disk that DOS sees only
// its protective entry.
#pragma once

#include <string>

// One line per attached disk ("HD0 disk.img: 255 heads x 63 sectors, from its partition table"),
// and one more for each GPT disk; every line ends in '\n'.
std::string attachedDiskLines();

// The same on standard output at once, before the survey reads the disks (or the editor takes the
// terminal).
void sayAttachedDisks();
