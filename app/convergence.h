// convergence.h - how the error of each method shrinks as the step shrinks: the motion of
// SimState run with the steps dt / 2^k, k = 0 to 5, over 199 * 2^k steps (so to the same
// end time), each error taken at the last point against the exact solution at that
// point's own time (which the sums of dt carry a little off 199 dt).
//
// Usage:
//   ConvergenceRow rows[ConvergenceLevels];
//   MeasureConvergence(method, rows);   // from Mass, DampCoef, TimeStep, X0, V0, ModelCode
//
// Depends on: motion.h (the steps of the three methods), exact.h. Performs no allocation.
#pragma once

#include <cstdint>

constexpr int ConvergenceLevels = 6;  // k = 0 to 5
constexpr double RoundingsPerStep = 4;

struct ConvergenceRow {
  int16_t method;  // 1 Euler, 2 RK2, 3 RK4
  double dt;       // s
  int32_t steps;
  double xError;  // numeric - exact at the last point, m
  double vError;  // m/s
  double xOrder;  // log2 of the last row's |xError| over this one's; NaN in the first row
  double vOrder;  // and where either error is at rounding level
};

// Whether an error of a run of the given steps is at rounding level beside the value:
// within what the roundings of the steps can add up to, RoundingsPerStep roundings of
// max(1, |value|) a step (RK4 adds four terms onto x and onto v in each).
bool AtRoundingLevel(double error, double value, int32_t steps);
void MeasureConvergence(int16_t method, ConvergenceRow rows[ConvergenceLevels]);
