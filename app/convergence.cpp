// convergence.cpp - the errors and orders of the three methods; see convergence.h.
#include "app/convergence.h"

#include <cmath>
#include <limits>

#include "app/exact.h"
#include "app/motion.h"

namespace {

constexpr int32_t BaseSteps = PointCount - 1;

// The order between two rows' errors of one quantity, NaN where it means nothing.
double Order(double previous, double current, double previousValue, double currentValue,
             int32_t previousSteps, int32_t currentSteps) {
  if (AtRoundingLevel(previous, previousValue, previousSteps) ||
      AtRoundingLevel(current, currentValue, currentSteps))
    return std::numeric_limits<double>::quiet_NaN();
  return std::log2(std::fabs(previous) / std::fabs(current));
}

}  // namespace

bool AtRoundingLevel(double error, double value, int32_t steps) {
  const double eps = std::numeric_limits<double>::epsilon();
  return std::fabs(error) <= RoundingsPerStep * steps * eps * std::fmax(1.0, std::fabs(value));
}

// Each run starts as SetInitialState starts one, so that RK2's first half step takes the
// acceleration of the initial state; time is the sum of the steps, as in ComputeMotion.
void MeasureConvergence(int16_t method, ConvergenceRow rows[ConvergenceLevels]) {
  const SimulationState& s = SimState;
  ExactPoint exact[ConvergenceLevels];
  for (int level = 0; level < ConvergenceLevels; ++level) {
    ConvergenceRow& row = rows[level];
    row = {method, s.TimeStep / (1 << level), BaseSteps << level, 0, 0, 0, 0};
    MotionPoint p = {s.X0, s.V0, 0.0, TotalForce(s.X0, s.V0, 0.0) / s.Mass};
    AdvanceSteps(method, row.dt, row.steps, p);
    exact[level] = ExactState(p.t);
    row.xError = p.x - exact[level].x;
    row.vError = p.v - exact[level].v;
    row.xOrder = row.vOrder = std::numeric_limits<double>::quiet_NaN();
    if (level == 0) continue;
    const ConvergenceRow& last = rows[level - 1];
    const ExactPoint& was = exact[level - 1];
    row.xOrder = Order(last.xError, row.xError, was.x, exact[level].x, last.steps, row.steps);
    row.vOrder = Order(last.vError, row.vError, was.v, exact[level].v, last.steps, row.steps);
  }
}
