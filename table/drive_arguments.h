// Drive arguments (letter, separator, mode letter, as in C:S) as DOS's drive letters: X:M sets M
// on drive X and on every drive DOS letters after it, the later argument winning where two reach
// one drive; A: and B: reach the floppies and, behind them, every hard disk's drive. Structural
// rows stay System, and a floppy's boot row becomes System once an argument reaches its drive.
// A partition without a letter takes the strictest mode of all the arguments (so it is never
// less protected than by any of them), a PART row (partitions without a letter and the chain
// tables among them, as one) the stricter of that and System, and a disk's area beyond cylinder
// 1023 the strictest of the modes its partitions take. Strictest means: Hidden over Ignore over System over Read over
// Write.
#pragma once

#include <stdint.h>

#include "table/interval_table.h"

enum ArgumentVerdict : uint8_t {
    argumentApplies,
    argumentTooShort,        // fewer than three characters
    argumentNoDriveLetter,   // a first character outside A to Z
    argumentNoModeLetter,    // a third character other than W, R, S, H, I
    argumentNoDrive,         // a letter no drive has
    argumentNoRow,           // the drive and those after it found no room in the table
};

enum { lettersCount = 26 };

// The modes the arguments given so far set.
struct DriveModes {
    int16_t ofLetter[lettersCount];   // by letter (0 = A); keep where no argument reached
    int16_t unlettered;               // the strictest argument's mode, keep before any
    DriveModes();
};

// Reads one argument: argumentApplies with its letter (0 = A) and mode when it is usable, or why
// it is not (too short, no drive letter, no mode letter).
ArgumentVerdict readDriveArgument(const char* argument, uint8_t* letter, int16_t* mode);

// Adds one usable argument to the modes, in the order given.
void addDriveArgument(DriveModes& modes, uint8_t letter, int16_t mode);

// Gives the rows of the table (the survey's rows, copied) the modes.
void applyDriveModes(IntervalTable& table, const DriveModes& modes);

// Whether an argument for letter reaches anything in the table: argumentApplies, argumentNoDrive
// or argumentNoRow.
ArgumentVerdict reachOfLetter(const IntervalTable& table, uint8_t letter);

// The drive letters whose data areas the table makes Hidden, as bits (bit 0 = A).
uint32_t hiddenDrives(const IntervalTable& table);

// A letter of an argument as upper case (drive and mode letters, /L); other characters as they are.
inline char upperCase(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

// The stricter of two modes, in the order above.
int16_t stricterMode(int16_t a, int16_t b);
