// graphs.h - the position and velocity graphs, the animation column with its ball, and
// the Graphs branch of the main loop with the graph menu.
//
// Depends on: motion.h (the series, PlotDelay), exact.h (the exact curves), the plotting toolkit
// (viewports, axes, automatic scaling), the menu bar; measure.h and help.h for the graph menu's
// items.
#pragma once

#include <cstdint>

#include "toolkit/ui/shortstring.h"

struct AxisText {
  ShortString<80> horizontal;
  ShortString<80> vertical;
};

constexpr int16_t GraphCount = 3;  // viewports and scales 1 to 3: position, velocity, ball

extern int16_t GraphColors[4];  // indexed 1 to 3: 10, 12, 15
extern int16_t ReplotGraphs;    // 1: the next drawing clears, rescales and draws axes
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
// With ExactCurves on, the exact solution in graphs 1 and 2, under the numeric curves.
void DrawExactCurves();
void PollPause(int16_t n);
void Animate();
void ShowGraphs();
// Main-menu item 2: the graphs, then the graph menu until Return.
void GraphsBranch();
