// exact.h - the exact solution of the motion model, in closed form, to set beside the
// numbers of the three methods: in the graphs (yellow curves), in the CSV table (columns)
// and in the orders of convergence.h.
//
// Each model has one function that gives the state (x, v) at time t >= 0 from (x0, v0)
// at t = 0, with k the resistance coefficient over the mass (b / m):
//   gravity alone  x'' = -g                 (model 4, any code outside 1 to 4, or b = 0)
//   viscous        x'' = -g - k v           (model 1)
//   friction       x'' = -g - k sign(v)     (model 2, the ideal law without the dead zone;
//                                            at rest it stays at rest once k >= g)
//   Newton drag    x'' = -g - k v |v|       (model 3)
// Friction and Newton drag are defined for k >= 0 only; a negative k pushes the body
// along its motion, which these closed forms do not follow.
//
// Usage:
//   ShowExactSolution();                     // --exact: the yellow curves, the columns
//   if (ExactProblem() == nullptr) {         // the parameters of SimState have a solution
//     ExactPoint p = ExactState(t);          // at one time
//     ComputeExactMotion();                  // or at the times of the 200 points
//     ... ExactPositions[i], ExactVelocities[i] ...
//   }
//
// Depends on: motion.h (SimState, Gravity, Series), numbers.h, options.h (the presets),
// table.h (the columns). Performs no allocation.
#pragma once

#include <cstdint>

#include "app/motion.h"

struct ExactPoint {
  double x;  // m
  double v;  // m/s
};

// Whether the graphs draw the exact solution under the numeric curves; 0 at program start.
extern int16_t ExactCurves;

// What --exact asks for: ExactCurves on, and the columns x_exact, v_exact, x_error and
// v_error (numeric - exact) added to the CSV table after its own, once.
void ShowExactSolution();

// The exact solution at the times of the points in SimState, filled by ComputeExactMotion.
extern Series ExactPositions;
extern Series ExactVelocities;

ExactPoint GravityExact(double x0, double v0, double t);
ExactPoint ViscousExact(double k, double x0, double v0, double t);
ExactPoint FrictionExact(double k, double x0, double v0, double t);
ExactPoint NewtonDragExact(double k, double x0, double v0, double t);
// The exact motion of a model code (1 viscous, 2 friction, 3 Newton drag, else gravity alone).
ExactPoint ModelExact(int16_t model, double k, double x0, double v0, double t);

// Why the parameters of SimState have no exact solution here ("the mass is 0", ...), or
// nullptr when they have one.
const char* ExactProblem();
// Whether the run of SimState means nothing beside the exact solution: a mass of 0, a step
// that is not above 0, or (when closedForm) a reason of ExactProblem. Writes into message
// what is wrong, naming the options that give the values ("needs a mass other than 0
// (--mass 0)"), and returns true; false when the comparison stands.
bool ComparisonRefused(bool closedForm, char* message, int size);
// For --exact: the motion the program starts with (the defaults and the presets) checked by
// ComparisonRefused with the closed form, as projectile-table --exact checks it: presets
// that have none are refused. Values typed later on the data screen only leave the curves
// out.
bool ExactCurvesRefused(char* message, int size);
// The exact state at time t of the motion SimState describes, from X0 and V0 at t = 0; NaNs
// where ExactProblem names a reason or t is negative.
ExactPoint ExactState(double t);
// ExactPositions and ExactVelocities at the times of points 1 to PointCount; false (and
// NaNs) when ExactProblem names a reason.
bool ComputeExactMotion();

// The speed vt (m/s) a falling body of the model of SimState approaches, and the time
// constant tau (s) of the approach: viscous vt = m g / b, tau = m / b; Newton drag
// vt = sqrt(m g / b), tau = vt / g. False for the other models, and unless m > 0, b > 0
// and both are finite.
bool TerminalSpeed(double& vt, double& tau);
