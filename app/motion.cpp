// motion.cpp - forces, the three integrators and the computation of the 200 points.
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
uint64_t ForceEvaluations;

double GravityForce(double, double, double) {
  return (-SimState.Mass) * Gravity;
}

double ViscousForce(double, double v, double) {
  return (-SimState.DampCoef) * v;
}

// Zero inside the dead zone; beyond it DampCoef against the velocity. A NaN velocity
// lies in neither band and gives zero.
double FrictionForce(double, double v, double) {
  if (v > FrictionDeadZone) return -SimState.DampCoef;
  if (v < -FrictionDeadZone) return SimState.DampCoef;
  return 0.0;
}

double NewtonDragForce(double, double v, double) {
  return ((-SimState.DampCoef) * v) * std::fabs(v);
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
  ++ForceEvaluations;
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

void ComputeMotion() {
  for (int16_t i = 2; i <= PointCount; ++i) AdvanceStep(i);
}

MethodStepFunction MethodStep(int16_t methodCode) {
  static constexpr MethodStepFunction Methods[4] = {nullptr, EulerStep, RungeKutta2Step,
                                                    RungeKutta4Step};
  return methodCode >= 1 && methodCode <= 3 ? Methods[methodCode] : nullptr;
}

void AdvanceStep(int16_t i) {
  if (i < 2 || i > SeriesCapacity) return;  // point i - 1 and point i lie in the series
  SimulationState& s = SimState;
  const MethodStepFunction step = MethodStep(s.MethodCode);
  if (step == nullptr) return;  // another code computes nothing
  const int16_t p = i - 1;
  step(s.Positions[p], s.Velocities[p], s.Times[p], s.Accelerations[p], s.TimeStep, s.Positions[i],
       s.Velocities[i], s.Times[i], s.Accelerations[i], nullptr);
}

namespace {

// A stage of the step appended to the caller's record; a full record takes no more.
void NoteStage(StepStages& stages, double t, const PhasePoint& state, const PhaseRate& rate) {
  if (stages.count < 0 || stages.count >= MaxStages) return;
  stages.t[stages.count] = t;
  stages.state[stages.count] = state;
  stages.rate[stages.count] = rate;
  ++stages.count;
}

}  // namespace

// The previous acceleration is not used.
void EulerStep(double x, double v, double t, double, double dt, double& xNew, double& vNew,
               double& tNew, double& aNew, StepStages* stages) {
  const double m = SimState.Mass;
  xNew = x + dt * v;
  const double f = TotalForce(x, v, t);
  vNew = v + (dt * f) / m;
  if (stages != nullptr) NoteStage(*stages, t, {x, v}, {v, f / m});
  tNew = t + dt;
  aNew = TotalForce(xNew, vNew, tNew) / m;
}

// Midpoint form: the half step takes the stored acceleration a of the previous point, so
// a step costs two force evaluations.
void RungeKutta2Step(double x, double v, double t, double a, double dt, double& xNew, double& vNew,
                     double& tNew, double& aNew, StepStages* stages) {
  const double m = SimState.Mass;
  const double th = t + dt * 0.5;
  const double xh = x + (v * 0.5) * dt;
  const double vh = v + (a * 0.5) * dt;
  const double ah = TotalForce(xh, vh, th) / m;
  if (stages != nullptr) {
    NoteStage(*stages, t, {x, v}, {v, a});
    NoteStage(*stages, th, {xh, vh}, {vh, ah});
  }
  tNew = t + dt;
  xNew = x + vh * dt;
  vNew = v + ah * dt;
  aNew = TotalForce(xNew, vNew, tNew) / m;
}

// Classical fourth order: four rates and the acceleration of the new point. The previous
// acceleration is not used.
void RungeKutta4Step(double x, double v, double t, double, double dt, double& xNew, double& vNew,
                     double& tNew, double& aNew, StepStages* stages) {
  const PhasePoint s0 = {x, v};
  PhaseRate rate;
  const double th = t + dt / 2;
  PhaseRates(s0, t, rate);
  if (stages != nullptr) NoteStage(*stages, t, s0, rate);
  const PhasePoint k1 = {dt * rate.DX, dt * rate.DV};
  const PhasePoint s1 = {s0.X + k1.X / 2, s0.V + k1.V / 2};
  PhaseRates(s1, th, rate);
  if (stages != nullptr) NoteStage(*stages, th, s1, rate);
  const PhasePoint k2 = {dt * rate.DX, dt * rate.DV};
  const PhasePoint s2 = {s0.X + k2.X / 2, s0.V + k2.V / 2};
  PhaseRates(s2, th, rate);
  if (stages != nullptr) NoteStage(*stages, th, s2, rate);
  const PhasePoint k3 = {dt * rate.DX, dt * rate.DV};
  const double tf = t + dt;
  const PhasePoint s3 = {s0.X + k3.X, s0.V + k3.V};
  PhaseRates(s3, tf, rate);
  if (stages != nullptr) NoteStage(*stages, tf, s3, rate);
  const PhasePoint k4 = {dt * rate.DX, dt * rate.DV};
  xNew = (((x + k1.X / 6) + k2.X / 3) + k3.X / 3) + k4.X / 6;
  vNew = (((v + k1.V / 6) + k2.V / 3) + k3.V / 3) + k4.V / 6;
  tNew = tf;
  aNew = TotalForce(xNew, vNew, tNew) / SimState.Mass;
}

void PhaseRates(const PhasePoint& s, double t, PhaseRate& rate) {
  rate.DX = s.V;
  rate.DV = TotalForce(s.X, s.V, t) / SimState.Mass;
}
