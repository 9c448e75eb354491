// graphs.cpp - the position and velocity graphs and the animation column.
#include "app/graphs.h"

#include <cmath>
#include <cstdio>

#include "app/colors.h"
#include "app/exact.h"
#include "app/measurements.h"
#include "app/menus.h"
#include "app/motion.h"
#include "platform/description.h"
#include "platform/platform.h"
#include "toolkit/plot/autoscale.h"
#include "toolkit/plot/axes.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/devices.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/settings.h"

// Their program-start values are set by ResetGraphs, the first thing the program does.
int16_t GraphColors[4];
AxisText AxisNames[7];
AxisText AxisUnits[7];

namespace {

constexpr int16_t AnimationGraph = 3;
constexpr int16_t FrameColor = 7;  // light grey: frames, axes and tick numbers of graphs 1 and 2
constexpr int LabelGap = 3;        // pixels between the terminal speed's line and its label
constexpr int LabelIndent = 4;     // pixels from the viewport's left edge to the label
// The legend under the animation column's title, the one title every display shows between
// the data screen and the graphs: yellow, or, where the display shows every colour as
// white, the dots the exact curve is drawn with there.
constexpr const char* ExactLegend[2] = {"yellow:", "exact"};
constexpr const char* ExactDotsLegend[2] = {"dots:", "exact"};

constexpr const char* Titles[GraphCount + 1] = {"", "X vs time", "V vs time", "Animation"};

// The series drawn upwards in graph k; the animation column shares the position graph's.
const double* VerticalSeries(int16_t k) {
  return k == 2 ? SimState.Velocities : SimState.Positions;
}

// The measured series of graph k (positions for the position graph and the animation column,
// velocities where the table has them), or nullptr.
const double* MeasuredSeries(int16_t k) {
  if (Measured.Count == 0 || (k == 2 && !Measured.HasVelocity)) return nullptr;
  return k == 2 ? Measured.Velocities : Measured.Positions;
}

// Graph k scaled to its run, and to its measured points too: the run's series with two more
// points, the corners of the points' range.
void ScaleGraph(int16_t k) {
  const double* measured = MeasuredSeries(k);
  if (measured == nullptr) {
    AutoScale(k, SimState.Times, VerticalSeries(k), PointCount);
    return;
  }
  static Series xs, ys;
  const double* vertical = VerticalSeries(k);
  for (int16_t i = 1; i <= PointCount; ++i) {
    xs[i] = SimState.Times[i];
    ys[i] = vertical[i];
  }
  double low = measured[0], high = measured[0];
  for (int32_t i = 1; i < Measured.Count; ++i) {
    low = measured[i] < low ? measured[i] : low;
    high = measured[i] > high ? measured[i] : high;
  }
  xs[PointCount + 1] = Measured.Times[0];
  ys[PointCount + 1] = low;
  xs[PointCount + 2] = Measured.Times[Measured.Count - 1];
  ys[PointCount + 2] = high;
  AutoScale(k, xs, ys, PointCount + 2);
}

// A measured point at pixel (px, py) of the viewport: a 3 x 3 square, or on a two-colour
// display, where every colour is white, a hollow 5 x 5 one whose inside is cleared, so that
// it stands apart from the curves.
void DrawMark(int16_t px, int16_t py) {
  if (GetMaxColor() > 1) {
    SetFillStyle(SolidFill, CurveStyles[MeasuredPoints].color);
    Bar(px - 1, py - 1, px + 1, py + 1);
    return;
  }
  SetColor(CurveStyles[MeasuredPoints].color);
  Rectangle(px - 2, py - 2, px + 2, py + 2);
  SetFillStyle(SolidFill, 0);
  Bar(px - 1, py - 1, px + 1, py + 1);
}

// A graph with axes, as scaled: its title, the names and units of its axes, their ranges.
void DescribeGraph(int16_t k) {
  if (k == AnimationGraph) return;
  const ScaleRec& s = ScaleTable[k];
  Description graph{DescriptionKind::Graph};
  graph.numbers[0] = k;
  graph.texts[0] = Titles[k];
  graph.texts[1] = AxisNames[k].horizontal.c_str();
  graph.texts[2] = AxisUnits[k].horizontal.c_str();
  graph.texts[3] = AxisNames[k].vertical.c_str();
  graph.texts[4] = AxisUnits[k].vertical.c_str();
  graph.reals[0] = s.xMin;
  graph.reals[1] = s.xMax;
  graph.reals[2] = s.yMin;
  graph.reals[3] = s.yMax;
  Describe(graph);
}

// When the animation has drawn the last point: the highest point and its time (the first
// of equal ones; points that are no number are passed over), and the last point's time,
// position and speed.
void DescribeSummary() {
  int16_t top = 0;
  for (int16_t i = 1; i <= PointCount; ++i)
    if (std::isfinite(SimState.Positions[i]) &&
        (top == 0 || SimState.Positions[i] > SimState.Positions[top]))
      top = i;
  Description summary{DescriptionKind::Summary};
  summary.reals[0] = top > 0 ? SimState.Times[top] : NAN;
  summary.reals[1] = top > 0 ? SimState.Positions[top] : NAN;
  summary.reals[2] = SimState.Times[PointCount];
  summary.reals[3] = SimState.Positions[PointCount];
  summary.reals[4] = std::fabs(SimState.Velocities[PointCount]);
  Describe(summary);
}

}  // namespace

void ResetGraphs() {
  GraphColors[1] = 10;
  GraphColors[2] = 12;
  GraphColors[3] = 15;
  for (AxisText& names : AxisNames) names = {};
  for (AxisText& units : AxisUnits) units = {};
}

void SetUpGraphs() {
  DefineViewport(1, 0.65, 1.0, 0.52, 0.93);
  DefineViewport(2, 0.65, 1.0, 0.05, 0.46);
  DefineViewport(3, 0.5, 0.56, 0.52, 0.93);
  AxisNames[1] = {"t", "x"};
  AxisUnits[1] = {"s", "m"};
  AxisNames[2] = {"t", "v"};
  AxisUnits[2] = {"s", "m/s"};
}

void DrawGraphs() {
  for (int16_t k = 1; k <= GraphCount; ++k) DrawGraph(k);
}

// The animation column is opened and scaled in the viewport colour, so that its frame,
// axes and tick numbers vanish into the black background and only the scale remains.
void DrawGraph(int16_t k) {
  if (k < 1 || k > GraphCount) return;
  SetColor(k == AnimationGraph ? Settings.ViewportColor : FrameColor);
  if (ReplotGraphs) {
    OpenViewport(k);
    ScaleGraph(k);
  } else {
    SelectViewport(k);
    SelectScale(k);
  }
  SetColor(GraphColors[k]);
  PutLabel(LabelBelow, Titles[k]);
  DescribeGraph(k);
}

void DrawSegment(int16_t k, int16_t i) {
  if (k < 1 || k > 2 || i < 2 || i > PointCount) return;
  SelectViewport(k);
  SelectScale(k);
  SetColor(GraphColors[k]);
  const double* s = VerticalSeries(k);
  PlotLine(SimState.Times[i - 1], s[i - 1], SimState.Times[i], s[i]);
}

// Both radii come from the scale, so the ball is half a time unit wide and half a position
// unit high on each side of its centre; pinning shrinks it at the top of the range.
void DrawBall(double cx, double cy, double r, int16_t color) {
  int16_t px, py, qx, qy;
  WorldToPixel(cx, cy, px, py);
  WorldToPixel(cx + r, cy + r, qx, qy);
  SetFillStyle(SolidFill, color);
  FillEllipse(px, py, qx - px, py - qy);
}

// For i = 2 the erasing blacks out a ball that was never drawn.
void MoveBall(int16_t i) {
  if (i < 2 || i > PointCount) return;
  SetColor(0);
  SelectViewport(AnimationGraph);
  SelectScale(AnimationGraph);
  const ScaleRec& s = ScaleTable[AnimationGraph];
  const double cx = (s.xMax + s.xMin) / 2;
  DrawBall(cx, SimState.Positions[i - 1], BallRadius, 0);
  SetColor(GraphColors[AnimationGraph]);
  DrawBall(cx, SimState.Positions[i], BallRadius, GraphColors[AnimationGraph]);
}

namespace {

// The ball at point n, over an animation column that DrawGraph has just cleared.
void PlaceBall(int16_t n) {
  SelectViewport(AnimationGraph);
  SelectScale(AnimationGraph);
  const ScaleRec& s = ScaleTable[AnimationGraph];
  SetColor(GraphColors[AnimationGraph]);
  DrawBall((s.xMax + s.xMin) / 2, SimState.Positions[n], BallRadius, GraphColors[AnimationGraph]);
}

}  // namespace

void DrawRunTo(int16_t n) {
  if (n < 1) n = 1;
  if (n > PointCount) n = PointCount;
  for (int16_t i = 2; i <= n; ++i) {
    DrawSegment(1, i);
    DrawSegment(2, i);
  }
  PlaceBall(n);
}

// A plain key pauses until the next one; an extended key is its 0 and its scan code, which
// the two reads consume whole, so it does not pause.
void PollPause(int16_t n) {
  for (int j = 1; j <= n; ++j) {
    if (!KeyPressed()) continue;
    ReadKey();
    WaitKey();
  }
}

void Animate() {
  for (int16_t i = 2; i <= PointCount; ++i) {
    DrawSegment(1, i);
    DrawSegment(2, i);
    MoveBall(i);
    PollPause(SimState.PlotDelay);
  }
}

// The exact solution at the times of the points, so that each of its segments stands
// beside the numeric one; on the scales of the numeric run, cut at their edges.
// A display of two colours draws it as a dot at each point instead, apart from the lines.
void DrawExactCurves() {
  if (!ExactCurves || !ComputeExactMotion()) return;
  const bool dots = GetMaxColor() < CurveStyles[ExactCurve].color;
  for (int16_t k = 1; k <= 2; ++k) {
    SelectViewport(k);
    SelectScale(k);
    UseCurveStyle(ExactCurve);
    const double* s = k == 2 ? ExactVelocities : ExactPositions;
    for (int16_t i = 2; i <= PointCount; ++i) {
      if (dots)
        PlotClippedLine(SimState.Times[i], s[i], SimState.Times[i], s[i]);
      else
        PlotClippedLine(SimState.Times[i - 1], s[i - 1], SimState.Times[i], s[i]);
    }
  }
  EndCurveStyle();
  SelectViewport(AnimationGraph);
  for (int16_t line = 0; line < 2; ++line)
    PutLabelLine(LabelBelow, static_cast<int16_t>(line + 1),
                 (dots ? ExactDotsLegend : ExactLegend)[line]);
}

// A line at -vt across the velocity graph, only where the scale holds it (never pinned to
// the frame); its label at the left, where the curve is still far from it, below the line
// unless that would leave the viewport.
void DrawTerminalSpeed() {
  double vt = 0, tau = 0;
  if (!TerminalSpeed(vt, tau)) return;
  SelectViewport(2);
  SelectScale(2);
  const ScaleRec& s = ScaleTable[2];
  if (!(-vt >= s.yMin && -vt <= s.yMax)) return;
  UseCurveStyle(TerminalSpeedLine);
  PlotLine(s.xMin, -vt, s.xMax, -vt);
  EndCurveStyle();
  int16_t px, py;
  WorldToPixel(s.xMin, -vt, px, py);
  const ViewportRec& v = ViewportTable[2];
  const int textHeight = 8 * Settings.TextSize;
  const int below = py + LabelGap;
  const int top = below + textHeight <= v.y2 - v.y1 ? below : py - LabelGap - textHeight;
  char label[64];
  std::snprintf(label, sizeof label, "vt=%#.4g m/s tau=%#.4g s", vt, tau);
  SetTextStyle(Settings.TextFont, HorizDir, Settings.TextSize);
  OutTextXY(LabelIndent, top, label);
}

// Inside the scale only: graphs drawn over, on an earlier run's scales, may not hold them all.
void DrawMeasuredPoints() {
  for (int16_t k = 1; k <= 2; ++k) {
    const double* measured = MeasuredSeries(k);
    if (measured == nullptr) continue;
    SelectViewport(k);
    SelectScale(k);
    const ScaleRec& s = ScaleTable[k];
    for (int32_t i = 0; i < Measured.Count; ++i) {
      const double t = Measured.Times[i], y = measured[i];
      if (t < s.xMin || t > s.xMax || y < s.yMin || y > s.yMax) continue;
      int16_t px, py;
      WorldToPixel(t, y, px, py);
      DrawMark(px, py);
    }
  }
}

// The measured points under the curves, which grow through them.
void ShowGraphs() {
  DrawGraphs();
  DrawExactCurves();
  DrawTerminalSpeed();
  DrawMeasuredPoints();
  Animate();
  DescribeSummary();
}
