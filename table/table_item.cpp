#include "table/interval_table.h"

namespace {
// The value of every item that has none of its own.
uint16_t sharedValue = 0;
}  // namespace

int TableItem::edit(int) { return 1; }

void* TableItem::value() { return &sharedValue; }
