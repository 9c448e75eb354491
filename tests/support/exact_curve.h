// exact_curve.h - checks a picture drawn with the exact curves against the same picture
// without them: they may differ only in yellow pixels that lie on the exact solution of
// the run in SimState, as graphs 1 and 2 map it through their scales, and in its legend.
//
// Depends on: app/exact.h, the plotting toolkit's tables, program_runner.h (PngPicture).
//
// Usage: after a run of the program (SimState and the scales are the run's),
//   std::string fault = ExactCurveFault(withExact, withoutExact, yellowPixels);
//   EXPECT_EQ("", fault);
#pragma once

#include <string>

#include "tests/support/program_runner.h"

// "" when every pixel that differs is yellow in `with`, within 1.5 pixels of a segment of
// the exact curve of graph 1 or 2 and not on the numeric curve (the exact one lies under
// it), or in the legend under the animation column's title, and every exact point inside
// the scales shows (yellow, or the numeric curve over it); else the first pixel or point
// that is not. Counts the pixels that differ.
std::string ExactCurveFault(const PngPicture& with, const PngPicture& without, int& differing);
