#include "driver/extended_handling_text.h"

#include "driver/place_extended_request.h"

namespace {
const char checkedSentence[] = "Extended disk functions: checked by the table.";
const char refusedSentence[] = "Extended disk functions: writes refused, the table is too long.";

// The dialog's line, its number put in when the program is compiled.
struct ExtendedRefusedLine {
    char text[48];
    constexpr ExtendedRefusedLine() : text()
    {
        const char before[] = " Extended writes refused: over ", after[] = " rows";
        int at = 0;
        for (int i = 0; before[i]; i++)
            text[at++] = before[i];
        if (largestTableWithExtendedRequest >= 10)
            text[at++] = (char)('0' + largestTableWithExtendedRequest / 10);
        text[at++] = (char)('0' + largestTableWithExtendedRequest % 10);
        for (int i = 0; after[i]; i++)
            text[at++] = after[i];
    }
};
constexpr ExtendedRefusedLine refusedLine;
}  // namespace

const char* const extendedWritesRefusedLine = refusedLine.text;

const char* extendedHandlingSentence(uint16_t n) { return extendedRequestFits(n) ? checkedSentence : refusedSentence; }

void addExtendedHandling(TextLine& line, const DriverTable& table)
{
    if (table.extended == extendedByTable) {
        line.add("extended functions: checked by the table");
        return;
    }
    line.add("all extended writes refused: table of ").addDecimal(table.count).add(" rows is over ");
    line.addDecimal(largestTableWithExtendedRequest);
    if (table.extended == extendedReadsAndWritesRefused)
        line.add(", and all extended reads: it holds a Hidden interval");
}
