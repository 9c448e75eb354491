// exact.cpp - the closed forms of the four models; see exact.h.
//
// The forms are written so that nothing cancels where the resistance is small (k -> 0
// gives gravity alone continuously, through expm1 and log1p) or where the body turns
// at the top of its flight (the rising phase is taken from t = 0, not back from the top).
#include "app/exact.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "app/numbers.h"
#include "app/options.h"
#include "app/table.h"

int16_t ExactCurves;
Series ExactPositions;
Series ExactVelocities;

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr int SeriesTerms = 20;  // of phi2 below |z| < 0.5: the last is under 1e-27
constexpr double SeriesBound = 0.5;
// Below this size of v / u and t / tau (u the terminal speed, tau = u / g) Newton drag
// changes x and v by less than their last digit: the square of either stays under 1e-17.
constexpr double NegligibleDrag = 3e-9;

// Constant acceleration a from (x0, v0): x = x0 + v0 t + a t^2 / 2, v = v0 + a t.
ExactPoint Uniform(double x0, double v0, double a, double t) {
  return {x0 + t * (v0 + 0.5 * a * t), v0 + a * t};
}

// phi1(z) = (1 - e^-z) / z, 1 at z = 0.
double Phi1(double z) {
  return z == 0 ? 1.0 : -std::expm1(-z) / z;
}

// phi2(z) = (z - 1 + e^-z) / z^2 = sum over n of (-z)^n / (n + 2)!, 1/2 at z = 0; the sum
// near 0, where the closed form loses the digits that z - 1 + e^-z cancels.
double Phi2(double z) {
  if (std::fabs(z) >= SeriesBound) return (z + std::expm1(-z)) / (z * z);
  double term = 0.5;
  double sum = 0.0;
  for (int n = 0; n < SeriesTerms; ++n) {
    sum += term;
    term *= -z / (n + 3);
  }
  return sum;
}

// ln(1 + r^2), also where r^2 overflows.
double LogOnePlusSquare(double r) {
  return std::fabs(r) > 1 ? 2 * std::log(std::fabs(r)) + std::log1p(1 / (r * r))
                          : std::log1p(r * r);
}

// ln(cosh s + r sinh s) for s >= 0, r >= 0: through log1p near s = 0; for larger s the
// factor e^s (1 + r) / 2 is taken out, so cosh never overflows.
double LogCoshPlusSinh(double s, double r) {
  if (s <= 1) {
    const double h = std::sinh(s / 2);
    return std::log1p(2 * h * h + r * std::sinh(s));
  }
  return s + std::log1p((r - 1) / 2) + std::log1p((1 - r) / (1 + r) * std::exp(-2 * s));
}

// Newton drag while falling or at rest (v0 <= 0), u the terminal speed, tau = u / g.
// With r = -v0 / u and s = t / tau, v = -u tanh(s + atanh r) below terminal speed and
// -u coth(s + acoth r) above it; both expand to the one form below, and x' = v integrates
// to x0 - ln(cosh s + r sinh s) / k.
ExactPoint NewtonDragFalling(double k, double u, double tau, double x0, double v0, double t) {
  const double r = -v0 / u;
  const double s = t / tau;
  const double th = std::tanh(s);
  return {x0 - LogCoshPlusSinh(s, r) / k, (v0 - u * th) / (1 + r * th)};
}

// The columns of the CSV table, at the time of point i.
double ExactPositionAt(int16_t i) {
  return ExactState(SimState.Times[i]).x;
}
double ExactVelocityAt(int16_t i) {
  return ExactState(SimState.Times[i]).v;
}
double PositionErrorAt(int16_t i) {
  return SimState.Positions[i] - ExactPositionAt(i);
}
double VelocityErrorAt(int16_t i) {
  return SimState.Velocities[i] - ExactVelocityAt(i);
}

}  // namespace

void ShowExactSolution() {
  if (ExactCurves) return;
  ExactCurves = 1;
  AddTableColumn("x_exact", ExactPositionAt);
  AddTableColumn("v_exact", ExactVelocityAt);
  AddTableColumn("x_error", PositionErrorAt);
  AddTableColumn("v_error", VelocityErrorAt);
}

ExactPoint GravityExact(double x0, double v0, double t) {
  return Uniform(x0, v0, -Gravity, t);
}

// v' = -g - k v: v = v0 e^-kt - g t phi1(kt), and integrating once more
// x = x0 + v0 t phi1(kt) - g t^2 phi2(kt). k = 0 gives gravity alone; a negative k (a
// negative coefficient or mass) makes the motion grow, which the same forms follow.
ExactPoint ViscousExact(double k, double x0, double v0, double t) {
  const double z = k * t;
  const double p1 = Phi1(z);
  return {x0 + v0 * t * p1 - Gravity * t * t * Phi2(z), v0 * std::exp(-z) - Gravity * t * p1};
}

// Friction of size k m against the velocity: uniform deceleration g + k while rising,
// until v = 0 at t = v0 / (g + k), x = x0 + v0^2 / (2 (g + k)); at rest the friction
// holds the body against gravity for good when k >= g, otherwise it falls at g - k.
// Falling faster than that with k > g, it slows at k - g until it stops for good.
ExactPoint FrictionExact(double k, double x0, double v0, double t) {
  if (v0 > 0) {
    const double rising = Gravity + k;
    const double tTop = v0 / rising;
    if (t <= tTop) return Uniform(x0, v0, -rising, t);
    return FrictionExact(k, x0 + v0 * v0 / (2 * rising), 0.0, t - tTop);
  }
  const double a = k - Gravity;
  if (v0 == 0 && a >= 0) return {x0, 0.0};
  if (v0 < 0 && a > 0 && t >= -v0 / a) return {x0 - v0 * v0 / (2 * a), 0.0};
  return Uniform(x0, v0, a, t);
}

// v' = -g - k v |v|, terminal speed u = sqrt(g / k), tau = u / g. Rising, with r = v0 / u
// and w = t / tau, v = u tan(atan r - w): v' = -g (1 + v^2 / u^2) as required; expanded,
// v = (v0 - u tan w) / (1 + r tan w), and x = x0 + ln(cos w + r sin w) / k. The top is at
// tau atan r, x0 + ln(1 + r^2) / (2k); from there the body falls.
// Where the drag is too small to change a digit, gravity alone; r and s are then taken
// without u, which overflows once g / k does (k below 5.5e-308).
ExactPoint NewtonDragExact(double k, double x0, double v0, double t) {
  const double root = std::sqrt(k);
  const double speedRatio = std::fabs(v0) * (root / std::sqrt(Gravity));
  const double timeRatio = t * (root * std::sqrt(Gravity));
  if (k == 0 || (speedRatio < NegligibleDrag && timeRatio < NegligibleDrag))
    return GravityExact(x0, v0, t);
  const double u = std::sqrt(Gravity / k);
  const double tau = u / Gravity;
  if (v0 <= 0) return NewtonDragFalling(k, u, tau, x0, v0, t);
  const double r = v0 / u;
  const double tTop = tau * std::atan(r);
  if (t >= tTop) {
    const double xTop = x0 + LogOnePlusSquare(r) / (2 * k);
    return NewtonDragFalling(k, u, tau, xTop, 0.0, t - tTop);
  }
  const double w = t / tau;
  const double tw = std::tan(w);
  const double h = std::sin(w / 2);
  return {x0 + std::log1p(r * std::sin(w) - 2 * h * h) / k, (v0 - u * tw) / (1 + r * tw)};
}

const char* ExactProblem() {
  const SimulationState& s = SimState;
  if (s.Mass == 0) return "the mass is 0";
  if (s.ModelCode < 1 || s.ModelCode > 3) return nullptr;
  const double k = s.DampCoef / s.Mass;
  if (!std::isfinite(k)) return "the coefficient over the mass is not a finite number";
  if (s.ModelCode != 1 && k < 0)
    return "a negative coefficient over the mass pushes the body along its motion";
  return nullptr;
}

bool ComparisonRefused(bool closedForm, char* message, int size) {
  char mass[ShortestRealLength + 1], damp[ShortestRealLength + 1], dt[ShortestRealLength + 1];
  mass[FormatShortest(SimState.Mass, mass)] = '\0';
  damp[FormatShortest(SimState.DampCoef, damp)] = '\0';
  dt[FormatShortest(SimState.TimeStep, dt)] = '\0';
  const size_t n = static_cast<size_t>(size);
  const char* problem = ExactProblem();
  if (SimState.Mass == 0)
    std::snprintf(message, n, "needs a mass other than 0 (--mass %s)", mass);
  else if (!(SimState.TimeStep > 0))
    std::snprintf(message, n, "needs a step above 0 (--dt %s)", dt);
  else if (closedForm && problem != nullptr)
    std::snprintf(message, n, "has no exact solution for --mass %s --damp %s --model %d: %s", mass,
                  damp, SimState.ModelCode, problem);
  else
    return false;
  return true;
}

bool ExactCurvesRefused(char* message, int size) {
  SetDefaults();
  ApplyPresets();
  return ComparisonRefused(true, message, size);
}

ExactPoint ModelExact(int16_t model, double k, double x0, double v0, double t) {
  switch (model) {
    case 1:
      return ViscousExact(k, x0, v0, t);
    case 2:
      return FrictionExact(k, x0, v0, t);
    case 3:
      return NewtonDragExact(k, x0, v0, t);
    default:
      return GravityExact(x0, v0, t);
  }
}

ExactPoint ExactState(double t) {
  const SimulationState& s = SimState;
  if (ExactProblem() != nullptr || !(t >= 0)) return {NotANumber, NotANumber};
  return ModelExact(s.ModelCode, s.DampCoef / s.Mass, s.X0, s.V0, t);
}

bool ComputeExactMotion() {
  for (int16_t i = 1; i <= PointCount; ++i) {
    const ExactPoint p = ExactState(SimState.Times[i]);
    ExactPositions[i] = p.x;
    ExactVelocities[i] = p.v;
  }
  return ExactProblem() == nullptr;
}

bool TerminalSpeed(double& vt, double& tau) {
  const double m = SimState.Mass;
  const double b = SimState.DampCoef;
  if (!(m > 0 && b > 0)) return false;
  if (SimState.ModelCode == 1) {
    vt = m * Gravity / b;
    tau = m / b;
  } else if (SimState.ModelCode == 3) {
    vt = std::sqrt(m * Gravity / b);
    tau = vt / Gravity;
  } else {
    return false;
  }
  return std::isfinite(vt) && std::isfinite(tau) && vt > 0 && tau > 0;
}
