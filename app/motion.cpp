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

// steps steps of dt from p by the method.
template <int16_t Method, typename Force>
MotionPoint Steps(const Force& force, MotionPoint p, double dt, int32_t steps) {
  for (int32_t n = 0; n < steps; ++n) p = MethodKernel<Method>(force, p, dt);
  return p;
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

void AdvanceStep(int16_t i, StepStages* stages) {
  if (i < 2 || i > SeriesCapacity) return;  // point i - 1 and point i lie in the series
  SimulationState& s = SimState;
  const int16_t method = s.MethodCode;
  if (method < 1 || method > 3) return;  // another code computes nothing
  const int16_t p = i - 1;
  const MotionPoint from = {s.Positions[p], s.Velocities[p], s.Times[p], s.Accelerations[p]};
  MotionPoint to{};
  WithModelForce(s, [&](const auto& force) {
    if (method == 1) to = MethodKernel<1>(force, from, s.TimeStep, stages);
    if (method == 2) to = MethodKernel<2>(force, from, s.TimeStep, stages);
    if (method == 3) to = MethodKernel<3>(force, from, s.TimeStep, stages);
  });
  s.Positions[i] = to.x;
  s.Velocities[i] = to.v;
  s.Times[i] = to.t;
  s.Accelerations[i] = to.a;
}

void AdvanceSteps(int16_t methodCode, double dt, int32_t steps, MotionPoint& p) {
  WithModelForce(SimState, [&](const auto& force) {
    if (methodCode == 1) p = Steps<1>(force, p, dt, steps);
    if (methodCode == 2) p = Steps<2>(force, p, dt, steps);
    if (methodCode == 3) p = Steps<3>(force, p, dt, steps);
  });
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
