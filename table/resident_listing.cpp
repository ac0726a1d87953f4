#include "table/resident_listing.h"

#include "driver/driver_table_listing.h"
#include "driver/resident_filters.h"
#include "screen/standard_output.h"
#include "table/exit_status.h"

namespace {
void listFilter(const ResidentFilter& filter, LineOutput& out)
{
    static DriverTable table;
    readResidentTable(filter, table);
    TextLine line;
    line.add("Protector at segment ").addHex(shownSegment(filter), 4).add("h, loaded as ");
    if (filter.loadedAs == loadedAsDevice)
        line.add("a device driver: ").addDecimal(deviceResidentBytes(table)).add(" bytes");
    else
        line.add("a program: ").addDecimal(programResidentBytes(table)).add(" bytes with its PSP");
    out.line(line.text);
    listDriverTable(table, out);
}

// The protectors found only in memory: something that is not ours stands between the vector and
// them.
void sayForeignInFront(const ResidentFilters& found, LineOutput& out)
{
    int several = found.count - found.reachedCount > 1;
    TextLine line;
    line.add("A handler that is not ours (").addHex(found.foreignSegment, 4).addChar(':');
    line.addHex(found.foreignOffset, 4).add(several ? ") stands in front of the protectors below:"
                                                    : ") stands in front of the protector below:");
    out.line(line.text);
    out.line(several ? "another program hooked the disk service after them." : "another program hooked the disk service after it.");
}
}  // namespace

int listResidentProtectors()
{
    ResidentFilters found;
    findResidentFilters(found);
    StandardOutputLines out;
    if (found.count == 0) {
        out.line("No protector resident.");
        return out.written ? statusNoneResident : statusNotWritten;
    }
    if (found.count > 1) {
        TextLine line;
        line.addDecimal(found.count).add(" protectors resident, nearest first; each applies its own table.");
        out.line(line.text);
        out.line("");
    }
    for (uint8_t i = 0; i < found.count; i++) {
        if (i > 0)
            out.line("");
        if (i == found.reachedCount)
            sayForeignInFront(found, out);
        listFilter(found.filters[i], out);
    }
    return out.written ? statusDone : statusNotWritten;
}
