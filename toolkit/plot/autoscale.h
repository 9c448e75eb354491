// autoscale.h - a scale and a pair of axes made from two data series.
//
// Depends on: viewports.h (DefineScale), axes.h (DrawAxis).
//
// Usage: open the target viewport and set the drawing colour, then
//   AutoScale(1, SimState.Times, SimState.Positions, PointCount);
//   PlotLine(...);  // the curve, in scale 1, now current
//
// Each range is widened outwards to whole multiples of a power of ten, the tick size; the
// axes pass through the origin when it lies inside both ranges, else through the lower
// edge of the range that misses it. Values that are not finite (NaN, infinities) are left
// out of the ranges; a series with no finite value at all ranges from -1 to 1. The scale
// formed is always one that DefineScale accepts, with finite bounds, whatever the data.
// One pass over both series; nothing is copied or allocated.
#pragma once

#include <cstdint>

// Defines scale sNum from xs[1..count] and ys[1..count] (element 0 is not read; a count
// below 1 still reads element 1), makes it current and draws its axes with DrawAxis.
void AutoScale(int16_t sNum, const double* xs, const double* ys, int16_t count);
