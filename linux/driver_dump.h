// Inspection of a driver file on the host: `dskward --dump FILE`.
//
// The file is checked against what every driver file carries: its size; every byte that no build
// changes (all but the table area and the patch fields) equal to the generator's own image, the
// first one that differs named by the part of the image it lies in; an entry count of 1 to 50;
// mode bytes 0 to 4; the extended-request routine right behind them with the jump to it, or for a
// table too long for it the jump to the fallback that fits its modes; and the two size fields
// that follow from these. Its table is then listed as a person reads it: what the filter does with
// the extended functions, then one line per entry with the drive, the cylinder, head and sector of
// its key, its mode and the addresses the resident filter sends to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 1 when the bytes are a driver file: `listing` then holds the table, a few lines ending in '\n'.
// 0 otherwise: `failure` then names the first check that failed, one line without '\n'.
int describeDriverFile(const std::vector<uint8_t>& bytes, std::string& listing, std::string& failure);

// Reads the file, prints its listing on standard output and returns 0; or prints one line
// "dskward: FILE: ..." on standard error and returns 1 when the file is not a driver file (or
// "dskward: standard output: ..." when the listing could not be written), 2 when it cannot be
// read (also when it is neither a regular file nor a block device).
int dumpDriverFile(const char* path);

// A disk address as the listing writes it: "HD0 12/3/45" (drive, cylinder/head/sector).
std::string diskKeyText(uint32_t key);
