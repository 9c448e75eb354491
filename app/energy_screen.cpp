// energy_screen.cpp - the energies against time in the two graph viewports.
#include "app/energy_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/colors.h"
#include "app/energy.h"
#include "app/exact.h"
#include "app/graphs.h"
#include "app/menus.h"
#include "app/motion.h"
#include "app/table.h"
#include "platform/description.h"
#include "platform/platform.h"
#include "toolkit/plot/autoscale.h"
#include "toolkit/plot/axes.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/settings.h"

namespace {

constexpr int16_t FrameColor = 7;   // light grey, as the graphs' frames and axes
constexpr int16_t TitleColor = 15;  // the curves' colours are the legend's
constexpr int MaxCurves = 3;
constexpr int LegendInset = 6;    // pixels from the frame, clear of the tick marks
constexpr int LegendSample = 16;  // pixels of line before a name: one whole line pattern
constexpr int LegendGap = 4;      // pixels between the sample and the name
constexpr int LegendRow = 10;     // pixels from one name to the next

struct EnergyCurve {
  CurveKind kind;
  const char* name;
  const double* series;
};

struct EnergyGraph {
  int16_t viewport;
  int16_t scale;
  const char* title;
  int count;
  EnergyCurve curves[MaxCurves];
};

EnergyGraph Graphs[2];

// The points of all curves of a graph one after another, so that AutoScale takes the range
// of all of them, and one more, the smallest energy worth a scale (EnergyFloor), a little
// above 0 J: the energy axis reaches down to zero, which shows the size of a drift, and an
// error or a loss that only the rounding makes (1e-13 J, say) lies flat at zero, where alone
// it would get a range too small for any ticks.
double AllTimes[MaxCurves * PointCount + 2];
double AllValues[MaxCurves * PointCount + 2];

// A thousandth of the largest energy of the upper graph, and never below 2e-6 J.
constexpr double SmallestEnergyRange = 2e-6;  // J
constexpr double NoticedShare = 0.001;

double EnergyFloor() {
  double largest = 0;
  for (int c = 0; c < Graphs[0].count; ++c)
    for (int16_t i = 1; i <= PointCount; ++i)
      if (std::isfinite(Graphs[0].curves[c].series[i]))
        largest = std::max(largest, std::fabs(Graphs[0].curves[c].series[i]));
  return std::max(NoticedShare * largest, SmallestEnergyRange);
}

void ChooseCurves(bool exact) {
  Graphs[0] = {1,
               UpperEnergyScale,
               "Energy (J) vs time (s)",
               3,
               {{KineticCurve, "kinetic", KineticEnergies},
                {PotentialCurve, "potential", PotentialEnergies},
                {TotalCurve, "total", TotalEnergies}}};
  if (exact)
    Graphs[1] = {2,
                 LowerEnergyScale,
                 "Error, loss (J) vs time (s)",
                 2,
                 {{EnergyErrorCurve, "E - E exact", EnergyErrors},
                  {EnergyLossCurve, "lost (exact)", EnergyLosses}}};
  else
    Graphs[1] = {
        2, LowerEnergyScale, "Total (J) vs time (s)", 1, {{TotalCurve, "total", TotalEnergies}}};
}

// As the graphs describe themselves: the title, the axes' names and units, their ranges.
void DescribeEnergyGraph(const EnergyGraph& g) {
  const ScaleRec& s = ScaleTable[g.scale];
  Description graph{DescriptionKind::Graph};
  graph.numbers[0] = g.viewport;
  graph.texts[0] = g.title;
  graph.texts[1] = AxisNames[g.scale].horizontal.c_str();
  graph.texts[2] = AxisUnits[g.scale].horizontal.c_str();
  graph.texts[3] = AxisNames[g.scale].vertical.c_str();
  graph.texts[4] = AxisUnits[g.scale].vertical.c_str();
  graph.reals[0] = s.xMin;
  graph.reals[1] = s.xMax;
  graph.reals[2] = s.yMin;
  graph.reals[3] = s.yMax;
  Describe(graph);
}

void ScaleGraph(const EnergyGraph& g, double floor) {
  AllTimes[1] = SimState.Times[1];
  AllValues[1] = floor;
  int16_t n = 1;
  for (int c = 0; c < g.count; ++c) {
    for (int16_t i = 1; i <= PointCount; ++i) {
      ++n;
      AllTimes[n] = SimState.Times[i];
      AllValues[n] = g.curves[c].series[i];
    }
  }
  SetColor(FrameColor);
  OpenViewport(g.viewport);
  AutoScale(g.scale, AllTimes, AllValues, n);
  SetColor(TitleColor);
  PutLabel(LabelBelow, g.title);
  DescribeEnergyGraph(g);
}

struct Box {
  int x1, y1, x2, y2;
};

// The points of the graph's curves that fall into the box, in pixels of its viewport.
int PointsIn(const EnergyGraph& g, const Box& box) {
  int n = 0;
  for (int c = 0; c < g.count; ++c) {
    for (int16_t i = 1; i <= PointCount; ++i) {
      int16_t px, py;
      WorldToPixel(SimState.Times[i], g.curves[c].series[i], px, py);
      n += px >= box.x1 && px <= box.x2 && py >= box.y1 && py <= box.y2;
    }
  }
  return n;
}

// The legend goes into the corner that the curves cross least: top right, top left, bottom
// right, bottom left, the first of the fewest.
Box LegendBox(const EnergyGraph& g) {
  size_t longest = 0;
  for (int c = 0; c < g.count; ++c) longest = std::max(longest, std::strlen(g.curves[c].name));
  const int w = LegendSample + LegendGap + static_cast<int>(longest) * 8 * Settings.TextSize;
  const int h = g.count * LegendRow;
  const ViewportRec& v = ViewportTable[g.viewport];
  const int left = LegendInset, right = v.x2 - v.x1 - LegendInset - w;
  const int top = LegendInset, bottom = v.y2 - v.y1 - LegendInset - h;
  const Box corners[] = {{right, top, right + w, top + h},
                         {left, top, left + w, top + h},
                         {right, bottom, right + w, bottom + h},
                         {left, bottom, left + w, bottom + h}};
  Box best = corners[0];
  int fewest = PointsIn(g, best);
  for (const Box& box : corners) {
    const int n = PointsIn(g, box);
    if (n < fewest) {
      fewest = n;
      best = box;
    }
  }
  return best;
}

// Each curve's name in its colour after a piece of line in its colour and style.
void DrawLegend(const EnergyGraph& g) {
  SelectViewport(g.viewport);
  SelectScale(g.scale);
  const Box box = LegendBox(g);
  SetTextStyle(Settings.TextFont, HorizDir, Settings.TextSize);
  for (int c = 0; c < g.count; ++c) {
    const int y = box.y1 + c * LegendRow;
    UseCurveStyle(g.curves[c].kind);
    Line(box.x1, y + 3, box.x1 + LegendSample - 1, y + 3);
    EndCurveStyle();
    OutTextXY(box.x1 + LegendSample + LegendGap, y, g.curves[c].name);
  }
}

void DrawSegments(const EnergyGraph& g, int16_t i) {
  SelectViewport(g.viewport);
  SelectScale(g.scale);
  for (int c = 0; c < g.count; ++c) {
    const double* s = g.curves[c].series;
    UseCurveStyle(g.curves[c].kind);
    PlotLine(SimState.Times[i - 1], s[i - 1], SimState.Times[i], s[i]);
  }
  EndCurveStyle();
}

void SetAxisTexts() {
  for (int16_t scale : {UpperEnergyScale, LowerEnergyScale}) {
    AxisNames[scale] = {"t", "E"};
    AxisUnits[scale] = {"s", "J"};
  }
}

}  // namespace

// Afresh, as Plot draws the graphs: the screen cleared, the ball's column opened again.
void ShowEnergyScreen() {
  ClearScreen();
  ReplotGraphs = 1;
  EnergyShown = 1;
  SetAxisTexts();
  ChooseCurves(ComputeEnergies() && ExactCurves);
  const double floor = EnergyFloor();
  for (const EnergyGraph& g : Graphs) ScaleGraph(g, floor);
  DrawGraph(3);
  for (const EnergyGraph& g : Graphs) DrawLegend(g);
  for (int16_t i = 2; i <= PointCount; ++i) {
    for (const EnergyGraph& g : Graphs) DrawSegments(g, i);
    MoveBall(i);
    PollPause(SimState.PlotDelay);
  }
}

int16_t ScaleShownIn(int16_t viewport) {
  if (EnergyShown && viewport == 1) return UpperEnergyScale;
  if (EnergyShown && viewport == 2) return LowerEnergyScale;
  return viewport;
}

bool WriteShownNumbers(std::FILE* out) {
  return EnergyShown ? WriteEnergyTable(out) : WriteTable(out);
}
