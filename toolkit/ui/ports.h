// ports.h - the toolkit's numbered tables: viewports (rectangles of the screen), scales
// (ranges of world coordinates) and the one input port in which text screens are drawn;
// the definitions of the input port and of viewports, and the error they report.
//
// Depends on: platform (SetViewPort, fills), settings.h, strip.h (FatalError).
//
// Usage: ResetPorts (through ResetToolkit) empties the tables; StartGraphics defines the
// input port as the whole screen and viewport 0; a screen defines its own port, and
// OpenInputPort (which the editor's DrawScreen calls) clears it to be drawn in. Scales are
// defined and viewports opened by the plotting toolkit (toolkit/plot/viewports.h).
// Rectangles are given as fractions of the screen, x from the left edge and y from the
// bottom edge: fraction f is pixel column Round(f x MaxX) and row Round((1 - f) x MaxY).
// The tables hold numbers 0 to 19, as many as the definitions accept; a definition with a
// negative number is refused like one of 20 or more, and the operations that check
// nothing leave a number outside the tables without effect. A refused definition is a
// FatalError, the only way these block; nothing here allocates.
#pragma once

#include <cstdint>

struct ViewportRec {
  int16_t x1;  // left column, absolute pixels, edges included
  int16_t y1;  // top row
  int16_t x2;  // right column
  int16_t y2;  // bottom row
};

struct ScaleRec {
  double xMin;  // world coordinates of the left, bottom, right and top edges
  double yMin;
  double xMax;
  double yMax;
};

struct InputPortRec {
  int16_t bottom;  // absolute pixels
  int16_t left;
  int16_t top;
  int16_t right;
};

constexpr int16_t TableSize = 20;

// Whether a viewport or scale number has an entry in the tables.
inline bool InTable(int16_t number) {
  return number >= 0 && number < TableSize;
}

extern ViewportRec ViewportTable[TableSize];
extern ScaleRec ScaleTable[TableSize];
extern InputPortRec InputPort;

void ResetPorts();
void DefineInputPort(double left, double right, double bottom, double top);
// The input port as the viewport, clipping, filled with InputPortColor and outlined.
void OpenInputPort();
void DefineViewport(int16_t vNum, double left, double right, double bottom, double top);
// The message of a refused definition, the number right-aligned in two characters between
// the two texts; then FatalError.
[[noreturn]] void DefinitionError(const char* before, int16_t number, const char* after);
