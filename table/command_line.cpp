#include "table/command_line.h"

#include "screen/bios_dos.h"
#include "screen/standard_output.h"
#include "table/disk_survey.h"
#include "table/drive_arguments.h"
#include "screen/text_line.h"

namespace {
using Line = TextLine;

void addDrive(Line& line, uint8_t letter) { line.addChar((char)('A' + letter)).addChar(':'); }

enum { shownArgumentLength = 24 };

// The argument as typed, in quotes, cut where it is too long to be a drive argument anyway.
void addArgument(Line& line, const char* argument)
{
    line.addChar('\'');
    int i = 0;
    for (; argument[i] && i < shownArgumentLength; i++)
        line.addChar(argument[i]);
    line.add(argument[i] ? "...'" : "'");
}

// "A: to F:", the drives the letters go up to; the floppies are always there.
void addDriveRange(Line& line)
{
    uint8_t last = lastDriveLetter();
    line.add("(the drives are A: ").add(last == 1 ? "and " : "to ");
    addDrive(line, last);
    line.add(")");
}

// Rows that partitions without a letter govern: their data rows, a PART row (several of them
// merged), and a disk's area beyond cylinder 1023 where one of them lies.
int hasUnletteredRows(const IntervalTable& table)
{
    for (int r = 0; r < table.count; r++) {
        const TableRow& row = table.rows[r];
        if ((row.kind() == kindData && row.letter() == noLetter) || row.kind() == kindPart)
            return 1;
        if (row.kind() == kindData && row.letter() == pastLimitLetter &&
            pastLimitPartitions((uint8_t)row.drive.stored).unlettered)
            return 1;
    }
    return 0;
}

// forUnlettered: a letter no drive has, where partitions without a letter take the argument all
// the same.
void tellUnused(const char* argument, ArgumentVerdict verdict, uint8_t letter, int forUnlettered, LineOutput& told)
{
    Line line;
    addArgument(line, argument);
    switch (verdict) {
    case argumentTooShort:
        line.add(" changes nothing: a drive argument is a letter, a separator and a mode letter, as C:S");
        break;
    case argumentNoDriveLetter:
        line.add(" changes nothing: '").addChar(argument[0]).add("' is no drive letter (A to Z)");
        break;
    case argumentNoModeLetter:
        line.add(" changes nothing: '").addChar(argument[2]).add("' is no mode letter (W, R, S, H, I)");
        break;
    case argumentNoDrive:
        line.add(forUnlettered ? ": " : " changes nothing: ");
        line.add("there is no drive ");
        addDrive(line, letter);
        line.add(" ");
        addDriveRange(line);
        if (forUnlettered)
            line.add("; it counts only for the partitions without a letter");
        break;
    case argumentNoRow:
        line.add(" changes nothing: ");
        addDrive(line, letter);
        line.add(" and the drives after it found no room in the table and stay System");
        break;
    case argumentApplies:
        return;
    }
    told.line(line.text);
}
}  // namespace

int addDriveLetters(TextLine& line, uint32_t letters)
{
    int count = 0;
    for (uint8_t letter = 0; letter < lettersCount; letter++)
        if (letters >> letter & 1) {
            addDrive(line.addChar(' '), letter);
            count++;
        }
    return count;
}

RunWay chooseRunWay(int argc, char** argv)
{
    if (argc < 2)
        return runWayEditor;
    // An empty first argument has no second character to look at.
    const char* first = argv[1];
    if (first[0] != 0 && first[1] == '?')
        return runWayUsage;
    if ((first[0] == '/' || first[0] == '-') && upperCase(first[1]) == 'L' && first[2] == 0)
        return runWayList;
    return runWayInstall;
}

int applyDriveArguments(IntervalTable& table, int argc, char** argv, LineOutput& told)
{
    DriveModes modes;
    int unused = 0;
    for (int i = 1; i < argc; i++) {
        uint8_t letter = 0;
        int16_t mode = keep;
        ArgumentVerdict verdict = readDriveArgument(argv[i], &letter, &mode);
        if (verdict == argumentApplies) {
            addDriveArgument(modes, letter, mode);
            verdict = reachOfLetter(table, letter);
        }
        if (verdict != argumentApplies) {
            // A letter no drive has still sets the partitions without a letter, where there are
            // any: that changes something, and only what changes nothing at all is counted.
            int forUnlettered = verdict == argumentNoDrive && hasUnletteredRows(table);
            unused += !forUnlettered;
            tellUnused(argv[i], verdict, letter, forUnlettered, told);
        }
    }
    applyDriveModes(table, modes);
    return unused;
}

void disableHiddenDrives(uint32_t hidden)
{
    if (!hidden || !dosFlushBuffers())
        return;
    Line done, refused;
    for (uint8_t letter = 0; letter < lettersCount; letter++) {
        if (!(hidden >> letter & 1))
            continue;
        Line& line = dosDisableDrive(letter) ? done : refused;
        line.add(" ");
        addDrive(line, letter);
    }
    Line line;
    if (done.length)
        line.add("Hidden, so disabled for DOS:").add(done.text);
    if (refused.length)
        line.add(done.length ? "; " : "").add("Hidden, but DOS would not disable:").add(refused.text);
    writeLine(line.text);
}
