// viewports.h - numbered viewports (rectangles of the screen) and scales (ranges of world
// coordinates), the input port in which text screens are drawn, and the mapping of world
// coordinates through the current scale into pixels of the current viewport.
//
// Depends on: platform (SetViewPort, fills), graphmode.h (Settings, FatalError).
//
// Rectangles are given as fractions of the screen, x from the left edge and y from the
// bottom edge: fraction f is pixel column Round(f x MaxX) and row Round((1 - f) x MaxY).
// The tables hold numbers 0 to 19, as many as the definitions accept; a definition with a
// negative number is refused like one of 20 or more, and the operations that check
// nothing leave a number outside the tables without effect.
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

void ResetViewports();
void DefineInputPort(double left, double right, double bottom, double top);
void OpenInputPort();
void DefineViewport(int16_t vNum, double left, double right, double bottom, double top);
void OpenViewport(int16_t vNum);
void SelectViewport(int16_t vNum);
void DefineScale(int16_t sNum, double xMin, double xMax, double yMin, double yMax);
void SelectScale(int16_t sNum);
// Pixel relative to the current viewport's top-left corner, the point pinned into the
// scale's range first. A scale of zero range maps that coordinate to pixel 0.
void WorldToPixel(double x, double y, int16_t& px, int16_t& py);
