// graphmode.h - the graphics mode and the toolkit's settings: starting and closing the
// mode, the 3-D box, the caption button, the date button, the message line on the top
// strip of the screen and the fatal error report.
//
// Depends on: platform (graphics, DOS services), devices.h (keys, mouse), and the input
// port and viewport 0 of toolkit/plot/viewports.h.
//
// The top strip, from pixel row 0 down to row CellHeight div 2 + 10, is shared by the menu
// bar and the message line: a message is drawn over the bar, an empty one erases the strip.
#pragma once

#include <cstdint>

#include "toolkit/ui/shortstring.h"

// Program-wide settings, read at the moment of use; anyone may change them.
struct ToolkitSettings {
  int16_t GraphDriver = 0;            // driver handed to detection and start; 0 detects
  int16_t GraphMode = 4;              // mode handed to the start; detection replaces it
  bool GraphicsOpen = false;          // the graphics mode is on
  int16_t CellWidth = 8;              // text cell width, pixels: column pitch of screens
  int16_t CellHeight = 20;            // text cell height, pixels: row pitch, top strip height
  int16_t LabelTextColor = 15;        // label text and message text
  int16_t LabelBoxColor = 0;          // box behind a label
  int16_t FieldTextColor = 15;        // field text
  int16_t FieldBoxColor = 15;         // field box
  int16_t ToggleCursorColor = 7;      // fill of an on/off field under the cursor
  int16_t BlinkDelay = 1000;          // polling passes between two blinks of the cursor
  int16_t BackgroundColor = 0;        // erases the top strip
  int16_t InputPortColor = 1;         // fill of the input port; label boxes of a shown screen
  int16_t ScreenLabelTextColor = 15;  // label text of a shown screen
  int16_t ScreenFieldBoxColor = 0;    // field box of a shown screen
  int16_t ScreenFieldTextColor = 15;  // field text of a shown screen
  int16_t CurrentViewport = 0;        // number of the current viewport
  int16_t TextFont = 0;               // font of the message line, titles and tick numbers
  int16_t TextSize = 1;               // character size of the same texts
  int16_t ViewportColor = 8;          // fill of a viewport when it is opened
  int16_t CurrentScale = 0;           // number of the current scale
  int16_t MenuFont = 0;               // font of button captions
  int16_t MenuSize = 1;               // character size of button captions
  int16_t BarColor = 1;               // plain button and message line fill; highlighted caption
  int16_t ForegroundColor = 15;       // plain caption, borders, highlighted fill
  bool MousePresent = false;          // a mouse driver answered when the mode started
};

extern ToolkitSettings Settings;

// Puts every setting and table of the toolkit back to its value at program start.
void ResetToolkit();

void StartGraphics();
void CloseGraphics();
void SetFullViewport();
void ClearScreen();
void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t border, int16_t fill);
void DrawButton(int16_t x, int16_t y, int16_t highlighted, const char* caption);
// The bottom row of the top strip, and the row the buttons on it are centred on.
int16_t StripBottom();
int16_t BarRow();
void ShowDate();
ShortString<10> DateText();
void ShowMessage(const char* message);
[[noreturn]] void FatalError(const char* message);
