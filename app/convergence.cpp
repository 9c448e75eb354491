// convergence.cpp - the errors and orders of the three methods; see convergence.h.
#include "app/convergence.h"

#include <cmath>
#include <limits>

#include "app/exact.h"
#include "app/motion.h"

namespace {

constexpr int32_t BaseSteps = PointCount - 1;

// The largest |x| and |v| that a run passes through.
struct RunExtent {
  double x;
  double v;
};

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
  const MethodStepFunction step = MethodStep(method);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  RunExtent extent[ConvergenceLevels];
  for (int level = 0; level < ConvergenceLevels; ++level) {
    ConvergenceRow& row = rows[level];
    row = {method, s.TimeStep / (1 << level), BaseSteps << level, 0, 0, nan,
           nan,    OrderGap::FirstRow,        OrderGap::FirstRow};
    double x = s.X0, v = s.V0, t = 0.0;
    double a = TotalForce(x, v, t) / s.Mass;
    RunExtent& e = extent[level];
    e = {std::fabs(x), std::fabs(v)};
    for (int32_t n = 0; step != nullptr && n < row.steps; ++n) {
      step(x, v, t, a, row.dt, x, v, t, a, nullptr);
      e.x = std::fmax(e.x, std::fabs(x));
      e.v = std::fmax(e.v, std::fabs(v));
    }
    const ExactPoint exact = ExactState(t);
    row.xError = x - exact.x;
    row.vError = v - exact.v;
    if (level == 0) continue;
    const ConvergenceRow& last = rows[level - 1];
    const RunExtent& was = extent[level - 1];
    row.xOrder = Order(ExactForThisMotion(method, false), last.xError, row.xError, was.x, e.x,
                       last.steps, row.steps, row.xGap);
    row.vOrder = Order(ExactForThisMotion(method, true), last.vError, row.vError, was.v, e.v,
                       last.steps, row.steps, row.vGap);
  }
}
