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
