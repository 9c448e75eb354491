// What the plotting toolkit promises to any program built on it, tried with values that the
// projectile program never uses (a coloured viewport interior, a scale numbered apart from
// its viewport, bounds that are not 0, scales that are not square), so that a fault its
// defaults would hide still shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "tests/plot/drawing_run.h"
#include "toolkit/plot/autoscale.h"
#include "toolkit/plot/axes.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/settings.h"

namespace {

constexpr int16_t Line = 14;  // the colour the lines below are drawn in

bool IsXLabel(const TextDrawn& t) {
  return !t.vertical && t.y == GraphViewport.y2 + 6;
}

std::vector<std::string> XLabels(const DrawingRun& run) {
  std::vector<std::string> texts;
  for (const TextDrawn& t : run.texts)
    if (IsXLabel(t)) texts.push_back(t.text);
  return texts;
}

// Over a screen painted light blue: the interior takes ViewportColor, the frame the drawing
// colour, and nothing outside changes.
TEST(AnyCaller, AViewportOpensInItsOwnColoursAndNoWider) {
  DrawingRun run = RunDrawing([] {
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    SetFillStyle(SolidFill, 9);
    Bar(0, 0, GetMaxX(), GetMaxY());
    Settings.ViewportColor = 5;
    SetColor(13);
    ViewportTable[7] = {50, 60, 150, 120};
    OpenViewport(7);
  });
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(Settings.CurrentViewport, 7);
  EXPECT_EQ(GetPixel(100, 90), 5);
  EXPECT_EQ(GetPixel(51, 61), 5);
  for (const auto& [x, y] : {std::pair{50, 60}, {150, 120}, {50, 120}, {150, 90}})
    EXPECT_EQ(GetPixel(x, y), 13) << x << "," << y;
  for (const auto& [x, y] : {std::pair{49, 90}, {151, 90}, {100, 59}, {100, 121}})
    EXPECT_EQ(GetPixel(x, y), 9) << x << "," << y;
}

// A scale is chosen apart from the viewport: viewport 7 (100 x 60 pixels) drawn on scale 3,
// x -20 to 30 and y 100 to 400; selecting the viewport again keeps the scale. The factor of
// pixels per unit is formed first on y as on x: 19.6 x 6.25 is 122.50000000000001 (123),
// where 6.25 / 10 x 196 would be 122.5 (122).
TEST(AnyCaller, WorldToPixelOnAScaleOfAnotherNumber) {
  DrawingRun run = RunDrawing([] {
    ViewportTable[7] = {50, 60, 150, 120};
    DefineScale(3, -20, 30, 100, 400);
    DefineScale(7, 0, 1, 0, 1);
    SelectViewport(7);
    SelectScale(3);
    SelectViewport(7);
  });
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(Settings.CurrentScale, 3);
  int16_t px = -1, py = -1;
  WorldToPixel(5, 250, px, py);
  EXPECT_EQ(px, 50);
  EXPECT_EQ(py, 30);
  ViewportTable[8] = {0, 0, 196, 196};
  SelectViewport(8);
  DefineScale(9, -3, 7, -3, 7);
  WorldToPixel(3.25, 0.75, px, py);
  EXPECT_EQ(px, 123);  // 19.6 x 6.25 from the left edge
  EXPECT_EQ(py, 123);  // and from the top
}

// AutoScale's tick size: a range of exactly 10 keeps ticks of 1 and one just above takes
// ticks of 10; a range of exactly 1 keeps ticks of 1. The axes stand at 0 where the scale
// holds it, else at the lower bound; far from 0 on x too, which the program's time never is.
TEST(AnyCaller, AutoScaleThresholdsAndOriginsAwayFromZero) {
  struct Case {
    const char* name;
    double x1, x2;
    ScaleRec scale;
    std::vector<std::string> labels;
  } const cases[] = {
      {
          "range 10",
          1000,
          1010,
          {1000, 0, 1010, 1},
          {},
      },
      {"range 10.5", 1000, 1010.5, {1000, 0, 1020, 1}, {"1000", "1010", "1020", "1000"}},
      {"range 1", -7.5, -6.5, {-8, 0, -6, 1}, {" -8", " -7", " -6", " -8"}},
      {"range 0.5",
       3.25,
       3.75,
       {3.2, 0, 3.8, 1},
       {"3.2", "3.3", "3.4", "3.5", "3.6", "3.7", "3.8", "3.2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    static double xs[3], ys[3];
    xs[1] = c.x1;
    xs[2] = c.x2;
    ys[1] = 0;
    ys[2] = 1;
    DrawingRun run = RunDrawing([] { AutoScale(1, xs, ys, 2); });
    ASSERT_TRUE(run.finished);
    const ScaleRec& s = ScaleTable[1];
    EXPECT_DOUBLE_EQ(s.xMin, c.scale.xMin);
    EXPECT_DOUBLE_EQ(s.xMax, c.scale.xMax);
    EXPECT_EQ(s.yMin, 0);
    EXPECT_EQ(s.yMax, 1);
    // Eleven ticks of 1 from the lower bound: their labels are too wide to list here.
    if (c.labels.empty())
      EXPECT_EQ(XLabels(run).size(), 12u);
    else
      EXPECT_EQ(XLabels(run), c.labels);
  }
}

// Each tick run ends at its edge of the scale, also where the sums of the tick size pass it
// by a rounding: -0.1 - 0.1 - 0.1 is below -0.3, 0.1 + 0.1 + 0.1 above 0.3.
TEST(AnyCaller, BothTickRunsReachTheirEdges) {
  DrawingRun run = RunDrawing([] {
    DefineScale(1, -0.3, 0.3, 0, 1);
    DrawAxis(0, 0, 0.1, 0.5);
  });
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(XLabels(run),
            (std::vector<std::string>{"0.0", "0.1", "0.2", "0.3", "0.0", "-0.1", "-0.2", "-0.3"}));
  // The marks of the y tick 0.5 (row 132) stand on the left and on the right edge.
  EXPECT_EQ(GetPixel(GraphViewport.x1 + 3, 132), InkColor);
  EXPECT_EQ(GetPixel(GraphViewport.x2 - 3, 132), InkColor);
}

// x 0 to 4 (56 pixels a unit) and y -100 to 50 (196 / 150 a unit): a line leaving through
// each edge is cut where it crosses it; a line pinned to the edge, or cut at another
// edge's bound, would run on along the edge.
TEST(AnyCaller, ClippedLinesOnAScaleThatIsNotSquare) {
  DrawingRun run = RunDrawing([] {
    DefineScale(1, 0, 4, -100, 50);
    SetColor(Line);
    PlotClippedLine(1, 0, 5, 100);     // top edge at (3, 50)
    PlotClippedLine(3, -50, 5, -30);   // right edge at (4, -40)
    PlotClippedLine(1, 20, -1, 10);    // left edge at (0, 15)
    PlotClippedLine(2, -90, 3, -130);  // bottom edge at (2.25, -100)
  });
  ASSERT_TRUE(run.finished);
  const int x0 = GraphViewport.x1, y0 = GraphViewport.y1;
  const struct {
    int x, y;
    bool drawn;
  } pixels[] = {
      {x0 + 168, y0, true},       {x0 + 190, y0, false},        // top
      {x0 + 224, y0 + 118, true}, {x0 + 224, y0 + 111, false},  // right
      {x0, y0 + 46, true},        {x0, y0 + 50, false},         // left
      {x0 + 126, y0 + 196, true}, {x0 + 150, y0 + 196, false},  // bottom
      {x0 + 56, y0 + 65, true},                                 // (1, 0)
  };
  for (const auto& p : pixels) EXPECT_EQ(GetPixel(p.x, p.y) == Line, p.drawn) << p.x << "," << p.y;
}

}  // namespace
