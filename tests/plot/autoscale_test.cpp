// Automatic scaling: the scale formed from two series, the tick sizes and origins of the
// axes drawn, and series that hold what no sane motion gives (NaN, infinities, huge and
// tiny magnitudes), which must still give a scale that can be defined and axes that end.
#include "toolkit/plot/autoscale.h"

#include <gtest/gtest.h>

#include <algorithm>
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
constexpr int16_t Graph = 1;  // viewport and scale number

// Element 0 is never read: it holds a value that would spoil every range.
struct Data {
  double xs[402];
  double ys[402];
  int16_t count = 0;
};
Data Current;

// Series of the same length; a shorter one repeats its last value.
void SetData(const std::vector<double>& xs, const std::vector<double>& ys, int16_t count = -1) {
  Current = Data{};
  Current.xs[0] = Current.ys[0] = -1e9;
  size_t n = std::max(xs.size(), ys.size());
  for (size_t i = 0; i < n; ++i) {
    Current.xs[i + 1] = xs[std::min(i, xs.size() - 1)];
    Current.ys[i + 1] = ys[std::min(i, ys.size() - 1)];
  }
  Current.count = count >= 0 ? count : static_cast<int16_t>(n);
}

DrawingRun RunAutoScale() {
  return RunDrawing([] {
    PushKey('a');  // for the message of too many ticks
    AutoScale(Graph, Current.xs, Current.ys, Current.count);
  });
}

bool IsXLabel(const TextDrawn& t) {
  return !t.vertical && t.y == 236;  // 6 pixels below the bottom edge, row 230
}
bool IsYLabel(const TextDrawn& t) {
  return !t.vertical && t.y != 236 && t.x + 8 * static_cast<int>(t.text.size()) == 410;
}

// The distinct labels in the order first written.
std::vector<std::string> Labels(const DrawingRun& run, bool (*which)(const TextDrawn&)) {
  std::vector<std::string> texts;
  for (const TextDrawn& t : run.texts)
    if (which(t) && std::find(texts.begin(), texts.end(), t.text) == texts.end())
      texts.push_back(t.text);
  return texts;
}

TEST(AutoScale, RangesAreRoundedOutToTheirTickSize) {
  struct Case {
    const char* name;
    std::vector<double> xs, ys;
    ScaleRec scale;  // xMin, yMin, xMax, yMax
    std::vector<std::string> xLabels, yLabels;
  };
  const Case cases[] = {
      {"tick 10 on both axes",
       {0, 7, 20},
       {-3.2, 15.7},
       {0, -10, 20, 20},
       {"  0", " 10", " 20"},
       {"   0", "  10", "  20", " -10"}},
      {"range of exactly 10 keeps tick 1",
       {0, 3, 10},
       {0, 10},
       {0, 0, 10, 10},
       {"  0", "  1", "  2", "  3", "  4", "  5", "  6", "  7", "  8", "  9", " 10"},
       {"   0", "   1", "   2", "   3", "   4", "   5", "   6", "   7", "   8", "   9", "  10"}},
      {"range of 10.5 gives tick 10",
       {0, 10.5},
       {1, 2},
       {0, 1, 20, 2},
       {"  0", " 10", " 20"},
       {"   1", "   2"}},
      {"tenths, origin below the range",
       {0, 1},
       {1.25, 1.75},
       {0, 1.2, 1, 1.8},
       {"  0", "  1"},
       {" 1.2", " 1.3", " 1.4", " 1.5", " 1.6", " 1.7", " 1.8"}},
      {"all equal to 5: widened by one", {0, 1}, {5}, {0, 4, 1, 6}, {}, {"   4", "   5", "   6"}},
      {"all equal to 2.5: rounding out is enough",
       {0, 1},
       {2.5},
       {0, 2, 1, 3},
       {},
       {"   2", "   3"}},
      {"all negative",
       {0, 1},
       {-7, -2},
       {0, -7, 1, -2},
       {},
       {"  -7", "  -6", "  -5", "  -4", "  -3", "  -2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetData(c.xs, c.ys);
    DrawingRun run = RunAutoScale();
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(run.Wrote(TickError));
    EXPECT_EQ(Settings.CurrentScale, Graph);
    const ScaleRec& s = ScaleTable[Graph];
    EXPECT_NEAR(s.xMin, c.scale.xMin, 1e-12);
    EXPECT_NEAR(s.xMax, c.scale.xMax, 1e-12);
    EXPECT_NEAR(s.yMin, c.scale.yMin, 1e-12);
    EXPECT_NEAR(s.yMax, c.scale.yMax, 1e-12);
    if (!c.xLabels.empty()) {
      EXPECT_EQ(Labels(run, IsXLabel), c.xLabels);
    }
    EXPECT_EQ(Labels(run, IsYLabel), c.yLabels);
  }
}

// Rows of the horizontal axis: y = 0 inside the range, else the bottom edge.
TEST(AutoScale, AxesPassThroughTheOriginOrTheLowerEdge) {
  struct Case {
    std::vector<double> ys;
    int axisRow;   // a row that the horizontal axis covers from edge to edge
    int emptyRow;  // a row inside the viewport that it does not
  };
  const Case cases[] = {
      {{-3.2, 15.7}, 165, 131},  // scale -10 to 20: y = 0 is row 34 + Round(196 x 20 / 30)
      {{1.25, 1.75}, 230, 132},  // origin outside: along the bottom edge
      {{-7, -2}, 230, 132},
      {{-7, 0}, 34, 132},  // 0 as the upper bound is on the axis: along the top edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axisRow);
    SetData({-5, 5}, c.ys);
    DrawingRun run = RunDrawing([] {
      SetColor(15);
      OpenViewport(Graph);  // a white frame under the axes
      SetColor(InkColor);
      AutoScale(Graph, Current.xs, Current.ys, Current.count);
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(GetPixel(470, c.axisRow), InkColor);
    EXPECT_EQ(GetPixel(600, c.axisRow), InkColor);
    EXPECT_EQ(GetPixel(470, c.emptyRow), 0);
    // x from -5 to 5: the vertical axis stands at x = 0, column 415 + 112.
    EXPECT_EQ(GetPixel(527, 131), InkColor);
  }
}

// Ranges of a hundred millionth and of half a millionth, both below a millionth.
TEST(AutoScale, ATinyRangeIsWidenedAndRefusedByTheAxes) {
  for (double hi : {5.00000001, 5.0000005}) {
    SCOPED_TRACE(hi);
    SetData({5, hi}, {0, 1});
    DrawingRun run = RunAutoScale();
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.Wrote(TickError));
    EXPECT_TRUE(Labels(run, IsXLabel).empty());
    const ScaleRec& s = ScaleTable[Graph];
    EXPECT_NEAR(s.xMin, 4, 1e-6);
    EXPECT_NEAR(s.xMax, 6, 1e-6);
    EXPECT_EQ(Settings.CurrentScale, Graph);
  }
}

TEST(AutoScale, OnlyTheFirstCountPointsAreRead) {
  struct Case {
    int16_t count;
    double xMax;
  };
  // Points 1, 100, 20: one point gives a zero range around 1; none still reads point 1.
  for (const Case& c : {Case{1, 2}, Case{0, 2}, Case{2, 100}, Case{3, 100}}) {
    SCOPED_TRACE(c.count);
    SetData({1, 100, 20}, {0, 1}, c.count);
    DrawingRun run = RunAutoScale();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(ScaleTable[Graph].xMax, c.xMax);
  }
}

TEST(AutoScale, ScaleNumberOfTwentyIsFatal) {
  SetData({0, 1}, {0, 1});
  DrawingRun run = RunDrawing([] {
    PushKey('a');
    AutoScale(20, Current.xs, Current.ys, Current.count);
  });
  EXPECT_FALSE(run.finished);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.Wrote("Error in scale number 20.  sNum must be less than 20."));
}

// Whatever the series hold, the scale is defined with finite bounds and a finite range,
// and the axes end; values that are not finite are left out of the ranges.
TEST(AutoScale, AnySeriesGivesAScaleThatCanBeDefined) {
  struct Case {
    const char* name;
    std::vector<double> ys;
    bool refused;   // too many ticks for DrawAxis
    double lo, hi;  // the expected bounds, where they matter (NaN: any)
  };
  const double tiny = std::numeric_limits<double>::denorm_min();
  const Case cases[] = {
      {"NaN left out", {1, NaN, 3}, false, 1, 3},
      {"NaN first", {NaN, 1, 3}, false, 1, 3},
      {"infinities left out", {Inf, 2, -Inf, 4}, false, 2, 4},
      {"nothing finite ranges from -1 to 1", {NaN, Inf, -Inf}, false, -1, 1},
      {"all at 1e20, where one unit is lost", {1e20}, false, NaN, NaN},
      {"all at -1e300", {-1e300}, false, NaN, NaN},
      {"from -1e300 to 1e300", {-1e300, 1e300}, false, NaN, NaN},
      {"the largest reals", {-Largest, Largest}, false, NaN, NaN},
      {"all at the largest real", {Largest}, false, NaN, NaN},
      {"all at 2^53, where one unit rounds away", {9007199254740992.0}, false, NaN, NaN},
      {"a range below the precision of 1e20", {1e20, std::nextafter(1e20, Inf)}, false, NaN, NaN},
      {"all denormal", {1e-310}, false, 0, 1},
      {"the smallest range there is", {0, tiny}, true, -1, 1},
      {"ten thousandths", {0, 0.0005}, false, 0, 0.0005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetData({0, 1}, c.ys);
    DrawingRun run = RunAutoScale();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.Wrote(TickError), c.refused);
    const ScaleRec& s = ScaleTable[Graph];
    EXPECT_EQ(Settings.CurrentScale, Graph);
    EXPECT_TRUE(std::isfinite(s.yMin) && std::isfinite(s.yMax));
    EXPECT_LT(s.yMin, s.yMax);
    EXPECT_TRUE(std::isfinite(s.yMax - s.yMin));
    if (!std::isnan(c.lo)) {
      EXPECT_NEAR(s.yMin, c.lo, 1e-12);
    }
    if (!std::isnan(c.hi)) {
      EXPECT_NEAR(s.yMax, c.hi, 1e-12);
    }
    // Huge values may all show the same five characters: count the labels written.
    size_t written = 0;
    for (const TextDrawn& t : run.texts) written += IsYLabel(t);
    if (!c.refused) {
      EXPECT_GE(written, 2u);
    }
  }
}

// Three decimals would show every tick below 0.001 as "0.000": those take an exponent, and
// each label reads as its tick.
TEST(AutoScale, TicksFinerThanAThousandthReadTrue) {
  SetData({0, 1}, {0, 0.0005});
  DrawingRun run = RunAutoScale();
  ASSERT_TRUE(run.finished);
  std::vector<std::string> labels = Labels(run, IsYLabel);
  EXPECT_EQ(labels, (std::vector<std::string>{"0.000", "1e-4", "2e-4", "3e-4", "4e-4", "5e-4"}));
}

}  // namespace
