// fit.h - the resistance that best explains a measured motion: for one model and mass, the
// coefficient b and the initial position and velocity whose exact motion (exact.h) comes
// closest to the measured positions in least squares, from t = 0 at the first measurement.
// Model 4 (no resistance) fits X0 and V0 alone.
//
// The solve is Eigen's Levenberg-Marquardt (unsupported/Eigen/LevenbergMarquardt), started
// from a parabola through the points and a few coefficients of the size the data's speeds
// suggest; the best start wins. The standard error of each value comes from the Jacobian at
// the minimum and the residuals: the square roots of the diagonal of s^2 (J^T J)^-1, with
// s^2 the sum of the squared residuals over (points - values fitted).
//
// Usage:
//   FitResult fit;
//   if (!FitMeasurements(Measured, model, mass, fit)) ... say fit.Problem ...
//   ApplyFit(fit);  // SimState takes the fitted run; the motion is computed again
//
// Depends on: measurements.h, exact.h, motion.h, Eigen. A fit allocates (Eigen's matrices):
// it runs on request, never in the program's loops.
#pragma once

#include <cstdint>

#include "app/measurements.h"

struct FitResult {
  int16_t ModelCode;
  double B, BError;  // the coefficient and its standard error; NaN for model 4
  double X0, X0Error;
  double V0, V0Error;
  double Rms;         // m: the root mean square of the residuals
  int32_t Points;     // measurements fitted
  double Span;        // s: from the first measurement to the last
  char Problem[120];  // why the fit failed; empty when it succeeded
};

// Fits model (1 to 4) with the mass to the measurements; false, with Problem said, when the
// model or mass cannot be fitted, the solve does not converge or b comes out negative.
bool FitMeasurements(const MeasuredMotion& motion, int16_t model, double mass, FitResult& result);

// SimState takes the fitted run: the model, the coefficient (kept for model 4), X0, V0 and the
// time step that spreads the points over the measurements (span / (PointCount - 1)); then
// the initial state and the motion are computed again.
void ApplyFit(const FitResult& fit);
