// table.cpp - the columns of the CSV table and its writing, one line at a time.
#include "app/table.h"

#include <algorithm>

#include "app/motion.h"
#include "app/numbers.h"

namespace {

double Time(int16_t i) {
  return SimState.Times[i];
}
double Position(int16_t i) {
  return SimState.Positions[i];
}
double Velocity(int16_t i) {
  return SimState.Velocities[i];
}
double Acceleration(int16_t i) {
  return SimState.Accelerations[i];
}

// After the column of the point's number, which is written apart.
TableColumn Columns[MaxTableColumns] = {
    {"t", Time},
    {"x", Position},
    {"v", Velocity},
    {"a", Acceleration},
};
// Entries of Columns at or past this count are unset, so a loop over the columns stops here.
int ColumnCount = 4;

}  // namespace

bool AddTableColumn(const char* name, TableValue value) {
  if (ColumnCount == MaxTableColumns) return false;
  // Only the name's pointer is kept, so the string must outlive every later use of the table.
  Columns[ColumnCount++] = {name, value};
  return true;
}

bool WriteTable(std::FILE* out) {
  return WriteTableWith(out, nullptr, 0);
}

bool WriteTableWith(std::FILE* out, const TableColumn* more, int count) {
  // With the four built-in columns, a count of 20 becomes 12 and a negative one 0; at 0, more is
  // never read, so it may be null.
  count = std::max(0, std::min(count, MaxTableColumns - ColumnCount));
  auto column = [&](int c) -> const TableColumn& {
    return c < ColumnCount ? Columns[c] : more[c - ColumnCount];
  };
  const int columns = ColumnCount + count;
  std::fputs("i", out);
  for (int c = 0; c < columns; ++c) {
    std::fputc(',', out);
    std::fputs(column(c).name, out);
  }
  std::fputc('\n', out);
  // Each column takes a comma and its number; the 16 spare bytes hold the point's number and the
  // newline.
  char line[(ShortestRealLength + 1) * MaxTableColumns + 16];
  for (int16_t i = 1; i <= PointCount; ++i) {
    int length = std::snprintf(line, sizeof line, "%d", i);
    for (int c = 0; c < columns; ++c) {
      line[length++] = ',';
      length += FormatShortest(column(c).value(i), line + length);
    }
    line[length++] = '\n';
    std::fwrite(line, 1, static_cast<size_t>(length), out);
  }
  // The error flag stays set after a failed write, so this one check covers the unchecked calls
  // above; flushing first brings out errors in buffered data.
  return std::fflush(out) == 0 && std::ferror(out) == 0;
}

int TableColumnCount() {
  return ColumnCount;
}

const char* TableColumnName(int column) {
  // Column 0 is t, and column must be below TableColumnCount().
  return Columns[column].name;
}

double TableColumnValue(int column, int16_t i) {
  return Columns[column].value(i);
}
