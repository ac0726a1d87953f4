// `dskward --list`: the dry run before --save. Surveys the attached disks, applies the drive
// arguments as --save would, and prints the table the editor opens with (its rows in address
// order, each with its kind, letter, address, mode, key and what it covers), then what --save
// writes from it: the entries after merging, the resident size and what the filter does with the
// extended disk functions. Nothing is written. With json, one document (linux/table_json.h).
#pragma once

#include <string>
#include <vector>

#include "linux/table_json.h"
#include "table/interval_table.h"

// The kind and letter of a row as the survey gave them: "MBR", "BOOT" "C", "EXTND", "data" "C".
RowLabel labelOfRow(const TableRow& row);

// words: the drive arguments, in order; disks: the --disk arguments, drive 80h first. 0 when
// listed, 1 when standard output could not be written.
int listSurveyedTable(const std::vector<char*>& words, const std::vector<const char*>& disks, int json);
