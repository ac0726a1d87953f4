// `dskward --list`: the dry run before --save. Surveys the attached disks, applies the drive
// arguments as --save would, and prints the table the editor opens with (its rows in address
// order, each with its kind, letter, address, mode, key and what it covers), then what --save
// writes from it: the entries after merging, the resident size and what the filter does with the
// extended disk functions. Nothing is written. With json, one document (linux/table_json.h).
#pragma once

#include "linux/table_json.h"
#include "table/interval_table.h"

// The kind and letter of a row as the survey gave them: "MBR", "BOOT" "C", "EXTND", "data" "C",
// ">1023" for a disk's area beyond cylinder 1023.
RowLabel labelOfRow(const TableRow& row);

// argv[1] to argv[argc - 1]: the drive arguments, in order. 0 when listed, 3 when a drive
// argument changed nothing (as --save ends then), 1 when standard output could not be written.
int listSurveyedTable(int argc, char** argv, int json);
