// strip.h - the top strip of the screen and what is drawn on it: the 3-D box, the caption
// button, the date button, the message line and the fatal error report.
//
// Depends on: platform (graphics, date, Halt), settings.h, devices.h (WaitKey).
//
// Usage: once the graphics mode is on (graphmode.h), any of these draws at once, in the
// colours and fonts of Settings; ShowMessage("") erases the strip again. The top strip,
// from pixel row 0 down to row CellHeight div 2 + 10, is shared by the menu bar and the
// message line: a message is drawn over the bar, an empty one erases the strip. Only
// FatalError blocks (it waits for a key, then ends the program); nothing allocates.
//
// What the message line shows when several things want it, in this order:
//   1. an error that waits for an edit (ShowWaitingError), until a field is edited
//      (EndWaitingError puts back the line it covered) or the screen is left;
//   2. the notice of a save ("Saved NAME", or why it failed), for its 3 seconds: drawn over
//      the picture by the platform, the strip itself untouched, never while an error waits;
//   3. the latest result (ShowMessage: a reading, a fit, a step's point), until the next
//      action draws the strip again.
// Every new message of the toolkit and of the program follows this rule.
#pragma once

#include <cstdint>

#include "toolkit/ui/shortstring.h"

// Forgets what the message line holds: nothing stands there, no error waits.
void ResetMessageLine();
// The whole screen as the viewport, without clipping: where the strip is drawn.
void SetFullViewport();
void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t border, int16_t fill);
void DrawButton(int16_t x, int16_t y, int16_t highlighted, const char* caption);
// The same with a box half pixels either side of x, for a bar laid out narrower.
void DrawButtonOfWidth(int16_t x, int16_t y, int16_t half, int16_t highlighted,
                       const char* caption);
// The bottom row of the top strip, and the row the buttons on it are centred on.
int16_t StripBottom();
int16_t BarRow();
void ShowDate();
ShortString<10> DateText();
// Draws the message at once; an error that waits ends with it (its screen has been left).
void ShowMessage(const char* message);
// The same, described as an error: a wrong input or a fatal one, not a hint or a reading.
void ShowErrorMessage(const char* message);
// The message as an error that stays until EndWaitingError or the next ShowMessage.
void ShowWaitingError(const char* message);
bool ErrorWaiting();
// The platform's NoticeDrawer (platform.h), which StartGraphics names: the notice of a save
// drawn as a message; false, and nothing drawn, while an error waits.
bool DrawNoticeLine(const char* text);
// Puts back the line that the waiting error covered: the last ShowMessage, and the date
// button when ShowDate followed it. Nothing when no error waits.
void EndWaitingError();
// The message on the strip; then, after a key, the program ends with exit code 1: a bad
// definition is a failure, and a script or a launcher must see one.
[[noreturn]] void FatalError(const char* message);
