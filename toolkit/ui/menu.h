// menu.h - the menu bar: one button per item across the top strip of the screen, today's
// date at its right end. The user chooses by clicking a button, by typing an item's first
// letter, or by moving the highlight with the cursor keys, space or Tab and pressing Enter.
//
// Depends on: platform (keyboard, GetMaxX, Bar3D), settings.h, strip.h (DrawButton,
// ShowDate, ShowMessage), devices.h (mouse, clicks, WaitKey).
//
// Usage: the caller fills a record once and keeps it, so that Choice carries the last
// choice from one use to the next:
//   MenuRec menu{1, 2, {"", "Plot", "Return"}};
//   RunMenu(menu);            // the bar is erased again on return
//   if (menu.Choice == 2) ...
//
// Performs no allocation.
#pragma once

#include <cstdint>

#include "toolkit/ui/shortstring.h"

constexpr int16_t MenuCapacity = 10;

struct MenuRec {
  int16_t Choice;                           // highlighted item from 1; on return the chosen
  int16_t Count;                            // items in use, 1 to MenuCapacity
  ShortString<10> Items[MenuCapacity + 1];  // captions, indexed 1 to Count; slot 0 unused
};

// Draws the bar, waits for a choice, erases the strip; Choice is then the chosen item.
// A Count above MenuCapacity is used as MenuCapacity; one below 1 shows no button, and Enter
// then returns Choice 1. A Choice outside 1..Count is corrected as the highlight wraps (0
// becomes Count, above it 1).
// On return the mouse cursor is hidden, the whole screen is the viewport, justification is
// left/top and the drawing colour ForegroundColor.
void RunMenu(MenuRec& menu);
// The date button and every item button with the current highlight, for the menu of the
// running RunMenu; outside RunMenu only the date.
void DrawMenuBar();
// Where item i of a bar of count items stands: its centre, and the half width of its box.
// Items 90 pixels apart from x = 40 on, boxes of 5 cells either side, while the bar ends
// left of the date button (six items on a screen 640 pixels wide); a longer bar shares the
// room left of the date evenly, with narrower boxes, so that every item and the date show.
int16_t MenuButtonX(int16_t i, int16_t count);
int16_t MenuButtonHalfWidth(int16_t count);
// The toolkit's banner on the message line until a key is read; then the strip is erased.
void ShowBanner();

// Stands on the message line from pixel column 11: at most 78 characters fit on 640 pixels.
inline constexpr char Banner[] =
    "Vantor ver 6.01 (by the Vantor toolkit team, released December 2026)";
