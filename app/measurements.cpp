// measurements.cpp - the reader of measured tables; see measurements.h.
//
// The text is read line by line in place: a line is cut into cells at the separator, and a
// cell that a column needs is copied (its decimal comma made a point) for ParseReal. The
// rows go into a second record, which becomes Measured only once the whole table is read.
#include "app/measurements.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "app/numbers.h"

MeasuredMotion Measured;

namespace {

constexpr int MaxCellLength = 64;  // of a number; a longer cell is no number here
constexpr int QuotedLength = 24;   // of a bad cell, quoted in a message

MeasuredMotion Reading;                  // the table being read
double LastTime;                         // s: the time of the row before, as written
char FileText[MaxMeasurementBytes + 1];  // a file's text, one byte more to see it is too long

// The columns of a table and how its cells are read.
struct Layout {
  char separator;
  bool decimalComma;
  int time;  // index of each column, -1 when absent
  int position;
  int velocity;
};

// The line being read, and where to say what is wrong with it.
struct Where {
  const char* name;  // the table's, for the message
  int line;          // from 1; 0 for the file as a whole
  char* error;
  int size;
};

// "NAME:LINE: what is wrong" into the caller's error; always false.
[[gnu::format(printf, 2, 3)]] bool Complain(const Where& at, const char* format, ...) {
  if (at.size <= 0) return false;
  int length = std::snprintf(at.error, static_cast<size_t>(at.size), "%s:%d: ", at.name, at.line);
  if (length < 0 || length >= at.size) return false;
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(at.error + length, static_cast<size_t>(at.size - length), format, arguments);
  va_end(arguments);
  return false;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A cell without the spaces and double quotes around it.
std::string_view Unquoted(std::string_view cell) {
  cell = Trimmed(cell);
  if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
    cell = Trimmed(cell.substr(1, cell.size() - 2));
  return cell;
}

// Cell k of a line; empty when the line has fewer.
std::string_view Cell(std::string_view line, char separator, int k) {
  for (int i = 0; i < k; ++i) {
    const size_t at = line.find(separator);
    if (at == std::string_view::npos) return {};
    line.remove_prefix(at + 1);
  }
  return line.substr(0, line.find(separator));
}

int CellCount(std::string_view line, char separator) {
  int count = 1;
  for (char c : line) count += c == separator ? 1 : 0;
  return count;
}

// A header's separator: a tab, else a semicolon, else a comma.
char SeparatorOf(std::string_view line) {
  if (line.find('\t') != std::string_view::npos) return '\t';
  if (line.find(';') != std::string_view::npos) return ';';
  return ',';
}

// Whether a header cell, without its unit in parentheses, is one of the names (lower case).
bool Names(std::string_view cell, std::initializer_list<std::string_view> names) {
  cell = Unquoted(cell);
  cell = Trimmed(cell.substr(0, cell.find('(')));
  for (std::string_view name : names) {
    if (cell.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i)
      same = (cell[i] >= 'A' && cell[i] <= 'Z' ? cell[i] - 'A' + 'a' : cell[i]) == name[i];
    if (same) return true;
  }
  return false;
}

// The first column of the line with one of the names, or -1.
int FindColumn(std::string_view line, char separator,
               std::initializer_list<std::string_view> names) {
  const int count = CellCount(line, separator);
  for (int k = 0; k < count; ++k)
    if (Names(Cell(line, separator, k), names)) return k;
  return -1;
}

// The layout a header line gives; time -1 when the line names no time column.
Layout ReadHeader(std::string_view line) {
  Layout layout{};
  layout.separator = SeparatorOf(line);
  layout.decimalComma = layout.separator != ',';
  layout.time = FindColumn(line, layout.separator, {"t", "time"});
  layout.position = FindColumn(line, layout.separator, {"height", "y"});
  if (layout.position < 0) layout.position = FindColumn(line, layout.separator, {"position", "x"});
  layout.velocity = FindColumn(line, layout.separator, {"v", "velocity"});
  return layout;
}

// A cell read as a number, with a decimal comma where the layout allows one.
bool CellValue(std::string_view cell, const Layout& layout, double& value) {
  cell = Unquoted(cell);
  if (cell.size() > MaxCellLength) return false;
  char copy[MaxCellLength];
  for (size_t i = 0; i < cell.size(); ++i)
    copy[i] = layout.decimalComma && cell[i] == ',' ? '.' : cell[i];
  return ParseReal(std::string_view(copy, cell.size()), value);
}

// Whether a line holds nothing to read: blank, a comment, or separators alone.
bool Skipped(std::string_view line) {
  line = Trimmed(line);
  if (line.empty() || line.front() == '#') return true;
  for (char c : line)
    if (c != ',' && c != ';' && c != '\t' && c != ' ' && c != '"') return false;
  return true;
}

// Whether a line before the header starts with two numbers: data with no header above it
// (a title may start with one, "2 coffee filters").
bool LooksLikeData(std::string_view line) {
  const Layout layout{SeparatorOf(line), SeparatorOf(line) != ',', 0, 1, -1};
  double value;
  return CellCount(line, layout.separator) >= 2 &&
         CellValue(Cell(line, layout.separator, 0), layout, value) &&
         CellValue(Cell(line, layout.separator, 1), layout, value);
}

// Reads the cell of column k of a data row into value, or says what is wrong.
bool ReadCell(std::string_view line, const Layout& layout, int k, std::string_view column,
              double& value, const Where& at) {
  const std::string_view cell = Unquoted(Cell(line, layout.separator, k));
  if (CellValue(cell, layout, value)) return true;
  const int shown = cell.size() > QuotedLength ? QuotedLength : static_cast<int>(cell.size());
  if (cell.empty())
    return Complain(at, "no number in the column '%.*s'", static_cast<int>(column.size()),
                    column.data());
  return Complain(at, "'%.*s%s' in the column '%.*s' is not a number", shown, cell.data(),
                  cell.size() > QuotedLength ? "..." : "", static_cast<int>(column.size()),
                  column.data());
}

// The names of the header's columns, for the messages about a row.
struct ColumnNames {
  std::string_view time, position, velocity;
};

// One data row into Reading, or what is wrong with it.
bool ReadRow(std::string_view line, const Layout& layout, const ColumnNames& columns,
             const Where& at) {
  if (Reading.Count == MaxMeasurements) return Complain(at, "more than %d rows", MaxMeasurements);
  double t, x, v = 0;
  if (!ReadCell(line, layout, layout.time, columns.time, t, at) ||
      !ReadCell(line, layout, layout.position, columns.position, x, at))
    return false;
  if (layout.velocity >= 0 && !ReadCell(line, layout, layout.velocity, columns.velocity, v, at))
    return false;
  const int32_t i = Reading.Count;
  if (i > 0 && !(t > LastTime)) {
    char now[ShortestRealLength + 1], before[ShortestRealLength + 1];
    now[FormatShortest(t, now)] = '\0';
    before[FormatShortest(LastTime, before)] = '\0';
    return Complain(at, "the time %s does not increase (after %s)", now, before);
  }
  if (i == 0) Reading.TimeOffset = t;
  LastTime = t;
  Reading.Times[i] = t - Reading.TimeOffset;
  Reading.Positions[i] = x;
  Reading.Velocities[i] = v;
  Reading.Count = i + 1;
  return true;
}

}  // namespace

bool ReadMeasurementText(const char* name, const char* text, size_t size, char* error,
                         int errorSize) {
  Where at{name, 0, error, errorSize};
  if (size > MaxMeasurementBytes)
    return Complain(at, "larger than %zu bytes (2 MiB)", MaxMeasurementBytes);
  Reading.Count = 0;
  Reading.TimeOffset = 0;
  Layout layout{};
  layout.time = -1;
  ColumnNames columns;
  std::string_view rest(text, size);
  while (!rest.empty()) {
    ++at.line;
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Skipped(line)) continue;
    if (layout.time >= 0) {
      if (!ReadRow(line, layout, columns, at)) return false;
      continue;
    }
    const Layout header = ReadHeader(line);
    if (header.time < 0) {
      if (LooksLikeData(line))
        return Complain(at, "no header naming a time column (t or time) above the numbers");
      continue;  // a title line
    }
    if (header.position < 0)
      return Complain(at, "no position column (x, y, position or height) in the header");
    layout = header;
    columns = {Unquoted(Cell(line, layout.separator, layout.time)),
               Unquoted(Cell(line, layout.separator, layout.position)),
               layout.velocity >= 0 ? Unquoted(Cell(line, layout.separator, layout.velocity))
                                    : std::string_view()};
  }
  if (layout.time < 0)
    return Complain(at, "no header naming a time column (t or time) and a position column");
  if (Reading.Count < MinMeasurements)
    return Complain(at, "rows of numbers: %d; a fit needs at least %d", Reading.Count,
                    MinMeasurements);
  Reading.HasVelocity = layout.velocity >= 0;
  Measured = Reading;
  return true;
}

bool ReadMeasurementFile(const char* path, char* error, int errorSize) {
  const Where at{path, 0, error, errorSize};
  // Non-blocking, so that a named pipe cannot hold the program up before it is refused.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Complain(at, "cannot open: %s", std::strerror(errno));
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return Complain(at, "not a regular file");
  }
  size_t size = 0;
  while (size < sizeof FileText) {
    const ssize_t n = read(fd, FileText + size, sizeof FileText - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int why = errno;
      close(fd);
      return Complain(at, "cannot read: %s", std::strerror(why));
    }
    if (n == 0) break;
    size += static_cast<size_t>(n);
  }
  close(fd);
  return ReadMeasurementText(path, FileText, size, error, errorSize);
}

void ForgetMeasurements() {
  Measured.Count = 0;
  Measured.HasVelocity = false;
}
