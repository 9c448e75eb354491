// Measure mode's pieces: which graph a click belongs to, and the line that shows it.
#include "app/measure.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "app/graphs.h"
#include "app/menus.h"
#include "tests/support/program_runner.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/ports.h"

namespace {

// LocatingProgram takes no arguments and returns nothing, so a test hands it input through these
// globals and reads the results here after the run. Each run clears the list first.
std::vector<ClickResult> Located;
// Set before the run to the number of click lines in the script, since LocateClick is called
// exactly this many times.
int ClicksToLocate = 0;
bool OverlapGraphs = false;  // viewport 2 laid over viewport 1
ClickResult ToShow{};

// The graph viewports of a 640 x 480 screen with the default motion's scales.
void LocatingProgram() {
  ResetToolkit();
  ResetGraphs();
  ResetMenus();
  Located.clear();
  StartGraphics();
  SetUpGraphs();
  DefineScale(1, 0, 10, -100, 100);
  DefineScale(2, 0, 10, -60, 40);
  DefineScale(3, 0, 10, -100, 100);
  // With both entries equal, a click inside them fits graph 1 and graph 2 alike, and only the
  // order of the search decides.
  if (OverlapGraphs) ViewportTable[2] = ViewportTable[1];
  for (int n = 0; n < ClicksToLocate; ++n) Located.push_back(LocateClick());
}

void ShowingProgram() {
  ResetToolkit();
  StartGraphics();
  ShowMeasurement(ToShow);
}

// The text drawn last in the run, or "(nothing)" when none was drawn, so that a failed comparison
// stays readable.
std::string Shown(const ScriptRun& run) {
  std::vector<DrawnText> texts = DrawnTexts(run);
  return texts.empty() ? "(nothing)" : texts.back().text;
}

class MeasureMode : public ::testing::Test {
 protected:
  // The flag is a global and would otherwise carry over into the next test that runs
  // LocatingProgram.
  void TearDown() override { OverlapGraphs = false; }
};

}  // namespace

// A click outside every graph keeps the scale of viewport 3, extended past its edges. That port
// spans x 320 to 358 and y 34 to 230, so (100, 300) gives (100 - 320) * 10 / 38 = -57.89 and 100 -
// (300 - 34) * 200 / 196 = -171.43.
TEST_F(MeasureMode, ClickBelongsToTheFirstGraphThatHoldsIt) {
  struct {
    int x, y;
    bool outside;
    const char* names[2];
    const char* units[2];
    double wx, wy;
  } const cases[] = {
      {415, 34, false, {"t", "x"}, {"s", "m"}, 0, 100},      // the corner pixel is inside
      {639, 455, false, {"t", "v"}, {"s", "m/s"}, 10, -60},  // the velocity graph's corner
      {358, 230, false, {"", ""}, {"", ""}, 10, -100},       // the animation column
      {100, 300, true, {"", ""}, {"", ""}, -2200.0 / 38, 100 - 266 * 200.0 / 196},  // the last
                                                                                    // graph tried
  };
  std::string script;
  for (const auto& c : cases)
    script += "click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
  ClicksToLocate = static_cast<int>(std::size(cases));
  ScriptRun run = RunScriptText(LocatingProgram, script);
  ASSERT_TRUE(run.parsed) << run.error;
  // Stops the test here on a wrong count, as the loop below indexes Located by case number.
  ASSERT_EQ(Located.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const ClickResult& r = Located[i];
    EXPECT_EQ(r.outside, cases[i].outside) << i;
    EXPECT_EQ(r.horizontalName, cases[i].names[0]) << i;
    EXPECT_EQ(r.verticalName, cases[i].names[1]) << i;
    EXPECT_EQ(r.horizontalUnit, cases[i].units[0]) << i;
    EXPECT_EQ(r.verticalUnit, cases[i].units[1]) << i;
    EXPECT_NEAR(r.wx, cases[i].wx, 1e-9) << i;
    EXPECT_NEAR(r.wy, cases[i].wy, 1e-9) << i;
  }
}

TEST_F(MeasureMode, OverlappingGraphsGiveTheLowerNumber) {
  OverlapGraphs = true;
  ClicksToLocate = 1;
  ScriptRun run = RunScriptText(LocatingProgram, "click 500 100\n");
  ASSERT_EQ(Located.size(), 1u);
  EXPECT_FALSE(Located[0].outside);
  EXPECT_EQ(Located[0].verticalName, "x");
  EXPECT_EQ(Located[0].verticalUnit, "m");
}

// Values are rounded to two decimals (0.004 gives 0.00, 123.456 gives 123.46) and empty names or
// units leave their blanks. In the 1e30 case the first value fills the line so far that the second
// is cut after 23 digits, at character 80.
TEST_F(MeasureMode, LineShowsNamesValuesAndUnitsAndKeepsEightyCharacters) {
  struct {
    ClickResult click;
    const char* line;
  } const cases[] = {
      {{2.5, 45.3, "t", "x", "s", "m", false},
       "      t = 2.50 s  :   x = 45.30 m       Click outside graphs to return"},
      {{0.004, -12.5, "t", "v", "s", "m/s", false},
       "      t = 0.00 s  :   v = -12.50 m/s       Click outside graphs to return"},
      {{5.26, 32.65, "", "", "", "", false},
       "       = 5.26   :    = 32.65        Click outside graphs to return"},
      {{123.456, 7, "t", "x", "s", "m", false},
       "      t = 123.46 s  :   x = 7.00 m       Click outside graphs to return"},
      {{1e30, -1e30, "t", "x", "s", "m", false},
       "      t = 1000000000000000019884624838656.00 s  :   x = -10000000000000000198846"},
  };
  for (const auto& c : cases) {
    ToShow = c.click;
    ScriptRun run = RunScriptText(ShowingProgram, "");
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_EQ(Shown(run), c.line);
  }
}
