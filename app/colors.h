// colors.h - the colours of what the program draws beside the position and velocity curves
// and the ball (light green 10, light red 12, white 15) and their light grey frames (7):
// one table, in which no two share a colour and none takes one of those. On a two-colour
// display, where every colour shows as white, each has its own line style instead.
//
// Usage:
//   UseCurveStyle(ExactCurve);   // colour and line style for the lines that follow
//   PlotLine(...);
//   EndCurveStyle();             // solid lines again, for axes and frames
//
// Depends on: the platform (SetColor, SetLineStyle, GetMaxColor). Performs no allocation.
#pragma once

#include <cstdint>

enum CurveKind : int16_t {
  ExactCurve,         // the exact solution under the numeric curves
  MeasuredPoints,     // a class's own measurements
  MethodStages,       // a method's stages in one step (step mode's magnified view)
  KineticCurve,       // the energy screen: kinetic energy
  PotentialCurve,     // potential energy
  TotalCurve,         // their sum
  EnergyErrorCurve,   // the method's energy error
  EnergyLossCurve,    // the energy resistance took from the exact motion
  TerminalSpeedLine,  // the terminal speed in the velocity graph
  CurveKinds,
};

struct CurveStyle {
  int16_t color;
  uint16_t pattern;          // on 16 colours: solid but for the dotted terminal speed
  uint16_t twoColorPattern;  // on two colours, where the colour does not show
};

extern const CurveStyle CurveStyles[CurveKinds];

// The drawing colour and line style of kind on the display in use.
void UseCurveStyle(CurveKind kind);
void EndCurveStyle();
