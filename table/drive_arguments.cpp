#include "table/drive_arguments.h"

#include "table/disk_survey.h"

namespace {
struct ModeLetter {
    char letter;
    AccessMode mode;
};

const ModeLetter modeLetters[] = {
    {'W', modeWrite}, {'R', modeRead}, {'S', modeSystem}, {'H', modeHidden}, {'I', modeIgnore},
};

// Strictness by mode code: Write, Read, System, Hidden, Ignore. Hidden refuses reads as well, so
// it stands above Ignore, which lets them pass.
const uint8_t strictness[] = {0, 1, 2, 4, 3};

// The mode a drive argument gives the data area of a lettered drive, or of a partition without a
// letter; Write where no argument reached it.
int16_t modeOfPartition(const DriveModes& modes, uint8_t letter)
{
    int16_t mode = letter < lettersCount ? modes.ofLetter[letter] : modes.unlettered;
    return mode == keep ? (int16_t)modeWrite : mode;
}

// The mode of a disk's area beyond cylinder 1023: the strictest its partitions take.
int16_t modeOfArea(const DriveModes& modes, uint8_t drive)
{
    PastLimitPartitions sharing = pastLimitPartitions(drive);
    int16_t mode = sharing.unlettered ? modeOfPartition(modes, noLetter) : (int16_t)modeWrite;
    for (uint8_t letter = 0; letter < lettersCount; letter++)
        if (sharing.letters >> letter & 1)
            mode = stricterMode(mode, modeOfPartition(modes, letter));
    return mode;
}

int isArea(const TableRow& row) { return row.kind() == kindData && row.letter() == pastLimitLetter; }
}  // namespace

DriveModes::DriveModes() : unlettered(keep)
{
    for (int16_t& mode : ofLetter)
        mode = keep;
}

int16_t stricterMode(int16_t a, int16_t b)
{
    if (a == keep)
        return b;
    if (b == keep)
        return a;
    return strictness[b] > strictness[a] ? b : a;
}

ArgumentVerdict readDriveArgument(const char* argument, uint8_t* letter, int16_t* mode)
{
    // The separator is never looked at, so the length test must not stop at it.
    if (argument[0] == 0 || argument[1] == 0 || argument[2] == 0)
        return argumentTooShort;
    char drive = upperCase(argument[0]);
    if (drive < 'A' || drive > 'Z')
        return argumentNoDriveLetter;
    char modeLetter = upperCase(argument[2]);
    for (const ModeLetter& known : modeLetters) {
        if (known.letter == modeLetter) {
            *letter = (uint8_t)(drive - 'A');
            *mode = (int16_t)known.mode;
            return argumentApplies;
        }
    }
    return argumentNoModeLetter;
}

void addDriveArgument(DriveModes& modes, uint8_t letter, int16_t mode)
{
    for (int l = letter; l < lettersCount; l++)
        modes.ofLetter[l] = mode;
    modes.unlettered = stricterMode(modes.unlettered, mode);
}

void applyDriveModes(IntervalTable& table, const DriveModes& modes)
{
    for (int r = 0; r < table.count; r++) {
        TableRow& row = table.rows[r];
        if (row.drive.stored < firstHardDisk) {
            // A floppy row: its letter is its drive's.
            int16_t mode = modes.ofLetter[row.letter() < lettersCount ? row.letter() : 0];
            if (mode != keep)
                row.mode.stored = (uint16_t)(row.kind() == kindData ? mode : (int16_t)modeSystem);
        } else if (isArea(row)) {
            row.mode.stored = (uint16_t)modeOfArea(modes, (uint8_t)row.drive.stored);
        } else if (row.kind() == kindData) {
            int16_t mode = row.letter() < lettersCount ? modes.ofLetter[row.letter()] : modes.unlettered;
            if (mode != keep)
                row.mode.stored = (uint16_t)mode;
        } else if (row.kind() == kindPart) {
            // Partitions without a letter and the chain tables among them, as one row.
            row.mode.stored = (uint16_t)stricterMode(modeSystem, modes.unlettered);
        } else {
            row.mode.stored = modeSystem;
        }
    }
}

ArgumentVerdict reachOfLetter(const IntervalTable& table, uint8_t letter)
{
    if (letter < firstHardDiskLetter)
        return argumentApplies;   // the floppy rows are always there
    for (int r = 0; r < table.count; r++) {
        const TableRow& row = table.rows[r];
        if (row.drive.stored < firstHardDisk || row.kind() != kindData)
            continue;
        if (row.letter() >= letter && row.letter() < lettersCount)
            return argumentApplies;
        if (isArea(row) && pastLimitPartitions((uint8_t)row.drive.stored).letters >> letter)
            return argumentApplies;
    }
    return isDriveLetterGiven(letter) ? argumentNoRow : argumentNoDrive;
}

uint32_t hiddenDrives(const IntervalTable& table)
{
    uint32_t drives = 0;
    for (int r = 0; r < table.count; r++) {
        const TableRow& row = table.rows[r];
        if (row.kind() != kindData || row.mode.stored != modeHidden)
            continue;
        if (row.letter() < lettersCount) {
            drives |= (uint32_t)1 << row.letter();
        } else if (isArea(row)) {
            drives |= pastLimitPartitions((uint8_t)row.drive.stored).letters;
        }
    }
    return drives;
}
