// editor.cpp - drawing text screens and editing their fields. What a key or a click does
// to a field is the rules' business (editing.h); here the loop reads the input, hands it to
// them, and draws what they say changed; how an item looks is DrawItem's business alone.
#include "toolkit/ui/editor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/description.h"
#include "platform/platform.h"
#include "toolkit/ui/devices.h"
#include "toolkit/ui/editing.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/round.h"
#include "toolkit/ui/settings.h"
#include "toolkit/ui/strip.h"

namespace {

// The header's row is the item count; a hand-made record never makes us read past the slots.
int16_t ItemCount(const Screen& screen) {
  return std::clamp<int16_t>(screen[0].row, 0, MaxScreenItems);
}

// ---------------------------------------------------------------- drawing

// The radii are counted in pixel rows; across, they are widened by the pixel aspect.
void DrawButtonCircle(int16_t column, int16_t row, bool on, int16_t fill) {
  int16_t xAsp = 0;
  int16_t yAsp = 0;
  GetAspectRatio(xAsp, yAsp);
  int widen = Round(static_cast<double>(yAsp) / xAsp);
  SetColor(Settings.LabelTextColor);
  int cx = Round((column - 0.5) * Settings.CellWidth);
  int cy = Round((row - 0.3) * Settings.CellHeight);
  int ry = Trunc(Settings.CellHeight * 0.8 / 2);
  SetFillStyle(SolidFill, fill);
  HideMouse();
  FillEllipse(cx, cy, ry * widen, ry);
  ShowMouse();
  if (!on) return;
  ry = Trunc(Settings.CellHeight * 0.4 / 2);
  SetFillStyle(SolidFill, Settings.LabelTextColor);
  HideMouse();
  FillEllipse(cx, cy, ry * widen, ry);
  ShowMouse();
}

void DrawBoxedText(int16_t column, int16_t row, const ShortString<80>& text, int16_t box,
                   int16_t ink) {
  DrawFieldBox(column, row, static_cast<int16_t>(text.size()), box);
  SetColor(ink);
  DrawCellText(column, row, text.c_str());
}

// ---------------------------------------------------------------- describing

// The field and place of the cursor last described; field 0 after a screen is drawn.
struct DescribedCursor {
  int16_t field = 0;
  int16_t place = 0;
};

DescribedCursor Described;

// Spaces cut at both ends, for a text said aloud.
ShortString<80> Trimmed(const ShortString<80>& text) {
  int first = 0;
  int last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  ShortString<80> cut;
  cut.Append(text.c_str() + first, last - first);
  return cut;
}

// The row as the screen shows it: every item's text at its column.
ShortString<80> RowText(const Screen& screen, int16_t row) {
  char cells[81];
  int length = 0;
  for (int16_t n = 1; n <= ItemCount(screen); ++n) {
    const ScreenItem& item = screen[n];
    if (item.row != row) continue;
    for (int i = 0; i < item.text.size() && item.column + i <= 80; ++i) {
      const int at = item.column + i - 1;
      if (at < 0) continue;
      while (length < at) cells[length++] = ' ';
      cells[at] = item.text[i];
      if (at >= length) length = at + 1;
    }
  }
  cells[length] = '\0';
  return Trimmed(ShortString<80>(cells));
}

// The label nearest to the left of a field on its row, or none.
ShortString<80> FieldLabel(const Screen& screen, const ScreenItem& field) {
  const ScreenItem* nearest = nullptr;
  for (int16_t n = 1; n <= ItemCount(screen); ++n) {
    const ScreenItem& item = screen[n];
    if (item.kind != Label || item.row != field.row || item.column >= field.column) continue;
    if (nearest == nullptr || item.column > nearest->column) nearest = &item;
  }
  return nearest ? Trimmed(nearest->text) : ShortString<80>();
}

void DescribeField(const Screen& screen, int16_t n) {
  const ScreenItem& item = screen[n];
  const ShortString<80> label = FieldLabel(screen, item);
  Description field{DescriptionKind::Field};
  field.numbers[0] = n;
  field.numbers[1] = item.row;
  field.numbers[2] = item.column;
  field.numbers[3] = static_cast<int16_t>(item.text.size());
  field.texts[0] = label.c_str();
  field.texts[1] = item.text.c_str();
  Describe(field);
}

int16_t FieldCount(const Screen& screen) {
  int16_t fields = 0;
  for (int16_t n = 1; n <= ItemCount(screen); ++n)
    if (screen[n].kind != Label) ++fields;
  return fields;
}

bool RowHasItems(const Screen& screen, int16_t row) {
  for (int16_t n = 1; n <= ItemCount(screen); ++n)
    if (screen[n].row == row) return true;
  return false;
}

// The screen's header record, then each row that shows anything, then each field.
void DescribeScreen(const Screen& screen) {
  int16_t lines = 0;
  for (int16_t row = 1; row <= MaxTemplateLines; ++row)
    if (RowHasItems(screen, row)) ++lines;
  Description open{DescriptionKind::Screen};
  open.numbers[0] = FieldCount(screen);
  open.numbers[1] = lines;
  Describe(open);
  for (int16_t row = 1; row <= MaxTemplateLines; ++row) {
    if (!RowHasItems(screen, row)) continue;
    const ShortString<80> text = RowText(screen, row);
    Description line{DescriptionKind::Line};
    line.numbers[0] = row;
    line.texts[0] = text.c_str();
    Describe(line);
  }
  for (int16_t n = 1; n <= ItemCount(screen); ++n)
    if (screen[n].kind != Label) DescribeField(screen, n);
  Described = DescribedCursor{};
}

void DescribeCursor(int16_t field, int16_t place) {
  if (field == Described.field && place == Described.place) return;
  Described = DescribedCursor{field, place};
  Description cursor{DescriptionKind::Cursor};
  cursor.numbers[0] = field;
  cursor.numbers[1] = place;
  Describe(cursor);
}

void DescribeClosing(int16_t field, const char* exitKey) {
  Description closed{DescriptionKind::ScreenClosed};
  closed.numbers[0] = field;
  closed.texts[0] = exitKey;
  Describe(closed);
}

// ---------------------------------------------------------------- what an edit changed

// Letter and number fields look alike; a toggle keeps its button (a space shows as an X),
// since a letter field's box would leave black corners around the button.
void RedrawField(const ScreenItem& item) {
  int16_t kind = item.kind == ToggleField ? ToggleField : LetterField;
  DrawItem(item.column, item.row, kind, item.text.c_str());
}

void DrawChange(const ScreenItem& item, const EditStep& step) {
  switch (step.change) {
    case EditChange::Field:
      RedrawField(item);
      break;
    case EditChange::Character: {
      const char cell[2] = {item.text[step.changedAt - 1], '\0'};
      DrawItem(static_cast<int16_t>(item.column + step.changedAt - 1), item.row, item.kind, cell);
      break;
    }
    case EditChange::None:
      break;
  }
}

// The first change of a field's text ends a field error that waits for it; the screen's own
// line comes back, and drawing goes on in the input port.
void EndErrorOnEdit() {
  if (!ErrorWaiting()) return;
  EndWaitingError();
  SetViewPort(InputPort.left, InputPort.top, InputPort.right, InputPort.bottom, true);
}

// The rules' new state goes into the record, and what changed onto the screen and into
// the field's description. A field whose text changes no longer keeps a number of its own:
// what is typed is what runs.
void Apply(Screen& screen, int16_t field, int16_t& cursor, const EditStep& step) {
  ScreenItem& item = screen[field];
  if (!(item.text == step.state.text.view())) {
    item.keepsValue = false;
    EndErrorOnEdit();
  }
  item.text = step.state.text;
  cursor = step.state.cursor;
  DrawChange(item, step);
  if (step.change != EditChange::None) DescribeField(screen, field);
}

// ---------------------------------------------------------------- field moves and values

// A field the cursor can stay on: one with at least one character.
bool HasEditableField(const Screen& screen) {
  for (int16_t n = 1; n <= ItemCount(screen); ++n)
    if (screen[n].kind != Label && screen[n].text.size() > 0) return true;
  return false;
}

void MoveField(const Screen& screen, int16_t& field, FieldMove move) {
  switch (move) {
    case FieldMove::Previous:
      PreviousField(screen, field);
      break;
    case FieldMove::Above:
      FieldAbove(screen, field);
      break;
    case FieldMove::Below:
      FieldBelow(screen, field);
      break;
    case FieldMove::Next:
      NextField(screen, field);
      break;
    case FieldMove::Stay:
    case FieldMove::Exit:
      break;
  }
}

// Repeats a one-field step until the row changes, or the step comes round to where it began.
void LeaveRow(const Screen& screen, int16_t& field, void (*step)(const Screen&, int16_t&)) {
  int16_t start = field;
  int16_t row = screen[std::clamp<int16_t>(start, 0, MaxScreenItems)].row;
  for (int16_t n = 0; n < ItemCount(screen); ++n) {
    step(screen, field);
    if (screen[field].row != row || field == start) return;
  }
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// An optional sign, digits with an optional decimal point (one digit at least), an optional
// exponent of E or e, an optional sign and digits; nothing after.
bool IsDecimalReal(const char* s) {
  int i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  int digits = 0;
  for (; IsDigit(s[i]); ++i) ++digits;
  if (s[i] == '.')
    for (++i; IsDigit(s[i]); ++i) ++digits;
  if (digits == 0) return false;
  if (s[i] == 'E' || s[i] == 'e') {
    ++i;
    if (s[i] == '+' || s[i] == '-') ++i;
    if (!IsDigit(s[i])) return false;
    while (IsDigit(s[i])) ++i;
  }
  return s[i] == '\0';
}

// A number too large for a double does not convert; one too small becomes the nearest
// double, a denormal or 0, and does.
bool ConvertReal(const ShortString<80>& text, double& value) {
  char packed[81];
  int length = 0;
  for (int i = 0; i < text.size(); ++i)
    if (text[i] != ' ') packed[length++] = text[i];
  packed[length] = '\0';
  if (!IsDecimalReal(packed)) return false;
  double converted = std::strtod(packed, nullptr);
  if (std::isinf(converted)) return false;
  value = converted;
  return true;
}

ShortString<80> FieldErrorText(int16_t n) {
  ShortString<80> message(" INPUT SCREEN ERROR: Letters in Numeric field ");
  message.Append(RealToStr(n, 2, 0).c_str());
  message.Append(' ');
  return message;
}

void ReportFieldError(int16_t n) {
  ShowErrorMessage(FieldErrorText(n).c_str());
  Beep();
}

// What FieldValue reads without complaint.
bool FieldConverts(const Screen& screen, int16_t n) {
  if (n < 1 || n > MaxScreenItems || screen[n].kind != NumberField) return false;
  double value = 0;
  return screen[n].keepsValue || ConvertReal(screen[n].text, value);
}

}  // namespace

void CellToPixel(int16_t column, int16_t row, int16_t& x, int16_t& y) {
  x = Round((column - 0.6) * Settings.CellWidth);
  y = Round((row - 0.6) * Settings.CellHeight);
}

void DrawCellText(int16_t column, int16_t row, const char* text) {
  ShortString<80> cut(text);
  int16_t x = 0;
  int16_t y = 0;
  CellToPixel(column, row, x, y);
  OutTextXY(x, y, cut.c_str());
}

// With 8 x 20 cells the box of (c, r) spans x from 8c - 6 to 8c - 6 + 8 width and y from
// 20r - 19 to 20r.
void DrawFieldBox(int16_t column, int16_t row, int16_t width, int16_t color) {
  int16_t x = 0;
  int16_t y = 0;
  CellToPixel(column, row, x, y);
  x = static_cast<int16_t>(x - Round(0.1 * Settings.CellWidth));
  y = static_cast<int16_t>(y - Round(0.5 * Settings.CellHeight) + 2);
  auto right = static_cast<int16_t>(x + width * Settings.CellWidth);
  auto top = static_cast<int16_t>(y + 1);
  auto bottom = static_cast<int16_t>(y + Settings.CellHeight);
  const PointType box[5] = {{x, top}, {x, bottom}, {right, bottom}, {right, top}, {x, top}};
  SetColor(color);
  SetFillStyle(SolidFill, color);
  DrawPoly(5, box);
  FillPoly(5, box);
}

// With 20-pixel cells the button has a vertical radius of 8 pixels and the dot of 4.
void DrawToggle(int16_t column, int16_t row, bool on) {
  DrawButtonCircle(column, row, on, Settings.FieldBoxColor);
}

void DrawItem(int16_t column, int16_t row, int16_t kind, const char* text) {
  ShortString<80> cut(text);
  bool on = cut == "T";
  switch (kind) {
    case Label:
      DrawBoxedText(column, row, cut, Settings.LabelBoxColor, Settings.LabelTextColor);
      break;
    case LetterField:
    case NumberField:
      DrawBoxedText(column, row, cut, Settings.FieldBoxColor, Settings.FieldTextColor);
      break;
    case ToggleField:
      DrawToggle(column, row, on);
      if (!on && !(cut == "F")) {
        SetColor(Settings.LabelTextColor);
        DrawCellText(column, row, "X");
      }
      break;
    case LetterCursor:
    case NumberCursor:
      DrawBoxedText(column, row, cut, Settings.FieldTextColor, Settings.FieldBoxColor);
      break;
    case ToggleCursor:
      DrawButtonCircle(column, row, on, Settings.ToggleCursorColor);
      break;
    case BareLabel:
      SetColor(Settings.LabelTextColor);
      DrawCellText(column, row, cut.c_str());
      break;
    default:
      break;
  }
  SetColor(Settings.LabelTextColor);
}

void DrawScreen(const Screen& screen) {
  Settings.LabelTextColor = Settings.ScreenLabelTextColor;
  Settings.LabelBoxColor = Settings.InputPortColor;
  Settings.FieldTextColor = Settings.ScreenFieldTextColor;
  Settings.FieldBoxColor = Settings.ScreenFieldBoxColor;
  OpenInputPort();
  for (int16_t n = 1; n <= ItemCount(screen); ++n)
    DrawItem(screen[n].column, screen[n].row, screen[n].kind, screen[n].text.c_str());
  DescribeScreen(screen);
}

// One pass is one keyboard poll and one mouse read, one tick of the poll clock. Without a
// mouse the pass is the keyboard poll alone: an idle count in place of the mouse read
// would only burn time, and the poll already makes the pass one tick. A click wins over a
// key waiting in the same pass; the key stays waiting. A click's position is the one its
// release was read at, so that a second click in the same tick cannot move it.
CursorEvent BlinkCursor(int16_t column, int16_t row, int16_t kind, char character, int16_t& clickX,
                        int16_t& clickY) {
  const char cell[2] = {character, '\0'};
  bool highlighted = false;
  ClickTracker mouse;
  int passes = 0;
  CursorEvent event = CursorEvent::Key;
  ShowMouse();
  for (;;) {
    ++passes;
    bool keyWaiting = KeyPressed();
    int16_t x = 0;
    int16_t y = 0;
    if (Settings.MousePresent && PollClick(mouse, x, y)) {
      event = CursorEvent::Click;
      clickX = x;
      clickY = y;
      break;
    }
    if (keyWaiting) break;
    if (passes > Settings.BlinkDelay) {
      HideMouse();
      DrawItem(column, row, static_cast<int16_t>(highlighted ? kind : kind + 3), cell);
      highlighted = !highlighted;
      ShowMouse();
      passes = 0;
    }
  }
  HideMouse();
  DrawItem(column, row, kind, cell);
  return event;
}

// Mouse cells: column (x - port left) div CellWidth + 1, row (y - port top - 2) div
// CellHeight + 1, dividing toward zero. With overlapping fields the last one hit wins.
bool HitField(const Screen& screen, int16_t x, int16_t y, int16_t& field, int16_t& cursor) {
  if (!Settings.MousePresent || Settings.CellWidth <= 0 || Settings.CellHeight <= 0) return false;
  int column = (x - InputPort.left) / Settings.CellWidth + 1;
  int row = (y - InputPort.top - 2) / Settings.CellHeight + 1;
  bool hit = false;
  for (int16_t n = 1; n <= ItemCount(screen); ++n) {
    const ScreenItem& item = screen[n];
    if (item.kind == Label || item.row != row) continue;
    if (column < item.column || column >= item.column + item.text.size()) continue;
    field = n;
    cursor = static_cast<int16_t>(column - item.column + 1);
    hit = true;
  }
  return hit;
}

FieldMove EditField(Screen& screen, int16_t& field, const char*& exitKey) {
  if (field < 1 || field > ItemCount(screen)) return FieldMove::Next;
  int16_t cursor = 1;
  for (;;) {
    ScreenItem& item = screen[field];
    if (cursor > item.text.size()) return FieldMove::Next;
    DescribeCursor(field, cursor);
    int16_t clickX = 0;
    int16_t clickY = 0;
    CursorEvent event = BlinkCursor(static_cast<int16_t>(item.column + cursor - 1), item.row,
                                    item.kind, item.text[cursor - 1], clickX, clickY);
    EditStep step{};
    if (event == CursorEvent::Click) {
      if (!HitField(screen, clickX, clickY, field, cursor)) continue;
      step = EditClick({screen[field].text, screen[field].kind, cursor});
    } else {
      const uint8_t code = ReadKey();
      const uint8_t scan = code == 0 ? ReadKey() : 0;
      step = EditKey({item.text, item.kind, cursor}, code, scan);
    }
    Apply(screen, field, cursor, step);  // a click may have moved to another field
    if (!step.move) continue;
    if (*step.move == FieldMove::Exit) exitKey = step.exitKey;
    return *step.move;
  }
}

void NextField(const Screen& screen, int16_t& field) {
  int16_t n = ItemCount(screen);
  int16_t next = field;
  for (int16_t step = 0; step < n; ++step) {
    next = next >= 1 && next < n ? static_cast<int16_t>(next + 1) : int16_t{1};
    if (screen[next].kind == Label) continue;
    field = next;
    return;
  }
}

void PreviousField(const Screen& screen, int16_t& field) {
  int16_t n = ItemCount(screen);
  int16_t previous = field;
  for (int16_t step = 0; step < n; ++step) {
    previous = previous > 1 && previous <= n ? static_cast<int16_t>(previous - 1) : n;
    if (screen[previous].kind == Label) continue;
    field = previous;
    return;
  }
}

void FieldBelow(const Screen& screen, int16_t& field) {
  LeaveRow(screen, field, NextField);
}

void FieldAbove(const Screen& screen, int16_t& field) {
  LeaveRow(screen, field, PreviousField);
}

void EditScreen(Screen& screen) {
  SetTextModeColors();
  DrawScreen(screen);
  ResumeEditScreen(screen, 0);
}

// Editing that comes back to a screen described as closed describes it again.
void ResumeEditScreen(Screen& screen, int16_t field) {
  if (field != 0) DescribeScreen(screen);
  const char* exitKey = "return";
  if (HasEditableField(screen)) {
    if (field < 1 || field > ItemCount(screen) || screen[field].kind == Label ||
        screen[field].text.size() == 0)
      NextField(screen, field);
    for (;;) {
      FieldMove move = EditField(screen, field, exitKey);
      if (move == FieldMove::Exit) break;
      MoveField(screen, field, move);
    }
  }
  screen[0].text = exitKey;
  screen[0].kind = field;
  DescribeClosing(field, exitKey);
}

void SetFieldValue(Screen& screen, int16_t n, double value) {
  if (n < 1 || n > ItemCount(screen) || screen[n].kind != NumberField) return;
  ScreenItem& item = screen[n];
  const int16_t width = static_cast<int16_t>(item.text.size());
  bool exact = false;
  item.text = FittingText(value, width, exact);
  while (item.text.size() < width) item.text.Append(' ');
  item.keepsValue = !exact && std::isfinite(value);
  item.value = value;
}

int16_t ReportBadFields(const Screen& screen, int16_t first, int16_t last) {
  int16_t firstBad = 0;
  for (int16_t n = first; n <= last; ++n) {
    if (FieldConverts(screen, n)) continue;
    if (firstBad == 0) {
      firstBad = n;
      ShowWaitingError(FieldErrorText(n).c_str());
    }
    Beep();
  }
  return firstBad;
}

double FieldValue(const Screen& screen, int16_t n) {
  if (n < 1 || n > MaxScreenItems) {
    ReportFieldError(n);
    return 0;
  }
  if (screen[n].keepsValue && screen[n].kind == NumberField) return screen[n].value;
  double value = 0;
  bool converts = ConvertReal(screen[n].text, value);
  if (!converts || screen[n].kind != NumberField) ReportFieldError(n);
  return value;
}

bool ScreenEscaped(const Screen& screen) {
  return screen[0].text == "escape";
}
