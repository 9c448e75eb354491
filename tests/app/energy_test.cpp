// Tests of the energies of a motion: Euler's known energy error in free fall, and the
// exact series the energy screen draws.
#include "app/energy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/exact.h"
#include "app/motion.h"

namespace {

void Compute(int16_t method, int16_t model, double damp) {
  ResetMotion();
  SetDefaults();
  SimState.MethodCode = method;
  SimState.ModelCode = model;
  SimState.DampCoef = damp;
  SetInitialState();
  ComputeMotion();
}

// Each Euler step in free fall adds m g^2 dt^2 / 2 exactly: the error is positive and grows
// as t; the midpoint and fourth-order steps are exact under a constant force.
TEST(Energy, EulerGainsEnergyInFreeFallInProportionToTime) {
  const double m = 0.14, dt = 0.05;
  for (int16_t method = 1; method <= 3; ++method) {
    SCOPED_TRACE(method);
    Compute(method, 4, 0);
    ASSERT_TRUE(ComputeEnergies());
    for (int16_t i = 1; i <= PointCount; ++i) {
      SCOPED_TRACE(i);
      const double gained = method == 1 ? (i - 1) * m * Gravity * Gravity * dt * dt / 2 : 0;
      EXPECT_NEAR(gained, EnergyErrors[i], 1e-10);
      EXPECT_NEAR(0, EnergyLosses[i], 1e-10);
      EXPECT_EQ(KineticEnergies[i] + PotentialEnergies[i], TotalEnergies[i]);
    }
  }
  Compute(1, 4, 0);
  ComputeEnergies();
  EXPECT_GT(EnergyErrors[2], 0);
  EXPECT_NEAR(EnergyErrors[PointCount] / SimState.Times[PointCount], m * Gravity * Gravity * dt / 2,
              1e-10);
}

// Under drag the loss grows from 0 and the error is the total less the exact total; a
// motion without an exact solution (mass 0) gives NaNs there and says so.
TEST(Energy, LossesAndErrorsBesideTheExactMotion) {
  Compute(3, 3, 0.01);
  ASSERT_TRUE(ComputeEnergies());
  EXPECT_EQ(0, EnergyLosses[1]);
  EXPECT_EQ(0, EnergyErrors[1]);
  for (int16_t i = 2; i <= PointCount; ++i) {
    SCOPED_TRACE(i);
    const ExactPoint e = ExactState(SimState.Times[i]);
    const double exact = SimState.Mass * (e.v * e.v / 2 + Gravity * e.x);
    EXPECT_NEAR(TotalEnergies[i] - exact, EnergyErrors[i], 1e-12);
    EXPECT_NEAR(112 - exact, EnergyLosses[i], 1e-12);
    EXPECT_GT(EnergyLosses[i], EnergyLosses[i - 1]);
  }
  Compute(3, 3, 0.01);
  SimState.Mass = 0;
  EXPECT_FALSE(ComputeEnergies());
  EXPECT_TRUE(std::isnan(EnergyErrors[2]));
}

}  // namespace
