// axes.cpp - lines, axes with tick marks and tick numbers, and titles; see axes.h.
#include "toolkit/plot/axes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/platform.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/devices.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/settings.h"
#include "toolkit/ui/strip.h"
#include "toolkit/ui/templates.h"

namespace {

constexpr double MaxIntervals = 100;
constexpr double TickFraction = 0.02;  // of the scale's range across the axis
constexpr double EdgeSlack = 1e-6;     // of a tick size
constexpr int16_t XLabelGap = 6;       // pixels from the bottom edge to the label's top
constexpr int16_t YLabelGap = 5;       // pixels from the label's end to the left edge

// hi - lo times factor, also where hi - lo alone overflows (bounds of opposite sign near
// the largest real).
double Span(double lo, double hi, double factor) {
  double range = hi - lo;
  if (std::isinf(range) && std::isfinite(lo) && std::isfinite(hi)) return factor * hi - factor * lo;
  return factor * range;
}

// (hi - lo) / tic, guarded in the same way; a tick size of zero makes countless ticks.
double Intervals(double lo, double hi, double tic) {
  if (tic == 0) return std::numeric_limits<double>::infinity();
  double range = hi - lo;
  if (std::isinf(range) && std::isfinite(lo) && std::isfinite(hi)) return hi / tic - lo / tic;
  return range / tic;
}

bool TooManyTicks(const ScaleRec& s, double xTic, double yTic) {
  return Intervals(s.xMin, s.xMax, xTic) > MaxIntervals ||
         Intervals(s.yMin, s.yMax, yTic) > MaxIntervals;
}

int16_t DecimalsFor(double tic) {
  if (tic >= 1) return 0;
  if (tic >= 0.1) return 1;
  if (tic >= 0.01) return 2;
  // From 0.001 to 0.01, and the finer tick sizes, whose labels keep three decimals.
  return 3;
}

// Whether text reads as t to within a thousandth of the tick size.
bool ReadsAs(const char* text, double t, double tic) {
  char* end = nullptr;
  const double read = std::strtod(text, &end);
  return end != text && std::fabs(read - t) <= std::fabs(tic) * 1e-3;
}

// "1.50e+06" as "1.5e6": no '+', no leading zeros in the exponent, none at the mantissa's end.
void TidyExponent(char* text, size_t size) {
  char* e = std::strchr(text, 'e');
  if (e == nullptr) return;
  const int power = std::atoi(e + 1);
  char* mantissaEnd = e;
  if (std::strchr(text, '.') != nullptr) {
    while (mantissaEnd[-1] == '0') --mantissaEnd;
    if (mantissaEnd[-1] == '.') --mantissaEnd;
  }
  const size_t used = static_cast<size_t>(mantissaEnd - text);
  std::snprintf(mantissaEnd, size - used, "e%d", power);
}

// "1.5e6" as "15e5": the mantissa's digits as a whole number, the exponent lowered by as
// many places.
void WholeMantissa(const char* tidy, char* out, size_t size) {
  const char* point = std::strchr(tidy, '.');
  const char* e = std::strchr(tidy, 'e');
  if (point == nullptr || e == nullptr) {
    std::snprintf(out, size, "%s", tidy);
    return;
  }
  const int places = static_cast<int>(e - point - 1);
  std::snprintf(out, size, "%.*s%.*se%d", static_cast<int>(point - tidy), tidy, places, point + 1,
                std::atoi(e + 1) - places);
}

// t as an exponent with the fewest significant digits that read true ("2e6", "1.5e6",
// "3e-4"), or with a whole mantissa where the decimal point would make it too wide
// ("-15e5" for -1.5e6); blanks before it up to width, as the fixed-point field has. Empty
// when neither fits: a tick of 999990 by 10 has no true label of five characters, and is
// left without one rather than given a false one.
TickLabel ExponentLabel(double t, double tic, int16_t width) {
  char tidy[40] = "", whole[40] = "";
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(tidy, sizeof tidy, "%.*e", digits - 1, t);
    TidyExponent(tidy, sizeof tidy);
    if (ReadsAs(tidy, t, tic)) break;
  }
  WholeMantissa(tidy, whole, sizeof whole);
  const char* shown =
      std::strlen(tidy) > TickLabelWidth && std::strlen(whole) < std::strlen(tidy) ? whole : tidy;
  TickLabel label;
  if (std::strlen(shown) > TickLabelWidth) return label;
  for (int i = static_cast<int>(std::strlen(shown)); i < width; ++i) label.Append(' ');
  label.Append(shown);
  return label;
}

// The label as the fixed-point field of width and decimals when it fits the label's five
// characters and reads true; else (10000000 by 1000000, 0.0003 by 0.0001) as an exponent.
TickLabel FormatLabel(double t, double tic, int16_t width, int16_t decimals) {
  const ShortString<80> fixed = RealToStr(t, width, decimals);
  if (fixed.size() <= static_cast<int>(TickLabelWidth) &&
      (!std::isfinite(t) || !std::isfinite(tic) || ReadsAs(fixed.c_str(), t, tic)))
    return TickLabel(fixed.c_str());
  return ExponentLabel(t, tic, width);
}

// Labels may stand outside the viewport, so they are drawn with clipping off.
void SetLabelViewport() {
  const ViewportRec& v = ViewportTable[Settings.CurrentViewport];
  SetViewPort(v.x1, v.y1, v.x2, v.y2, false);
}

// Centred under the tick, its top XLabelGap pixels below the bottom edge; the leading
// blanks of the field count in the centring.
void WriteXLabel(const ScaleRec& s, double t, double xTic) {
  SetLabelViewport();
  int16_t px, py;
  WorldToPixel(t, s.yMin, px, py);
  SetTextJustify(CenterText, TopText);
  OutTextXY(px, py + XLabelGap, XTickLabel(t, xTic).c_str());  // an empty label draws nothing
  SetTextJustify(LeftText, TopText);
}

// Ending YLabelGap pixels left of the left edge, level with the tick.
void WriteYLabel(const ScaleRec& s, double t, double yTic) {
  SetLabelViewport();
  int16_t px, py;
  WorldToPixel(s.xMin, t, px, py);
  SetTextJustify(RightText, CenterText);
  OutTextXY(px - YLabelGap, py, YTickLabel(t, yTic).c_str());
  SetTextJustify(LeftText, TopText);
}

// One tick position of an axis: its marks on both edges across the axis and its number.
struct TickAxis {
  const ScaleRec& scale;
  double tic;     // tick size along the axis
  double length;  // tick length across the axis, world units
  void (*visit)(const TickAxis& axis, double t);
};

void VisitXTick(const TickAxis& a, double t) {
  const ScaleRec& s = a.scale;
  PlotLine(t, s.yMin, t, s.yMin + a.length);
  PlotLine(t, s.yMax, t, s.yMax - a.length);
  WriteXLabel(s, t, a.tic);
}

void VisitYTick(const TickAxis& a, double t) {
  const ScaleRec& s = a.scale;
  PlotLine(s.xMin, t, s.xMin + a.length, t);
  PlotLine(s.xMax, t, s.xMax - a.length, t);
  WriteYLabel(s, t, a.tic);
}

// Whether t lies on this side of limit: at or below it for a rising run (step > 0), at
// or above it for a falling one. A tick beyond the edge by less than a millionth of a tick
// size counts as on it, so that rounding in the sums does not drop the tick of a bound that
// is a whole multiple of the tick size (1.2 + 0.1 + ... + 0.1 passes 1.8 by a little).
bool WithinRun(double t, double limit, double step) {
  const double slack = std::isfinite(step) ? step * EdgeSlack : 0;
  return step > 0 ? t - limit <= slack : t - limit >= slack;
}

// Ticks at origin, origin + step, ... (each the one before plus step) while within the
// run. The run also ends after MaxTicksPerRun ticks, or when adding step no longer moves t.
void TickRun(const TickAxis& axis, double origin, double step, double limit) {
  double t = origin;
  for (int32_t n = 0; n < MaxTicksPerRun && WithinRun(t, limit, step); ++n) {
    axis.visit(axis, t);
    double next = t + step;
    if (next == t) return;
    t = next;
  }
}

// Both runs from the origin; the tick at the origin is visited in each.
void DrawTicks(const TickAxis& axis, double origin, double lo, double hi) {
  TickRun(axis, origin, axis.tic, hi);
  TickRun(axis, origin, -axis.tic, lo);
}

// One edge of the Liang-Barsky cut: the line's parameter range [t0, t1] shrinks to the
// side of the edge where p t <= q; false when nothing of it is left.
bool CutAtEdge(double p, double q, double& t0, double& t1) {
  if (p == 0) return q >= 0;
  const double r = q / p;
  if (p < 0) {
    if (r > t1) return false;
    if (r > t0) t0 = r;
  } else {
    if (r < t0) return false;
    if (r < t1) t1 = r;
  }
  return true;
}

// The point at parameter t of the line from a to b; its ends exactly.
double PointAt(double a, double b, double t) {
  if (t == 0) return a;
  if (t == 1) return b;
  return a + t * (b - a);
}

}  // namespace

void PlotLine(double x1, double y1, double x2, double y2) {
  int16_t px1, py1, px2, py2;
  WorldToPixel(x1, y1, px1, py1);
  WorldToPixel(x2, y2, px2, py2);
  Line(px1, py1, px2, py2);
}

void PlotClippedLine(double x1, double y1, double x2, double y2) {
  if (!InTable(Settings.CurrentScale)) return;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  const ScaleRec& s = ScaleTable[Settings.CurrentScale];
  double t0 = 0, t1 = 1;
  if (!CutAtEdge(-dx, x1 - std::fmin(s.xMin, s.xMax), t0, t1) ||
      !CutAtEdge(dx, std::fmax(s.xMin, s.xMax) - x1, t0, t1) ||
      !CutAtEdge(-dy, y1 - std::fmin(s.yMin, s.yMax), t0, t1) ||
      !CutAtEdge(dy, std::fmax(s.yMin, s.yMax) - y1, t0, t1))
    return;
  PlotLine(PointAt(x1, x2, t0), PointAt(y1, y2, t0), PointAt(x1, x2, t1), PointAt(y1, y2, t1));
}

void DrawAxis(double x0, double y0, double xTic, double yTic) {
  SetTextStyle(Settings.TextFont, HorizDir, Settings.TextSize);
  if (!InTable(Settings.CurrentScale) || !InTable(Settings.CurrentViewport)) return;
  const ScaleRec& s = ScaleTable[Settings.CurrentScale];
  if (TooManyTicks(s, xTic, yTic)) {
    ShowErrorMessage("Error in ticSize or Scale Selection");
    WaitKey();
    return;
  }
  PlotLine(x0, s.yMin, x0, s.yMax);
  PlotLine(s.xMin, y0, s.xMax, y0);
  if (xTic > 0)
    DrawTicks({s, xTic, Span(s.yMin, s.yMax, TickFraction), VisitXTick}, x0, s.xMin, s.xMax);
  if (yTic > 0)
    DrawTicks({s, yTic, Span(s.xMin, s.xMax, TickFraction), VisitYTick}, y0, s.yMin, s.yMax);
}

// Width 3 up to a tick size of 10, width 4 above it.
TickLabel XTickLabel(double t, double xTic) {
  return FormatLabel(t, xTic, xTic > 10 ? 4 : 3, DecimalsFor(xTic));
}

TickLabel YTickLabel(double t, double yTic) {
  return FormatLabel(t, yTic, 4, DecimalsFor(yTic));
}

namespace {

struct LabelAnchor {
  int x, y, direction;
};

// d = MaxX div 30 is the distance from the viewport's edge, horizontally and vertically.
LabelAnchor AnchorOf(LabelPosition position) {
  const ViewportRec& v = ViewportTable[Settings.CurrentViewport];
  const int w = v.x2 - v.x1;
  const int h = v.y2 - v.y1;
  const int d = GetMaxX() / 30;
  const LabelAnchor anchors[] = {
      {-2 * d, h / 2, VertDir}, {w + d, h / 2, VertDir}, {w / 2, -d, HorizDir},
      {w / 2, h + d, HorizDir}, {w / 2, d, HorizDir},
  };
  return anchors[position];
}

}  // namespace

void PutLabel(LabelPosition position, const char* text) {
  if (position > LabelInside || !InTable(Settings.CurrentViewport)) return;
  const LabelAnchor a = AnchorOf(position);
  SetLabelViewport();
  SetTextJustify(CenterText, CenterText);
  SetTextStyle(Settings.TextFont, a.direction, Settings.TextSize);
  OutTextXY(a.x, a.y, ShortString<80>(text).c_str());
  SetTextJustify(LeftText, TopText);
  SetTextStyle(Settings.TextFont, HorizDir, Settings.TextSize);
}

// A line of text is 8 x TextSize pixels high, and lines stand 2 x TextSize pixels apart.
void PutLabelLine(LabelPosition position, int16_t line, const char* text) {
  if (position < LabelAbove || position > LabelInside || !InTable(Settings.CurrentViewport)) return;
  const LabelAnchor a = AnchorOf(position);
  SetLabelViewport();
  SetTextJustify(CenterText, CenterText);
  SetTextStyle(Settings.TextFont, HorizDir, Settings.TextSize);
  OutTextXY(a.x, a.y + line * 10 * Settings.TextSize, ShortString<80>(text).c_str());
  SetTextJustify(LeftText, TopText);
}
