// Every line the programs print goes through here, so every line fits the screen it lands on:
// where the platform's standard output has a width (DOS), a line wider than that breaks at a
// blank and goes on, indented, in the next row. No text has to be cut to size where it is written.
#include "screen/standard_output.h"

#include "screen/bios_dos.h"

namespace {
enum { tabStop = 8, proseIndent = 2 };

// The column the next character lands in, counted from the last line end; and where the line
// being written goes on once it has broken (0 until then).
uint8_t column = 0, indent = 0;

int isBlank(char c) { return c == ' ' || c == '\t'; }
int endsLine(char c) { return c == 0 || c == '\n'; }
uint8_t columnAfter(char c, uint8_t at) { return (uint8_t)(c == '\t' ? (at / tabStop + 1) * tabStop : at + 1); }

int writeBytes(const char* text, uint16_t length) { return dosWriteStdout(text, length) == length; }

// 1 when the line's rest from text fits a row from column at.
int restFits(const char* text, uint8_t at, uint8_t width)
{
    for (; !endsLine(*text); text++)
        if ((at = columnAfter(*text, at)) > width)
            return 0;
    return 1;
}

// One row of the line at text, from the current column; returns how many of its characters the
// row used up. What fits goes out, up to the last blank behind some text (the blanks there are
// dropped); a row of columns (words set apart by two blanks or more, as the table of
// DSKWARD.COM /L) breaks in front of its last column instead when all that follows fits the next
// row, so that the column moves down whole; a word wider than a row is cut. The line's first
// break also fixes where its next rows start: a row of columns under its last column that starts
// within two thirds of the width, so that the table still reads as one; any other line two blanks
// in from where its text starts.
uint16_t writeRow(const char* text, uint8_t width, int* written)
{
    const uint8_t rowStart = column, farthest = (uint8_t)(width * 2 / 3);
    uint8_t at = column, blankColumns = 0, textStart = 0, underColumn = 0;
    uint16_t i = 0, blankBreak = 0, gapBreak = 0, gapEnd = 0;
    for (; !endsLine(text[i]); i++) {
        uint8_t next = columnAfter(text[i], at);
        if (isBlank(text[i])) {
            if (i > 0 && !isBlank(text[i - 1]))
                blankBreak = i;   // behind some text of this row
            blankColumns = (uint8_t)(blankColumns + next - at);
        } else {
            if (blankColumns == at - rowStart) {
                textStart = at;   // the row's first text
            } else if (blankColumns >= 2) {
                gapBreak = blankBreak;
                gapEnd = i;
                if (at <= farthest)
                    underColumn = at;
            }
            blankColumns = 0;
        }
        if (next > width)
            break;
        at = next;
    }
    if (endsLine(text[i])) {
        *written = writeBytes(text, i) && *written;
        column = at;
        return i;
    }
    if (!indent) {
        uint8_t prose = (uint8_t)((rowStart ? 0 : textStart) + proseIndent);
        indent = underColumn ? underColumn : prose < farthest ? prose : farthest;
    }
    uint16_t kept = gapBreak && restFits(text + gapEnd, indent, width) ? gapBreak : blankBreak ? blankBreak : i;
    *written = writeBytes(text, kept) && *written;
    *written = writeBytes("\n", 1) && *written;
    while (isBlank(text[kept]))
        kept++;
    column = 0;
    if (!endsLine(text[kept])) {
        static const char blanks[] = "                ";
        for (uint8_t left = indent; left;) {
            uint8_t run = left < sizeof blanks - 1 ? left : (uint8_t)(sizeof blanks - 1);
            *written = writeBytes(blanks, run) && *written;
            left = (uint8_t)(left - run);
        }
        column = indent;
    }
    return kept;
}
}  // namespace

int writeText(const char* text)
{
    uint8_t width = standardOutputColumns();
    int written = 1;
    if (!width) {
        uint16_t length = 0;
        while (text[length])
            length++;
        return writeBytes(text, length);
    }
    while (*text) {
        if (*text == '\n') {
            written = writeBytes(text++, 1) && written;
            column = indent = 0;
        } else {
            text += writeRow(text, width, &written);
        }
    }
    return written;
}

int writeLine(const char* text)
{
    int written = writeText(text);
    return writeText("\n") && written;
}
