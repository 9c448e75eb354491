// Mouse measuring: waiting for a whole click and reading the mouse position in world
// coordinates of a viewport and a scale.
#include "toolkit/plot/measure.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/devices.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/ports.h"

namespace {

struct Reading {
  double wx = 0;
  double wy = 0;
  bool inside = false;
  bool keyWaiting = false;  // a key had arrived by the time the click was over
  bool cursorShown = true;  // the mouse cursor on return
};

std::vector<Reading> Readings;
int Clicks = 3;
int16_t VNum = 1;
int16_t SNum = 1;
bool ReadPressFirst = false;  // the program sees a button down before it waits

// The position graph of a 640 x 480 screen with the default motion's scale.
void MeasuringProgram() {
  ResetToolkit();
  Readings.clear();
  StartGraphics();
  DefineViewport(1, 0.65, 1.0, 0.52, 0.93);
  DefineScale(4, -2, 1, 100, 400);
  DefineScale(1, 0, 10, -100, 100);
  ViewportTable[5] = {100, 50, 100, 50};  // edges on one pixel column and one pixel row
  if (ReadPressFirst) {
    int16_t x = 0, y = 0, buttons = 0;
    while (buttons == 0) GetMouseState(x, y, buttons);
  }
  for (int n = 0; n < Clicks; ++n) {
    WaitForClick();
    Reading r;
    r.keyWaiting = KeyPressed();
    r.cursorShown = MouseCursorVisible();
    MouseToWorld(VNum, SNum, r.wx, r.wy, r.inside);
    Readings.push_back(r);
  }
}

ScriptRun Measure(const std::string& script, int clicks, int16_t vNum = 1, int16_t sNum = 1,
                  bool mouse = true) {
  Clicks = clicks;
  VNum = vNum;
  SNum = sNum;
  ScriptRunOptions options;
  options.mouse = mouse;
  return RunScriptText(MeasuringProgram, script, options);
}

class Measuring : public ::testing::Test {
 protected:
  void TearDown() override { ReadPressFirst = false; }
};

}  // namespace

TEST_F(Measuring, ClicksBecomeWorldCoordinatesOfTheGraph) {
  struct {
    int x, y;
    double wx, wy;
    bool inside;
  } const cases[] = {
      {527, 132, 5.0, 0.0, true},
      {414, 132, -10.0 / 224, 0.0, false},  // one column left of the frame: no pinning
      {639, 34, 10, 100, true},             // the top-right edge pixel is inside
      {415, 230, 0, -100, true},
      {500, 231, 85.0 / 22.4, -100 - 200.0 / 196, false},
  };
  std::string script;
  for (const auto& c : cases)
    script += "click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
  ScriptRun run = Measure(script, std::size(cases));
  ASSERT_TRUE(run.parsed) << run.error;
  ASSERT_EQ(Readings.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_NEAR(Readings[i].wx, cases[i].wx, 1e-9) << cases[i].x << "," << cases[i].y;
    EXPECT_NEAR(Readings[i].wy, cases[i].wy, 1e-9) << cases[i].x << "," << cases[i].y;
    EXPECT_EQ(Readings[i].inside, cases[i].inside) << cases[i].x << "," << cases[i].y;
    EXPECT_FALSE(Readings[i].cursorShown);
  }
  EXPECT_NEAR(Readings[1].wx, -0.0446, 0.00005);
}

// A scale of another number than the viewport's, x -2 to 1 and y 100 to 400: the world
// offset is the range over the pixels, times the pixel offset, in that order (range times
// offset over pixels would end one bit off).
TEST_F(Measuring, ClicksReadOnTheScaleAskedForInTheOrderOfItsFactor) {
  ScriptRun run = Measure("click 438 78\n", 1, 1, 4);
  ASSERT_TRUE(run.parsed) << run.error;
  ASSERT_EQ(Readings.size(), 1u);
  EXPECT_EQ(Readings[0].wx, -1.6919642857142858);  // -2 + 3 / 224 x 23
  EXPECT_EQ(Readings[0].wy, 332.6530612244898);    // 400 - 300 / 196 x 44
  EXPECT_TRUE(Readings[0].inside);
}

TEST_F(Measuring, ClickEndsOnlyWhenAllButtonsAreUp) {
  ScriptRun run =
      Measure("press 500 100 left\npress right\nrelease left\nkey a\nrelease right\n", 1);
  ASSERT_TRUE(run.parsed) << run.error;
  ASSERT_EQ(Readings.size(), 1u);
  EXPECT_TRUE(Readings[0].keyWaiting);  // the key came between the two releases
  EXPECT_TRUE(Readings[0].inside);
}

TEST_F(Measuring, ButtonHeldBeforeTheWaitCountsAsThePress) {
  ReadPressFirst = true;
  ScriptRun run = Measure("press 527 132\nkey a\nmove 639 34\nrelease\n", 1);
  ASSERT_TRUE(run.parsed) << run.error;
  ASSERT_EQ(Readings.size(), 1u);
  EXPECT_TRUE(Readings[0].keyWaiting);
  EXPECT_DOUBLE_EQ(Readings[0].wx, 10);  // where the button came up
  EXPECT_DOUBLE_EQ(Readings[0].wy, 100);
}

TEST_F(Measuring, MovingWithoutAPressIsNoClick) {
  ScriptRun run = Measure("move 527 132\nmove 600 100\nkey a\n", 1);
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(run.end, RunEnd::ScriptEnded);  // still waiting when the script ran out
  EXPECT_TRUE(Readings.empty());
}

TEST_F(Measuring, ViewportOfOnePixelGivesTheScaleEdge) {
  ScriptRun run = Measure("click 100 50\nclick 300 400\n", 2, 5, 1);
  ASSERT_TRUE(run.parsed) << run.error;
  ASSERT_EQ(Readings.size(), 2u);
  EXPECT_EQ(Readings[0].wx, 0);
  EXPECT_EQ(Readings[0].wy, 100);
  EXPECT_TRUE(Readings[0].inside);
  EXPECT_EQ(Readings[1].wx, 0);
  EXPECT_EQ(Readings[1].wy, 100);
  EXPECT_FALSE(Readings[1].inside);
}

TEST_F(Measuring, NumbersOutsideTheTablesGiveNothing) {
  const int16_t numbers[][2] = {{-1, 1}, {20, 1}, {1, -1}, {1, 20}, {32767, -32768}};
  for (const auto& n : numbers) {
    ScriptRun run = Measure("click 527 132\n", 1, n[0], n[1]);
    ASSERT_EQ(Readings.size(), 1u);
    EXPECT_EQ(Readings[0].wx, 0) << n[0] << " " << n[1];
    EXPECT_EQ(Readings[0].wy, 0);
    EXPECT_FALSE(Readings[0].inside);
  }
}

TEST_F(Measuring, WithoutAMouseTheWaitReturnsAtOnceWithNothingInside) {
  ScriptRun run = Measure("", 2, 1, 1, false);
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(run.end, RunEnd::ProgramEnded);
  ASSERT_EQ(Readings.size(), 2u);
  EXPECT_EQ(Readings[0].wx, 0);
  EXPECT_EQ(Readings[0].wy, 0);
  EXPECT_FALSE(Readings[0].inside);
}
