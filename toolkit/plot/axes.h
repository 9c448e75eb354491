// axes.h - drawing in world coordinates inside the current viewport, through the current
// scale: straight lines, a pair of axes with tick marks and tick numbers, and titles
// placed around the viewport.
//
// Depends on: ports.h (the tables), viewports.h (WorldToPixel), settings.h, strip.h
// (ShowMessage), devices.h (WaitKey), templates.h (RealToStr), platform (lines, text).
//
// Usage: select or open a viewport, define or select a scale, set the drawing colour, then
//   DrawAxis(0, 0, 1, 10);           // axes through the origin, ticks every 1 and every 10
//   PlotLine(t0, x0, t1, x1);        // a curve segment; end points pinned into the scale
//   PlotClippedLine(t0, x0, t1, x1); // the same, cut at the scale's edges instead
//   PutLabel(LabelBelow, "X vs time");
//
// Every real may be anything (NaN, infinite, huge): each tick run ends after at most
// MaxTicksPerRun ticks, or sooner when adding the tick size no longer moves the value. A
// tick that the sums carry past an edge by less than a millionth of a tick size is drawn.
// Keeps no state and performs no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/ui/shortstring.h"

// Where PutLabel puts its text, relative to the current viewport. Other codes draw nothing.
using LabelPosition = uint8_t;
constexpr LabelPosition LabelLeft = 0;    // left of the viewport, reading upwards
constexpr LabelPosition LabelRight = 1;   // right of the viewport, reading upwards
constexpr LabelPosition LabelAbove = 2;   // above the viewport
constexpr LabelPosition LabelBelow = 3;   // below the viewport
constexpr LabelPosition LabelInside = 4;  // inside the viewport, near the top

// An origin inside the scale gives at most 101 ticks a run (100 intervals and the origin);
// one far outside it still reaches into the scale unless it lies further than this.
constexpr int32_t MaxTicksPerRun = 100000;

// A tick number takes at most TickLabelWidth characters, as the fixed-point field of its
// tick size when that fits and reads true, else as an exponent ("1e7", "15e5", "3e-4"); a
// tick whose number cannot be written true in so few (999990 by 10) has none. No label is
// ever cut.
constexpr size_t TickLabelWidth = 5;
using TickLabel = ShortString<TickLabelWidth>;

// Line between the two world points, each pinned into the scale's range first.
void PlotLine(double x1, double y1, double x2, double y2);

// The part of the line between the two world points that lies inside the scale's
// rectangle: cut where it crosses an edge, not pinned to it; nothing when the line misses
// the rectangle or a coordinate (or a difference of two) is not a finite number.
void PlotClippedLine(double x1, double y1, double x2, double y2);

// A vertical axis at x0 and a horizontal one at y0 across the scale's rectangle; ticks
// every xTic and yTic from the origin point, on the four edges pointing inwards, with their
// numbers below the bottom edge and left of the left edge. More than 100 intervals on
// either axis: "Error in ticSize or Scale Selection", a wait for a key, nothing drawn.
void DrawAxis(double x0, double y0, double xTic, double yTic);

// The tick numbers as DrawAxis writes them: t formatted by the tick size of its axis; empty
// where no true label fits.
TickLabel XTickLabel(double t, double xTic);
TickLabel YTickLabel(double t, double yTic);

// The text (cut to 80 characters) centred on an anchor beside or inside the viewport.
void PutLabel(LabelPosition position, const char* text);
// The text (cut to 80 characters) centred as PutLabel centres a title above, below or
// inside the viewport, but `line` lines of text further down: a legend under the title.
void PutLabelLine(LabelPosition position, int16_t line, const char* text);
