// motion.cpp - forces, the three integrators and the computation of the 200 points;
// the steps' formulas are in motion.h.
//
// The arithmetic keeps the order in which the formulas are written: a product or quotient
// in parentheses is formed first, and the time of each point is the previous time plus dt.
//
// Bad input: parameters are used as typed, without range checks. A ModelCode outside 1 to 4
// gives no resistance, so the body falls under gravity alone. A Mass of zero, or parameters
// that carry the reals beyond their range (a TimeStep of 1e300, a V0 of 1e308), give
// infinities and NaNs under IEEE arithmetic, which traps nothing; the series then hold
// those values, and every reader of the series converts reals through the saturating
// Round and Trunc, which give a defined integer for any real.
#include "app/motion.h"

#include <cmath>

SimulationState SimState;

double GravityForce(double, double, double) {
  return (-SimState.Mass) * Gravity;
}

double ViscousForce(double, double v, double) {
  return ViscousResistance(SimState.DampCoef, v);
}

double FrictionForce(double, double v, double) {
  return FrictionResistance(SimState.DampCoef, v);
}

double NewtonDragForce(double, double v, double) {
  return NewtonDragResistance(SimState.DampCoef, v);
}

double UserDefinedForce(double, double, double) {
  return 0.0;
}

// A ModelCode outside 1 to 4 has no resistance.
double ResistanceForce(double x, double v, double t) {
  switch (SimState.ModelCode) {
    case 1:
      return ViscousForce(x, v, t);
    case 2:
      return FrictionForce(x, v, t);
    case 3:
      return NewtonDragForce(x, v, t);
    case 4:
      return UserDefinedForce(x, v, t);
    default:
      return 0.0;
  }
}

double TotalForce(double x, double v, double t) {
  const double gravity = GravityForce(x, v, t);
  return gravity + ResistanceForce(x, v, t);
}

void ResetMotion() {
  SimState = SimulationState{};
}

void SetDefaults() {
  SimState.Mass = 0.14;
  SimState.DampCoef = 0.0;
  SimState.TimeStep = 0.05;
  SimState.X0 = 0.0;
  SimState.V0 = 40.0;
  SimState.MethodCode = 3;
  SimState.ModelCode = 3;
  SimState.PlotDelay = 10;
  SetInitialState();
  ComputeMotion();
}

void SetInitialState() {
  SimState.Times[1] = 0.0;
  SimState.Positions[1] = SimState.X0;
  SimState.Velocities[1] = SimState.V0;
  SimState.Accelerations[1] = TotalForce(SimState.X0, SimState.V0, 0.0) / SimState.Mass;
}

// AdvanceStep for i = 2 to PointCount, as one loop of the method with the model's force.
void ComputeMotion() {
  WithModelForce(SimState, [](const auto& force) {
    ComputeSeriesByCode(SimState.MethodCode, force, SimState, 2, PointCount);
  });
}

namespace {

// steps steps of dt from p by the method, and the largest |x| and |v| on the way.
template <int16_t Method, typename Force>
MotionExtent Steps(const Force& force, MotionPoint& p, double dt, int32_t steps) {
  MotionExtent e = {std::fabs(p.x), std::fabs(p.v)};
  for (int32_t n = 0; n < steps; ++n) {
    p = MethodKernel<Method>(force, p, dt);
    e.x = std::fmax(e.x, std::fabs(p.x));
    e.v = std::fmax(e.v, std::fabs(p.v));
  }
  return e;
}

// One step from (x, v, t, a) by the method with the model's force, into the places given.
template <int16_t Method>
void StepInto(double x, double v, double t, double a, double dt, double& xNew, double& vNew,
              double& tNew, double& aNew) {
  MotionPoint n{};
  WithModelForce(SimState, [&](const auto& force) {
    n = MethodKernel<Method>(force, {x, v, t, a}, dt);
  });
  xNew = n.x;
  vNew = n.v;
  tNew = n.t;
  aNew = n.a;
}

}  // namespace

bool TakeStep(int16_t methodCode, const MotionPoint& p, double dt, MotionPoint& next,
              StepStages* stages) {
  if (methodCode < 1 || methodCode > 3) return false;
  WithModelForce(SimState, [&](const auto& force) {
    if (methodCode == 1) next = MethodKernel<1>(force, p, dt, stages);
    if (methodCode == 2) next = MethodKernel<2>(force, p, dt, stages);
    if (methodCode == 3) next = MethodKernel<3>(force, p, dt, stages);
  });
  return true;
}

void AdvanceStep(int16_t i) {
  if (i < 2 || i > SeriesCapacity) return;  // point i - 1 and point i lie in the series
  SimulationState& s = SimState;
  const int16_t p = i - 1;
  const MotionPoint from = {s.Positions[p], s.Velocities[p], s.Times[p], s.Accelerations[p]};
  MotionPoint to{};
  if (!TakeStep(s.MethodCode, from, s.TimeStep, to)) return;  // another code computes nothing
  s.Positions[i] = to.x;
  s.Velocities[i] = to.v;
  s.Times[i] = to.t;
  s.Accelerations[i] = to.a;
}

MotionExtent AdvanceSteps(int16_t methodCode, double dt, int32_t steps, MotionPoint& p) {
  MotionExtent e = {std::fabs(p.x), std::fabs(p.v)};
  WithModelForce(SimState, [&](const auto& force) {
    if (methodCode == 1) e = Steps<1>(force, p, dt, steps);
    if (methodCode == 2) e = Steps<2>(force, p, dt, steps);
    if (methodCode == 3) e = Steps<3>(force, p, dt, steps);
  });
  return e;
}

void EulerStep(double x, double v, double t, double a, double dt, double& xNew, double& vNew,
               double& tNew, double& aNew) {
  StepInto<1>(x, v, t, a, dt, xNew, vNew, tNew, aNew);
}

void RungeKutta2Step(double x, double v, double t, double a, double dt, double& xNew, double& vNew,
                     double& tNew, double& aNew) {
  StepInto<2>(x, v, t, a, dt, xNew, vNew, tNew, aNew);
}

void RungeKutta4Step(double x, double v, double t, double a, double dt, double& xNew, double& vNew,
                     double& tNew, double& aNew) {
  StepInto<3>(x, v, t, a, dt, xNew, vNew, tNew, aNew);
}

void PhaseRates(const PhasePoint& s, double t, PhaseRate& rate) {
  rate.DX = s.V;
  rate.DV = TotalForce(s.X, s.V, t) / SimState.Mass;
}
