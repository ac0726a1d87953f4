// Hard disks of the Linux build: disk images (raw image files or block devices) standing in for
// the BIOS's hard disks. The first image attached is drive 80h, the next 81h, and so on. Images
// are opened read-only; nothing here ever writes to them.
//
// A BIOS address (cylinder, head, sector) maps to block (cylinder x heads + head) x sectors +
// sector - 1 of the image, 512 bytes each. The geometry (heads, sectors per track) is
//  - as stated, with IMAGE,HEADS,SECTORS (heads 1-255, sectors 1-63);
//  - otherwise the one the image's own master boot record was written for, when its partition
//    entries' addresses and block numbers fit one (see inferDiskGeometry);
//  - otherwise the one a BIOS translates a disk of the image's size to (translatedDiskGeometry).
// A read fails, as the BIOS read of a missing sector does, when the drive is not attached, the
// head or sector lies outside the geometry (sector 0 included), or the block lies past the end.
#pragma once

#include <stdint.h>
#include <sys/types.h>

#include "screen/bios_dos.h"

// Attaches one image given as "IMAGE" or "IMAGE,HEADS,SECTORS" (the argument of --disk).
// Returns imageAttached, or imageRefused with a one-line message naming the file in error
// (NUL-terminated, cut to errorSize) when the image is missing or unreadable, is neither a regular
// file nor a block device, holds no whole sector, the geometry is malformed or out of range, or
// 128 images are attached already. An image that is one attached before (the same file by device
// and inode, or a file behind a block device attached before, or a block device with one attached
// before behind it) is not attached again: imageAttachedBefore, with a line in error saying so.
enum ImageAttaching { imageRefused = 0, imageAttached = 1, imageAttachedBefore = 2 };
//
// A name may hold commas. "A,B,C" means file A with geometry B,C when B and C are numbers; it
// means the file "A,B,C" itself when no geometry can be read off its end and that file exists
// (otherwise a missing file "A,B,C" is reported, or a bad geometry when A exists). When both A
// and "A,B,C" exist the argument is refused as ambiguous: "A,B,C,HEADS,SECTORS" names the latter.
int attachDiskImage(const char* spec, char* error, int errorSize);

// The name an attached image was given by, when the file (device and inode) is one of them or,
// for an image that is a block device, one of the files behind it (block_device_files.h), which
// *behind then tells; null when it is none.
const char* attachedDiskPath(dev_t device, ino_t inode, int* behind = nullptr);

// The attached disk that a file system on block device `device` (a file's st_dev) lies in: the
// disk is that device or one it is made of (the disk of a partition, say), or its image is a file
// behind the device (a loop device the file system is mounted from) or lies behind it too. Its
// drive (80h, 81h, ...), or 0 when the file system lies on none of them.
uint8_t diskHoldingFileSystem(dev_t device);

// Closes every attached image; the next one attached is drive 80h again.
void detachDiskImages();

// Number of images attached.
int diskImageCount();

// The geometry in use for an attached drive (80h, 81h, ...); 1, or 0 when it is not attached.
int diskImageGeometry(uint8_t drive, int* heads, int* sectors);

// What is known of an attached drive (80h, 81h, ...): its name, geometry and where that came from,
// whether its master boot record is a GPT disk's protective one (an entry of type EEh), its size.
struct DiskImageFacts {
    const char* path;
    int heads, sectors;
    GeometrySource source;
    bool gptProtective;
    uint64_t bytes;
};
int diskImageFacts(uint8_t drive, DiskImageFacts* facts);   // 1, or 0 when it is not attached

// The geometry a master boot record (512 bytes) was written for, found the way PC BIOSes and
// emulators find it: each used entry names the cylinder, head and sector of its first and last
// block and gives their block numbers, and the geometry is one (1-255 heads, 1-63 sectors) under
// which every such address is its block. Where none is, one under which the table reads as DOS's
// FDISK writes it: each address's head and sector those of its block, its cylinder too where the
// field can hold it, and a last address one cylinder on allowed (FDISK ends a partition's
// address on the cylinder after its last sector, and writes cylinders past 1023 modulo 1024).
// Addresses on cylinder 1023 are left out (tools write 1023 there for anything beyond), and so
// is a GPT disk's protective entry. Of several that fit, the one the largest head and sector
// named in the entries give (a table whose partitions end on cylinder boundaries), else the
// largest. 1 with the geometry, or 0 when there is no signature 55AAh, no address to go by, or
// none fits.
int inferDiskGeometry(const uint8_t* masterBootRecord, int* heads, int* sectors);

// The geometry of the LBA-assisted translation that PC BIOSes give a disk of blocks sectors:
// 63 sectors, and the fewest of 16, 32, 64 and 128 heads that keep it within 1024 cylinders
// (up to 504, 1008, 2016 and 4032 MiB); 255 heads beyond.
void translatedDiskGeometry(uint64_t blocks, int* heads, int* sectors);

// One sector through the attached images, for the platform's disk service: address in BIOS
// register order DL, DH, CL, CH. 1 when the buffer holds the 512 bytes.
int readDiskImageSector(const uint8_t address[4], uint8_t* buffer);

// One block by its number (as the BIOS's function 42h reads it); 1 when the buffer holds it.
int readDiskImageBlock(uint8_t drive, uint32_t block, uint8_t* buffer);
