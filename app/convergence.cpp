// convergence.cpp - the errors and orders of the three methods; see convergence.h.
#include "app/convergence.h"

#include <cmath>
#include <limits>

#include "app/exact.h"
#include "app/motion.h"

namespace {

constexpr int32_t BaseSteps = PointCount - 1;

// The order between two rows' errors of one quantity, NaN with the gap where it means
// nothing.
double Order(bool exact, double previous, double current, double previousScale, double currentScale,
             int32_t previousSteps, int32_t currentSteps, OrderGap& gap) {
  gap = OrderGap::None;
  if (exact)
    gap = OrderGap::Exact;
  else if (!std::isfinite(previous) || !std::isfinite(current))
    gap = OrderGap::NotFinite;
  else if (AtRoundingLevel(previous, previousScale, previousSteps) ||
           AtRoundingLevel(current, currentScale, currentSteps))
    gap = OrderGap::RoundingLevel;
  if (gap != OrderGap::None) return std::numeric_limits<double>::quiet_NaN();
  return std::log2(std::fabs(previous) / std::fabs(current));
}

}  // namespace

bool AtRoundingLevel(double error, double scale, int32_t steps) {
  const double eps = std::numeric_limits<double>::epsilon();
  return std::fabs(error) <= RoundingsPerStep * steps * eps * scale;
}

bool ExactForThisMotion(int16_t method, bool velocity) {
  const bool gravityAlone =
      SimState.ModelCode < 1 || SimState.ModelCode > 3 || SimState.DampCoef == 0;
  return gravityAlone && (method == 2 || method == 3 || (method == 1 && velocity));
}

// Each run starts as SetInitialState starts one, so that RK2's first half step takes the
// acceleration of the initial state; time is the sum of the steps, as in ComputeMotion.
void MeasureConvergence(int16_t method, ConvergenceRow rows[ConvergenceLevels]) {
  const SimulationState& s = SimState;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  MotionExtent extent[ConvergenceLevels];
  for (int level = 0; level < ConvergenceLevels; ++level) {
    ConvergenceRow& row = rows[level];
    row = {method, s.TimeStep / (1 << level), BaseSteps << level, 0, 0, nan,
           nan,    OrderGap::FirstRow,        OrderGap::FirstRow};
    MotionPoint p = {s.X0, s.V0, 0.0, TotalForce(s.X0, s.V0, 0.0) / s.Mass};
    extent[level] = AdvanceSteps(method, row.dt, row.steps, p);
    const ExactPoint exact = ExactState(p.t);
    row.xError = p.x - exact.x;
    row.vError = p.v - exact.v;
    if (level == 0) continue;
    const ConvergenceRow& last = rows[level - 1];
    const MotionExtent &was = extent[level - 1], &e = extent[level];
    row.xOrder = Order(ExactForThisMotion(method, false), last.xError, row.xError, was.x, e.x,
                       last.steps, row.steps, row.xGap);
    row.vOrder = Order(ExactForThisMotion(method, true), last.vError, row.vError, was.v, e.v,
                       last.steps, row.steps, row.vGap);
  }
}
