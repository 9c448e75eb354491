// stepmode.cpp - step mode: the run drawn up to the current point, the point's numbers on
// the message line, and the magnified view of the method's step from it to the next.
#include "app/stepmode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/colors.h"
#include "app/graphs.h"
#include "app/menus.h"
#include "platform/description.h"
#include "platform/language.h"
#include "platform/platform.h"
#include "toolkit/plot/axes.h"
#include "toolkit/plot/measure.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/devices.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/settings.h"
#include "toolkit/ui/strip.h"

namespace {

constexpr int16_t PageStep = 10;    // points that PgUp and PgDn move
constexpr int16_t FrameColor = 7;   // light grey: the view's frame, axes and tick numbers
constexpr int16_t PointColor = 15;  // white: the current point and the step it takes
constexpr int16_t NextColor = 12;   // light red, as the velocity curve: the next point
constexpr int16_t LegendColor = 7;  // the view's title
constexpr int MessageColumns = 78;  // characters of the message line that fit on the screen
// The stages share the colour table's one colour for them, so that none takes the colour
// of a curve drawn elsewhere; their line styles tell k1 to k4 (or Euler's slope, RK2's half
// step and the slope there) apart on every display, and the legend shows each style.
constexpr uint16_t StagePatterns[MaxStages] = {SolidLine, 0xFFC0, 0xCCCC, 0xFC30};
constexpr const char* StageNames[MaxStages] = {"k1", "k2", "k3", "k4"};
constexpr const char* MethodNames[4] = {"", "Euler", "RK2", "RK4"};

// ---------------------------------------------------------------- the message line

// Four significant digits, trailing zeros kept, so that 9.95 reads 9.950.
void FormatNumber(char* text, size_t size, double value) {
  if (std::isnan(value))
    std::snprintf(text, size, "nan");
  else if (std::isinf(value))
    std::snprintf(text, size, value > 0 ? "inf" : "-inf");
  else
    std::snprintf(text, size, "%#.4g", value);
  UseDecimalSeparator(text);
}

bool PointFinite(int16_t i) {
  return std::isfinite(SimState.Times[i]) && std::isfinite(SimState.Positions[i]) &&
         std::isfinite(SimState.Velocities[i]) && std::isfinite(SimState.Accelerations[i]);
}

void FormatReading(char* line, size_t size, int16_t i, const char* gap) {
  char t[32], x[32], v[32], a[32];
  FormatNumber(t, sizeof t, SimState.Times[i]);
  FormatNumber(x, sizeof x, SimState.Positions[i]);
  FormatNumber(v, sizeof v, SimState.Velocities[i]);
  FormatNumber(a, sizeof a, SimState.Accelerations[i]);
  std::snprintf(line, size, Tr("Point %d%s%st=%s s%sx=%s m%sv=%s m/s%sa=%s m/s^2"), i,
                PointFinite(i) ? "" : Tr(" is not finite:"), gap, t, gap, x, gap, v, gap, a);
}

// ---------------------------------------------------------------- the magnified view

// The velocities the view has to show, rounded out to whole multiples of a power of ten.
struct VelocityRange {
  double lo = 0;
  double hi = 0;
  bool found = false;  // a finite velocity has been seen
  double tic = 1;
};

void Include(VelocityRange& r, double v) {
  if (!std::isfinite(v)) return;
  if (!r.found) r = {v, v, true, 1};
  if (v < r.lo) r.lo = v;
  if (v > r.hi) r.hi = v;
}

// A tenth of the range added either side, then bounds on a power of ten that gives the range
// 2 to 20 ticks; a range of zero is widened by one unit either side first. False when the range
// cannot be formed (no finite velocity, or one so large that its neighbours round to it).
bool RoundOut(VelocityRange& r) {
  if (!r.found) return false;
  if (r.hi - r.lo == 0) {
    r.lo -= 1;
    r.hi += 1;
  }
  const double margin = (r.hi - r.lo) / 10;  // so that no point stands on the frame
  r.lo -= margin;
  r.hi += margin;
  const double range = r.hi - r.lo;
  if (!std::isfinite(range) || range <= 0) return false;
  r.tic = std::pow(10.0, std::floor(std::log10(range)));
  if (range / r.tic < 2) r.tic /= 5;
  r.lo = std::floor(r.lo / r.tic) * r.tic;
  r.hi = std::ceil(r.hi / r.tic) * r.tic;
  if (!std::isfinite(r.lo) || !std::isfinite(r.hi) || !(r.hi > r.lo)) return false;
  // Far from zero the bounds round to reals further apart than the ticks; one tick then.
  if (!((r.hi - r.lo) / r.tic <= 50)) r.tic = r.hi - r.lo;
  return true;
}

// What one view shows: the current point, the next one (if any) and the traced stages.
struct StepPicture {
  int16_t i;
  double t, v, dt;
  bool hasNext;
  double tNext, vNext;
  bool traced;
  StepStages stages;
};

StepPicture TakePicture(int16_t i) {
  StepPicture p{};
  p.i = i;
  p.t = SimState.Times[i];
  p.v = SimState.Velocities[i];
  p.dt = SimState.TimeStep;
  PhasePoint next{};
  p.traced = TraceStep(i, p.stages, next, p.tNext);
  p.hasNext = i < PointCount;
  if (p.traced)
    p.vNext = next.V;
  else if (p.hasNext) {
    p.tNext = SimState.Times[i + 1];
    p.vNext = SimState.Velocities[i + 1];
  }
  return p;
}

// Each slope is drawn a quarter of a step either side of the stage it is taken at.
double SlopeReach(const StepPicture& p) {
  return std::fabs(p.dt) / 4;
}

VelocityRange RangeOf(const StepPicture& p) {
  VelocityRange r;
  Include(r, p.v);
  if (p.hasNext) Include(r, p.vNext);
  for (int16_t s = 0; p.traced && s < p.stages.count; ++s) {
    const double v = p.stages.state[s].V;
    const double dv = p.stages.rate[s].DV * SlopeReach(p);
    Include(r, v);
    Include(r, v - dv);
    Include(r, v + dv);
  }
  return r;
}

// The rectangle of the view with its tick numbers and titles around it, in pixels.
void ClearStepArea() {
  const ViewportRec& v = ViewportTable[StepViewport];
  const int d = GetMaxX() / 30;
  const int left = v.x1 - 12 * 8 < 0 ? 0 : v.x1 - 12 * 8;
  SetViewPort(left, v.y1 - d - 6, v.x2 + 24, v.y2 + d + 6, true);
  ClearViewPort();
}

int16_t StageColor() {
  return CurveStyles[MethodStages].color;
}

void UseStageStyle(int16_t stage) {
  SetColor(StageColor());
  SetLineStyle(StagePatterns[stage]);
}

void Cross(double t, double v, int16_t color) {
  int16_t px, py;
  WorldToPixel(t, v, px, py);
  SetColor(color);
  Line(px - 3, py, px + 3, py);
  Line(px, py - 3, px, py + 3);
}

// A slope through (t, v), a quarter step either side, cut at the view's edges.
void Slope(const StepPicture& p, double t, double v, double dv, int16_t stage) {
  const double reach = SlopeReach(p);
  UseStageStyle(stage);
  PlotClippedLine(t - reach, v - dv * reach, t + reach, v + dv * reach);
  SetLineStyle(SolidLine);
}

// Euler: the one slope, taken at the current point, carried over the whole step.
void DrawEuler(const StepPicture& p) {
  const double dv = p.stages.rate[0].DV;
  UseStageStyle(0);
  PlotClippedLine(p.t, p.v, p.t + p.dt, p.v + dv * p.dt);
}

// RK2: the half step along the stored acceleration, the slope taken at its end, and the
// whole step along that slope.
void DrawMidpoint(const StepPicture& p) {
  const StepStages& s = p.stages;
  UseStageStyle(0);
  PlotClippedLine(s.t[0], s.state[0].V, s.t[1], s.state[1].V);
  Cross(s.t[1], s.state[1].V, StageColor());
  Slope(p, s.t[1], s.state[1].V, s.rate[1].DV, 1);
  SetColor(PointColor);
  PlotClippedLine(p.t, p.v, p.tNext, p.vNext);
}

// RK4: k1 to k4 as slopes at the stages they are taken at, and the weighted step.
void DrawFourStages(const StepPicture& p) {
  const StepStages& s = p.stages;
  for (int16_t k = 0; k < s.count; ++k) {
    Cross(s.t[k], s.state[k].V, StageColor());
    Slope(p, s.t[k], s.state[k].V, s.rate[k].DV, k);
  }
  SetColor(PointColor);
  PlotClippedLine(p.t, p.v, p.tNext, p.vNext);
}

struct LegendEntry {
  const char* text;
  int16_t color;
  uint16_t pattern;  // the sample line's before the text; 0: a cross, as the points are drawn
};

constexpr int SampleWidth = 16;  // pixels of the sample and the gap before its text
constexpr int SampleGap = 4;

int EntryWidth(const LegendEntry& e) {
  return SampleWidth + SampleGap + 8 * static_cast<int>(std::strlen(e.text));
}

// A short line in the entry's style, or a cross, half a text's height down from y.
void DrawSample(int x, int y, const LegendEntry& e) {
  SetColor(e.color);
  const int mid = y + 3;
  if (e.pattern == 0) {
    Line(x + SampleWidth / 2 - 3, mid, x + SampleWidth / 2 + 3, mid);
    Line(x + SampleWidth / 2, mid - 3, x + SampleWidth / 2, mid + 3);
    return;
  }
  SetLineStyle(e.pattern);
  Line(x, mid, x + SampleWidth - 1, mid);
  SetLineStyle(SolidLine);
}

// The entries side by side, centred under the view, below its tick numbers.
void DrawLegend(const LegendEntry* entries, int count) {
  const ViewportRec& v = ViewportTable[StepViewport];
  int width = 0;
  for (int n = 0; n < count; ++n) width += EntryWidth(entries[n]) + 16;
  width -= 16;
  SetViewPort(v.x1, v.y1, v.x2, v.y2, false);
  SetTextJustify(LeftText, TopText);
  SetTextStyle(Settings.TextFont, HorizDir, 1);
  int x = (v.x2 - v.x1 - width) / 2;
  const int y = v.y2 - v.y1 + GetMaxX() / 30 - 4;
  for (int n = 0; n < count; ++n) {
    DrawSample(x, y, entries[n]);
    SetColor(entries[n].color);
    OutTextXY(x + SampleWidth + SampleGap, y, entries[n].text);
    x += EntryWidth(entries[n]) + 16;
  }
}

void DrawLegendFor(const StepPicture& p) {
  if (!p.traced) return;
  const int16_t method = SimState.MethodCode;
  if (method == 1) {
    const LegendEntry e[] = {{Tr("slope at t"), StageColor(), StagePatterns[0]},
                             {Tr("next point"), NextColor, 0}};
    DrawLegend(e, 2);
  } else if (method == 2) {
    const LegendEntry e[] = {{Tr("half step"), StageColor(), StagePatterns[0]},
                             {Tr("slope there"), StageColor(), StagePatterns[1]},
                             {Tr("step"), PointColor, SolidLine}};
    DrawLegend(e, 3);
  } else {
    LegendEntry e[MaxStages + 1];
    for (int16_t k = 0; k < MaxStages; ++k) e[k] = {StageNames[k], StageColor(), StagePatterns[k]};
    e[MaxStages] = {Tr("weighted step"), PointColor, SolidLine};
    DrawLegend(e, MaxStages + 1);
  }
}

// Short enough to stand above the view without reaching the animation column's title.
void DrawTitle(const StepPicture& p) {
  char title[80];
  const int16_t method = SimState.MethodCode;
  if (!p.hasNext)
    std::snprintf(title, sizeof title, Tr("Point %d: the last point"), p.i);
  else if (!p.traced)
    std::snprintf(title, sizeof title, Tr("Method %d: no stages"), method);
  else
    std::snprintf(title, sizeof title, Tr("%s: step %d to %d, v(t)"), MethodNames[method], p.i,
                  p.i + 1);
  SelectViewport(StepViewport);
  SetColor(LegendColor);
  PutLabel(LabelAbove, title);
}

// A number with the decimals given, or in five significant digits where that would not fit
// left of the view (eleven characters).
void FormatTick(char* text, size_t size, double value, int decimals) {
  std::snprintf(text, size, "%.*f", decimals, value);
  if (std::strlen(text) > 11) std::snprintf(text, size, "%.5g", value);
  UseDecimalSeparator(text);
}

int DecimalsFor(double tic) {
  return std::clamp(static_cast<int>(-std::floor(std::log10(tic))), 0, 10);
}

// Written with clipping off, as the toolkit's tick numbers are: outside the viewport.
void WriteTick(double t, double v, int horizontal, int dx, int dy, const char* text) {
  int16_t px, py;
  WorldToPixel(t, v, px, py);
  const ViewportRec& vp = ViewportTable[StepViewport];
  SetViewPort(vp.x1, vp.y1, vp.x2, vp.y2, false);
  SetTextJustify(horizontal, horizontal == CenterText ? TopText : int{CenterText});
  OutTextXY(px + dx, py + dy, text);
  SetTextJustify(LeftText, TopText);
  SelectViewport(StepViewport);
}

// The view's own axes along its frame: the two times of the step below it, with as many
// decimals as tell them apart, and velocity ticks on both edges every tick size, numbered
// left of the view wherever a text's height lies between two numbers. The toolkit's tick
// numbers keep five characters, too few for a step's velocities.
void DrawViewAxes(double tMin, double tMax, const VelocityRange& r) {
  char low[32], high[32];
  int decimals = DecimalsFor(tMax - tMin);
  do {
    FormatTick(low, sizeof low, tMin, decimals);
    FormatTick(high, sizeof high, tMax, decimals);
  } while (std::strcmp(low, high) == 0 && ++decimals <= 9);
  SetColor(FrameColor);
  WriteTick(tMin, r.lo, CenterText, 0, 6, low);
  WriteTick(tMax, r.lo, CenterText, 0, 6, high);
  const ViewportRec& vp = ViewportTable[StepViewport];
  const int intervals = static_cast<int>(std::lround((r.hi - r.lo) / r.tic));
  const double pixelsPerTick = static_cast<double>(vp.y2 - vp.y1) / intervals;
  const int every = std::max(1, static_cast<int>(std::ceil(12 / pixelsPerTick)));
  const double mark = (tMax - tMin) * 0.02;
  for (int n = 0; n <= intervals; ++n) {
    const double v = r.lo + n * r.tic;
    PlotLine(tMin, v, tMin + mark, v);
    PlotLine(tMax, v, tMax - mark, v);
    if (n % every != 0) continue;
    char text[32];
    FormatTick(text, sizeof text, v, DecimalsFor(r.tic));
    WriteTick(tMin, v, RightText, -5, 0, text);
  }
}

// Time from t to t + dt, velocity around the point, the next one and the stages. A step of
// zero or not finite length, or velocities that form no range, leave the view empty.
void DrawStepView(int16_t i) {
  const StepPicture p = TakePicture(i);
  ClearStepArea();
  SetColor(FrameColor);
  OpenViewport(StepViewport);
  DrawTitle(p);
  VelocityRange r = RangeOf(p);
  const double tEnd = p.t + p.dt;
  if (!std::isfinite(p.t) || !std::isfinite(tEnd) || tEnd == p.t || !RoundOut(r)) return;
  const double tMin = std::fmin(p.t, tEnd), tMax = std::fmax(p.t, tEnd);
  DefineScale(StepViewport, tMin, tMax, r.lo, r.hi);
  DrawViewAxes(tMin, tMax, r);
  if (p.traced && SimState.MethodCode == 1) DrawEuler(p);
  if (p.traced && SimState.MethodCode == 2) DrawMidpoint(p);
  if (p.traced && SimState.MethodCode == 3) DrawFourStages(p);
  Cross(p.t, p.v, PointColor);
  if (p.hasNext) Cross(p.tNext, p.vNext, NextColor);
  DrawLegendFor(p);
}

// ---------------------------------------------------------------- moving and waiting

// The current point on the position and the velocity graph, where the curves end.
void MarkPoint(int16_t i) {
  for (int16_t k = 1; k <= 2; ++k) {
    SelectViewport(k);
    SelectScale(k);
    Cross(SimState.Times[i], k == 1 ? SimState.Positions[i] : SimState.Velocities[i], PointColor);
  }
}

// Both graphs and the ball up to point i, the view of its step and its numbers.
void ShowPoint(int16_t i) {
  HideMouse();
  DrawGraphs();
  DrawExactCurves();
  DrawTerminalSpeed();
  DrawRunTo(i);
  MarkPoint(i);
  DrawStepView(i);
  ShowMessage(PointReading(i).c_str());
  Description point{DescriptionKind::StepPoint};
  point.numbers[0] = i;
  point.numbers[1] = PointCount;
  point.reals[0] = SimState.Times[i];
  point.reals[1] = SimState.Positions[i];
  point.reals[2] = SimState.Velocities[i];
  point.reals[3] = SimState.Accelerations[i];
  Describe(point);
}

// A click inside the position or the velocity graph: the point nearest its time.
int16_t ClickTarget(int16_t current) {
  for (int16_t k = 1; k <= 2; ++k) {
    double wx = 0, wy = 0;
    bool inside = false;
    MouseToWorld(k, k, wx, wy, inside);
    if (inside) return NearestPoint(wx, current);
  }
  return current;
}

// One key or one click: the point it moves to; -1 for Esc. A key that is neither Esc nor
// a moving one stays; an extended key is read whole.
int16_t AwaitMove(int16_t current, ClickTracker& tracker) {
  ShowMouse();
  for (;;) {
    const bool keyWaiting = KeyPressed();
    int16_t x = 0, y = 0;
    if (PollClick(tracker, x, y)) return ClickTarget(current);
    if (!keyWaiting) continue;
    const uint8_t code = ReadKey();
    if (code == KeyEsc) return -1;
    if (code == 0) return StepTarget(current, ReadKey());
    return current;
  }
}

}  // namespace

int16_t StepTarget(int16_t current, uint8_t scan) {
  int target = current;
  if (scan == ScanRight) target = current + 1;
  if (scan == ScanLeft) target = current - 1;
  if (scan == ScanPgDn) target = current + PageStep;
  if (scan == ScanPgUp) target = current - PageStep;
  if (scan == ScanHome) target = 1;
  if (scan == ScanEnd) target = PointCount;
  if (target < 1) target = 1;
  if (target > PointCount) target = PointCount;
  return static_cast<int16_t>(target);
}

int16_t NearestPoint(double t, int16_t current) {
  int16_t best = current;
  double bestDistance = INFINITY;
  for (int16_t i = 1; i <= PointCount; ++i) {
    const double distance = std::fabs(SimState.Times[i] - t);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// Two spaces between the quantities while the line fits on the screen, else one.
ShortString<80> PointReading(int16_t i) {
  if (i < 1) i = 1;
  if (i > PointCount) i = PointCount;
  char line[200];
  FormatReading(line, sizeof line, i, "  ");
  if (std::strlen(line) > MessageColumns) FormatReading(line, sizeof line, i, " ");
  return ShortString<80>(line);
}

bool TraceStep(int16_t i, StepStages& stages, PhasePoint& next, double& tNext) {
  stages.count = 0;
  if (i < 1 || i >= PointCount) return false;
  const SimulationState& s = SimState;
  const MotionPoint from = {s.Positions[i], s.Velocities[i], s.Times[i], s.Accelerations[i]};
  MotionPoint to{};
  if (!TakeStep(s.MethodCode, from, s.TimeStep, to, &stages)) return false;
  next = {to.x, to.v};
  tNext = to.t;
  return true;
}

// Drawn afresh, as after Plot; Esc leaves the whole run drawn and the view gone.
void StepMode() {
  DefineViewport(StepViewport, 0.15, 0.43, 0.2, 0.8);
  ClearScreen();
  ReplotGraphs = 1;
  ClickTracker tracker;
  int16_t current = 1;
  ShowPoint(current);
  for (;;) {
    const int16_t target = AwaitMove(current, tracker);
    if (target < 0) break;
    if (target == current) continue;
    current = target;
    ShowPoint(current);
  }
  HideMouse();
  ClearScreen();
  DrawGraphs();
  DrawExactCurves();
  DrawTerminalSpeed();
  DrawRunTo(PointCount);
}
