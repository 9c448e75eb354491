// settings.h - the toolkit's settings: one record of colours, sizes and the current
// viewport and scale, which every part of both toolkits reads at the moment of use.
//
// Usage: ResetToolkit (graphmode.h) puts the record to its program-start values;
// StartGraphics then adjusts it to the display. Anyone may change a field at any time;
// the next drawing uses it. Plain data: nothing here draws, allocates or blocks.
#pragma once

#include <cstdint>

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
