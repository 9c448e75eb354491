// The Graphs item and its graph menu in the whole program, driven by replay scripts: when
// the graphs are drawn afresh and when over the old picture, and the animation's pause.
#include <gtest/gtest.h>

#include <string>

#include "app/graphs.h"
#include "app/main.h"
#include "app/menus.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/ports.h"

namespace {

constexpr int LightGrey = 7;
constexpr int LightGreen = 10;

// The Graphs item, then the 199 steps of ten polls and a margin: the graph menu is open.
constexpr const char* Graphs = "key g\nwait 2500\n";
constexpr const char* GraphHelp = "key h\nwait 100\nkey Enter\nwait 100\n";

// Whether the top edge of the position graph's frame stands, from column 416 on.
bool FrameOfGraph1Drawn() {
  for (int x = 416; x <= 639; ++x)
    if (GetPixel(x, 34) != LightGrey) return false;
  return true;
}

// The last column of graph 1 holding a light green pixel; -1 for none.
int LastGreenColumn() {
  for (int x = 639; x >= 415; --x)
    for (int y = 35; y < 230; ++y)
      if (GetPixel(x, y) == LightGreen) return x;
  return -1;
}

bool Wrote(const ScriptRun& run, const std::string& text) {
  for (const DrawnText& d : DrawnTexts(run))
    if (d.text == text) return true;
  return false;
}

}  // namespace

TEST(GraphsProgram, ReplotGraphsFollowsTheGraphMenu) {
  const std::string g = Graphs;
  struct {
    std::string script;
    int16_t replot;
  } const cases[] = {
      {"wait 100\n", 1},                                             // program start
      {g, 1},                                                        // after the first drawing
      {g + "key p\nwait 2500\n", 1},                                 // Plot
      {g + "key r\nwait 100\n", 0},                                  // Return
      {g + "key p\nwait 2500\nkey r\nwait 100\n", 0},                // Plot, Return
      {g + "key m\nwait 100\nclick 100 300\nkey r\nwait 100\n", 0},  // Measure, Return
      {g + GraphHelp + "key p\nwait 2500\nkey r\nwait 100\n", 0},    // Help, Plot, Return
      {g + GraphHelp + "key r\nwait 100\n", 1},  // Help, Return: the screen is empty
      {g + "key r\nwait 100\nkey h\nwait 100\nkey Enter\nwait 100\n", 1},  // main-menu Help
  };
  for (const auto& c : cases) {
    ScriptRun run = RunProgramScript(c.script);
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_EQ(run.end, RunEnd::ScriptEnded) << c.script;
    EXPECT_EQ(ReplotGraphs, c.replot) << c.script;
  }
}

TEST(GraphsProgram, ReturnLeavesTheGraphsUnderTheMainMenu) {
  ScriptRun run = RunProgramScript(std::string(Graphs) + "key r\nwait 100\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(MainMenu.Choice, 1);
  EXPECT_EQ(GraphMenu.Choice, 4);
  EXPECT_TRUE(FrameOfGraph1Drawn()) << SaveActualScreen("return_keeps_graphs");
  EXPECT_GE(LastGreenColumn(), 415 + 223);
}

// Graphs again after Return: the old curves stay while the new ones grow over them. After
// Help in the graph menu the screen is empty, so the graphs come back whole, frames first.
TEST(GraphsProgram, GraphsAgainDrawOverTheOldPictureUnlessItWasCleared) {
  const std::string again = "key r\nwait 100\nkey g\nwait 500\n";
  ScriptRun over = RunProgramScript(std::string(Graphs) + again);
  ASSERT_TRUE(over.parsed) << over.error;
  EXPECT_TRUE(FrameOfGraph1Drawn());
  EXPECT_GE(LastGreenColumn(), 415 + 223) << SaveActualScreen("graphs_over_old");

  ScriptRun fresh = RunProgramScript(std::string(Graphs) + GraphHelp + again);
  ASSERT_TRUE(fresh.parsed) << fresh.error;
  EXPECT_TRUE(FrameOfGraph1Drawn()) << SaveActualScreen("graphs_after_help");
  EXPECT_GT(LastGreenColumn(), 415);
  EXPECT_LT(LastGreenColumn(), 415 + 150);
}

TEST(GraphsProgram, HelpInTheGraphMenuLeavesAnEmptyScreenUntilPlot) {
  ScriptRun help = RunProgramScript(std::string(Graphs) + GraphHelp);
  ASSERT_TRUE(help.parsed) << help.error;
  EXPECT_EQ(LastGreenColumn(), -1);
  EXPECT_EQ(GetPixel(639, 100), 0);

  ScriptRun plot = RunProgramScript(std::string(Graphs) + GraphHelp + "key p\nwait 2500\n");
  ASSERT_TRUE(plot.parsed) << plot.error;
  EXPECT_TRUE(FrameOfGraph1Drawn());
  EXPECT_GE(LastGreenColumn(), 415 + 223);
}

// A key at tick 500 arrives in the first quarter of the animation.
TEST(GraphsProgram, KeyPausesTheAnimationUntilTheNextKey) {
  ScriptRun paused = RunProgramScript("key g\nwait 500\nkey a\nwait 3000\n");
  ASSERT_TRUE(paused.parsed) << paused.error;
  EXPECT_FALSE(Wrote(paused, "Plot"));  // the graph menu has not opened
  EXPECT_LT(LastGreenColumn(), 415 + 100);

  ScriptRun resumed = RunProgramScript("key g\nwait 500\nkey a\nwait 3000\nkey b\nwait 2500\n");
  ASSERT_TRUE(resumed.parsed) << resumed.error;
  EXPECT_TRUE(Wrote(resumed, "Plot"));
  EXPECT_GE(LastGreenColumn(), 415 + 223);
}

// The cursor key's two codes are read by the pause, so the graph menu opens on time with
// its first item highlighted: the key did not reach it.
TEST(GraphsProgram, CursorKeyDoesNotPauseTheAnimation) {
  ScriptRun run = RunProgramScript("key g\nwait 500\nkey Down\nwait 2000\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_TRUE(Wrote(run, "Plot"));
  EXPECT_EQ(GraphMenu.Choice, 1);
}

namespace {

constexpr int Cyan = 3;

// The velocity graph's row for v through its scale, as WorldToPixel rounds it.
int VelocityRow(double v) {
  SelectViewport(2);
  SelectScale(2);
  int16_t px, py;
  WorldToPixel(0, v, px, py);
  return ViewportTable[2].y1 + py;
}

// How many pixels of graph 2's row y are cyan.
int CyanInRow(int y) {
  int n = 0;
  for (int x = 415; x <= 639; ++x) n += GetPixel(x, y) == Cyan;
  return n;
}

// Where the model has a terminal speed inside the scale, a dotted cyan line at -vt and its
// label; none for friction, gravity alone or a -vt beyond the scale.
TEST(GraphsProgram, TerminalSpeedLineAndLabel) {
  const struct {
    const char* model;
    const char* damp;
    const char* label;  // "": no line
    double vt;
  } cases[] = {
      {"1", "0.1 ", "vt=13.72 m/s tau=1.400 s", 13.72},
      {"3", "0.01", "vt=11.71 m/s tau=1.195 s", 11.7132},
      {"1", "0.001", "", 1372},  // far below the scale's -60
      {"2", "0.5 ", "", 0},
      {"4", "0.1 ", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const ScriptRun run = RunProgramScript(std::string("key o\nwait 50\nkey Tab\ntype ") + c.model +
                                           "\nkey Enter\nwait 50\nkey s\nwait 50\n" +
                                           "key Down\ntype " + c.damp + "\nkey Enter\nwait 3000\n");
    ASSERT_TRUE(run.parsed) << run.error;
    int labels = 0;
    for (const DrawnText& d : DrawnTexts(run)) labels += d.text.rfind("vt=", 0) == 0;
    if (*c.label == '\0') {
      EXPECT_EQ(0, labels);
      for (int y = 259; y <= 455; ++y) EXPECT_EQ(0, CyanInRow(y)) << y;
      continue;
    }
    EXPECT_TRUE(Wrote(run, c.label)) << TranscriptText(run);
    EXPECT_EQ(1, labels);
    // Dotted: every other pixel of the row, where the curve has not covered it.
    const int row = VelocityRow(-c.vt);
    EXPECT_GT(CyanInRow(row), 40) << SaveActualScreen("terminal_speed");
    for (int x = 416; x < 639; ++x)
      EXPECT_FALSE(GetPixel(x, row) == Cyan && GetPixel(x + 1, row) == Cyan) << x;
  }
}

}  // namespace
