// Step mode in the whole program: its keys and the numbers it reads out against the table
// tool, a click on a graph, the way back with the whole run drawn, a method code without
// stages, and the Del key at the graph help, which must not start it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/colors.h"
#include "app/menus.h"
#include "app/options.h"
#include "app/stepmode.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"
#include "toolkit/ui/ports.h"

namespace {

// Newton drag, so that the three methods give different numbers.
const std::string Graphs = "key g\nwait 3000\n";
const std::string Step = Graphs + "key s\nwait 20\n";

// The readings of points on the message line, in order.
std::vector<std::string> Messages(const ScriptRun& run) {
  std::vector<std::string> messages;
  for (const DrawnText& t : DrawnTexts(run))
    if (t.x == 11 && t.y == 8 && t.text.rfind("Point ", 0) == 0) messages.push_back(t.text);
  return messages;
}

struct Row {
  double t, x, v, a;
};

// The 200 rows of projectile-table for these options, indexed from 1.
std::vector<Row> TableRows(const std::string& options) {
  std::vector<Row> rows(1);
  const std::string command = std::string(TABLE_TOOL) + " " + options;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return rows;
  char line[512];
  if (std::fgets(line, sizeof line, pipe) == nullptr) rows.clear();  // the header
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    Row r{};
    int i = 0;
    if (std::sscanf(line, "%d,%lf,%lf,%lf,%lf", &i, &r.t, &r.x, &r.v, &r.a) == 5) rows.push_back(r);
  }
  pclose(pipe);
  return rows;
}

// The number after "name=" in a reading.
double Quantity(const std::string& reading, const std::string& name) {
  const size_t at = reading.find(" " + name + "=");
  if (at == std::string::npos) return NAN;
  return std::strtod(reading.c_str() + at + name.size() + 2, nullptr);
}

// Four significant digits: within half a unit of the fourth.
void ExpectFourDigits(double shown, double exact, const char* name) {
  EXPECT_LE(std::fabs(shown - exact), 5e-4 * std::fabs(exact) + 1e-300)
      << name << " shows " << shown << " for " << exact;
}

struct PresetsGuard {
  ~PresetsGuard() { ClearPresets(); }
};

TEST(StepMode, KeysMoveThePointAndItsNumbersAreTheTables) {
  PresetsGuard guard;
  // Each key, the point it leads to; Up, a letter and Enter stay and draw nothing new.
  const std::string keys =
      "key Right\nkey Right\nkey PgDn\nkey Up\nkey x\nkey Enter\nkey End\nkey Right\n"
      "key Left\nkey PgUp\nkey Home\nkey Left\n";
  const std::vector<int> points = {1, 2, 3, 13, 200, 199, 189, 1};
  for (int method = 1; method <= 3; ++method) {
    SCOPED_TRACE("method " + std::to_string(method));
    ClearPresets();
    ASSERT_TRUE(SetPreset(MethodPreset, std::to_string(method).c_str()));
    ASSERT_TRUE(SetPreset(DampPreset, "0.01"));
    ScriptRun run = RunProgramScript(Step + keys + "wait 20\n");
    ASSERT_TRUE(run.parsed) << run.error;
    const std::vector<Row> rows = TableRows("--damp 0.01 --method " + std::to_string(method));
    ASSERT_EQ(rows.size(), 201u);
    const std::vector<std::string> messages = Messages(run);
    ASSERT_EQ(messages.size(), points.size()) << TranscriptText(run);
    for (size_t n = 0; n < points.size(); ++n) {
      const std::string& m = messages[n];
      const Row& r = rows[points[n]];
      SCOPED_TRACE(m);
      EXPECT_EQ(m.rfind("Point " + std::to_string(points[n]) + " ", 0), 0u);
      ExpectFourDigits(Quantity(m, "t"), r.t, "t");
      ExpectFourDigits(Quantity(m, "x"), r.x, "x");
      ExpectFourDigits(Quantity(m, "v"), r.v, "v");
      ExpectFourDigits(Quantity(m, "a"), r.a, "a");
    }
  }
}

// The default graphs span 0 to 10 s over the 224 pixels from column 415.
TEST(StepMode, AClickOnAGraphGoesToThePointNearestInTime) {
  ScriptRun run = RunProgramScript(Step +
                                   "click 471 100\nwait 20\n"    // 2.5 s in the position graph
                                   "click 572 300\nwait 20\n"    // 7.01 s in the velocity graph
                                   "click 150 300\nwait 20\n"    // the magnified view
                                   "click 340 100\nwait 20\n");  // the animation column
  ASSERT_TRUE(run.parsed) << run.error;
  const std::vector<std::string> messages = Messages(run);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[1].rfind("Point 51  t=2.500 s", 0), 0u) << messages[1];
  EXPECT_EQ(messages[2].rfind("Point 141  t=7.000 s", 0), 0u) << messages[2];
}

// Esc leaves the screen that Plot leaves, below the bar: the whole run, no magnified view.
TEST(StepMode, EscReturnsWithTheWholeRunDrawn) {
  ScriptRun run = RunProgramScript(Step + "key Right\nkey PgDn\nwait 20\nkey Esc\nwait 20\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(GraphMenu.Choice, StepItem);
  EXPECT_EQ(DrawnTexts(run).back().text, GraphMenu.Items[GraphMenu.Count].c_str());
  std::vector<int> afterStep;
  for (int y = 23; y < 480; ++y)
    for (int x = 0; x < 640; ++x) afterStep.push_back(GetPixel(x, y));
  run = RunProgramScript(Graphs + "key p\nwait 3000\n");
  ASSERT_TRUE(run.parsed) << run.error;
  int differing = 0;
  size_t n = 0;
  for (int y = 23; y < 480; ++y)
    for (int x = 0; x < 640; ++x) differing += GetPixel(x, y) != afterStep[n++];
  EXPECT_EQ(differing, 0);
}

// The stages share the colour table's colour for them: nothing in the magnified view or its
// legend takes a colour the table gives to a curve drawn elsewhere.
TEST(StepMode, StagesTakeNoColourOfAnotherCurve) {
  PresetsGuard guard;
  const int16_t stages = CurveStyles[MethodStages].color;
  for (const char* method : {"1", "2", "3"}) {
    SCOPED_TRACE(std::string("method ") + method);
    ASSERT_TRUE(SetPreset(MethodPreset, method));
    ScriptRun run = RunProgramScript(Step + "key Right\nwait 20\n");
    ASSERT_TRUE(run.parsed) << run.error;
    const ViewportRec& v = ViewportTable[StepViewport];
    int stagePixels = 0, othersPixels = 0;
    for (int y = v.y1; y <= v.y2 + 640 / 30 + 6; ++y)
      for (int x = 0; x <= v.x2; ++x) {
        const int color = GetPixel(x, y);
        stagePixels += color == stages;
        for (int16_t kind = 0; kind < CurveKinds; ++kind)
          othersPixels += kind != MethodStages && CurveStyles[kind].color == color;
      }
    EXPECT_EQ(othersPixels, 0);
    EXPECT_GT(stagePixels, 100);
    int stageTexts = 0;
    for (const DrawnText& t : DrawnTexts(run)) {
      const bool stage = t.text[0] == 'k' || t.text == "slope at t" || t.text == "half step" ||
                         t.text == "slope there";
      if (!stage) continue;
      ++stageTexts;
      EXPECT_EQ(t.color, stages) << t.text;
    }
    EXPECT_GT(stageTexts, 0);
  }
}

// Points 2 to 200 keep what the last computation left, and the view shows no stages.
TEST(StepMode, AMethodCodeWithoutStagesShowsThePointsOnly) {
  PresetsGuard guard;
  ASSERT_TRUE(SetPreset(MethodPreset, "7"));
  ScriptRun run = RunProgramScript(Step + "key Right\nwait 20\n");
  ASSERT_TRUE(run.parsed) << run.error;
  const std::string transcript = TranscriptText(run);
  EXPECT_NE(transcript.find("\"Method 7: no stages\""), std::string::npos);
  for (const char* legend : {"\"k1\"", "\"slope at t\"", "\"half step\""})
    EXPECT_EQ(transcript.find(legend), std::string::npos) << legend;
  const std::vector<std::string> messages = Messages(run);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].rfind("Point 2  t=0.05000 s  x=1.988 m  v=39.51 m/s", 0), 0u);
}

// A cursor or function key at the graph help leaves its scan code for the graph menu as a
// letter (Down's 80 is the P of Plot), but Del's 83, the S of Step, is read with it.
TEST(StepMode, DelAtTheGraphHelpDoesNotChooseStep) {
  struct Case {
    const char* key;
    int16_t choice;  // the graph menu's, once the help is gone
    bool graphs;     // the graphs are drawn again
  };
  const Case cases[] = {{"Del", GraphHelpItem, false}, {"Down", PlotItem, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ScriptRun run = RunProgramScript(Graphs + "key h\nwait 50\nkey " + c.key + "\nwait 3000\n");
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_EQ(GraphMenu.Choice, c.choice);
    EXPECT_EQ(TranscriptText(run).find("\"Point 1 "), std::string::npos);
    EXPECT_EQ(GetPixel(415, 34) == 7, c.graphs);
    EXPECT_EQ(KeyBufferCount(), 0);
  }
}

// Runs that leave the finite numbers or stand still in time: every point is read out and no
// error waits for a key; the view is left empty where no scale can be formed.
TEST(StepMode, RunsBeyondTheRealsStepWithoutAnError) {
  PresetsGuard guard;
  struct Case {
    PresetIndex preset;
    const char* value;
  };
  const Case cases[] = {{MassPreset, "0"},         {V0Preset, "1e20"},        {TimeStepPreset, "0"},
                        {TimeStepPreset, "-0.05"}, {TimeStepPreset, "1e300"}, {V0Preset, "1e300"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ClearPresets();
    ASSERT_TRUE(SetPreset(c.preset, c.value));
    ASSERT_TRUE(SetPreset(DampPreset, "0.01"));
    ScriptRun run = RunProgramScript(Step + "key Right\nkey End\nkey PgUp\nkey Home\nwait 20\n");
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_EQ(run.end, RunEnd::ScriptEnded);
    EXPECT_EQ(Messages(run).size(), 5u);
    EXPECT_EQ(TranscriptText(run).find("Error"), std::string::npos);
  }
}

}  // namespace
