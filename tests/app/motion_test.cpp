// Tests of the motion model: known figures of the three methods and four models, the
// invariants that hold for every method and model, and bad parameters.
#include "app/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

const int16_t Methods[] = {1, 2, 3};
const int16_t Models[] = {1, 2, 3, 4};

// The defaults with the given method, model, coefficient and step, computed afresh.
void Compute(int16_t method, int16_t model, double damp, double dt = 0.05) {
  ResetMotion();
  SetDefaults();
  SimState.MethodCode = method;
  SimState.ModelCode = model;
  SimState.DampCoef = damp;
  SimState.TimeStep = dt;
  SetInitialState();
  ComputeMotion();
}

bool SameSeries(const Series& a, const Series& b) {
  return std::memcmp(a, b, sizeof a) == 0;
}

bool SameMotion(const SimulationState& a, const SimulationState& b) {
  return SameSeries(a.Times, b.Times) && SameSeries(a.Positions, b.Positions) &&
         SameSeries(a.Velocities, b.Velocities) && SameSeries(a.Accelerations, b.Accelerations);
}

// A figure not given for a case is NaN and not checked.
constexpr double None = NAN;

struct Figures {
  int16_t method;
  int16_t model;
  double damp;
  double a1;
  double x2, v2, a2;
  double x200, v200;
  double tolerance;  // half a unit in the last digit given
};

const Figures FigureCases[] = {
    {1, 3, 0.0, -9.8, 2.0, 39.51, -9.8, -84.674, -57.51, 5e-4},
    {2, 3, 0.0, -9.8, 1.98775, 39.51, None, -87.112, -57.51, 5e-4},
    {3, 3, 0.0, -9.8, 1.98775, 39.51, None, -87.112, -57.51, 5e-4},
    {1, 3, 0.01, -124.086, None, 33.796, None, None, None, 5e-4},
    {2, 3, 0.01, -124.086, None, 34.648, None, None, None, 5e-4},
    {3, 3, 0.01, -124.086, None, 34.569, None, None, None, 5e-4},
    {1, 1, 0.1, None, None, 38.0814, None, None, None, 5e-5},
    {2, 1, 0.1, None, None, 38.1157, None, None, None, 5e-5},
    {3, 1, 0.1, None, None, 38.1153, None, None, None, 5e-5},
};

void ExpectNear(double expected, double actual, double tolerance, const char* what) {
  if (!std::isnan(expected)) {
    EXPECT_NEAR(expected, actual, tolerance) << what;
  }
}

TEST(Motion, KnownFiguresOfEachMethodAndModel) {
  for (const Figures& f : FigureCases) {
    SCOPED_TRACE(testing::Message()
                 << "method " << f.method << " model " << f.model << " damp " << f.damp);
    Compute(f.method, f.model, f.damp);
    ExpectNear(f.a1, SimState.Accelerations[1], f.tolerance, "a1");
    ExpectNear(f.x2, SimState.Positions[2], f.tolerance, "x2");
    ExpectNear(f.v2, SimState.Velocities[2], f.tolerance, "v2");
    ExpectNear(f.a2, SimState.Accelerations[2], f.tolerance, "a2");
    EXPECT_NEAR(9.95, SimState.Times[PointCount], 1e-9);
    ExpectNear(f.x200, SimState.Positions[PointCount], f.tolerance, "x200");
    ExpectNear(f.v200, SimState.Velocities[PointCount], f.tolerance, "v200");
  }
}

// Friction of 0.5 N on 0.14 kg: the acceleration follows the velocity's band at every
// point. Thrown up at 40 m/s the body passes the upward and the downward band; started at
// rest it begins in the dead zone.
TEST(Motion, FrictionAccelerationFollowsTheVelocityBand) {
  for (int16_t method : Methods) {
    for (double v0 : {40.0, 0.0}) {
      SCOPED_TRACE(testing::Message() << "method " << method << " v0 " << v0);
      ResetMotion();
      SetDefaults();
      SimState.MethodCode = method;
      SimState.ModelCode = 2;
      SimState.DampCoef = 0.5;
      SimState.V0 = v0;
      SetInitialState();
      ComputeMotion();
      int bands[3] = {0, 0, 0};
      for (int16_t i = 1; i <= PointCount; ++i) {
        const double v = SimState.Velocities[i];
        const double a = SimState.Accelerations[i];
        if (v > 0.001) {
          EXPECT_NEAR(-13.3714, a, 5e-5) << "point " << i;
          ++bands[0];
        } else if (v < -0.001) {
          EXPECT_NEAR(-6.2286, a, 5e-5) << "point " << i;
          ++bands[2];
        } else {
          EXPECT_DOUBLE_EQ(-9.8, a) << "point " << i;
          ++bands[1];
        }
      }
      EXPECT_GT(v0 > 0 ? bands[0] : bands[1], 0);
      EXPECT_GT(bands[2], 0);
    }
  }
}

// The speed of 0.001 m/s itself still lies in the dead zone.
TEST(Motion, FrictionDeadZoneHoldsItsEdges) {
  ResetMotion();
  SimState.DampCoef = 0.5;
  const double edge = FrictionDeadZone;
  const struct {
    double v, force;
  } cases[] = {
      {edge, 0},
      {-edge, 0},
      {std::nextafter(edge, 1.0), -0.5},
      {std::nextafter(-edge, -1.0), 0.5},
  };
  for (const auto& c : cases) EXPECT_EQ(FrictionForce(0, c.v, 0), c.force) << c.v;
}

// The last bits of a point follow the written order of the operations: each case differs
// where Newton drag is -(b (v |v|)), Euler's step v + dt (F / m), the fourth-order sum
// x + (k1 + 2 k2 + 2 k3 + k4) / 6, or the time (i - 1) dt.
TEST(Motion, PointsFollowTheWrittenOrderOfOperationsToTheLastBit) {
  enum Field { T, X, V, A };
  const struct {
    int16_t method, model;
    double damp, dt;
    int16_t point;
    Field field;
    double value;
  } cases[] = {
      {1, 3, 0.01, 0.05, 2, A, -0x1.6d875626a4138p+6},    // -91.38216457725946
      {3, 3, 0.01, 0.05, 200, X, -0x1.1c474c3597ddap+6},  // -71.06962665309348
      {3, 3, 0.0, 0.05, 200, X, -0x1.5c72f1a9fbe7ap+6},   // -87.11225000000005
      {1, 1, 0.1, 0.05, 11, V, 0x1.79f237c682165p+4},     // 23.6216352228379
      {1, 3, 0.0, 0.1, 200, T, 0x1.3e6666666666ap+4},     // 19.900000000000013
  };
  for (const auto& c : cases) {
    Compute(c.method, c.model, c.damp, c.dt);
    const Series* series[] = {&SimState.Times, &SimState.Positions, &SimState.Velocities,
                              &SimState.Accelerations};
    EXPECT_EQ((*series[c.field])[c.point], c.value)
        << "method " << c.method << " model " << c.model << " point " << c.point;
  }
}

// For every method and model: time is accumulated step by step, and recomputing after a
// change of method alone gives what a fresh computation gives, since point 1 does not
// depend on the method.
TEST(Motion, InvariantsOfEveryMethodAndModel) {
  for (int16_t method : Methods) {
    for (int16_t model : Models) {
      SCOPED_TRACE(testing::Message() << "method " << method << " model " << model);
      Compute(method, model, 0.3, 0.1);
      const SimulationState fresh = SimState;

      EXPECT_EQ(0.0, fresh.Times[1]);
      for (int16_t i = 2; i <= PointCount; ++i) {
        ASSERT_EQ(fresh.Times[i - 1] + fresh.TimeStep, fresh.Times[i]) << "point " << i;
      }

      Compute(method % 3 + 1, model, 0.3, 0.1);
      SimState.MethodCode = method;
      ComputeMotion();
      EXPECT_TRUE(SameMotion(fresh, SimState));
    }
  }
}

TEST(Motion, UserDefinedModelIsMotionWithoutResistance) {
  for (int16_t method : Methods) {
    SCOPED_TRACE(testing::Message() << "method " << method);
    Compute(method, 4, 0.7);
    const SimulationState userDefined = SimState;
    for (int16_t model : {1, 2, 3}) {
      Compute(method, model, 0.0);
      EXPECT_TRUE(SameMotion(userDefined, SimState)) << "model " << model;
    }
  }
}

// After the options screen changes only the model, point 1 keeps the acceleration of the
// old model, and the first half step of RK2 takes it: vh = v + (a*0.5)*dt with the old a.
TEST(Motion, SecondOrderHalfStepUsesTheStoredAcceleration) {
  Compute(2, 3, 0.01);
  const double a1 = SimState.Accelerations[1];
  SimState.ModelCode = 1;
  ComputeMotion();

  EXPECT_EQ(a1, SimState.Accelerations[1]);
  const double m = 0.14, b = 0.01, dt = 0.05, v = 40.0;
  const double vh = v + (a1 * 0.5) * dt;
  const double ah = ((-m) * Gravity + (-b) * vh) / m;
  EXPECT_NEAR(v + ah * dt, SimState.Velocities[2], 1e-12);
  EXPECT_NEAR(vh * dt, SimState.Positions[2], 1e-12);

  Compute(2, 1, 0.01);
  EXPECT_GT(std::fabs(SimState.Positions[2] - vh * dt), 0.1);
}

TEST(Motion, MethodOutsideOneToThreeLeavesThePoints) {
  for (int16_t method : {0, 4, -1, 32767}) {
    SCOPED_TRACE(testing::Message() << "method " << method);
    Compute(3, 3, 0.01);
    const SimulationState before = SimState;
    SimState.MethodCode = method;
    SimState.V0 = 10.0;
    SetInitialState();
    ComputeMotion();
    EXPECT_EQ(10.0, SimState.Velocities[1]);
    for (int16_t i = 2; i <= PointCount; ++i) {
      ASSERT_EQ(before.Times[i], SimState.Times[i]) << "point " << i;
      ASSERT_EQ(before.Positions[i], SimState.Positions[i]) << "point " << i;
      ASSERT_EQ(before.Velocities[i], SimState.Velocities[i]) << "point " << i;
      ASSERT_EQ(before.Accelerations[i], SimState.Accelerations[i]) << "point " << i;
    }
  }
}

// A force that counts its calls, around the model's own: the loop of ComputeMotion run with
// it evaluates the force twice a step for Euler and RK2 and five times for RK4.
template <typename Force>
struct CountingForce {
  Force force;
  uint64_t* calls;
  double mass;
  double operator()(double x, double v, double t) const {
    ++*calls;
    return force(x, v, t);
  }
};

TEST(Motion, ForceEvaluationsPerStep) {
  const struct {
    int16_t method;
    uint64_t perStep;
  } cases[] = {{1, 2}, {2, 2}, {3, 5}};
  for (const auto& c : cases) {
    Compute(c.method, 3, 0.01);
    const SimulationState computed = SimState;
    uint64_t calls = 0;
    WithModelForce(SimState, [&](const auto& force) {
      const CountingForce<std::decay_t<decltype(force)>> counting{force, &calls, force.mass};
      ComputeSeriesByCode(c.method, counting, SimState, 2, PointCount);
    });
    EXPECT_EQ(c.perStep * (PointCount - 1), calls) << "method " << c.method;
    EXPECT_TRUE(SameMotion(computed, SimState)) << "method " << c.method;
  }
}

// Step mode's step, which records its stages, costs the loop's evaluations and lands on the
// loop's point; the stages themselves are checked against the formulas with step mode.
template <int16_t Method>
void ExpectStepWithStagesAsTheLoops(uint64_t perStep) {
  Compute(Method, 3, 0.01);
  const int16_t i = 57;
  const SimulationState& s = SimState;
  const MotionPoint from = {s.Positions[i], s.Velocities[i], s.Times[i], s.Accelerations[i]};
  uint64_t calls = 0;
  StepStages stages{};
  MotionPoint to{};
  WithModelForce(SimState, [&](const auto& force) {
    const CountingForce<std::decay_t<decltype(force)>> counting{force, &calls, force.mass};
    to = MethodKernel<Method>(counting, from, s.TimeStep, &stages);
  });
  EXPECT_EQ(perStep, calls);
  EXPECT_EQ(Method == 3 ? 4 : Method, stages.count);
  EXPECT_EQ(s.Positions[i + 1], to.x);
  EXPECT_EQ(s.Velocities[i + 1], to.v);
  EXPECT_EQ(s.Times[i + 1], to.t);
  EXPECT_EQ(s.Accelerations[i + 1], to.a);
}

TEST(Motion, StepWithItsStages) {
  ExpectStepWithStagesAsTheLoops<1>(2);
  ExpectStepWithStagesAsTheLoops<2>(2);
  ExpectStepWithStagesAsTheLoops<3>(5);
}

TEST(Motion, SpecialTimeSteps) {
  Compute(3, 3, 0.01);
  SimState.TimeStep = -0.05;
  SetInitialState();
  ComputeMotion();
  EXPECT_NEAR(-9.95, SimState.Times[PointCount], 1e-9);
  EXPECT_LT(SimState.Times[PointCount], SimState.Times[PointCount - 1]);

  SimState.TimeStep = 0.0;
  SetInitialState();
  ComputeMotion();
  for (int16_t i = 1; i <= PointCount; ++i) {
    ASSERT_EQ(0.0, SimState.Times[i]);
    ASSERT_EQ(40.0, SimState.Velocities[i]);
  }
}

// Points beyond PointCount are never written.
TEST(Motion, ResetZeroesEverythingAndOnlyPointsOneTo200AreComputed) {
  SetDefaults();
  ResetMotion();
  const SimulationState zero{};
  EXPECT_TRUE(SameMotion(zero, SimState));
  EXPECT_EQ(0.0, SimState.Mass);
  EXPECT_EQ(0.0, SimState.TimeStep);
  EXPECT_EQ(0.0, SimState.V0);
  EXPECT_EQ(0, SimState.MethodCode);
  EXPECT_EQ(0, SimState.ModelCode);
  EXPECT_EQ(0, SimState.PlotDelay);

  SetDefaults();
  for (int16_t i = PointCount + 1; i <= SeriesCapacity; ++i) {
    ASSERT_EQ(0.0, SimState.Positions[i]);
    ASSERT_EQ(0.0, SimState.Times[i]);
  }
}

// A model code outside 1 to 4 gives no resistance.
TEST(Motion, ModelOutsideOneToFourHasNoResistance) {
  for (int16_t method : Methods) {
    Compute(method, 4, 0.0);
    const SimulationState none = SimState;
    for (int16_t model : {0, 5, -1, 32767}) {
      Compute(method, model, 0.5);
      EXPECT_TRUE(SameMotion(none, SimState)) << "method " << method << " model " << model;
    }
  }
}

// Parameters that leave the range of the reals run to the end without trapping, keep
// their typed values, and leave non-finite values in the series.
TEST(Motion, OutOfRangeParametersRunToTheEnd) {
  const struct {
    double mass, timeStep, v0;
  } cases[] = {{0.0, 0.05, 40.0}, {0.14, 1e300, 40.0}, {0.14, 0.05, 1e308}};
  for (const auto& c : cases) {
    for (int16_t method : Methods) {
      SCOPED_TRACE(testing::Message() << "mass " << c.mass << " dt " << c.timeStep << " v0 " << c.v0
                                      << " method " << method);
      ResetMotion();
      SetDefaults();
      SimState.DampCoef = 0.01;
      SimState.Mass = c.mass;
      SimState.TimeStep = c.timeStep;
      SimState.V0 = c.v0;
      SimState.MethodCode = method;
      SetInitialState();
      ComputeMotion();
      EXPECT_EQ(c.mass, SimState.Mass);
      EXPECT_EQ(c.timeStep, SimState.TimeStep);
      EXPECT_EQ(c.v0, SimState.V0);
      EXPECT_FALSE(std::isfinite(SimState.Accelerations[PointCount]));
    }
  }
}

}  // namespace
