// table.h - the computed motion as CSV: a header line and one line for each of the 200
// points, every real in the shortest form that reads back to the same double. The columns
// are i, t, x, v and a; a caller may add columns after them.
//
// Usage:
//   AddTableColumn("x_exact", ExactPosition);  // optional, once at start
//   WriteTable(stdout);                        // from SimState as it is
//   WriteTableWith(out, more, count);          // with columns for this one table only
//
// Depends on: motion.h (SimState), numbers.h. Performs no allocation.
#pragma once

#include <cstdint>
#include <cstdio>

// The value of a column at point i (1 to PointCount).
using TableValue = double (*)(int16_t i);

struct TableColumn {
  const char* name;
  TableValue value;
};

constexpr int MaxTableColumns = 16;  // the added ones and those for one table together

// Adds a column after the ones there are; false when MaxTableColumns are there already.
bool AddTableColumn(const char* name, TableValue value);
// Writes the table of SimState; false when a write failed.
bool WriteTable(std::FILE* out);
// The same, with count more columns after all the others (those beyond MaxTableColumns
// left out).
bool WriteTableWith(std::FILE* out, const TableColumn* more, int count);

// The columns after i, in their order: how many, the name and the value of each.
int TableColumnCount();
const char* TableColumnName(int column);
double TableColumnValue(int column, int16_t i);
