// What the program says it shows, read from the transcript's describe lines: menus, screens
// and fields, the message line, text screens, graphs, the run's summary and readings.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_runner.h"

namespace {

std::vector<std::string> Described(const std::string& script,
                                   const ScriptRunOptions& options = {}) {
  ScriptRun run = RunProgramScript(script, options);
  EXPECT_TRUE(run.parsed) << run.error;
  return Descriptions(run);
}

// The lines from the first one that begins with `kind` ("menu ", "field 2 ") on, in order.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& kind) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.rfind(kind, 0) == 0) found.push_back(line);
  return found;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The numbers after the kind's name and texts of a line such as "summary 4.1 81.6 ...".
std::vector<double> Reals(const std::string& line) {
  std::istringstream in(
      line.substr(line.rfind('"') == std::string::npos ? line.find(' ') : line.rfind('"') + 1));
  std::vector<double> values;
  for (double v = 0; in >> v;) values.push_back(v);
  return values;
}

const std::string DefaultRun = "key G\nwait 3000\n";

TEST(Descriptions, MenuOpensWithItsItemsInOrderFollowsTheHighlightAndSaysTheChoice) {
  std::vector<std::string> lines = Described(
      "wait 100\nkey Right\nwait 50\nkey Right\nwait 50\n"
      "key Left\nwait 50\nkey Enter\nwait 3000\n");
  const auto first = std::find(lines.begin(), lines.end(), "menu 6 1");
  const std::vector<std::string> opening(first, lines.end());
  ASSERT_GE(opening.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(opening.begin(), opening.begin() + 7),
            (std::vector<std::string>{"menu 6 1", "item 1 1 \"Set data\"", "item 2 0 \"Graphs\"",
                                      "item 3 0 \"Options\"", "item 4 0 \"Help\"",
                                      "item 5 0 \"Quit\"", "item 6 0 \"Lab data\""}));
  std::vector<std::string> moves = Starting(lines, "highlight ");
  ASSERT_GE(moves.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(moves.begin(), moves.begin() + 3),
            (std::vector<std::string>{"highlight 2 \"Graphs\"", "highlight 3 \"Options\"",
                                      "highlight 2 \"Graphs\""}));
  EXPECT_EQ(Starting(lines, "menu-end ").front(), "menu-end 2");
  // The graph menu follows the graphs, on its own items.
  EXPECT_TRUE(Has(lines, "item 1 1 \"Plot\""));
  EXPECT_TRUE(Has(lines, "item 4 0 \"Return\""));
}

// Each field with its number, label, text and cell, its unit told before; the cursor's field
// and place as it moves; what is typed, in the field's text as it is typed.
TEST(Descriptions, DataScreenGivesFieldsUnitsCursorAndTypedText) {
  std::vector<std::string> lines = Described(
      "key S\nwait 100\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nwait 50\ntype 25\n"
      "wait 50\nkey Esc\nwait 100\n");
  for (const char* unit : {"unit 1 \"kg\"", "unit 2 \"N-(s/m)**2\"", "unit 3 \"sec\"",
                           "unit 4 \"m\"", "unit 5 \"m/sec\""})
    EXPECT_TRUE(Has(lines, unit)) << unit;
  for (const char* field : {"field 1 5 18 6 \"Proj. mass  m=\" \"0.14  \"",
                            "field 2 6 18 6 \"Damp. coef. b=\" \"0.0   \"",
                            "field 4 10 23 5 \"Position      x0 =\" \"0    \"",
                            "field 5 11 23 5 \"Velocity      v0 =\" \"40   \""})
    EXPECT_TRUE(Has(lines, field)) << field;
  EXPECT_TRUE(Has(lines, "screen 5 9"));
  EXPECT_TRUE(Has(lines, "line 5 \"Proj. mass  m=  0.14    kg\""));
  EXPECT_EQ(Starting(lines, "cursor "),
            (std::vector<std::string>{"cursor 1 1", "cursor 2 1", "cursor 3 1", "cursor 4 1",
                                      "cursor 5 1", "cursor 5 2", "cursor 5 3"}));
  std::vector<std::string> v0 = Starting(lines, "field 5 ");
  ASSERT_EQ(v0.size(), 3u);
  EXPECT_EQ(v0[1], "field 5 11 23 5 \"Velocity      v0 =\" \"20   \"");
  EXPECT_EQ(v0[2], "field 5 11 23 5 \"Velocity      v0 =\" \"25   \"");
  EXPECT_EQ(Starting(lines, "screen-end ").front(), "screen-end 5 \"escape\"");
  // The units follow the model: viscous drag counts its coefficient in N-s/m.
  std::vector<std::string> options =
      Described("key O\nwait 100\nkey Tab\ntype 1\nkey Enter\nwait 100\nkey S\nwait 100\n");
  EXPECT_TRUE(Has(options, "unit 1 \"code: 1 Euler, 2 RK2, 3 RK4\""));
  EXPECT_TRUE(Has(options, "unit 2 \"N-s/m\""));
  EXPECT_TRUE(Has(options, "line 11 \"1.  Viscous (-b.v)\""));
}

// The prompt is no error; the field error and a Lab data refusal are, and a quote typed into
// a field is escaped.
TEST(Descriptions, MessagesSayWhetherTheyAreErrors) {
  std::vector<std::string> lines = Described("key S\nwait 100\ntype \"\nkey Enter\nwait 3000\n");
  EXPECT_TRUE(Has(lines, "message 0 \"Press <ENTER> to accept data\""));
  EXPECT_TRUE(Has(lines, "message 1 \" INPUT SCREEN ERROR: Letters in Numeric field  1 \""));
  EXPECT_TRUE(Has(lines, "field 1 5 18 6 \"Proj. mass  m=\" \"\\\".14  \""));
  EXPECT_EQ(Starting(lines, "message 1 ").size(), 1u);
  // A refusal on the Lab data screen is one too.
  lines = Described("key L\nwait 100\nkey Tab\ntype 7\nkey Enter\nwait 100\n");
  EXPECT_TRUE(Has(lines, "message 1 \"The model is 1, 2, 3 or 4\""));
}

TEST(Descriptions, TextScreensGiveTheirLines) {
  std::vector<std::string> lines = Described("wait 100\nkey H\nwait 100\n");
  const std::vector<std::string> screens = Starting(lines, "screen ");
  ASSERT_EQ(screens.size(), 2u);  // the information screen, then the main help
  EXPECT_EQ(screens[1], "screen 0 14");
  EXPECT_TRUE(Has(lines,
                  "line 3 \"SET DATA: Brings up a data input screen that lets you set "
                  "system\""));
  EXPECT_TRUE(Has(lines, "line 17 \"QUIT:  Ends the program and returns to DOS or to Devshell.\""));
  EXPECT_TRUE(Has(
      lines, "line 19 \"LAB DATA: Reads a class's measurements (times and positions) from a\""));
  EXPECT_TRUE(Has(lines, "message 0 \"Press <Enter> to return to the main menu.\""));
}

// Without drag the top is v0^2 / 2g = 81.63 m after v0 / g = 4.08 s; the last point, at
// 199 steps of 0.05 s, is 87.11 m below the start at 57.51 m/s. Said once an animation.
TEST(Descriptions, GraphsAndTheRunsSummary) {
  std::vector<std::string> lines = Described(DefaultRun + "key P\nwait 3000\n");
  EXPECT_TRUE(Has(lines, "graph 1 \"X vs time\" \"t\" \"s\" \"x\" \"m\" 0 10 -100 100"));
  EXPECT_TRUE(Has(lines, "graph 2 \"V vs time\" \"t\" \"s\" \"v\" \"m/s\" 0 10 -60 40"));
  const std::vector<std::string> summaries = Starting(lines, "summary ");
  ASSERT_EQ(summaries.size(), 2u);  // the run, then Plot's rerun
  const std::vector<double> s = Reals(summaries[0]);
  ASSERT_EQ(s.size(), 5u);
  EXPECT_NEAR(s[0], 4.1, 1e-9);
  EXPECT_NEAR(s[1], 81.63, 0.01);
  EXPECT_NEAR(s[2], 9.95, 1e-9);
  EXPECT_NEAR(s[3], -87.11, 0.01);
  EXPECT_NEAR(s[4], 57.51, 0.01);
  EXPECT_EQ(Starting(lines, "graph ").size(), 4u);
}

// A reading in measure mode says the graph and both coordinates, as the message line does:
// one on the position graph, one on the velocity graph.
TEST(Descriptions, ReadingInMeasureMode) {
  ScriptRun run = RunProgramScript(
      DefaultRun + "key M\nwait 100\nclick 500 100\nwait 100\nclick 500 350\nwait 100\n");
  ASSERT_TRUE(run.parsed) << run.error;
  const std::vector<std::string> readings = Starting(Descriptions(run), "reading ");
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_EQ(readings[1].substr(0, 28), "reading 2 \"t\" \"s\" \"v\" \"m/s\" ");
  EXPECT_EQ(readings[0].substr(0, 30), "reading 1 \"t\" \"s\" \"x\" \"m\" 3.79");
  const std::vector<double> r = Reals(readings[0]);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NEAR(r[1], 32.65, 0.005);
  EXPECT_NE(TranscriptText(run).find("t = 3.79 s  :   x = 32.65 m"), std::string::npos);
}

// A field that holds no number keeps the screen: the error is said once as an error and
// stands, the screen is described again for the editing that goes on, no run is said; the
// first edit puts the prompt back, as no error.
TEST(Descriptions, ALastingFieldErrorAndItsEnd) {
  const std::string bad = "key S\nwait 100\ntype x\nkey Enter\nwait 3000\n";
  std::vector<std::string> lines = Described(bad);
  const std::vector<std::string> errors = Starting(lines, "message 1 ");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "message 1 \" INPUT SCREEN ERROR: Letters in Numeric field  1 \"");
  const auto error = std::find(lines.begin(), lines.end(), errors[0]);
  EXPECT_EQ(
      std::vector<std::string>(error + 1, lines.end()),
      (std::vector<std::string>{
          "screen 5 9", "line 1 \"PROJECTILE MOTION\"", "line 2 \"WITH AIR RESISTANCE\"",
          "line 4 \"PARAMETERS\"", "line 5 \"Proj. mass  m=  x.14    kg\"",
          "line 6 \"Damp. coef. b=  0.0     N-(s/m)**2\"", "line 7 \"Time step  dt=  0.05    sec\"",
          "line 9 \"INITIAL CONDITIONS\"", "line 10 \"Position      x0 =   0      m\"",
          "line 11 \"Velocity      v0 =   40     m/sec\"",
          "field 1 5 18 6 \"Proj. mass  m=\" \"x.14  \"",
          "field 2 6 18 6 \"Damp. coef. b=\" \"0.0   \"",
          "field 3 7 18 6 \"Time step  dt=\" \"0.05  \"",
          "field 4 10 23 5 \"Position      x0 =\" \"0    \"",
          "field 5 11 23 5 \"Velocity      v0 =\" \"40   \"", "cursor 1 1"}));
  lines = Described(bad + "type 0\nwait 100\n");
  const auto again = std::find(lines.begin(), lines.end(), errors[0]);
  ASSERT_NE(again, lines.end());
  EXPECT_NE(std::find(again, lines.end(), "message 0 \"Press <ENTER> to accept data\""),
            lines.end());
}

// Step mode says each point as it is reached, with its number, and the menu grew Step.
TEST(Descriptions, StepModeSaysEachPointAsItIsReached) {
  const std::vector<std::string> lines =
      Described(DefaultRun + "key s\nwait 20\nkey Right\nkey Right\nkey End\nwait 20\n");
  const std::vector<std::string> points = Starting(lines, "step ");
  ASSERT_EQ(points.size(), 4u);
  for (const auto& [line, point] : std::vector<std::pair<std::string, int>>{
           {points[0], 1}, {points[1], 2}, {points[2], 3}, {points[3], 200}}) {
    EXPECT_EQ(line.rfind("step " + std::to_string(point) + " 200 ", 0), 0u) << line;
    const std::vector<double> r = Reals(line);
    ASSERT_EQ(r.size(), 6u);  // the two numbers, then t, x, v and a
    EXPECT_NEAR(r[2], 0.05 * (point - 1), 1e-9) << line;
    EXPECT_NEAR(r[4], 40 - 9.8 * 0.05 * (point - 1), 1e-6) << line;  // no drag: v0 - g t
    EXPECT_NEAR(r[5], -9.8, 1e-9) << line;
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "item 5 0 \"Step\""), lines.end());
}

}  // namespace
