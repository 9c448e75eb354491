// convergence.h - how the error of each method shrinks as the step shrinks: the motion of
// SimState run with the steps dt / 2^k, k = 0 to 5, over 199 * 2^k steps (so to the same
// end time), each error taken at the last point against the exact solution at that
// point's own time (which the sums of dt carry a little off 199 dt).
//
// Usage:
//   ConvergenceRow rows[ConvergenceLevels];
//   MeasureConvergence(method, rows);   // from Mass, DampCoef, TimeStep, X0, V0, ModelCode
//   ... rows[k].xGap == OrderGap::Exact ...   // why an order is left out
//
// Depends on: motion.h (the steps of the three methods), exact.h. Performs no allocation.
#pragma once

#include <cstdint>

constexpr int ConvergenceLevels = 6;  // k = 0 to 5
constexpr double RoundingsPerStep = 4;

// Why an order is NaN: it is measured (None), or the first row has no row before it, or
// the method is exact for this motion (RK2 and RK4 under gravity alone, and Euler's v),
// or an error is at rounding level, or an error is not a finite number.
enum class OrderGap : int8_t { None, FirstRow, Exact, RoundingLevel, NotFinite };

struct ConvergenceRow {
  int16_t method;  // 1 Euler, 2 RK2, 3 RK4
  double dt;       // s
  int32_t steps;
  double xError;  // numeric - exact at the last point, m
  double vError;  // m/s
  double xOrder;  // log2 of the last row's |xError| over this one's, or NaN (see the gaps)
  double vOrder;
  OrderGap xGap;
  OrderGap vGap;
};

// Whether an error of a run of the given steps is at rounding level beside the scale of the
// motion (the largest |x| of the run for x, its largest |v| for v): within what the
// roundings of the steps can add up to, RoundingsPerStep roundings of the scale a step (RK4
// adds four terms onto x and onto v in each). The scale is the run's, not the last value's,
// which may pass through 0.
bool AtRoundingLevel(double error, double scale, int32_t steps);
// Whether the method follows this motion exactly, so that its error is rounding alone:
// under gravity alone (ExactProblem's model outside 1 to 3, or no coefficient), RK2 and
// RK4 for x and v, and Euler for v.
bool ExactForThisMotion(int16_t method, bool velocity);
void MeasureConvergence(int16_t method, ConvergenceRow rows[ConvergenceLevels]);
