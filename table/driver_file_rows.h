// The table of a driver file as rows to edit (the Linux build's --edit): the rows the file's
// filter governs by, each given the kind and letter of the surveyed structure at its address.
#pragma once

#include "driver/driver_table.h"
#include "table/interval_table.h"

// Fills `rows` from the file's table. A file in ascending key order (every file the generator
// writes) gives one row per entry, in its order. A file out of that order (made by hand) is
// turned into the rows that govern as its filter does: each entry that covers anything becomes a
// row at the first address it covers, so saving the table again keeps every address's mode.
//
// A row whose key is that of a row of the survey (`surveyed`, the initial table) takes that row's
// kind and letter, each surveyed row once; any other row is a data row without a letter
// (noLetter). The rows beyond the count are left as they were.
void rowsOfDriverTable(const DriverTable& file, const IntervalTable& surveyed, IntervalTable& rows);
