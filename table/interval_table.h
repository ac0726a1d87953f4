// The generator's table of intervals: rows of six cells, tables of 64 row slots with a count.
// Each row marks where an interval of physical disk addresses starts and which access mode holds
// from there up to the next row in sorted order.
#pragma once

#include <stdint.h>

#include "driver/access_mode.h"

// applyMode's mode argument that leaves data rows as they are.
enum { keep = -1 };

// Bits 0-2 of a row's kind/letter byte; bits 3-7 hold the logical drive number (0 = A).
enum RowKind : uint8_t { kindData = 0, kindMbr = 1, kindPart = 2, kindBoot = 3, kindExtended = 4 };
// Letter fields of rows that stand for no DOS drive (the editor's letter dialog gives 0-23): a
// partition DOS gives no letter, and a hard disk's area beyond cylinder 1023, which the partitions
// lying there share.
enum RowLetter : uint8_t { noLetter = 31, pastLimitLetter = 30, firstHardDiskLetter = 2 };

// The BIOS number of the first hard disk: below it are the floppy drives.
enum : uint8_t { firstHardDisk = 0x80 };

enum { tableRows = 64, rowColumns = 6, applyModeRowLimit = 26 };

// Column indices of a row's cells.
enum CellColumn { columnLetter = 0, columnCylinder = 1, columnMode = 2, columnHead = 3, columnSector = 4, columnDrive = 5 };

// The common base. Two virtual operations, in this slot order:
//  edit(0) draws the item into the current cell of the table view; edit(non-zero) runs its
//  interactive editor and returns non-zero when the view must be redrawn;
//  value() gives the address of the stored value.
class TableItem {
public:
    virtual int edit(int interactive);
    virtual void* value();
};

class LetterCell : public TableItem {
public:
    uint8_t stored = 0;   // bits 0-2 RowKind, bits 3-7 logical drive number
    int edit(int interactive) override;
    void* value() override { return &stored; }
};

class NumberCell : public TableItem {
public:
    uint16_t stored = 0;
    int edit(int interactive) override;
    void* value() override { return &stored; }
};

class ModeCell : public TableItem {
public:
    uint16_t stored = 0;  // AccessMode
    int edit(int interactive) override;
    void* value() override { return &stored; }
};

class DriveCell : public TableItem {
public:
    uint16_t stored = 0;  // BIOS drive number: 0, 1 floppy drives; 80h, 81h, ... hard disks
    int edit(int interactive) override;
    void* value() override { return &stored; }
};

class TableRow : public TableItem {
public:
    TableItem* cells[rowColumns];
    LetterCell kindLetter;
    NumberCell cylinder;
    ModeCell mode;
    NumberCell head;
    NumberCell sector;
    DriveCell drive;

    TableRow();
    TableRow(const TableRow&) = delete;
    TableRow& operator=(const TableRow&) = delete;

    // Copies the six stored values; the cells array keeps pointing at this row's own cells.
    void assign(const TableRow& source);

    static int less(const TableRow& a, const TableRow& b);
    static int samePosition(const TableRow& a, const TableRow& b);

    RowKind kind() const { return (RowKind)(kindLetter.stored & 7); }
    uint8_t letter() const { return (uint8_t)(kindLetter.stored >> 3); }
};

class IntervalTable : public TableItem {
public:
    int16_t count = 0;
    TableRow rows[tableRows];

    void copyFrom(const IntervalTable& source);
    void sort();
    void optimize();
    void applyMode(int16_t startRow, int16_t mode);
};

// Filled once by the disk survey, afterwards only read.
extern IntervalTable initialTable;
