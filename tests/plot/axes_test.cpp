// Axes and tick marks: tick values and runs, tick marks on the edges, label texts and their
// pixel places, the limit of 100 intervals, titles around the viewport, and tick runs that
// must end whatever the reals hold.
#include "toolkit/plot/axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/host.h"
#include "tests/plot/drawing_run.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/settings.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Largest = std::numeric_limits<double>::max();
const char* const TickError = "Error in ticSize or Scale Selection";

// The bottom edge of the graph viewport is row 230, so every x label's top is row 236; a
// y label ends 5 pixels left of the left edge (column 415), at column 410.
constexpr int XLabelTop = 236;
constexpr int YLabelEnd = 410;

bool IsXLabel(const TextDrawn& t) {
  return !t.vertical && t.y == XLabelTop;
}
bool IsYLabel(const TextDrawn& t) {
  return !t.vertical && t.y != XLabelTop && t.x + 8 * static_cast<int>(t.text.size()) == YLabelEnd;
}

std::vector<std::string> LabelTexts(const DrawingRun& run, bool (*which)(const TextDrawn&)) {
  std::vector<std::string> texts;
  for (const TextDrawn& t : run.texts)
    if (which(t)) texts.push_back(t.text);
  return texts;
}

// A scale set straight into the table, so that any reals can be tried.
void UseScale(double xMin, double xMax, double yMin, double yMax) {
  ScaleTable[1] = {xMin, yMin, xMax, yMax};
  Settings.CurrentScale = 1;
}

TEST(DrawAxis, TicksFromZeroToTenCarryWidthThreeLabelsCentredUnderTheirTicks) {
  DrawingRun run = RunDrawing([] {
    DefineScale(1, 0, 10, 0, 4);
    DrawAxis(0, 0, 1, 1);
  });
  ASSERT_TRUE(run.finished);
  // The rising run 0..10, then the falling run, which visits 0 again.
  EXPECT_EQ(LabelTexts(run, IsXLabel),
            (std::vector<std::string>{"  0", "  1", "  2", "  3", "  4", "  5", "  6", "  7", "  8",
                                      "  9", " 10", "  0"}));
  EXPECT_EQ(LabelTexts(run, IsYLabel),
            (std::vector<std::string>{"   0", "   1", "   2", "   3", "   4", "   0"}));
  // The tick of 5 stands at column 415 + 112; its 24-pixel label, blanks included, is
  // centred there.
  struct Place {
    std::string text;
    int x, y;
  };
  for (const Place& p : std::vector<Place>{
           {"  5", 515, 236}, {" 10", 627, 236}, {"   4", 378, 30}, {"   2", 378, 128}}) {
    SCOPED_TRACE(p.text);
    std::vector<TextDrawn> found = run.Texts(p.text);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].x, p.x);
    EXPECT_EQ(found[0].y, p.y);
    EXPECT_EQ(found[0].color, InkColor);
  }
}

TEST(DrawAxis, AxesPassThroughTheOriginAndTicksSitOnTheEdges) {
  DrawingRun run = RunDrawing([] {
    Settings.ViewportColor = 0;
    SetColor(15);
    OpenViewport(1);  // a white frame, so that the axes drawn over it show
    SetColor(InkColor);
    DefineScale(1, -3, 5, 0, 4);
    DrawAxis(0, 0, 1, 1);
  });
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(LabelTexts(run, IsXLabel),
            (std::vector<std::string>{"  0", "  1", "  2", "  3", "  4", "  5", "  0", " -1", " -2",
                                      " -3"}));
  EXPECT_EQ(LabelTexts(run, IsYLabel),
            (std::vector<std::string>{"   0", "   1", "   2", "   3", "   4", "   0"}));
  // x = 0 is column 415 + 84; y = 0 is the bottom edge, row 230, drawn over the frame.
  EXPECT_EQ(GetPixel(499, 130), InkColor);
  EXPECT_EQ(GetPixel(450, 230), InkColor);
  EXPECT_EQ(GetPixel(450, 34), 15);
  // The tick of x = 2 (column 555) is 4 pixels long on both edges and does not cross.
  EXPECT_EQ(GetPixel(555, 227), InkColor);
  EXPECT_EQ(GetPixel(555, 37), InkColor);
  EXPECT_EQ(GetPixel(555, 130), 0);
  // The tick of y = 2 (row 132) from the left and the right edge.
  EXPECT_EQ(GetPixel(418, 132), InkColor);
  EXPECT_EQ(GetPixel(636, 132), InkColor);
  EXPECT_EQ(GetPixel(450, 132), 0);
}

TEST(DrawAxis, HundredIntervalsAreDrawnAndMoreGiveTheMessage) {
  struct Case {
    double xMax;
    bool refused;
    size_t xLabels;  // label draws; the tick at the origin is written twice
  };
  for (const Case& c : {Case{100, false, 102}, Case{100.5, true, 0}}) {
    SCOPED_TRACE(c.xMax);
    static double xMax;
    xMax = c.xMax;
    DrawingRun run = RunDrawing([] {
      PushKey('a');
      DefineScale(1, 0, xMax, 0, 1);
      DrawAxis(0, 0, 1, 1);
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.Wrote(TickError), c.refused);
    EXPECT_EQ(LabelTexts(run, IsXLabel).size(), c.xLabels);
    EXPECT_EQ(LabelTexts(run, IsYLabel).size(), c.refused ? 0u : 3u);
    // The tick of x = 50 rises from the bottom edge at column 415 + 112 only when drawn.
    EXPECT_EQ(GetPixel(527, 228), c.refused ? 0 : InkColor);
  }
}

TEST(DrawAxis, LabelFormatFollowsTheTickSizeOfItsAxis) {
  struct Case {
    double t, tic;
    const char* x;
    const char* y;
  };
  const Case cases[] = {
      {5, 1, "  5", "   5"},
      {5, 9.99, "  5", "   5"},
      {50, 10, " 50", "  50"},  // exactly 10: x keeps width 3
      {50, 10.5, "  50", "  50"},
      {200, 100, " 200", " 200"},
      {-0.0, 1, "  0", "   0"},
      {1.2, 0.1, "1.2", " 1.2"},
      {-0.3, 0.5, "-0.3", "-0.3"},
      {0.05, 0.01, "0.05", "0.05"},
      {0.005, 0.001, "0.005", "0.005"},
      // Too wide for five characters, or not reading true in three decimals: an exponent,
      // with a whole mantissa where the point would make it too wide.
      {-0.005, 0.001, "-5e-3", "-5e-3"},
      {10000, 1000, "10000", "10000"},
      {-1000, 1000, "-1000", "-1000"},
      {100000, 10000, " 1e5", " 1e5"},
      {-10000, 10000, "-1e4", "-1e4"},
      {9e6, 1e6, " 9e6", " 9e6"},
      {1.5e6, 5e5, "1.5e6", "1.5e6"},
      {-1.5e6, 5e5, "-15e5", "-15e5"},
      {1e300, 1e299, "1e300", "1e300"},
      {0.0003, 0.0001, "3e-4", "3e-4"},
      {0.0003 + 1e-19, 0.0001, "3e-4", "3e-4"},  // a sum's rounding is no digit
      {2.5e-7, 1e-7, "25e-8", "25e-8"},
      {0, 1e-7, "0.000", "0.000"},
      // No true label of five characters: none, rather than a false one.
      {123456, 100000, "", ""},
      {999990, 10, "", ""},
      {-1.5e-300, 1e-300, "", ""},
      {NaN, 1, "nan", " nan"},
      {Inf, 1, "inf", " inf"},
      {-Inf, 1, "-inf", "-inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.t) + " by " + std::to_string(c.tic));
    EXPECT_EQ(XTickLabel(c.t, c.tic).view(), c.x);
    EXPECT_EQ(YTickLabel(c.t, c.tic).view(), c.y);
  }
}

// Scales and ticks that no sane caller passes: every run must end, within its bound.
TEST(DrawAxis, TickRunsEndWhateverTheRealsHold) {
  struct Case {
    const char* name;
    ScaleRec scale;  // xMin, yMin, xMax, yMax
    double x0, xTic;
    bool refused;
    size_t xLabels;
  };
  const Case cases[] = {
      {"origin so large that a tick does not move it", {0, 0, 10, 10}, 1e20, 1, false, 1},
      {"origin a thousand ticks below the range", {0, 0, 10, 10}, -1000, 1, false, 1011},
      {"origin far below the range", {0, 0, 10, 10}, -1e9, 1, false, MaxTicksPerRun},
      {"infinite origin", {0, 0, 10, 10}, Inf, 1, false, 1},
      {"NaN origin", {0, 0, 10, 10}, NaN, 1, false, 0},
      {"NaN tick size", {0, 0, 10, 10}, 0, NaN, false, 0},
      {"infinite tick size", {0, 0, 10, 10}, 0, Inf, false, 2},
      {"negative tick size", {0, 0, 10, 10}, 0, -1, false, 0},
      {"zero tick size", {0, 0, 10, 10}, 0, 0, true, 0},
      {"NaN bounds", {NaN, 0, NaN, 10}, 0, 1, false, 0},
      {"range beyond the largest real", {-Largest, 0, Largest, 10}, 0, 1e307, false, 36},
      {"infinite bounds", {-Inf, 0, Inf, 10}, 0, 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    static Case current;
    current = c;
    DrawingRun run = RunDrawing([] {
      PushKey('a');
      UseScale(current.scale.xMin, current.scale.xMax, current.scale.yMin, current.scale.yMax);
      DrawAxis(current.x0, 0, current.xTic, 1);
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.Wrote(TickError), c.refused);
    EXPECT_EQ(LabelTexts(run, IsXLabel).size(), c.xLabels);
    EXPECT_EQ(LabelTexts(run, IsYLabel).size(), c.refused ? 0u : 12u);
  }
}

TEST(PlotLine, EndPointsOutsideTheScaleArePinnedToTheEdge) {
  DrawingRun run = RunDrawing([] {
    DefineScale(1, 0, 10, 0, 10);
    SetColor(14);
    PlotLine(5, 5, 5, 1e300);  // ends on the top edge
    PlotLine(-Inf, 5, NaN, 5);
  });
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(GetPixel(527, 34), 14);
  EXPECT_EQ(GetPixel(527, 132), 14);
  EXPECT_EQ(GetPixel(527, 133), 0);
  // Infinities pin to an edge and NaN maps to the left edge: one dot at (415, 132).
  EXPECT_EQ(GetPixel(415, 132), 14);
  EXPECT_EQ(GetPixel(416, 132), 0);
}

// Scale 0..10 by 0..10 on the graph viewport: 22.4 pixels a unit across, 19.6 up.
TEST(PlotClippedLine, CutWhereTheLineLeavesTheScaleNotPinned) {
  DrawingRun run = RunDrawing([] {
    DefineScale(1, 0, 10, 0, 10);
    SetColor(14);
    PlotClippedLine(5, 5, 15, 25);   // leaves through the top edge at x = 7.5
    PlotClippedLine(11, 0, 12, 10);  // wholly right of the scale
    PlotClippedLine(-5, 2, 5, 2);    // enters through the left edge
    PlotClippedLine(1, NaN, 2, 3);
    PlotClippedLine(-Largest, 8, Largest, 8);
  });
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(GetPixel(527, 132), 14);        // (5, 5)
  EXPECT_EQ(GetPixel(583, 34), 14);         // (7.5, 10), where it crosses the top edge
  EXPECT_EQ(GetPixel(584, 33), 0);          // nothing beyond it, outside the viewport
  EXPECT_EQ(GetPixel(639, 34), InkColor);   // a pinned end would have reached the corner
  EXPECT_EQ(GetPixel(639, 132), InkColor);  // and run along the right edge
  EXPECT_EQ(GetPixel(415, 191), 14);        // (0, 2)
  EXPECT_EQ(GetPixel(471, 191), 14);        // (2.5, 2)
  EXPECT_EQ(GetPixel(415, 73), InkColor);   // the line whose length overflows is not drawn
}

// Titles on a 224 x 196 viewport with its corner at (100, 100); d = 639 div 30 = 21.
TEST(PutLabel, TitlesAreCentredOnTheirAnchors) {
  struct Case {
    LabelPosition position;
    bool vertical;
    int cx, cy;  // centre of the text, relative to the viewport's corner
  };
  const Case cases[] = {
      {LabelLeft, true, -42, 98},    {LabelRight, true, 245, 98},   {LabelAbove, false, 112, -21},
      {LabelBelow, false, 112, 217}, {LabelInside, false, 112, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.position));
    static LabelPosition position;
    position = c.position;
    DrawingRun run = RunDrawing([] {
      ViewportTable[2] = {100, 100, 324, 296};
      SelectViewport(2);
      PutLabel(position, "X vs time");
      OutTextXY(0, 0, "after");
    });
    ASSERT_TRUE(run.finished);
    std::vector<TextDrawn> title = run.Texts("X vs time");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].vertical, c.vertical);
    // The text is 72 x 8 pixels; upward text is reported by its lowest character.
    int cx = title[0].x + (c.vertical ? 4 : 36) - 100;
    int cy = title[0].y + (c.vertical ? -28 : 4) - 100;
    EXPECT_EQ(cx, c.cx);
    EXPECT_EQ(cy, c.cy);
    // Afterwards text is horizontal, justified left and top, in the viewport's rectangle.
    std::vector<TextDrawn> after = run.Texts("after");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FALSE(after[0].vertical);
    EXPECT_EQ(after[0].x, 100);
    EXPECT_EQ(after[0].y, 100);
  }
}

TEST(PutLabel, LongTextIsCutAndUnknownPositionsDrawNothing) {
  DrawingRun run = RunDrawing([] {
    PutLabel(LabelInside, std::string(100, 'x').c_str());
    PutLabel(5, "nowhere");
  });
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(run.Wrote(std::string(80, 'x')));
  EXPECT_FALSE(run.Wrote("nowhere"));
}

}  // namespace

// The line pattern is laid by position in the viewport: a curve of short segments, drawn
// in any order and between other lines, is dashed as one long line; a steep line is dashed
// along y. Solid again after SolidLine.
TEST(PlotLine, ADashedCurveOfShortSegmentsStaysDashed) {
  DrawingRun run = RunDrawing([] {
    SetColor(14);
    SetLineStyle(0xF0F0);
    for (int x = 30; x >= 0; x -= 2) {  // 16 segments of two pixels, right to left
      Line(x, 10, x + 1, 10);
      Line(x, 12, x + 1, 12);
    }
    Line(0, 20, 31, 20);
    Line(40, 16, 41, 47);
    SetLineStyle(SolidLine);
    Line(0, 30, 31, 30);
  });
  ASSERT_TRUE(run.finished);
  for (int n = 0; n < 32; ++n) {
    SCOPED_TRACE(n);
    const int dash = (n / 4) % 2 == 0 ? 14 : 0;
    EXPECT_EQ(dash, GetPixel(415 + n, 34 + 10));
    EXPECT_EQ(dash, GetPixel(415 + n, 34 + 12));
    EXPECT_EQ(dash, GetPixel(415 + n, 34 + 20));
    EXPECT_EQ(dash, GetPixel(415 + 40, 50 + n) + GetPixel(415 + 41, 50 + n));
    EXPECT_EQ(14, GetPixel(415 + n, 34 + 30));
  }
}
