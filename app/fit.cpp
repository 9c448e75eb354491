// fit.cpp - least squares of the exact motion against measured positions; see fit.h.
#include "app/fit.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include <Eigen/Dense>
#include <unsupported/Eigen/LevenbergMarquardt>

#include "app/exact.h"
#include "app/motion.h"
#include "platform/language.h"

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double Tolerance = 1e-12;    // relative change of the values and of the sum
constexpr int MaxEvaluations = 2000;   // of the residuals, in one start
constexpr double RelativeStep = 6e-6;  // of a central difference: h^2 and eps / h balanced
constexpr double StartFactors[] = {0.0, 0.3, 1.0, 3.0};  // times the suggested coefficient

// The values fitted, in this order: b (models 1 to 3), X0, V0.
int ValueCount(int16_t model) {
  return model == 4 ? 2 : 3;
}

// The position at time t of the model's exact motion for the values p. Friction and Newton
// drag have no motion for a negative coefficient: they take none there, so that the solve
// can still see b cross 0, and the negative b is refused afterwards.
double ModelPosition(int16_t model, double mass, const Eigen::VectorXd& p, double t) {
  if (model == 4) return GravityExact(p[0], p[1], t).x;
  const double k = p[0] / mass;
  return ModelExact(model, model == 1 || k > 0 ? k : 0, p[1], p[2], t).x;
}

// The residuals (model - measured) and their Jacobian by central differences, for Eigen.
struct Residuals : Eigen::DenseFunctor<double> {
  const MeasuredMotion& motion;
  int16_t model;
  double mass;
  Eigen::VectorXd scale;  // of each value: the size below which its step stops shrinking

  Residuals(const MeasuredMotion& m, int16_t code, double kg, const Eigen::VectorXd& sizes)
      : DenseFunctor(ValueCount(code), m.Count), motion(m), model(code), mass(kg), scale(sizes) {}

  int operator()(const Eigen::VectorXd& p, Eigen::VectorXd& r) const {
    for (int32_t i = 0; i < motion.Count; ++i)
      r[i] = ModelPosition(model, mass, p, motion.Times[i]) - motion.Positions[i];
    return 0;
  }

  int df(const Eigen::VectorXd& p, Eigen::MatrixXd& jacobian) const {
    Eigen::VectorXd shifted = p, above(motion.Count), below(motion.Count);
    for (int j = 0; j < p.size(); ++j) {
      const double h = RelativeStep * std::fmax(std::fabs(p[j]), scale[j]);
      shifted[j] = p[j] + h;
      (*this)(shifted, above);
      shifted[j] = p[j] - h;
      (*this)(shifted, below);
      shifted[j] = p[j];
      jacobian.col(j) = (above - below) / (2 * h);
    }
    return 0;
  }
};

// x = c0 + c1 t + c2 t^2 through all the points in least squares.
Eigen::Vector3d Parabola(const MeasuredMotion& motion) {
  Eigen::MatrixXd a(motion.Count, 3);
  Eigen::VectorXd x(motion.Count);
  for (int32_t i = 0; i < motion.Count; ++i) {
    const double t = motion.Times[i];
    a.row(i) << 1.0, t, t * t;
    x[i] = motion.Positions[i];
  }
  return a.colPivHouseholderQr().solve(x);
}

// The coefficient whose resistance matches gravity at the speed the data reach: b g / v,
// b g / v^2, or for friction a fraction of gravity, times the mass.
double SuggestedCoefficient(int16_t model, double mass, const Eigen::Vector3d& parabola,
                            double span, double range) {
  const double endSpeed = std::fabs(parabola[1] + 2 * parabola[2] * span);
  double speed = std::fmax(std::fmax(std::fabs(parabola[1]), endSpeed), range / span);
  speed = std::fmax(speed, 0.1);
  if (model == 1) return mass * Gravity / speed;
  if (model == 2) return mass * Gravity / 2;
  return mass * Gravity / (speed * speed);
}

bool Converged(Eigen::LevenbergMarquardtSpace::Status status) {
  using namespace Eigen::LevenbergMarquardtSpace;
  return status != ImproperInputParameters && status != TooManyFunctionEvaluation &&
         status != UserAsked && status != NotStarted && status != Running;
}

// One solve from the start p; the sum of squared residuals, or NaN when it failed.
double Solve(Residuals& residuals, Eigen::VectorXd& p) {
  Eigen::LevenbergMarquardt<Residuals> solver(residuals);
  solver.setXtol(Tolerance);
  solver.setFtol(Tolerance);
  solver.setMaxfev(MaxEvaluations);
  const Eigen::LevenbergMarquardtSpace::Status status = solver.minimize(p);
  if (!Converged(status) || !p.allFinite()) return NotANumber;
  Eigen::VectorXd r(residuals.values());
  residuals(p, r);
  const double sum = r.squaredNorm();
  return std::isfinite(sum) ? sum : NotANumber;
}

// The standard errors of p from the Jacobian there and the sum of squares; NaN where the
// points do not outnumber the values or the Jacobian leaves a value undetermined.
Eigen::VectorXd StandardErrors(const Residuals& residuals, const Eigen::VectorXd& p, double sum) {
  const int n = residuals.values(), k = residuals.inputs();
  Eigen::MatrixXd jacobian(n, k);
  residuals.df(p, jacobian);
  Eigen::VectorXd errors = Eigen::VectorXd::Constant(k, NotANumber);
  if (n <= k) return errors;
  const Eigen::MatrixXd normal = jacobian.transpose() * jacobian;
  const Eigen::FullPivLU<Eigen::MatrixXd> lu(normal);
  if (!lu.isInvertible()) return errors;
  const Eigen::VectorXd variances = lu.inverse().diagonal() * (sum / (n - k));
  for (int j = 0; j < k; ++j) errors[j] = variances[j] >= 0 ? std::sqrt(variances[j]) : NotANumber;
  return errors;
}

[[gnu::format(printf, 2, 3)]] bool Fail(FitResult& result, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(result.Problem, sizeof result.Problem, format, arguments);
  va_end(arguments);
  return false;
}

}  // namespace

bool FitMeasurements(const MeasuredMotion& motion, int16_t model, double mass, FitResult& result) {
  result = FitResult{};
  result.ModelCode = model;
  result.B = result.BError = result.X0 = result.X0Error = result.V0 = result.V0Error = result.Rms =
      NotANumber;
  result.Points = motion.Count;
  result.Span = motion.Count > 0 ? motion.Times[motion.Count - 1] : 0;
  if (model < 1 || model > 4) return Fail(result, Tr("model %d is not 1 to 4"), model);
  if (!(mass > 0) || !std::isfinite(mass)) return Fail(result, Tr("the fit needs a mass above 0"));
  if (motion.Count < MinMeasurements)
    return Fail(result, Tr("%d points; a fit needs %d"), motion.Count, MinMeasurements);
  double low = motion.Positions[0], high = low;
  for (int32_t i = 1; i < motion.Count; ++i) {
    low = std::fmin(low, motion.Positions[i]);
    high = std::fmax(high, motion.Positions[i]);
  }
  const Eigen::Vector3d parabola = Parabola(motion);
  const double suggested = SuggestedCoefficient(model, mass, parabola, result.Span, high - low);
  const int k = ValueCount(model);
  Eigen::VectorXd sizes(k);
  if (k == 3) sizes[0] = suggested;
  sizes.tail(2) << std::fmax(high - low, 1e-3), std::fmax((high - low) / result.Span, 1e-3);
  Residuals residuals(motion, model, mass, sizes);
  Eigen::VectorXd best;
  double bestSum = NotANumber;
  for (double factor : StartFactors) {
    if (k == 2 && factor != 0) break;
    Eigen::VectorXd p(k);
    if (k == 3) p[0] = factor * suggested;
    p.tail(2) << parabola[0], parabola[1];
    const double sum = Solve(residuals, p);
    if (std::isnan(sum) || !(std::isnan(bestSum) || sum < bestSum)) continue;
    bestSum = sum;
    best = p;
  }
  if (std::isnan(bestSum)) return Fail(result, Tr("the fit did not converge"));
  const Eigen::VectorXd errors = StandardErrors(residuals, best, bestSum);
  if (k == 3) {
    result.B = best[0];
    result.BError = errors[0];
  }
  result.X0 = best[k - 2];
  result.X0Error = errors[k - 2];
  result.V0 = best[k - 1];
  result.V0Error = errors[k - 1];
  result.Rms = std::sqrt(bestSum / motion.Count);
  if (k == 3 && best[0] < 0) return Fail(result, Tr("the fit gives a negative b (%g)"), best[0]);
  return true;
}

void ApplyFit(const FitResult& fit) {
  SimState.ModelCode = fit.ModelCode;
  if (fit.ModelCode != 4) SimState.DampCoef = fit.B;
  SimState.X0 = fit.X0;
  SimState.V0 = fit.V0;
  SimState.TimeStep = fit.Span / (PointCount - 1);
  SetInitialState();
  ComputeMotion();
}
