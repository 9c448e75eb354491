// motion.h - the physical model of the projectile and its numerical solution.
//
// A body of mass Mass moves on one vertical axis (x in metres, positive upward) under
// gravity and one resistance force chosen by ModelCode. Newton's law is integrated from
// (X0, V0) at t = 0 with the fixed step TimeStep by the method of MethodCode, always for
// PointCount points, into the four series of SimState.
//
// Usage:
//   SimState.Mass = ...;          // parameters as the data screen delivers them
//   SetInitialState();            // point 1 from X0 and V0
//   ComputeMotion();              // points 2 to 200 from point 1
//   ... SimState.Positions[i] ... // point i is element i of all four series
//
// Depends on nothing but the standard library. Performs no allocation: the series are
// fixed arrays inside SimState.
#pragma once

#include <cmath>
#include <cstdint>

constexpr double Gravity = 9.8;             // m/s^2
constexpr int16_t PointCount = 200;         // points computed, drawn and read
constexpr int16_t SeriesCapacity = 401;     // highest index of a series
constexpr double FrictionDeadZone = 0.001;  // m/s: below this speed friction is zero

// Indexed 1 to SeriesCapacity; element 0 is never used, so that point i is element i.
using Series = double[SeriesCapacity + 1];

struct SimulationState {
  double Mass;           // kg
  double DampCoef;       // the resistance coefficient; its unit follows ModelCode
  double TimeStep;       // s
  double X0;             // m, initial position
  double V0;             // m/s, initial velocity, positive upward
  int16_t MethodCode;    // 1 Euler, 2 second-order Runge-Kutta, 3 fourth-order Runge-Kutta
  int16_t ModelCode;     // 1 viscous, 2 friction, 3 Newton drag, 4 user defined
  int16_t PlotDelay;     // keyboard polls between animation steps
  Series Times;          // s
  Series Positions;      // m
  Series Velocities;     // m/s
  Series Accelerations;  // m/s^2, force over mass at each point
};

// The one simulation record of the program; zero until SetDefaults fills it.
extern SimulationState SimState;

// The state of the fourth-order method: position and velocity.
struct PhasePoint {
  double X;
  double V;
};

// The rates of a PhasePoint: of position and of velocity.
struct PhaseRate {
  double DX;
  double DV;
};

// A point of the motion: position, velocity, time and acceleration.
struct MotionPoint {
  double x;
  double v;
  double t;
  double a;
};

// What a step computes on its way to the new point: at each stage, the time and the state
// at which the method takes a rate, and that rate. Euler has one stage, the midpoint method
// two (the first takes the stored acceleration of the point), the fourth-order method four
// (its k1 to k4 are dt times these rates).
constexpr int16_t MaxStages = 4;
struct StepStages {
  int16_t count;                // stages written, from 0; the caller sets it to 0
  double t[MaxStages];          // s
  PhasePoint state[MaxStages];  // where the rate is taken
  PhaseRate rate[MaxStages];    // m/s and m/s^2
};

// The largest |x| and |v| that a run of steps passes through, its start included.
struct MotionExtent {
  double x;  // m
  double v;  // m/s
};

// Forces in newtons at position x, velocity v and time t.
double GravityForce(double x, double v, double t);
double ViscousForce(double x, double v, double t);
double FrictionForce(double x, double v, double t);
double NewtonDragForce(double x, double v, double t);
double UserDefinedForce(double x, double v, double t);
double ResistanceForce(double x, double v, double t);
double TotalForce(double x, double v, double t);

// Puts SimState back to its contents at program start: every field and series zero.
void ResetMotion();
// Default parameters, codes and delay, then the motion they give.
void SetDefaults();
// Point 1 from X0 and V0.
void SetInitialState();
// Points 2 to PointCount from the existing point 1.
void ComputeMotion();
// Point i from point i - 1 with the method of MethodCode; another code leaves point i.
void AdvanceStep(int16_t i);
// One step of method code methodCode by dt from p, with the model and parameters of
// SimState, into next; with a record, the step's stages are appended to it from the same
// computation. False, next left, for a code that computes nothing.
bool TakeStep(int16_t methodCode, const MotionPoint& p, double dt, MotionPoint& next,
              StepStages* stages = nullptr);

// One step from the point (x, v, t, a) by dt into the new point (xNew, vNew, tNew, aNew).
void EulerStep(double x, double v, double t, double a, double dt, double& xNew, double& vNew,
               double& tNew, double& aNew);
void RungeKutta2Step(double x, double v, double t, double a, double dt, double& xNew, double& vNew,
                     double& tNew, double& aNew);
void RungeKutta4Step(double x, double v, double t, double a, double dt, double& xNew, double& vNew,
                     double& tNew, double& aNew);
// steps steps of dt from p, in place, with the method of methodCode and the model and
// parameters of SimState; another method code leaves p. Gives the run's extent.
MotionExtent AdvanceSteps(int16_t methodCode, double dt, int32_t steps, MotionPoint& p);

// The rates of s at time t: rate.DX = s.V, rate.DV = TotalForce / Mass.
void PhaseRates(const PhasePoint& s, double t, PhaseRate& rate);

// ---------------------------------------------------------------- the steps
// The three methods' steps and the forces of the four models, written once for the
// computation of a whole motion, of one point, and of the convergence runs:
//   WithModelForce(SimState, [&](const auto& force) {          // the model's force, once
//     ComputeSeries<3>(force, SimState, 2, PointCount);       // a run of points, fourth order
//     MotionPoint n = MethodKernel<2>(force, p, dt, &stages);  // one step, and its stages
//   });
// A force is a small record of the parameters it reads (mass and coefficient, copied once
// a motion) whose call gives the total force in newtons at (x, v, t); the steps are
// templates over it, so that a whole motion runs as a plain loop of the formulas, with no
// call, switch or reload of a parameter inside. A caller that counts evaluations (the
// tests) wraps a force in one of its own.

// The resistance of each model at velocity v, with the coefficient b.
inline double ViscousResistance(double b, double v) {
  return (-b) * v;
}

// Zero inside the dead zone; beyond it b against the velocity. A NaN velocity lies in
// neither band and gives zero.
inline double FrictionResistance(double b, double v) {
  if (v > FrictionDeadZone) return -b;
  if (v < -FrictionDeadZone) return b;
  return 0.0;
}

inline double NewtonDragResistance(double b, double v) {
  return ((-b) * v) * std::fabs(v);
}

// The user-defined model, and a ModelCode outside 1 to 4: no resistance.
inline double NoResistance(double, double) {
  return 0.0;
}

// Gravity plus one model's resistance, gravity evaluated first.
template <double (*Resistance)(double b, double v)>
struct ModelForce {
  double mass;
  double damp;
  double operator()(double, double v, double) const {
    const double gravity = (-mass) * Gravity;
    return gravity + Resistance(damp, v);
  }
};

// Calls visit with the force of s's model, its parameters read once.
template <typename Visit>
inline void WithModelForce(const SimulationState& s, Visit&& visit) {
  const double m = s.Mass, b = s.DampCoef;
  switch (s.ModelCode) {
    case 1:
      return visit(ModelForce<ViscousResistance>{m, b});
    case 2:
      return visit(ModelForce<FrictionResistance>{m, b});
    case 3:
      return visit(ModelForce<NewtonDragResistance>{m, b});
    default:
      return visit(ModelForce<NoResistance>{m, b});
  }
}

// A stage appended to the caller's record; a full record takes no more.
inline void NoteStage(StepStages& stages, double t, const PhasePoint& state,
                      const PhaseRate& rate) {
  if (stages.count < 0 || stages.count >= MaxStages) return;
  stages.t[stages.count] = t;
  stages.state[stages.count] = state;
  stages.rate[stages.count] = rate;
  ++stages.count;
}

// Euler; the previous acceleration is not used.
template <typename Force>
inline MotionPoint EulerKernel(const Force& force, MotionPoint p, double dt, StepStages* stages) {
  const double x = p.x, v = p.v, t = p.t, m = force.mass;
  const double f = force(x, v, t);
  if (stages != nullptr) NoteStage(*stages, t, {x, v}, {v, f / m});
  MotionPoint n;
  n.x = x + dt * v;
  n.v = v + (dt * f) / m;
  n.t = t + dt;
  n.a = force(n.x, n.v, n.t) / m;
  return n;
}

// Midpoint form: the half step takes the stored acceleration a of the previous point, so
// a step costs two force evaluations.
template <typename Force>
inline MotionPoint RungeKutta2Kernel(const Force& force, MotionPoint p, double dt,
                                     StepStages* stages) {
  const double x = p.x, v = p.v, t = p.t, a = p.a, m = force.mass;
  const double th = t + dt * 0.5;
  const double xh = x + (v * 0.5) * dt;
  const double vh = v + (a * 0.5) * dt;
  const double ah = force(xh, vh, th) / m;
  if (stages != nullptr) {
    NoteStage(*stages, t, {x, v}, {v, a});
    NoteStage(*stages, th, {xh, vh}, {vh, ah});
  }
  MotionPoint n;
  n.t = t + dt;
  n.x = x + vh * dt;
  n.v = v + ah * dt;
  n.a = force(n.x, n.v, n.t) / m;
  return n;
}

// Classical fourth order: four rates, each k dt times one, and the acceleration of the new
// point. The previous acceleration is not used.
template <typename Force>
inline MotionPoint RungeKutta4Kernel(const Force& force, MotionPoint p, double dt,
                                     StepStages* stages) {
  const double x = p.x, v = p.v, t = p.t, m = force.mass;
  const double th = t + dt / 2;
  const double r1 = force(x, v, t) / m;
  const PhasePoint k1 = {dt * v, dt * r1};
  const PhasePoint s2 = {x + k1.X / 2, v + k1.V / 2};
  const double r2 = force(s2.X, s2.V, th) / m;
  const PhasePoint k2 = {dt * s2.V, dt * r2};
  const PhasePoint s3 = {x + k2.X / 2, v + k2.V / 2};
  const double r3 = force(s3.X, s3.V, th) / m;
  const PhasePoint k3 = {dt * s3.V, dt * r3};
  const double tf = t + dt;
  const PhasePoint s4 = {x + k3.X, v + k3.V};
  const double r4 = force(s4.X, s4.V, tf) / m;
  const PhasePoint k4 = {dt * s4.V, dt * r4};
  if (stages != nullptr) {
    NoteStage(*stages, t, {x, v}, {v, r1});
    NoteStage(*stages, th, s2, {s2.V, r2});
    NoteStage(*stages, th, s3, {s3.V, r3});
    NoteStage(*stages, tf, s4, {s4.V, r4});
  }
  MotionPoint n;
  n.x = (((x + k1.X / 6) + k2.X / 3) + k3.X / 3) + k4.X / 6;
  n.v = (((v + k1.V / 6) + k2.V / 3) + k3.V / 3) + k4.V / 6;
  n.t = tf;
  n.a = force(n.x, n.v, n.t) / m;
  return n;
}

// The step of method code 1, 2 or 3.
template <int16_t Method, typename Force>
inline MotionPoint MethodKernel(const Force& force, MotionPoint p, double dt,
                                StepStages* stages = nullptr) {
  static_assert(Method >= 1 && Method <= 3);
  if constexpr (Method == 1) return EulerKernel(force, p, dt, stages);
  if constexpr (Method == 2) return RungeKutta2Kernel(force, p, dt, stages);
  if constexpr (Method == 3) return RungeKutta4Kernel(force, p, dt, stages);
}

// Points first to last of s's series, each from the one before, by the method; the
// previous point is carried in registers, not read back from the series.
template <int16_t Method, typename Force>
inline void ComputeSeries(const Force& force, SimulationState& s, int16_t first, int16_t last) {
  const double dt = s.TimeStep;
  const int16_t p = first - 1;
  MotionPoint point = {s.Positions[p], s.Velocities[p], s.Times[p], s.Accelerations[p]};
  for (int16_t i = first; i <= last; ++i) {
    point = MethodKernel<Method>(force, point, dt);
    s.Positions[i] = point.x;
    s.Velocities[i] = point.v;
    s.Times[i] = point.t;
    s.Accelerations[i] = point.a;
  }
}

// ComputeSeries by method code; another code computes nothing.
template <typename Force>
inline void ComputeSeriesByCode(int16_t method, const Force& force, SimulationState& s,
                                int16_t first, int16_t last) {
  switch (method) {
    case 1:
      return ComputeSeries<1>(force, s, first, last);
    case 2:
      return ComputeSeries<2>(force, s, first, last);
    case 3:
      return ComputeSeries<3>(force, s, first, last);
    default:
      return;
  }
}
