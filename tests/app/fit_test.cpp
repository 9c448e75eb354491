// Tests of the fit: motions made from the exact solutions are recovered exactly without
// noise, and with noise the truth lies within two standard errors as often as it should;
// the law that made the data fits best; a refused fit leaves the run alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "app/exact.h"
#include "app/fit.h"
#include "app/measurements.h"
#include "app/motion.h"

namespace {

struct Truth {
  int16_t model;
  double mass, b, x0, v0;
  double span;  // s
};

// A coffee filter falling at nearly its terminal speed, balls thrown up, a ball dropped.
const Truth Motions[] = {
    {1, 0.14, 0.05, 1.0, 12.0, 2.5},   {2, 0.14, 0.3, 0.0, 8.0, 1.8},
    {3, 0.0011, 0.009, 1.6, 0.0, 1.2}, {3, 0.057, 0.0012, 0.3, 15.0, 2.8},
    {4, 0.14, 0.0, 2.0, 0.5, 0.6},
};

double Position(const Truth& truth, double t) {
  return ModelExact(truth.model, truth.b / truth.mass, truth.x0, truth.v0, t).x;
}

// Measured takes count points of the motion over its span, with Gaussian noise of sigma.
void Measure(const Truth& truth, int32_t count, double sigma, int seed) {
  std::mt19937 generator(static_cast<uint32_t>(seed));
  std::normal_distribution<double> noise(0.0, sigma);
  Measured.Count = count;
  Measured.HasVelocity = false;
  Measured.TimeOffset = 0;
  for (int32_t i = 0; i < count; ++i) {
    const double t = truth.span * i / (count - 1);
    Measured.Times[i] = t;
    Measured.Positions[i] = Position(truth, t) + (sigma > 0 ? noise(generator) : 0.0);
  }
}

TEST(Fit, NoiselessMotionOfEachModelIsRecovered) {
  for (const Truth& truth : Motions) {
    SCOPED_TRACE(testing::Message() << "model " << truth.model << ", b " << truth.b);
    Measure(truth, 60, 0, 0);
    FitResult fit;
    ASSERT_TRUE(FitMeasurements(Measured, truth.model, truth.mass, fit)) << fit.Problem;
    if (truth.model == 4) {
      EXPECT_TRUE(std::isnan(fit.B) && std::isnan(fit.BError));
    } else {
      EXPECT_NEAR(fit.B, truth.b, 1e-6 * truth.b);
    }
    EXPECT_NEAR(fit.X0, truth.x0, 1e-6 * std::fmax(std::fabs(truth.x0), 1.0));
    EXPECT_NEAR(fit.V0, truth.v0, 1e-6 * std::fmax(std::fabs(truth.v0), 1.0));
    EXPECT_LT(fit.Rms, 1e-9);
    EXPECT_EQ(fit.Points, 60);
  }
}

// Over 200 seeds of noise on each motion, the fitted values lie within two of their standard
// errors of the truth in at least 95 % of the cases (a Gaussian's two sigmas hold 95.4 %;
// every value of every motion counts once a seed), and in no more than 98 %.
TEST(Fit, TruthWithinTwoStandardErrorsInNinetyFivePercentOfNoisyFits) {
  constexpr int Seeds = 200;
  int within = 0, values = 0;
  for (const Truth& truth : Motions) {
    SCOPED_TRACE(testing::Message() << "model " << truth.model << ", b " << truth.b);
    for (int seed = 1; seed <= Seeds; ++seed) {
      Measure(truth, 200, 0.004, seed);
      FitResult fit;
      ASSERT_TRUE(FitMeasurements(Measured, truth.model, truth.mass, fit)) << fit.Problem;
      EXPECT_NEAR(fit.Rms, 0.004, 0.0008);
      within += std::fabs(fit.X0 - truth.x0) < 2 * fit.X0Error;
      within += std::fabs(fit.V0 - truth.v0) < 2 * fit.V0Error;
      values += 2;
      if (truth.model == 4) continue;
      within += std::fabs(fit.B - truth.b) < 2 * fit.BError;
      ++values;
    }
  }
  EXPECT_GE(within, 0.95 * values) << within << " of " << values;
  // and not far more often: errors too large would hold the truth every time
  EXPECT_LE(within, 0.98 * values) << within << " of " << values;
}

TEST(Fit, TheLawThatMadeTheDataFitsBest) {
  for (const Truth& truth : {Motions[0], Motions[2], Motions[3]}) {
    SCOPED_TRACE(testing::Message() << "model " << truth.model << ", b " << truth.b);
    Measure(truth, 100, 0.003, 11);
    FitResult made, other;
    ASSERT_TRUE(FitMeasurements(Measured, truth.model, truth.mass, made));
    for (int16_t model = 1; model <= 4; ++model) {
      if (model == truth.model || !FitMeasurements(Measured, model, truth.mass, other)) continue;
      EXPECT_LT(made.Rms, other.Rms) << "model " << model;
    }
  }
}

TEST(Fit, RefusedFitsSaySoAndLeaveTheRunAlone) {
  SetDefaults();
  const SimulationState before = SimState;
  // a fall faster than gravity's: a resistance law fits it only with b below 0
  const Truth faster{4, 0.14, 0, 2.0, 0, 0.6};
  Measure(faster, 30, 0, 0);
  for (int32_t i = 0; i < 30; ++i)
    Measured.Positions[i] -= 0.5 * Measured.Times[i] * Measured.Times[i];
  FitResult fit;
  for (int16_t model = 1; model <= 3; ++model) {
    EXPECT_FALSE(FitMeasurements(Measured, model, 0.14, fit));
    EXPECT_EQ(std::string(fit.Problem).rfind("the fit gives a negative b (-", 0), 0u)
        << fit.Problem;
  }
  EXPECT_FALSE(FitMeasurements(Measured, 3, 0.0, fit));
  EXPECT_STREQ(fit.Problem, "the fit needs a mass above 0");
  EXPECT_FALSE(FitMeasurements(Measured, 5, 0.14, fit));
  EXPECT_EQ(std::memcmp(&before, &SimState, sizeof before), 0);
}

TEST(Fit, FittedRunSpansTheMeasurements) {
  SetDefaults();
  const Truth& truth = Motions[0];
  Measure(truth, 50, 0, 0);
  FitResult fit;
  ASSERT_TRUE(FitMeasurements(Measured, 1, truth.mass, fit));
  SimState.ModelCode = 3;
  ApplyFit(fit);
  EXPECT_EQ(SimState.ModelCode, 1);
  EXPECT_EQ(SimState.DampCoef, fit.B);
  EXPECT_EQ(SimState.X0, fit.X0);
  EXPECT_EQ(SimState.V0, fit.V0);
  EXPECT_EQ(SimState.TimeStep, truth.span / 199);
  EXPECT_NEAR(SimState.Times[PointCount], truth.span, 1e-12);
  EXPECT_NEAR(SimState.Positions[PointCount], Position(truth, truth.span), 1e-6);
}

}  // namespace
