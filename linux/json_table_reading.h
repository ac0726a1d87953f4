// The way back from JSON (`dskward --table FILE --save Z.COM`): the table of a document of the
// form --dump --json and --list --json write (linux/table_json.h), {"drivertable": {"rows":
// [{"key": "80000042", "mode": "Read", ...}, ...]}}. Only each row's key and mode are read; every
// other field is ignored, so a listing of a driver file or of a surveyed table gives the table it
// shows. It is checked as --dump checks a driver file: 1 to 50 rows, each key 8 hexadecimal
// digits and above the one before it (as the generator writes them), each mode one of the five,
// by its name (as the document writes it) or its code 0 to 4. --table then merges neighbours of
// one mode, as --save does.
#pragma once

#include <string>
#include <vector>

#include "driver/driver_table.h"
#include "linux/json_text.h"

// 1 with the table's count and entries; 0 with one line (without '\n') for each fault found.
int readJsonTable(const JsonValue& document, DriverTable& table, std::vector<std::string>& faults);
