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

#include "driver/driver_table.h"

// 1 when the bytes are a driver file: `listing` then holds the table, a few lines ending in '\n'.
// 0 otherwise: `failure` then names the first check that failed, one line without '\n'.
int describeDriverFile(const std::vector<uint8_t>& bytes, std::string& listing, std::string& failure);

// 1 when the bytes are a driver file, with its table; 0 otherwise, with the failed check as above.
int checkDriverFile(const std::vector<uint8_t>& bytes, DriverTable& table, std::string& failure);

// The listing's first line after the file's name: "7 entries; resident 460 bytes as a device
// driver, 717 bytes with its PSP as a program".
std::string driverFileSummary(const DriverTable& table);

// Reads the file and checks it: 0 with its table; otherwise one line "dskward: FILE: ..." on
// standard error and 1 when the file is not a driver file, 2 when it cannot be read (also when it
// is neither a regular file nor a block device).
int loadDriverFile(const char* path, DriverTable& table);

// Reads the file and prints its listing (json: the JSON document of linux/table_json.h) on
// standard output: 0; or the status of loadDriverFile; or 1 after the line "dskward: standard
// output: ..." when the listing could not be written.
int dumpDriverFile(const char* path, int json);
