// The platform layer: every BIOS and DOS service the programs use, and nothing else.
// The core reaches the machine only through these operations. The backend is chosen at link time:
// screen/dos/ issues the real interrupts, screen/host/ emulates them over disk images, a cell grid,
// a key queue and POSIX files, and the unit tests link a scripted backend of their own.
#pragma once

#include <stdint.h>

// ---- Disk service, interrupt 13h --------------------------------------------------------------

// Function 02h for one sector: address in BIOS register order DL, DH, CL, CH; buffer of 512 bytes.
// 1 when the carry came back clear (the buffer holds the sector), 0 otherwise. No retry, no reset.
int biosReadSector(const uint8_t address[4], uint8_t* buffer);

// Function 42h for one sector by its number (LBA), for what lies beyond cylinder 1023: 1 when the
// buffer holds it, 0 when the call failed (a BIOS without the disk extensions among them).
int biosReadSectorLba(uint8_t drive, uint32_t lba, uint8_t* buffer);

// Where a drive's geometry came from: the BIOS (function 08h), or on a host the user, the image's
// partition table, or, for an image whose table names none, its size as BIOSes translate it.
enum GeometrySource : uint8_t { geometryFromBios = 0, geometryStated, geometryFromTable, geometryFromSize };

struct DriveGeometry {
    uint16_t heads;     // 1-256
    uint8_t sectors;    // sectors per track, 1-63
    GeometrySource source;
};

// Function 08h: the geometry the BIOS addresses the drive with. 1 with it, 0 when there is none.
int biosDriveGeometry(uint8_t drive, DriveGeometry* geometry);

// Function 48h: the drive's number of sectors. 1 with it, 0 when the BIOS does not tell (one
// without the disk extensions).
int biosDriveSectorCount(uint8_t drive, uint64_t* sectors);

// ---- Video service, interrupt 10h, and the colour text buffer at B800h ------------------------

enum { screenColumns = 80, screenRows = 25 };

void biosSetCursor(uint8_t row, uint8_t column);        // function 02h, page 0
void biosGetCursor(uint8_t* row, uint8_t* column);      // function 03h, page 0
// Function 06h with AL = 1: the rectangle moves up one row, the new bottom row blank in attribute.
void biosScrollUp(uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);
// Function 09h, page 0: count cells from the cursor on; the cursor stays; control bytes are glyphs.
void biosWriteCharAttr(uint8_t character, uint8_t attribute, uint16_t count);

// Direct access to the text buffer, one cell (character low byte, attribute high byte) at
// index row * 80 + column. Indices outside the 80 x 25 cells read as 0 and are not written.
uint16_t textMemoryRead(uint16_t cellIndex);
void textMemoryWrite(uint16_t cellIndex, uint16_t cell);

// Called where a message stands on the screen and the program goes on without waiting for a key
// (a dialog that closes at once): the user must get to see it. On the PC the text buffer is the
// screen, so nothing is to be done; a terminal is drawn only on demand, so it shows the screen
// now and keeps it a moment.
void holdScreen();

// ---- Keyboard service, interrupt 16h ----------------------------------------------------------

uint16_t biosWaitKey();                 // function 00h: waits, returns scan code high, character low
int biosPeekKey(uint16_t* keyCode);     // function 01h: 1 and the waiting key, left waiting; 0 if none
uint8_t biosPushKey(uint16_t keyCode);  // function 05h: appended at the tail; 0 stored, 1 full (dropped)

// ---- DOS services, interrupt 21h --------------------------------------------------------------

// Standard output (function 40h, handle 1). Returns the number of bytes written.
uint16_t dosWriteStdout(const char* text, uint16_t length);

// The columns a line of standard output may fill: 79 on DOS, whose screen would wrap a line of
// its full 80 columns by itself and leave an empty line behind the line end; 0 where a line may
// be as long as it is (a Linux terminal or file wraps it, or not, as it does).
uint8_t standardOutputColumns();

// Function 4Ch.
[[noreturn]] void dosExit(uint8_t status);

// Function 5F08h: 1 when the drive (0 = A) is now disabled, 0 when the call failed.
int dosDisableDrive(uint8_t drive);

// Function 0Dh: DOS writes what its buffers hold and forgets them, as before drives are disabled.
// 1 where a DOS has mounted drives; 0 where there is none (a host, which installs nothing).
int dosFlushBuffers();

// Function 5Bh with a normal attribute; the new file is closed again at once.
enum CreateResult { createFailed = 0, createDone = 1, createExists = 2 };
CreateResult dosCreateNewFile(const char* name);

// A file opened for binary writing, created or truncated: the stream mode "wb".
// fileOpenWrite returns a handle, or -1 when the file cannot be opened.
int fileOpenWrite(const char* name);
uint16_t fileWrite(int handle, const uint8_t* data, uint16_t length);  // bytes written
int fileClose(int handle);                                             // 1 when closed cleanly
int fileRemove(const char* name);                                      // 1 when removed
// Why the last fileOpenWrite failed, in a few words (at most 22 characters) for the line of the
// dialog that reports it; null where the platform does not tell (DOS).
const char* fileOpenWriteProblem();

// ---- Becoming resident (installation by the generator) ----------------------------------------

// Installing copies the image over the start of the program (the landing zone), so what runs
// during and after the copy, installIntoMemory and DOS's services below, goes in a section of its
// own, which the DOS link places behind the landing zone and checks (dos/com.ld). Never inlined
// nor cloned: a copy of it elsewhere would lie in the ordinary code.
#define RUNS_AFTER_COPY __attribute__((section(".afterCopy"), noinline, noclone))

uint16_t dosProgramSegment();                                   // function 62h
void farCopyTo(uint16_t segment, uint16_t offset, const uint8_t* source, uint16_t length);
uint16_t farReadWord(uint16_t segment, uint16_t offset);
void farWriteWord(uint16_t segment, uint16_t offset, uint16_t value);
void dosGetVector(uint8_t number, uint16_t* segment, uint16_t* offset);  // function 35h
// Function 25h with DS = segment (the program's own segment, where the copy lives), DX = offset.
void dosSetVector(uint8_t number, uint16_t segment, uint16_t offset);
void dosReleaseBlock(uint16_t segment);                          // function 49h
// Function 31h: keeps that many bytes counted from the program segment prefix (in whole
// paragraphs) and ends with the exit status; does not return.
[[noreturn]] void dosKeepResident(uint16_t bytesKept, uint8_t status);

// ---- Finding what is resident ------------------------------------------------------------------

// Function 52h: DOS's list of lists. The word before it holds the segment of the first memory
// control block; the NUL device's header, the head of the device chain, lies at offset 22h in it.
void dosListOfLists(uint16_t* segment, uint16_t* offset);
// Reads length bytes from segment:offset on (the offset wraps within the segment).
void farCopyFrom(uint16_t segment, uint16_t offset, uint8_t* target, uint16_t length);
