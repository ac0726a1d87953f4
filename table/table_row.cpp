#include "table/interval_table.h"

TableRow::TableRow()
{
    cells[columnLetter] = &kindLetter;
    cells[columnCylinder] = &cylinder;
    cells[columnMode] = &mode;
    cells[columnHead] = &head;
    cells[columnSector] = &sector;
    cells[columnDrive] = &drive;
}

void TableRow::assign(const TableRow& source)
{
    kindLetter.stored = source.kindLetter.stored;
    cylinder.stored = source.cylinder.stored;
    mode.stored = source.mode.stored;
    head.stored = source.head.stored;
    sector.stored = source.sector.stored;
    drive.stored = source.drive.stored;
}

// Positions compare field by field as unsigned 16-bit numbers: drive, cylinder, head, sector.
int TableRow::less(const TableRow& a, const TableRow& b)
{
    if (a.drive.stored != b.drive.stored)
        return a.drive.stored < b.drive.stored;
    if (a.cylinder.stored != b.cylinder.stored)
        return a.cylinder.stored < b.cylinder.stored;
    if (a.head.stored != b.head.stored)
        return a.head.stored < b.head.stored;
    return a.sector.stored < b.sector.stored;
}

int TableRow::samePosition(const TableRow& a, const TableRow& b)
{
    return a.drive.stored == b.drive.stored && a.cylinder.stored == b.cylinder.stored &&
           a.head.stored == b.head.stored && a.sector.stored == b.sector.stored;
}
