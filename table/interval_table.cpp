// The table as a whole: construction, copying, sorting and the per-drive mode assignment.
#include "table/interval_table.h"

IntervalTable initialTable;

void IntervalTable::copyFrom(const IntervalTable& source)
{
    // Spare rows too: the editor's insert command brings them back into the table as they are.
    for (int i = 0; i < tableRows; i++)
        rows[i].assign(source.rows[i]);
    count = source.count;
}

// Exchange sort that swaps only when the later row is strictly less, so equal positions keep
// their order.
void IntervalTable::sort()
{
    TableRow spare;
    int exchanged = 1;
    while (exchanged) {
        exchanged = 0;
        for (int i = 1; i < count; i++) {
            if (TableRow::less(rows[i], rows[i - 1])) {
                spare.assign(rows[i]);
                rows[i].assign(rows[i - 1]);
                rows[i - 1].assign(spare);
                exchanged = 1;
            }
        }
    }
}

// Rows from startRow up to the last row a survey can produce, spare rows included: structural
// rows always become System, data rows take the mode unless it is keep.
void IntervalTable::applyMode(int16_t startRow, int16_t mode)
{
    for (int r = startRow; r < applyModeRowLimit; r++) {
        TableRow& row = rows[r];
        if (row.kind() != kindData)
            row.mode.stored = modeSystem;
        else if (mode != keep)
            row.mode.stored = (uint16_t)mode;
    }
}
