// strip.cpp - the 3-D boxes and buttons, the date, and the message line on the top strip.
#include "toolkit/ui/strip.h"

#include <cstdio>
#include <cstring>

#include "platform/description.h"
#include "platform/platform.h"
#include "toolkit/ui/devices.h"
#include "toolkit/ui/round.h"
#include "toolkit/ui/settings.h"

namespace {

// What stands on the message line, so that a waiting error can give it back.
struct MessageLine {
  ShortString<80> standing;  // the last text of ShowMessage
  bool dateShown = false;    // ShowDate drew the date button over it
  bool errorWaiting = false;
};

MessageLine Strip;

void DescribeMessage(const ShortString<80>& text, bool error) {
  Description line{DescriptionKind::Message};
  line.numbers[0] = error ? 1 : 0;
  line.texts[0] = text.c_str();
  Describe(line);
}

void DrawMessage(const char* message) {
  ShortString<80> text(message);
  SetTextStyle(Settings.TextFont, HorizDir, Settings.TextSize);
  SetTextJustify(LeftText, TopText);
  SetFullViewport();
  if (text.size() > 0)
    DrawBox(0, 0, static_cast<int16_t>(GetMaxX() - 1), StripBottom(), Settings.ForegroundColor,
            Settings.BarColor);
  else
    DrawBox(0, 0, GetMaxX(), StripBottom(), Settings.BackgroundColor, Settings.BackgroundColor);
  SetColor(Settings.LabelTextColor);
  OutTextXY(Round(1.4 * Settings.CellWidth), Round(0.4 * Settings.CellHeight), text.c_str());
}

}  // namespace

void ResetMessageLine() {
  Strip = MessageLine{};
}

void SetFullViewport() {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), false);
}

void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t border, int16_t fill) {
  SetFillStyle(SolidFill, fill);
  SetColor(border);
  Bar3D(x1, y1, x2, y2, 3, true);
  SetColor(Settings.ForegroundColor);
}

// The box spans 5 cells either side of x and 8 pixels either side of y, whatever the
// cell height; the caption is centred on (x, y).
void DrawButton(int16_t x, int16_t y, int16_t highlighted, const char* caption) {
  DrawButtonOfWidth(x, y, static_cast<int16_t>(5 * Settings.CellWidth), highlighted, caption);
}

void DrawButtonOfWidth(int16_t x, int16_t y, int16_t half, int16_t highlighted,
                       const char* caption) {
  ShortString<10> text(caption);
  int16_t fill = highlighted == 1 ? Settings.ForegroundColor : Settings.BarColor;
  int16_t ink = highlighted == 1 ? Settings.BarColor : Settings.ForegroundColor;
  DrawBox(static_cast<int16_t>(x - half), static_cast<int16_t>(y - 8),
          static_cast<int16_t>(x + half), static_cast<int16_t>(y + 8), Settings.ForegroundColor,
          fill);
  SetTextStyle(Settings.MenuFont, HorizDir, Settings.MenuSize);
  SetColor(ink);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(x, y, text.c_str());
  SetTextJustify(LeftText, TopText);
}

int16_t StripBottom() {
  return static_cast<int16_t>(Settings.CellHeight / 2 + 10);
}

int16_t BarRow() {
  return static_cast<int16_t>(Settings.CellHeight / 2 + 2);
}

void ShowDate() {
  if (!Strip.errorWaiting) Strip.dateShown = true;
  DrawButton(static_cast<int16_t>(GetMaxX() - 60), BarRow(), 0, DateText().c_str());
}

// Month, day and the last two digits of a four-digit year, without leading zeros.
ShortString<10> DateText() {
  uint16_t year, month, day, weekday;
  GetDate(year, month, day, weekday);
  char yearText[8];
  std::snprintf(yearText, sizeof yearText, "%u", static_cast<unsigned>(year));
  const char* lastTwo = std::strlen(yearText) > 2 ? yearText + 2 : "";
  char text[32];
  std::snprintf(text, sizeof text, "%u/%u/%.2s", static_cast<unsigned>(month),
                static_cast<unsigned>(day), lastTwo);
  return ShortString<10>(text);
}

namespace {

void StandMessage(const char* message, bool error) {
  Strip.standing = message;
  Strip.dateShown = false;
  Strip.errorWaiting = false;
  DrawMessage(message);
  DescribeMessage(Strip.standing, error);
}

}  // namespace

void ShowMessage(const char* message) {
  StandMessage(message, false);
}

void ShowErrorMessage(const char* message) {
  StandMessage(message, true);
}

void ShowWaitingError(const char* message) {
  EndNotice();
  Strip.errorWaiting = true;
  DrawMessage(message);
  DescribeMessage(ShortString<80>(message), true);
}

bool ErrorWaiting() {
  return Strip.errorWaiting;
}

bool DrawNoticeLine(const char* text) {
  if (Strip.errorWaiting || !Settings.GraphicsOpen) return false;
  DrawMessage(text);
  return true;
}

void EndWaitingError() {
  if (!Strip.errorWaiting) return;
  Strip.errorWaiting = false;
  DrawMessage(Strip.standing.c_str());
  DescribeMessage(Strip.standing, false);
  if (Strip.dateShown) ShowDate();
}

void FatalError(const char* message) {
  ShowErrorMessage(message);
  WaitKey();
  Halt(1);
}
