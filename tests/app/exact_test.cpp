// Tests of the closed forms against a numeric reference that takes a very small step, and
// of the orders of the three methods that the convergence table measures.
#include "app/exact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "app/convergence.h"
#include "app/motion.h"

namespace {

constexpr double ReferenceStep = 2.5e-5;  // s
constexpr double Tolerance = 1e-9;        // of max(1, |value|)
constexpr double EndTime = 10.0;          // s
constexpr double CheckEvery = 0.25;       // s

// The acceleration of one smooth piece of a motion, as a function of v.
using Acceleration = double (*)(double k, double v);

double Gravity0(double, double) {
  return -Gravity;
}
double Viscous(double k, double v) {
  return -Gravity - k * v;
}
double Newton(double k, double v) {
  return -Gravity - k * v * std::fabs(v);
}
double FrictionRising(double k, double) {
  return -Gravity - k;
}
double FrictionFalling(double k, double) {
  return -Gravity + k;
}
double AtRest(double, double) {
  return 0;
}

// x and v carry the rounding of their sums along (Kahan), so that the reference's own
// rounding over 1e5 steps stays far below the tolerance.
struct State {
  double x, v, t;
  double xCarry = 0, vCarry = 0;
};

void Add(double& sum, double& carry, double term) {
  const double y = term - carry;
  const double total = sum + y;
  carry = (total - sum) - y;
  sum = total;
}

// Classical RK4 on x' = v, v' = a(v), from s.t to t in equal steps of at most
// ReferenceStep; written apart from the program's integrators on purpose.
void Integrate(Acceleration a, double k, State& s, double t) {
  const double span = t - s.t;
  if (span <= 0) return;
  const long n = static_cast<long>(std::ceil(span / ReferenceStep));
  const double h = span / n;
  for (long j = 0; j < n; ++j) {
    const double k1x = s.v, k1v = a(k, s.v);
    const double k2x = s.v + h / 2 * k1v, k2v = a(k, s.v + h / 2 * k1v);
    const double k3x = s.v + h / 2 * k2v, k3v = a(k, s.v + h / 2 * k2v);
    const double k4x = s.v + h * k3v, k4v = a(k, s.v + h * k3v);
    Add(s.x, s.xCarry, h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x));
    Add(s.v, s.vCarry, h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v));
  }
  s.t = t;
}

// A smooth piece of the reference: its acceleration until the time it ends.
struct Piece {
  Acceleration a;
  double until;
};

struct ExactCase {
  const char* name;
  int16_t model;
  double mass, damp, x0, v0;
  Piece pieces[3];  // the reference is split where the force jumps or turns
};

// The turning time of each law where its pieces change, worked out by hand.
double FrictionTop(double k, double v0) {
  return v0 / (Gravity + k);
}
double NewtonTop(double k, double v0) {
  return std::atan(v0 * std::sqrt(k / Gravity)) / std::sqrt(Gravity * k);
}

double Relative(double a, double b) {
  return std::fabs(a - b) / std::fmax(1.0, std::fabs(b));
}

// Runs the reference through the case's pieces and compares at every check time; returns
// the largest relative error of x and of v.
double LargestError(const ExactCase& c) {
  ResetMotion();
  SimState.Mass = c.mass;
  SimState.DampCoef = c.damp;
  SimState.X0 = c.x0;
  SimState.V0 = c.v0;
  SimState.ModelCode = c.model;
  const double k = c.damp / c.mass;
  State s{c.x0, c.v0, 0.0};
  double largest = 0;
  int piece = 0;
  for (double t = 0; t <= EndTime; t += CheckEvery) {
    while (c.pieces[piece].until < t) {
      Integrate(c.pieces[piece].a, k, s, c.pieces[piece].until);
      ++piece;
    }
    Integrate(c.pieces[piece].a, k, s, t);
    const ExactPoint e = ExactState(t);
    largest = std::fmax(largest, std::fmax(Relative(e.x, s.x), Relative(e.v, s.v)));
  }
  return largest;
}

constexpr double Forever = INFINITY;

TEST(ExactSolution, AgreesWithAFineReference) {
  const double kN = 0.01 / 0.14;  // Newton drag, b = 0.01
  const double kF = 0.5 / 0.14;   // friction below gravity
  const double kS = 2.0 / 0.14;   // friction that holds the body once it stops
  const ExactCase cases[] = {
      {"gravity, model 4", 4, 0.14, 0.3, 0, 40, {{Gravity0, Forever}}},
      {"gravity, model 9", 9, 0.14, 0.3, 5, -3, {{Gravity0, Forever}}},
      {"viscous rising", 1, 0.14, 0.1, 0, 40, {{Viscous, Forever}}},
      {"viscous below terminal", 1, 0.14, 0.1, 10, -5, {{Viscous, Forever}}},
      {"viscous above terminal", 1, 0.14, 0.1, 10, -40, {{Viscous, Forever}}},
      {"viscous b = 0", 1, 0.14, 0, 0, 40, {{Viscous, Forever}}},
      {"viscous b = 1e-9", 1, 0.14, 1e-9, 0, 40, {{Viscous, Forever}}},
      {"viscous heavy", 1, 50, 0.1, 0, 40, {{Viscous, Forever}}},
      {"viscous b < 0", 1, 0.14, -0.05, 0, 10, {{Viscous, Forever}}},
      {"viscous mass < 0", 1, -0.14, 0.05, 3, -10, {{Viscous, Forever}}},
      {"Newton rising", 3, 0.14, 0.01, 0, 40, {{Newton, NewtonTop(kN, 40)}, {Newton, Forever}}},
      {"Newton rising far above terminal",
       3,
       0.14,
       0.01,
       0,
       1000,
       {{Newton, NewtonTop(kN, 1000)}, {Newton, Forever}}},
      {"Newton from rest", 3, 0.14, 0.01, 2, 0, {{Newton, Forever}}},
      {"Newton below terminal", 3, 0.14, 0.01, 0, -5, {{Newton, Forever}}},
      {"Newton above terminal", 3, 0.14, 0.01, 0, -40, {{Newton, Forever}}},
      {"Newton b = 0", 3, 0.14, 0, 0, 40, {{Newton, Forever}}},
      {"Newton b = 1e-10",
       3,
       0.14,
       1e-10,
       0,
       40,
       {{Newton, NewtonTop(1e-10 / 0.14, 40)}, {Newton, Forever}}},
      {"Newton b = 1e-306, m = 40", 3, 40, 1e-306, 0, 40, {{Newton, Forever}}},
      {"friction b = 1e-306, m = 40",
       2,
       40,
       1e-306,
       0,
       40,
       {{FrictionRising, FrictionTop(2.5e-308, 40)}, {FrictionFalling, Forever}}},
      {"friction rising, then falling",
       2,
       0.14,
       0.5,
       0,
       40,
       {{FrictionRising, FrictionTop(kF, 40)}, {FrictionFalling, Forever}}},
      {"friction rising, then held",
       2,
       0.14,
       2.0,
       0,
       40,
       {{FrictionRising, FrictionTop(kS, 40)}, {AtRest, Forever}}},
      {"friction falling, slowed to rest",
       2,
       0.14,
       2.0,
       50,
       -20,
       {{FrictionFalling, 20 / (kS - Gravity)}, {AtRest, Forever}}},
      {"friction falling", 2, 0.14, 0.5, 0, -20, {{FrictionFalling, Forever}}},
      {"friction at rest, held", 2, 0.14, 2.0, 3, 0, {{AtRest, Forever}}},
      {"friction b = 0",
       2,
       0.14,
       0,
       0,
       40,
       {{FrictionRising, FrictionTop(0, 40)}, {FrictionFalling, Forever}}},
  };
  double largest = 0;
  for (const ExactCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double error = LargestError(c);
    EXPECT_LE(error, Tolerance);
    std::printf("%-34s largest relative error %.2e\n", c.name, error);
    largest = std::fmax(largest, error);
  }
  std::printf("largest of all: %.2e\n", largest);
}

// Close to the top the rising forms and the falling ones meet without a jump.
TEST(ExactSolution, ContinuousAtTheTop) {
  const double k = 0.01 / 0.14;
  const double top = NewtonTop(k, 40);
  const ExactPoint before = NewtonDragExact(k, 0, 40, top * (1 - 1e-12));
  const ExactPoint after = NewtonDragExact(k, 0, 40, top * (1 + 1e-12));
  EXPECT_NEAR(before.x, after.x, 1e-9);
  EXPECT_NEAR(before.v, after.v, 1e-9);
  EXPECT_NEAR(0, before.v, 1e-9);
}

// As b / m shrinks, Newton drag passes to gravity alone without a jump, down to the
// smallest coefficients, where the terminal speed itself overflows.
TEST(ExactSolution, NewtonDragPassesSmoothlyToGravity) {
  const ExactPoint gravity = GravityExact(0, 40, 10);
  for (double k : {1e-12, 1e-16, 9.2e-20, 1e-100, 1e-300, 2.5e-308, 5e-324}) {
    SCOPED_TRACE(k);
    for (double ratio : {1 - 1e-6, 1.0, 1 + 1e-6}) {
      const ExactPoint p = NewtonDragExact(k * ratio, 0, 40, 10);
      EXPECT_NEAR(gravity.x, p.x, std::fabs(gravity.x) * std::fmax(1e-15, 1e4 * k));
      EXPECT_NEAR(gravity.v, p.v, std::fabs(gravity.v) * std::fmax(1e-15, 1e4 * k));
    }
  }
}

TEST(ExactSolution, UndefinedWhereTheComparisonMeansNothing) {
  const struct {
    int16_t model;
    double mass, damp;
    bool defined;
  } cases[] = {
      {1, 0, 0.1, false},    {4, 0, 0, false}, {3, 0.14, -0.01, false},   {2, -0.14, 0.5, false},
      {1, 0.14, -0.1, true}, {4, -1, 5, true}, {3, 1e-300, 1e300, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " " << c.mass << " " << c.damp);
    ResetMotion();
    SimState.ModelCode = c.model;
    SimState.Mass = c.mass;
    SimState.DampCoef = c.damp;
    SimState.V0 = 40;
    EXPECT_EQ(c.defined, ExactProblem() == nullptr);
    EXPECT_EQ(c.defined, !std::isnan(ExactState(1.0).x));
    EXPECT_EQ(c.defined, ComputeExactMotion());
  }
  EXPECT_TRUE(std::isnan(ExactState(-0.5).x));
}

// The defaults of the program with the given model, coefficient, start and step.
void SetMotion(int16_t model, double damp, double v0, double dt) {
  ResetMotion();
  SetDefaults();
  SimState.ModelCode = model;
  SimState.DampCoef = damp;
  SimState.V0 = v0;
  SimState.TimeStep = dt;
}

// For smooth motions the last order measured comes out near 1, 2 and 4; every method
// gives at least one order for x and for v.
TEST(Convergence, OrdersOfSmoothMotions) {
  const struct {
    const char* name;
    int16_t model;
    double damp, v0, dt;
  } cases[] = {
      {"viscous", 1, 0.1, 40, 0.05},
      {"Newton falling from rest", 3, 0.01, 0, 0.01},
      {"Newton falling above terminal", 3, 0.01, -40, 0.01},
  };
  for (const auto& c : cases) {
    SetMotion(c.model, c.damp, c.v0, c.dt);
    for (int16_t method = 1; method <= 3; ++method) {
      SCOPED_TRACE(testing::Message() << c.name << ", method " << method);
      const double order = method == 3 ? 4 : method;
      ConvergenceRow rows[ConvergenceLevels];
      MeasureConvergence(method, rows);
      EXPECT_TRUE(std::isnan(rows[0].xOrder) && std::isnan(rows[0].vOrder));
      double lastX = NAN, lastV = NAN;
      for (int level = 0; level < ConvergenceLevels; ++level) {
        EXPECT_EQ(rows[level].dt, c.dt / (1 << level));
        EXPECT_EQ(rows[level].steps, 199 << level);
        if (!std::isnan(rows[level].xOrder)) lastX = rows[level].xOrder;
        if (!std::isnan(rows[level].vOrder)) lastV = rows[level].vOrder;
      }
      EXPECT_NEAR(order, lastX, 0.05);
      EXPECT_NEAR(order, lastV, 0.05);
    }
  }
}

// Gravity alone: RK2 and RK4 are exact, and so is Euler's v, so those orders are empty;
// Euler's x error halves with the step exactly.
TEST(Convergence, GravityAloneLeavesRoundingLevelOrdersEmpty) {
  SetMotion(4, 0, 40, 0.05);
  for (int16_t method = 1; method <= 3; ++method) {
    SCOPED_TRACE(method);
    ConvergenceRow rows[ConvergenceLevels];
    MeasureConvergence(method, rows);
    for (int level = 1; level < ConvergenceLevels; ++level) {
      EXPECT_TRUE(std::isnan(rows[level].vOrder));
      if (method == 1)
        EXPECT_NEAR(1.0, rows[level].xOrder, 1e-6);
      else
        EXPECT_TRUE(std::isnan(rows[level].xOrder));
    }
  }
}

// The errors are taken at the last point's own time, the sum of its steps.
TEST(Convergence, ErrorAtTheLastPointsOwnTime) {
  SetMotion(1, 0.1, 40, 0.05);
  SimState.MethodCode = 1;
  SetInitialState();
  ComputeMotion();
  ConvergenceRow rows[ConvergenceLevels];
  MeasureConvergence(1, rows);
  const ExactPoint e = ExactState(SimState.Times[PointCount]);
  EXPECT_EQ(SimState.Positions[PointCount] - e.x, rows[0].xError);
  EXPECT_EQ(SimState.Velocities[PointCount] - e.v, rows[0].vError);
}

}  // namespace

namespace {

// The terminal speed and time constant of each model, and none where there is none.
TEST(TerminalSpeed, OfEachModelAndNoneWithoutOne) {
  const struct {
    int16_t model;
    double mass, damp;
    bool exists;
    double vt, tau;
  } cases[] = {
      {1, 0.14, 0.1, true, 13.72, 1.4},                                 // m g / b, m / b
      {3, 0.14, 0.01, true, std::sqrt(137.2), std::sqrt(137.2) / 9.8},  // sqrt(m g / b)
      {3, 2.0, 0.5, true, std::sqrt(39.2), std::sqrt(39.2) / 9.8},
      {2, 0.14, 0.5, false, 0, 0},  // friction: the speed does not settle
      {4, 0.14, 0.1, false, 0, 0},  // gravity alone
      {1, 0.14, 0, false, 0, 0},
      {3, 0.14, -0.01, false, 0, 0},
      {1, 0, 0.1, false, 0, 0},
      {1, -0.14, 0.1, false, 0, 0},
      {3, 0.14, 1e-320, false, 0, 0},  // beyond the doubles
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " " << c.mass << " " << c.damp);
    SimState.ModelCode = c.model;
    SimState.Mass = c.mass;
    SimState.DampCoef = c.damp;
    double vt = -1, tau = -1;
    ASSERT_EQ(c.exists, TerminalSpeed(vt, tau));
    if (!c.exists) continue;
    EXPECT_NEAR(c.vt, vt, 1e-12 * c.vt);
    EXPECT_NEAR(c.tau, tau, 1e-12 * c.tau);
    // The exact motion does approach -vt, with the time constant tau.
    SimState.X0 = 0;
    SimState.V0 = 0;
    EXPECT_NEAR(-vt, ExactState(30 * tau).v, 1e-9 * vt);
    const double atTau = c.model == 1 ? 1 - std::exp(-1.0) : std::tanh(1.0);
    EXPECT_NEAR(-vt * atTau, ExactState(tau).v, 1e-9 * vt);
  }
}

}  // namespace
