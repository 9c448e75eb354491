// integrators.h - the three methods' steps and the forces of the four models, written once
// for the computation of a whole motion, of one point, and of the convergence runs.
//
// Usage:
//   WithModelForce(SimState, [&](const auto& force) {          // the model's force, once
//     ComputeSeries<3>(force, SimState, 2, PointCount);       // a run of points, fourth order
//     MotionPoint n = MethodKernel<2>(force, p, dt, &stages);  // one step, and its stages
//   });
//
// A force is a small record of the parameters it reads (mass and coefficient, copied once
// a motion) whose call gives the total force in newtons at (x, v, t); the steps are
// templates over it, so that a whole motion runs as a plain loop of the formulas, with no
// call, switch or reload of a parameter inside. A caller that counts evaluations (the
// tests) wraps a force in one of its own. Allocates nothing.
#pragma once

#include <cmath>
#include <cstdint>

#include "app/motion.h"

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

// Euler; the previous acceleration is not used.
template <typename Force>
inline MotionPoint EulerKernel(const Force& force, MotionPoint p, double dt, StepStages* stages) {
  const double x = p.x, v = p.v, t = p.t, m = force.mass;
  const double f = force(x, v, t);
  if (stages != nullptr) stages->force = f;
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
  if (stages != nullptr) stages->half = {xh, vh, th, ah};
  MotionPoint n;
  n.t = t + dt;
  n.x = x + vh * dt;
  n.v = v + ah * dt;
  n.a = force(n.x, n.v, n.t) / m;
  return n;
}

// Classical fourth order: four rates, each times dt, and the acceleration of the new point.
// The previous acceleration is not used.
template <typename Force>
inline MotionPoint RungeKutta4Kernel(const Force& force, MotionPoint p, double dt,
                                     StepStages* stages) {
  const double x = p.x, v = p.v, t = p.t, m = force.mass;
  const double th = t + dt / 2;
  const PhasePoint k1 = {dt * v, dt * (force(x, v, t) / m)};
  const PhasePoint s2 = {x + k1.X / 2, v + k1.V / 2};
  const PhasePoint k2 = {dt * s2.V, dt * (force(s2.X, s2.V, th) / m)};
  const PhasePoint s3 = {x + k2.X / 2, v + k2.V / 2};
  const PhasePoint k3 = {dt * s3.V, dt * (force(s3.X, s3.V, th) / m)};
  const double tf = t + dt;
  const PhasePoint s4 = {x + k3.X, v + k3.V};
  const PhasePoint k4 = {dt * s4.V, dt * (force(s4.X, s4.V, tf) / m)};
  if (stages != nullptr) {
    stages->k[0] = k1;
    stages->k[1] = k2;
    stages->k[2] = k3;
    stages->k[3] = k4;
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
