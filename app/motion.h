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
// fixed arrays inside SimState. The steps themselves are in integrators.h.
#pragma once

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

// What one step computes on its way to the new point, for a caller that shows it; the
// method's own fields are written, the others left as they were.
struct StepStages {
  double force;      // Euler: the total force at the previous point, N
  MotionPoint half;  // second order: the half step, with its acceleration
  PhasePoint k[4];   // fourth order: k1 to k4, each a rate times dt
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
// With stages, the step's stages are written there too, from the same computation.
void AdvanceStep(int16_t i, StepStages* stages = nullptr);

// One step from the point (x, v, t, a) by dt into the new point (xNew, vNew, tNew, aNew).
void EulerStep(double x, double v, double t, double a, double dt, double& xNew, double& vNew,
               double& tNew, double& aNew);
void RungeKutta2Step(double x, double v, double t, double a, double dt, double& xNew, double& vNew,
                     double& tNew, double& aNew);
void RungeKutta4Step(double x, double v, double t, double a, double dt, double& xNew, double& vNew,
                     double& tNew, double& aNew);
// steps steps of dt from p, in place, with the method of methodCode and the model and
// parameters of SimState; another method code leaves p.
void AdvanceSteps(int16_t methodCode, double dt, int32_t steps, MotionPoint& p);

// The rates of s at time t: rate.DX = s.V, rate.DV = TotalForce / Mass.
void PhaseRates(const PhasePoint& s, double t, PhaseRate& rate);
