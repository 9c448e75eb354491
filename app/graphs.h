// graphs.h - the position and velocity graphs and the animation column with its ball.
//
// Depends on: motion.h (the series, PlotDelay), exact.h (the exact curves), measurements.h
// (the measured points), menus.h
// (ReplotGraphs), the plotting toolkit (viewports, axes, automatic scaling).
#pragma once

#include <cstdint>

#include "toolkit/ui/shortstring.h"

struct AxisText {
  ShortString<80> horizontal;
  ShortString<80> vertical;
};

constexpr int16_t GraphCount = 3;  // viewports and scales 1 to 3: position, velocity, ball

extern int16_t GraphColors[4];  // indexed 1 to 3: 10, 12, 15
extern AxisText AxisNames[7];   // indexed by viewport 1 to 6
extern AxisText AxisUnits[7];
constexpr double BallRadius = 0.5;

void ResetGraphs();  // program-start values, for a program started again in one process
void SetUpGraphs();
void DrawGraphs();
void DrawGraph(int16_t k);
void DrawSegment(int16_t k, int16_t i);
void DrawBall(double cx, double cy, double r, int16_t color);
void MoveBall(int16_t i);
// Both curves from point 1 to point n at once and the ball at point n, over graphs that
// DrawGraphs has just drawn afresh (n kept within 1 to PointCount).
void DrawRunTo(int16_t n);
// With ExactCurves on, the exact solution in graphs 1 and 2, under the numeric curves.
void DrawExactCurves();
// Where the model has a terminal speed inside the velocity scale, a dotted line at -vt
// with vt and the time constant beside it.
void DrawTerminalSpeed();
// The measured points (measurements.h) as marks on graphs 1 and 2, where their scales hold them.
void DrawMeasuredPoints();
void PollPause(int16_t n);
void Animate();
void ShowGraphs();
