// menu.cpp - the menu bar: drawing it, polling the keyboard and the mouse until an item is
// chosen, and erasing the top strip again.
#include "toolkit/ui/menu.h"

#include <cstdint>

#include "platform/description.h"
#include "platform/language.h"
#include "platform/platform.h"
#include "toolkit/ui/devices.h"
#include "toolkit/ui/settings.h"
#include "toolkit/ui/strip.h"

namespace {

constexpr int16_t NoLetter = -1;  // the first letter of an empty caption matches no key

// The menu of the running RunMenu, for DrawMenuBar and the key and click handlers.
struct MenuState {
  const MenuRec* menu = nullptr;                // nullptr outside RunMenu
  int16_t count = 0;                            // the menu's Count, kept within 1..10
  int16_t firstLetters[MenuCapacity + 1] = {};  // indexed 1 to count, as stored on entry
  int16_t described = 0;                        // the highlighted item last described
};

MenuState Running;

// A Count beyond the record would read past its captions. One below 1 shows no button;
// Enter then returns Choice 1, as the wrap-around leaves it.
int16_t UsableCount(int16_t count) {
  if (count < 0) return 0;
  if (count > MenuCapacity) return MenuCapacity;
  return count;
}

int ButtonX(int16_t i) {
  return MenuButtonX(i, Running.count);
}

void TakeFirstLetters(const MenuRec& menu) {
  for (int i = 1; i <= Running.count; ++i)
    Running.firstLetters[i] =
        menu.Items[i].size() > 0 ? BaseLetter(static_cast<uint8_t>(menu.Items[i][0])) : NoLetter;
}

// The highlight wraps around at both ends; this also corrects a Choice out of range on entry.
void WrapChoice(MenuRec& menu) {
  if (menu.Choice > Running.count) menu.Choice = 1;
  if (menu.Choice < 1) menu.Choice = Running.count;
}

void ReadExtendedKey(MenuRec& menu) {
  uint8_t scan = ReadKey();
  if (scan == ScanLeft || scan == ScanUp)
    --menu.Choice;
  else if (scan == ScanF1)
    ShowBanner();
  else
    ++menu.Choice;
}

// A letter typed chooses the first item it begins, so its code becomes Enter's; a space or
// another control code below Enter moves on like Right. True when an item is chosen.
bool ReadMenuKey(MenuRec& menu) {
  uint8_t c = ReadKey();
  if (c == 0) {
    ReadExtendedKey(menu);
    return false;
  }
  if (c == ' ') c = 0;
  c = BaseLetter(UpperLetter(c));
  for (int16_t i = 1; i <= Running.count; ++i) {
    if (Running.firstLetters[i] != c) continue;
    menu.Choice = i;
    c = KeyEnter;
    DrawMenuBar();
    break;
  }
  if (c < KeyEnter) ++menu.Choice;
  return c == KeyEnter;
}

// Only a release inside the top strip counts, strictly between a button's left and right
// box edges; where wide cells make buttons overlap, the last one there wins. True when an
// item is chosen.
bool TakeClick(MenuRec& menu, int16_t x, int16_t y) {
  if (y >= StripBottom() + 2) return false;
  const int half = MenuButtonHalfWidth(Running.count);
  bool chosen = false;
  for (int16_t i = 1; i <= Running.count; ++i) {
    if (x <= ButtonX(i) - half || x >= ButtonX(i) + half) continue;
    menu.Choice = i;
    chosen = true;
    DrawMenuBar();
  }
  return chosen;
}

// One pass is one keyboard poll and one read of the mouse. A click read in the same pass
// as a waiting key wins; the key waits for a later pass. True when an item is chosen.
// Nothing in the menu changes with time, so the host may sleep until input.
bool AwaitEvent(MenuRec& menu, ClickTracker& tracker) {
  for (;;) {
    AwaitingInput();
    bool keyWaiting = KeyPressed();
    int16_t x = 0;
    int16_t y = 0;
    if (PollClick(tracker, x, y)) return TakeClick(menu, x, y);
    if (keyWaiting) return ReadMenuKey(menu);
  }
}

// The menu as it opens, its items in order; then each move of the highlight.
void DescribeMenu(const MenuRec& menu) {
  Description open{DescriptionKind::Menu};
  open.numbers[0] = Running.count;
  open.numbers[1] = menu.Choice;
  Describe(open);
  for (int16_t i = 1; i <= Running.count; ++i) {
    Description item{DescriptionKind::MenuItem};
    item.numbers[0] = i;
    item.numbers[1] = i == menu.Choice ? 1 : 0;
    item.texts[0] = menu.Items[i].c_str();
    Describe(item);
  }
  Running.described = menu.Choice;
}

void DescribeHighlight(const MenuRec& menu) {
  if (menu.Choice == Running.described) return;
  Description moved{DescriptionKind::Highlight};
  moved.numbers[0] = menu.Choice;
  moved.texts[0] = menu.Items[menu.Choice].c_str();
  Describe(moved);
  Running.described = menu.Choice;
}

void DescribeChoice(const MenuRec& menu) {
  Description chosen{DescriptionKind::MenuClosed};
  chosen.numbers[0] = menu.Choice;
  Describe(chosen);
}

void EraseStrip() {
  DrawBox(0, 0, GetMaxX(), StripBottom(), Settings.BackgroundColor, Settings.BackgroundColor);
}

// The left edge of the date button, and the pixels that a box's 3-D side adds to its right.
int DateLeft() {
  return GetMaxX() - 60 - 5 * Settings.CellWidth;
}
constexpr int BoxDepth = 3;

// Whether count items at the 90-pixel pitch end left of the date button, 3-D sides and a
// pixel's gap included: six on a screen 640 pixels wide.
bool FitsAtFullPitch(int16_t count) {
  return 90 * count - 50 + 5 * Settings.CellWidth + BoxDepth < DateLeft() - 1;
}

}  // namespace

int16_t MenuButtonX(int16_t i, int16_t count) {
  if (FitsAtFullPitch(count)) return static_cast<int16_t>(90 * i - 50);
  const int pitch = (DateLeft() + 4) / count;
  return static_cast<int16_t>(MenuButtonHalfWidth(count) + (i - 1) * pitch);
}

int16_t MenuButtonHalfWidth(int16_t count) {
  if (FitsAtFullPitch(count)) return static_cast<int16_t>(5 * Settings.CellWidth);
  const int pitch = (DateLeft() + 4) / count;
  return static_cast<int16_t>((pitch - 10) / 2);
}

void RunMenu(MenuRec& menu) {
  ShowMouse();
  ClickTracker tracker;
  Running.menu = &menu;
  Running.count = UsableCount(menu.Count);
  TakeFirstLetters(menu);
  WrapChoice(menu);
  DescribeMenu(menu);
  bool chosen = false;
  while (!chosen) {
    WrapChoice(menu);
    DescribeHighlight(menu);
    DrawMenuBar();
    chosen = AwaitEvent(menu, tracker);
  }
  HideMouse();
  EraseStrip();
  DescribeChoice(menu);
  Running.menu = nullptr;
}

void DrawMenuBar() {
  SetFullViewport();
  HideMouse();
  ShowDate();
  if (Running.menu != nullptr)
    for (int16_t i = 1; i <= Running.count; ++i)
      DrawButtonOfWidth(static_cast<int16_t>(ButtonX(i)), BarRow(),
                        MenuButtonHalfWidth(Running.count), i == Running.menu->Choice ? 1 : 0,
                        Running.menu->Items[i].c_str());
  ShowMouse();
}

// The cursor is hidden around each drawing on the strip; it stays as it was while the
// banner waits for its key.
void ShowBanner() {
  HideMouse();
  ShowMessage(Banner);
  ShowMouse();
  WaitKey();
  HideMouse();
  ShowMessage("");
  ShowMouse();
}
