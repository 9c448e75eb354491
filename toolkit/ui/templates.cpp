// templates.cpp - ParseScreen and RealToStr; see templates.h.
#include "toolkit/ui/templates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

TemplateLine TemplateLines[MaxTemplateLines + 1];

void SetTemplateLine(int16_t number, const char* text) {
  if (number < 1 || number > MaxTemplateLines) return;
  TemplateLines[number].Assign(text);
}

namespace {

constexpr int16_t NoItem = -1;

// The items of one template in the order they are found, before fields and labels are split.
struct FoundItems {
  ScreenItem items[MaxScreenItems];
  int16_t count = 0;
};

// By character code: '"' 34, '#' 35, '+' to '9' 43 to 57, '@' to 'z' 64 to 122; every
// other character, bytes above 127 included, starts nothing.
int16_t KindStartedBy(unsigned char c) {
  if (c == '"') return Label;
  if (c == '#') return ToggleField;
  if (c >= '+' && c <= '9') return NumberField;
  if (c >= '@' && c <= 'z') return LetterField;
  return NoItem;
}

char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void ReplaceAll(ShortString<80>& text, char mark, char replacement) {
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == mark) text[i] = replacement;
  }
}

// Turns the run of characters taken from the line into the text the item shows.
void ShapeText(ScreenItem& item) {
  if (item.kind == NumberField) ReplaceAll(item.text, '+', ' ');
  if (item.kind == LetterField) ReplaceAll(item.text, '@', ' ');
  if (item.kind == ToggleField) {
    const char state = item.text.size() >= 2 ? UpperCase(item.text[1]) : '\0';
    item.text.Assign("");
    if (state != '\0') item.text.Append(state);
  }
}

// Scans one line from left to right with a 1-based position j, as the template syntax reads.
// Returns false once the record is full.
bool ScanLine(const TemplateLine& line, int16_t row, FoundItems& found) {
  const int length = line.size();
  int j = 0;
  while (j < length) {
    ++j;
    const int16_t kind = KindStartedBy(static_cast<unsigned char>(line[j - 1]));
    if (kind == NoItem) continue;
    if (found.count == MaxScreenItems) return false;
    const int start = kind == Label ? j + 1 : j;
    const char terminator = kind == Label ? '"' : ' ';
    do {
      ++j;
    } while (j <= length && line[j - 1] != terminator);
    ScreenItem& item = found.items[found.count++];
    item.row = row;
    item.column = static_cast<int16_t>(start);
    item.kind = kind;
    item.text.Assign(line.c_str() + start - 1, j - start);
    ShapeText(item);
  }
  return true;
}

// Slots 1.. get the fields in found order, then the labels; the rest are emptied.
void StoreItems(Screen& screen, const FoundItems& found) {
  int slot = 1;
  for (int i = 0; i < found.count; ++i) {
    if (found.items[i].kind != Label) screen[slot++] = found.items[i];
  }
  for (int i = 0; i < found.count; ++i) {
    if (found.items[i].kind == Label) screen[slot++] = found.items[i];
  }
  for (; slot <= MaxScreenItems; ++slot) screen[slot] = ScreenItem{};
}

// Drops the minus sign of a number that rounded to zero, such as "-0.00"; returns the new
// length.
int DropSignOfZero(char* number, int length) {
  if (number[0] != '-') return length;
  for (int i = 1; i < length; ++i) {
    if (number[i] != '0' && number[i] != '.') return length;
  }
  std::copy(number + 1, number + length + 1, number);
  return length - 1;
}

}  // namespace

void ParseScreen(Screen& screen, int16_t lineCount) {
  FoundItems found;
  const int16_t lastLine = std::min(lineCount, MaxTemplateLines);
  for (int16_t i = 1; i <= lastLine; ++i) {
    if (!ScanLine(TemplateLines[i], i, found)) break;
  }
  StoreItems(screen, found);
  screen[0].row = found.count;
  screen[0].column = 0;
  screen[0].kind = 0;
  screen[0].text.Assign(" ");
}

ShortString<80> RealToStr(double value, int16_t width, int16_t decimals) {
  constexpr int16_t Longest = 80;
  const int shownWidth = std::clamp<int16_t>(width, 0, Longest);
  const int shownDecimals = std::clamp<int16_t>(decimals, 0, Longest);
  // snprintf cuts the text at the buffer but returns the length of the whole number.
  char number[Longest + 1];
  int length = std::isnan(value)
                   ? std::snprintf(number, sizeof number, "nan")
                   : std::snprintf(number, sizeof number, "%.*f", shownDecimals, value);
  if (length <= Longest) length = DropSignOfZero(number, length);
  ShortString<80> result;
  for (int i = length; i < shownWidth; ++i) result.Append(' ');
  result.Append(number);
  return result;
}

namespace {

// printf's %.*g with the exponent written short: 1.5e+06 as 1.5e6, 2e-05 as 2e-5.
ShortString<80> GeneralText(double value, int precision) {
  char number[320];  // %.17g needs 24 characters; the compiler allows for 310
  std::snprintf(number, sizeof number, "%.*g", precision, value);
  ShortString<80> text;
  for (int i = 0; number[i] != '\0'; ++i) {
    text.Append(number[i]);
    if (number[i] != 'e') continue;
    if (number[i + 1] == '+') ++i;
    if (number[i + 1] == '-') text.Append(number[++i]);
    while (number[i + 1] == '0' && number[i + 2] != '\0') ++i;
  }
  return text;
}

}  // namespace

// Seventeen significant digits read back as any double, so an exact text is always found;
// of two exact texts of one length the one with more digits is taken (100, not 1e2).
ShortString<80> FittingText(double value, int16_t width, bool& exact) {
  const int shown = std::clamp<int16_t>(width, 0, 80);
  exact = false;
  if (!std::isfinite(value)) {
    ShortString<80> text;
    text.Append(std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf", shown);
    return text;
  }
  ShortString<80> shortest;
  int exactPrecision = 17;
  for (int p = 17; p >= 1; --p) {
    ShortString<80> text = GeneralText(value, p);
    if (std::strtod(text.c_str(), nullptr) != value) continue;
    if (shortest.size() == 0 || text.size() < shortest.size()) {
      shortest = text;
      exactPrecision = p;
    }
  }
  if (shortest.size() <= shown) {
    exact = true;
    return shortest;
  }
  for (int p = exactPrecision - 1; p >= 1; --p) {
    ShortString<80> text = GeneralText(value, p);
    if (text.size() <= shown) return text;
  }
  ShortString<80> stars;
  for (int i = 0; i < shown; ++i) stars.Append('*');
  return stars;
}
