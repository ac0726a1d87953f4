// optimize: the shortest table that gives every address the same mode as the sorted one.
#include "table/interval_table.h"
#include "table/working_table.h"

namespace {
// Removes row index + 1; count is already the new count. The last slot keeps a stale copy.
void closeGap(IntervalTable& table, int index)
{
    for (int j = index + 1; j < table.count; j++)
        table.rows[j].assign(table.rows[j + 1]);
}
}  // namespace

void IntervalTable::optimize()
{
    sort();
    // Rows at one position: the earlier row stays and takes the stricter (larger) mode.
    int i = 0;
    while (i < count - 1) {
        if (TableRow::samePosition(rows[i], rows[i + 1])) {
            count--;
            if (rows[i + 1].mode.stored > rows[i].mode.stored)
                rows[i].mode.stored = rows[i + 1].mode.stored;
            closeGap(*this, i);
        } else {
            i++;
        }
    }
    // A row with the mode of the row before it starts no new interval.
    i = 0;
    while (i < count - 1) {
        if (rows[i].mode.stored == rows[i + 1].mode.stored) {
            count--;
            closeGap(*this, i);
        } else {
            i++;
        }
    }
    resetWorkingView();
}
