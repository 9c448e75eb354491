// autoscale.cpp - AutoScale; see autoscale.h.
#include "toolkit/plot/autoscale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/plot/axes.h"
#include "toolkit/plot/viewports.h"

namespace {

// Data beyond this magnitude counts as this magnitude, so that no range, rounded bound or
// widened bound overflows: the scale's own range (xMax - xMin) stays a finite real for
// every later mapping through it.
constexpr double LargestBound = std::numeric_limits<double>::max() / 4;
// Tick sizes stop shrinking here, so that a quotient by the tick size stays finite.
constexpr double SmallestTick = std::numeric_limits<double>::min();
constexpr double DegenerateRange = 0.000001;

// A series without a single finite value keeps the bounds 0 and 0, as if all zeros: it
// ends with the range -1 to 1.
struct Range {
  double lo = 0;
  double hi = 0;
  bool found = false;  // a finite value has been seen
};

void Include(Range& r, double value) {
  if (!std::isfinite(value)) return;
  value = std::clamp(value, -LargestBound, LargestBound);
  if (!r.found) {
    r = {value, value, true};
    return;
  }
  if (value < r.lo) r.lo = value;
  if (value > r.hi) r.hi = value;
}

// The power of ten, reached from 1 by repeated multiplication or division by 10, that
// brings the range into 1 to 10; 1 for a range of zero.
double TickSize(double lo, double hi) {
  double r = hi - lo;
  double f = 1;
  while (r > 10) {
    r = r / 10;
    f = f * 10;
  }
  while (r < 1 && r != 0 && f / 10 >= SmallestTick) {
    r = r * 10;
    f = f / 10;
  }
  return f;
}

// One world unit outwards; where the unit is lost to rounding (bounds of 1e20, say), the
// neighbouring real outwards instead.
double WidenDown(double bound, bool& lostUnit) {
  double moved = bound - 1;
  if (moved != bound) return moved;
  lostUnit = true;
  return std::nextafter(bound, -std::numeric_limits<double>::infinity());
}

double WidenUp(double bound, bool& lostUnit) {
  double moved = bound + 1;
  if (moved != bound) return moved;
  lostUnit = true;
  return std::nextafter(bound, std::numeric_limits<double>::infinity());
}

// Bounds rounded out to whole multiples of the tick size; a range of (nearly) zero is
// widened on both sides. Where the unit of widening was lost to rounding, the tick size
// is taken again from the widened range, so that the axis carries a few ticks, not
// thousands of unit ticks that DrawAxis would refuse.
void RoundOut(Range& r, double& tic) {
  r.lo = std::floor(r.lo / tic) * tic;
  r.hi = std::ceil(r.hi / tic) * tic;
  if (std::fabs(r.hi - r.lo) >= DegenerateRange) return;
  bool lostUnit = false;
  r.hi = WidenUp(r.hi, lostUnit);
  r.lo = WidenDown(r.lo, lostUnit);
  if (lostUnit) tic = TickSize(r.lo, r.hi);
}

double Origin(const Range& r) {
  return r.lo <= 0 && 0 <= r.hi ? 0 : r.lo;
}

}  // namespace

void AutoScale(int16_t sNum, const double* xs, const double* ys, int16_t count) {
  Range x, y;
  const int16_t last = std::max<int16_t>(count, 1);
  for (int16_t i = 1; i <= last; ++i) {
    Include(x, xs[i]);
    Include(y, ys[i]);
  }
  double xTic = TickSize(x.lo, x.hi);
  double yTic = TickSize(y.lo, y.hi);
  RoundOut(x, xTic);
  RoundOut(y, yTic);
  DefineScale(sNum, x.lo, x.hi, y.lo, y.hi);
  DrawAxis(Origin(x), Origin(y), xTic, yTic);
}
