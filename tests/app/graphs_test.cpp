// The graphs and the animation run in the test process on the headless host: the default
// picture, drawing over an old picture, the pause between steps and its keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/colors.h"
#include "app/graphs.h"
#include "app/menus.h"
#include "app/motion.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/round.h"
#include "toolkit/ui/settings.h"

namespace {

constexpr int LightGrey = 7;
constexpr int LightGreen = 10;
constexpr int LightRed = 12;
constexpr int White = 15;

// What a run of the graphs left behind, read by the tests after it.
struct GraphsRun {
  int16_t plotDelay = 10;  // PlotDelay for the run
  bool pushKeys = false;   // push "a" and Up into the buffer before the graphs
  uint64_t startTick = 0;  // poll clock when ShowGraphs began
  uint64_t endTick = 0;    // and when it returned
  bool finished = false;   // ShowGraphs returned
  int keysLeft = 0;        // codes still in the buffer afterwards
};

GraphsRun Last;

// The program's start-up as far as the graphs need it, then one ShowGraphs.
void StartGraphsOnly() {
  ResetToolkit();
  ResetMotion();
  ResetGraphs();
  ResetMenus();
  StartGraphics();
  Settings.ViewportColor = 0;
  SetDefaults();
  SetUpGraphs();
}

void GraphsProgram() {
  StartGraphsOnly();
  SimState.PlotDelay = Last.plotDelay;
  if (Last.pushKeys) {
    PushKey('a');
    PushExtendedKey(ScanUp);
  }
  Last.startTick = PollClock();
  ShowGraphs();
  Last.endTick = PollClock();
  Last.finished = true;
  Last.keysLeft = KeyBufferCount();
}

ScriptRun RunGraphs(const std::string& script, int16_t plotDelay = 10, bool pushKeys = false) {
  Last = GraphsRun{};
  Last.plotDelay = plotDelay;
  Last.pushKeys = pushKeys;
  return RunScriptText(GraphsProgram, script);
}

// The pixel row, absolute, of world y in the 196-pixel-high viewport with top row top.
int RowOf(double y, double yMin, double yMax, int top, int height) {
  return top + Round(height / (yMax - yMin) * (yMax - y));
}

// The row of the ball's centre in the animation column for point i, default scales.
int BallRow(int16_t i) {
  return RowOf(SimState.Positions[i], -100, 100, 34, 196);
}

struct Box {
  int x1, y1, x2, y2;
};

// Whether every pixel in the box other than those of colour 0 lies inside allowed and is
// of colour ink; and how many pixels of colour ink there are.
int CountInkOnly(const Box& area, const Box& allowed, int ink, bool& stray) {
  int inked = 0;
  stray = false;
  for (int y = area.y1; y <= area.y2; ++y)
    for (int x = area.x1; x <= area.x2; ++x) {
      int c = GetPixel(x, y);
      if (c == 0) continue;
      bool inside = x >= allowed.x1 && x <= allowed.x2 && y >= allowed.y1 && y <= allowed.y2;
      if (c != ink || !inside) stray = true;
      if (c == ink) ++inked;
    }
  return inked;
}

// The ball of point i, a short dash: columns 337 to 341 around the column's middle 339.
Box BallBox(int16_t i) {
  return {337, BallRow(i) - 1, 341, BallRow(i) + 1};
}

// The last column of graph 1 holding a light green pixel.
int LastGreenColumn() {
  for (int x = 639; x >= 415; --x)
    for (int y = 34; y <= 230; ++y)
      if (GetPixel(x, y) == LightGreen) return x;
  return -1;
}

}  // namespace

TEST(Graphs, SetUpDefinesTheThreeViewportsAndTheAxisTexts) {
  RunGraphs("", 0);
  const ViewportRec expected[] = {{415, 34, 639, 230}, {415, 259, 639, 455}, {320, 34, 358, 230}};
  for (int k = 1; k <= 3; ++k) {
    const ViewportRec& v = ViewportTable[k];
    EXPECT_EQ(v.x1, expected[k - 1].x1) << k;
    EXPECT_EQ(v.y1, expected[k - 1].y1) << k;
    EXPECT_EQ(v.x2, expected[k - 1].x2) << k;
    EXPECT_EQ(v.y2, expected[k - 1].y2) << k;
  }
  EXPECT_TRUE(AxisNames[1].horizontal == "t" && AxisNames[1].vertical == "x");
  EXPECT_TRUE(AxisUnits[1].horizontal == "s" && AxisUnits[1].vertical == "m");
  EXPECT_TRUE(AxisNames[2].horizontal == "t" && AxisNames[2].vertical == "v");
  EXPECT_TRUE(AxisUnits[2].horizontal == "s" && AxisUnits[2].vertical == "m/s");
  for (int k = 3; k <= 6; ++k) {
    EXPECT_EQ(AxisNames[k].horizontal.size() + AxisNames[k].vertical.size(), 0) << k;
    EXPECT_EQ(AxisUnits[k].horizontal.size() + AxisUnits[k].vertical.size(), 0) << k;
  }
}

TEST(Graphs, DefaultMotionGivesItsScalesFramesAndTitles) {
  ScriptRun run = RunGraphs("", 0);
  ASSERT_TRUE(Last.finished);
  struct {
    int k;
    ScaleRec scale;
  } const scales[] = {{1, {0, -100, 10, 100}}, {2, {0, -60, 10, 40}}, {3, {0, -100, 10, 100}}};
  for (const auto& s : scales) {
    const ScaleRec& got = ScaleTable[s.k];
    EXPECT_DOUBLE_EQ(got.xMin, s.scale.xMin) << s.k;
    EXPECT_DOUBLE_EQ(got.xMax, s.scale.xMax) << s.k;
    EXPECT_DOUBLE_EQ(got.yMin, s.scale.yMin) << s.k;
    EXPECT_DOUBLE_EQ(got.yMax, s.scale.yMax) << s.k;
  }
  // The top and right edges of both frames; only the velocity curve starts in a corner.
  for (int top : {34, 259}) {
    for (int x = 416; x <= 639; ++x) ASSERT_EQ(GetPixel(x, top), LightGrey) << x << "," << top;
    for (int y = top; y <= top + 196; ++y) ASSERT_EQ(GetPixel(639, y), LightGrey) << y;
  }
  // Centred below each viewport: anchor (w div 2, h + 21), the 8 x 8 text centred on it.
  struct {
    const char* text;
    int x, y, color;
  } const titles[] = {{"X vs time", 491, 247, LightGreen},
                      {"V vs time", 491, 472, LightRed},
                      {"Animation", 303, 247, White}};
  std::vector<DrawnText> texts = DrawnTexts(run);
  for (const auto& t : titles) {
    int found = 0;
    for (const DrawnText& d : texts)
      if (d.text == t.text) {
        ++found;
        EXPECT_EQ(d.x, t.x) << t.text;
        EXPECT_EQ(d.y, t.y) << t.text;
        EXPECT_EQ(d.color, t.color) << t.text;
        EXPECT_FALSE(d.vertical);
      }
    EXPECT_EQ(found, 1) << t.text;
  }
}

TEST(Graphs, CurvesEndAtTheLastPointAndTheAnimationShowsOnlyTheBall) {
  RunGraphs("", 0);
  ASSERT_TRUE(Last.finished);
  // Time 9.95 s lies at column Round(22.4 x 9.95) = 223 of the 224-pixel-wide graphs.
  EXPECT_EQ(GetPixel(415 + 223, RowOf(SimState.Positions[200], -100, 100, 34, 196)), LightGreen);
  EXPECT_EQ(GetPixel(415 + 223, RowOf(SimState.Velocities[200], -60, 40, 259, 196)), LightRed);
  EXPECT_EQ(GetPixel(415, RowOf(SimState.Velocities[1], -60, 40, 259, 196)), LightRed);
  // 38 pixels for 10 s, 196 for 200 m: the ball 19 pixels in, 2 pixels wide on each side
  // and 0 or 1 high, so a white dash and nothing else in the column.
  bool stray = false;
  int white = CountInkOnly({320, 34, 358, 230}, BallBox(200), White, stray);
  EXPECT_FALSE(stray) << SaveActualScreen("animation_column");
  EXPECT_GE(white, 5);
  EXPECT_LE(white, 15);
  for (int x = 337; x <= 341; ++x) EXPECT_EQ(GetPixel(x, BallRow(200)), White) << x;
  EXPECT_EQ(GetPixel(336, BallRow(200)), 0);
  EXPECT_EQ(GetPixel(342, BallRow(200)), 0);
}

namespace {

// The second drawing keeps the old picture and scales; a higher throw runs along the top.
void ReplayOverOldPictureProgram() {
  StartGraphsOnly();
  SimState.PlotDelay = 0;
  ShowGraphs();
  SimState.V0 = 60;
  SetInitialState();
  ComputeMotion();
  ReplotGraphs = 0;
  ShowGraphs();
  Last.finished = true;
}

}  // namespace

TEST(Graphs, WithoutReplotTheCurvesGoOverTheOldPictureOnTheOldScales) {
  Last = GraphsRun{};
  ScriptRun run = RunScriptText(ReplayOverOldPictureProgram, "");
  ASSERT_TRUE(Last.finished);
  EXPECT_DOUBLE_EQ(ScaleTable[1].yMax, 100);  // 60 m/s would reach 184 m and scale to 200
  EXPECT_DOUBLE_EQ(ScaleTable[2].yMax, 40);
  int greenOnTop = 0;
  for (int x = 416; x < 639; ++x) greenOnTop += GetPixel(x, 34) == LightGreen;
  EXPECT_GT(greenOnTop, 20) << SaveActualScreen("replay_over_old");
  // Titles written twice, frames still standing.
  int titles = 0;
  for (const DrawnText& d : DrawnTexts(run)) titles += d.text == "X vs time";
  EXPECT_EQ(titles, 2);
  EXPECT_EQ(GetPixel(639, 100), LightGrey);
  EXPECT_EQ(GetPixel(639, 300), LightGrey);
}

TEST(Graphs, AnimationTakesPlotDelayPollsAStep) {
  RunGraphs("wait 5000\n");
  ASSERT_TRUE(Last.finished);
  EXPECT_EQ(Last.endTick - Last.startTick, 199u * 10u);
}

// Keys arriving in the animation: a plain key stops it after the step it arrives in, until
// the next key; a cursor key is read whole and changes nothing.
TEST(Graphs, PlainKeyPausesAfterTheCurrentStep) {
  ScriptRun run = RunGraphs("wait 505\nkey a\nwait 3000\n");
  ASSERT_EQ(run.end, RunEnd::ScriptEnded);
  ASSERT_FALSE(Last.finished);
  // Polled at ticks start + 10(i - 2) + 1 to + 10: tick 505 falls into step 52.
  const int16_t step = static_cast<int16_t>((505 - Last.startTick - 1) / 10 + 2);
  ASSERT_GT(step, 40);
  bool stray = false;
  CountInkOnly({320, 34, 358, 230}, BallBox(step), White, stray);
  EXPECT_FALSE(stray) << SaveActualScreen("paused_ball");
  EXPECT_EQ(GetPixel(339, BallRow(step)), White);
  EXPECT_EQ(LastGreenColumn(), 415 + Round(22.4 * SimState.Times[step]));
}

TEST(Graphs, NextKeyResumesAndCursorKeysDoNotPause) {
  struct {
    const char* script;
    uint64_t ticks;
  } const cases[] = {
      {"wait 505\nkey a\nwait 3000\nkey b\nwait 5000\n", 1990 + 3000},
      {"wait 505\nkey Up\nwait 5000\n", 1990},
      {"wait 505\nkey F1\nwait 300\nkey Left\nwait 5000\n", 1990},
  };
  for (const auto& c : cases) {
    RunGraphs(c.script);
    ASSERT_TRUE(Last.finished) << c.script;
    EXPECT_EQ(Last.endTick - Last.startTick, c.ticks) << c.script;
    EXPECT_EQ(Last.keysLeft, 0) << c.script;
  }
}

TEST(Graphs, NoDelayRunsWithoutPollingAndLeavesKeysWaiting) {
  for (int16_t delay : {0, -3}) {
    RunGraphs("", delay, true);
    ASSERT_TRUE(Last.finished) << delay;
    EXPECT_EQ(Last.endTick, Last.startTick) << delay;
    EXPECT_EQ(Last.keysLeft, 3) << delay;
    EXPECT_EQ(GetPixel(339, BallRow(200)), White) << delay;
  }
}

namespace {

// PollPause by itself, the keys in the buffer before it starts.
struct PauseCase {
  int16_t n;
  const char* keys;  // plain keys; '^' an Up key
  uint64_t ticks;
  int keysLeft;
};

PauseCase Pause;
uint64_t PauseStart;
uint64_t PauseTicks;
int PauseKeysLeft;

void PauseProgram() {
  StartGraphsOnly();
  for (const char* k = Pause.keys; *k != '\0'; ++k)
    *k == '^' ? PushExtendedKey(ScanUp) : PushKey(static_cast<uint8_t>(*k));
  PauseStart = PollClock();
  PollPause(Pause.n);
  PauseTicks = PollClock() - PauseStart;
  PauseKeysLeft = KeyBufferCount();
}

}  // namespace

TEST(Graphs, PollPauseReadsAKeyThenWaitsForAnother) {
  const PauseCase cases[] = {
      {5, "", 5, 0},      // n polls, nothing read
      {5, "ab", 5, 0},    // first poll finds a, b ends the wait at once
      {5, "abcd", 5, 0},  // c pauses again on the second poll, d ends it
      {5, "^", 5, 0},     // Up's two codes: no pause
      {0, "ab", 0, 2},    // no polls at all
      {-1, "ab", 0, 2},
  };
  for (const PauseCase& c : cases) {
    Pause = c;
    PauseTicks = 0;
    RunScriptText(PauseProgram, "");
    EXPECT_EQ(PauseTicks, c.ticks) << c.n << " " << c.keys;
    EXPECT_EQ(PauseKeysLeft, c.keysLeft) << c.n << " " << c.keys;
  }
}

TEST(Graphs, PollPauseWithOneKeyWaitsForTheNext) {
  Pause = {3, "a", 0, 0};
  PauseTicks = 0;
  PauseKeysLeft = -1;
  ScriptRun run = RunScriptText(PauseProgram, "wait 400\nkey b\nwait 10\n");
  EXPECT_EQ(run.end, RunEnd::ProgramEnded);
  // Poll 1 finds a, the wait ends at tick 400 with b, then polls 2 and 3.
  EXPECT_EQ(PauseStart + PauseTicks, 402u);
  EXPECT_EQ(PauseKeysLeft, 0);
}

namespace {

// Everything drawn beside the numeric curves has its own colour, none of the curves', the
// ball's, the frames' or the background's, and on two colours its own line style, which a
// curve drawn there follows while on 16 colours it is solid in its colour.
TEST(CurveColors, EachItsOwnColourAndTwoColourStyle) {
  for (int a = 0; a < CurveKinds; ++a) {
    SCOPED_TRACE(a);
    for (int taken : {0, 7, LightGreen, LightRed, White}) EXPECT_NE(taken, CurveStyles[a].color);
    for (int b = a + 1; b < CurveKinds; ++b) {
      EXPECT_NE(CurveStyles[a].color, CurveStyles[b].color) << b;
      EXPECT_NE(CurveStyles[a].twoColorPattern, CurveStyles[b].twoColorPattern) << b;
    }
  }
  for (DisplayKind display : {DisplayKind::Vga, DisplayKind::Mcga}) {
    ScriptRunOptions options;
    options.display = display;
    options.mouse = false;
    options.endGapTicks = 100;
    const ScriptRun run = RunScriptText(
        [] {
          StartGraphics();
          UseCurveStyle(KineticCurve);
          Line(0, 100, 31, 100);
          EndCurveStyle();
          Line(0, 110, 31, 110);
          Halt(0);
        },
        "", options);
    const bool twoColors = display == DisplayKind::Mcga;
    for (int x = 0; x < 32; ++x) {
      SCOPED_TRACE(x);
      const bool dash = (CurveStyles[KineticCurve].twoColorPattern & (0x8000u >> (x % 16))) != 0;
      if (twoColors)
        EXPECT_EQ(dash, GetPixel(x, 100) != 0);
      else
        EXPECT_EQ(CurveStyles[KineticCurve].color, GetPixel(x, 100));
      EXPECT_NE(0, GetPixel(x, 110));
    }
  }
}

}  // namespace
