#include "table/driver_file_rows.h"

#include "driver/build_driver_image.h"

namespace {
void placeRow(TableRow& row, uint32_t key, uint8_t mode)
{
    row.drive.stored = keyDrive(key);
    row.cylinder.stored = keyCylinder(key);
    row.head.stored = keyHead(key);
    row.sector.stored = keySector(key);
    row.mode.stored = mode;
    row.kindLetter.stored = (uint8_t)(kindData | noLetter << 3);
}

// The first surveyed row at the key that no earlier row took; -1 when there is none.
int surveyedRowAt(const IntervalTable& surveyed, uint32_t key, const uint8_t* taken)
{
    for (int i = 0; i < surveyed.count && i < tableRows; i++)
        if (!taken[i] && diskKeyOfRow(surveyed.rows[i]) == key)
            return i;
    return -1;
}
}  // namespace

void rowsOfDriverTable(const DriverTable& file, const IntervalTable& surveyed, IntervalTable& rows)
{
    int ascending = firstEntryOutOfOrder(file) == 0;
    uint8_t taken[tableRows] = {};
    int16_t count = 0;
    for (uint16_t i = 0; i < file.count && count < tableRows; i++) {
        uint32_t key = file.entries[i].key;
        if (!ascending) {
            EntryCover cover = coverOf(file, i);
            if (cover.kind == coversNothing)
                continue;
            // The first entry also governs below its key: from the lowest key of all.
            key = cover.fromTheStart ? 0 : cover.from;
        }
        TableRow& row = rows.rows[count++];
        placeRow(row, key, file.entries[i].mode);
        int at = surveyedRowAt(surveyed, key, taken);
        if (at >= 0) {
            taken[at] = 1;
            row.kindLetter.stored = surveyed.rows[at].kindLetter.stored;
        }
    }
    rows.count = count;
}
