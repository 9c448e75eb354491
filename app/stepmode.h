// stepmode.h - step mode of the graph menu: the current run point by point, the keys or a
// click choosing the point, and beside the graphs a magnified view of the step that the
// method takes from the current point to the next, with the stages it computes on the way.
//
// Depends on: motion.h (the series, the method's step and its stages), graphs.h (the graphs
// and the ball), menus.h (ReplotGraphs), the plotting toolkit (viewports, scales, axes,
// mouse measuring), the toolkit's message line and mouse.
//
// Usage: the graph menu runs StepMode with the graphs on the screen; it returns on Esc with
// the whole run drawn. The other functions are its rules, for tests: the point a key moves
// to, the point nearest a time, the message line's reading and the step traced again.
// Nothing here allocates; StepMode blocks while it waits for a key or a click.
#pragma once

#include <cstdint>

#include "app/motion.h"
#include "toolkit/ui/shortstring.h"

// The magnified view's viewport and scale: clear of the numbers the graphs use.
constexpr int16_t StepViewport = 8;

void StepMode();
// The point that the extended key with this scan code moves to from point current: Right
// and Left one, PgDn and PgUp ten, End and Home the last and the first, kept within 1 to
// PointCount. Any other key stays.
int16_t StepTarget(int16_t current, uint8_t scan);
// The point whose time lies nearest t, the first of equals; current when no time is finite.
int16_t NearestPoint(double t, int16_t current);
// The message line for point i: its number, t, x, v and a in four significant digits.
ShortString<80> PointReading(int16_t i);
// The step from point i to the next, taken again by the method of MethodCode with its
// stages recorded; the new point goes to next and tNext, not into the series. False for a
// method code that computes nothing, and for the last point, which no step follows.
bool TraceStep(int16_t i, StepStages& stages, PhasePoint& next, double& tNext);
