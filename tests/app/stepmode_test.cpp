// Step mode's rules: the stages each method records against its own formulas, the point a
// key or a time leads to, and the reading of a point on the message line.
#include "app/stepmode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/motion.h"
#include "platform/platform.h"

namespace {

// Newton drag, so that every stage takes a slope of its own.
void ComputeDragged(int16_t method) {
  ResetMotion();
  SetDefaults();
  SimState.DampCoef = 0.01;
  SimState.MethodCode = method;
  SetInitialState();
  ComputeMotion();
}

double Rate(double x, double v, double t) {
  return TotalForce(x, v, t) / SimState.Mass;
}

void ExpectStage(const StepStages& s, int k, double t, double x, double v, double dv) {
  SCOPED_TRACE("stage " + std::to_string(k + 1));
  EXPECT_EQ(s.t[k], t);
  EXPECT_EQ(s.state[k].X, x);
  EXPECT_EQ(s.state[k].V, v);
  EXPECT_EQ(s.rate[k].DX, v);
  EXPECT_EQ(s.rate[k].DV, dv);
}

// Each stage as the method's formulas give it from point i; the traced step ends on point
// i + 1 bit for bit.
TEST(TraceStep, StagesAreTheMethodsOwnFormulas) {
  for (int16_t i : {1, 57, 199}) {
    SCOPED_TRACE("point " + std::to_string(i));
    for (int16_t method = 1; method <= 3; ++method) {
      SCOPED_TRACE("method " + std::to_string(method));
      ComputeDragged(method);
      const double x = SimState.Positions[i], v = SimState.Velocities[i];
      const double t = SimState.Times[i], a = SimState.Accelerations[i];
      const double dt = SimState.TimeStep;
      StepStages s{};
      PhasePoint next{};
      double tNext = 0;
      ASSERT_TRUE(TraceStep(i, s, next, tNext));
      EXPECT_EQ(next.X, SimState.Positions[i + 1]);
      EXPECT_EQ(next.V, SimState.Velocities[i + 1]);
      EXPECT_EQ(tNext, SimState.Times[i + 1]);
      if (method == 1) {
        ASSERT_EQ(s.count, 1);
        ExpectStage(s, 0, t, x, v, Rate(x, v, t));
        EXPECT_EQ(next.V, v + (dt * TotalForce(x, v, t)) / SimState.Mass);
      } else if (method == 2) {
        ASSERT_EQ(s.count, 2);
        ExpectStage(s, 0, t, x, v, a);  // the stored acceleration, not a fresh force
        const double th = t + dt * 0.5, xh = x + (v * 0.5) * dt, vh = v + (a * 0.5) * dt;
        ExpectStage(s, 1, th, xh, vh, Rate(xh, vh, th));
        EXPECT_EQ(next.V, v + s.rate[1].DV * dt);
      } else {
        ASSERT_EQ(s.count, 4);
        const double th = t + dt / 2;
        ExpectStage(s, 0, t, x, v, Rate(x, v, t));
        const double k1x = dt * v, k1v = dt * s.rate[0].DV;
        ExpectStage(s, 1, th, x + k1x / 2, v + k1v / 2, Rate(x + k1x / 2, v + k1v / 2, th));
        const double k2x = dt * s.rate[1].DX, k2v = dt * s.rate[1].DV;
        ExpectStage(s, 2, th, x + k2x / 2, v + k2v / 2, Rate(x + k2x / 2, v + k2v / 2, th));
        const double k3x = dt * s.rate[2].DX, k3v = dt * s.rate[2].DV;
        ExpectStage(s, 3, t + dt, x + k3x, v + k3v, Rate(x + k3x, v + k3v, t + dt));
        const double k4v = dt * s.rate[3].DV;
        EXPECT_EQ(next.V, (((v + k1v / 6) + k2v / 3) + k3v / 3) + k4v / 6);
      }
    }
  }
}

TEST(TraceStep, NoStagesForAnotherMethodCodeOrAfterTheLastPoint) {
  ComputeDragged(3);
  StepStages s{};
  s.count = 3;
  PhasePoint next{};
  double tNext = 0;
  EXPECT_FALSE(TraceStep(PointCount, s, next, tNext));
  EXPECT_EQ(s.count, 0);
  SimState.MethodCode = 7;
  EXPECT_FALSE(TraceStep(5, s, next, tNext));
  EXPECT_EQ(s.count, 0);
}

TEST(StepTarget, KeysMoveWithinTheRun) {
  struct Case {
    int16_t from;
    uint8_t scan;
    int16_t to;
  };
  const Case cases[] = {
      {1, ScanRight, 2},  {200, ScanRight, 200}, {2, ScanLeft, 1},   {1, ScanLeft, 1},
      {5, ScanPgDn, 15},  {195, ScanPgDn, 200},  {15, ScanPgUp, 5},  {5, ScanPgUp, 1},
      {100, ScanHome, 1}, {100, ScanEnd, 200},   {100, ScanUp, 100}, {100, ScanDel, 100},
      {100, ScanF1, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepTarget(c.from, c.scan), c.to) << c.from << " scan " << int{c.scan};
}

TEST(NearestPoint, ThePointNearestInTime) {
  ComputeDragged(3);  // t = 0, 0.05, ..., 9.95
  EXPECT_EQ(NearestPoint(2.5, 7), 51);
  EXPECT_EQ(NearestPoint(2.51, 7), 51);
  EXPECT_EQ(NearestPoint(2.54, 7), 52);
  EXPECT_EQ(NearestPoint(-3, 7), 1);
  EXPECT_EQ(NearestPoint(100, 7), 200);
  EXPECT_EQ(NearestPoint(NAN, 7), 7);
  for (int16_t i = 1; i <= PointCount; ++i) SimState.Times[i] = i;
  EXPECT_EQ(NearestPoint(10.5, 7), 10);  // midway: the first of the two
  // Time run backwards, and points whose time is not a number are passed over.
  SimState.TimeStep = -0.05;
  SetInitialState();
  ComputeMotion();
  EXPECT_EQ(NearestPoint(-1.0, 7), 21);
  SimState.Times[21] = NAN;
  EXPECT_EQ(NearestPoint(-1.0, 7), 20);
}

TEST(PointReading, FourSignificantDigitsInTheScreensUnits) {
  ResetMotion();
  SetDefaults();  // RK4, gravity alone in effect
  EXPECT_EQ(std::string(PointReading(2).c_str()),
            "Point 2  t=0.05000 s  x=1.988 m  v=39.51 m/s  a=-9.800 m/s^2");
  EXPECT_EQ(std::string(PointReading(200).c_str()),
            "Point 200  t=9.950 s  x=-87.11 m  v=-57.51 m/s  a=-9.800 m/s^2");
  // Numbers too long for two spaces between them fall back to one, and still fit.
  SimState.Times[3] = -1.234e300;
  SimState.Positions[3] = -1.234e300;
  SimState.Velocities[3] = -1.234e300;
  SimState.Accelerations[3] = -1.234e-300;
  const std::string wide = PointReading(3).c_str();
  EXPECT_EQ(wide, "Point 3 t=-1.234e+300 s x=-1.234e+300 m v=-1.234e+300 m/s a=-1.234e-300 m/s^2");
  EXPECT_LE(wide.size(), 78u);  // what the message line shows of 80
  // A mass of zero: the point says it is not finite.
  SimState.Mass = 0;
  SetInitialState();
  ComputeMotion();
  EXPECT_EQ(std::string(PointReading(1).c_str()),
            "Point 1 is not finite:  t=0.000 s  x=0.000 m  v=40.00 m/s  a=nan m/s^2");
}

}  // namespace
