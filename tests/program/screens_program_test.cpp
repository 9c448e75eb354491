// The data and options screens in the whole program: where their texts appear, the field
// error on the message line, what the options do to the data screen, and what each screen
// leaves of the picture beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/motion.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"

namespace {

// Long enough for the default animation (199 steps of 10 polls) and the drawing.
const std::string AfterGraphs = "wait 3000\n";
const std::string FieldError = " INPUT SCREEN ERROR: Letters in Numeric field ";

// The data screen's port starts at row Round(0.07 x 479) = 34 and the options screen's at
// Round(0.08 x 479) = 38; cell (c, r) has its text origin 8c - 5, 20r - 12 inside the port.
constexpr int DataTop = 34;
constexpr int OptionsTop = 38;

int CellX(int column) {
  return 8 * column - 5;
}
int CellY(int top, int row) {
  return top + 20 * row - 12;
}

ScriptRun Replay(const std::string& script) {
  ScriptRun run = RunProgramScript(script);
  EXPECT_TRUE(run.parsed) << run.error;
  return run;
}

// How often the text was drawn at the pixel.
int DrawnAt(const ScriptRun& run, const std::string& text, int x, int y) {
  int n = 0;
  for (const DrawnText& t : DrawnTexts(run)) n += t.text == text && t.x == x && t.y == y;
  return n;
}

int IndexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i] == line) return static_cast<int>(i);
  return -1;
}

// The screen below the top strip, right of the data screen's port.
std::vector<int> RightOfDataScreen() {
  std::vector<int> pixels;
  for (int y = 25; y <= 479; ++y)
    for (int x = 290; x <= 639; ++x) pixels.push_back(GetPixel(x, y));
  return pixels;
}

TEST(DataScreenInProgram, ShowsPromptLabelsAndFieldsInTheLeftPort) {
  ScriptRun run = Replay("key S\nwait 100\n");
  EXPECT_EQ(DrawnAt(run, "Press <ENTER> to accept data", 11, 8), 1);
  EXPECT_EQ(DrawnAt(run, "PROJECTILE MOTION ", CellX(2), CellY(DataTop, 1)), 1);
  EXPECT_EQ(DrawnAt(run, "Damp. coef. b=", CellX(2), CellY(DataTop, 6)), 1);
  EXPECT_EQ(DrawnAt(run, "N-(s/m)**2", CellX(26), CellY(DataTop, 6)), 1);
  EXPECT_EQ(DrawnAt(run, "40   ", CellX(23), CellY(DataTop, 11)), 1);
  // The port: blue from x 0 to 288 (Round(0.45 x 639)), framed; a black field box for mass.
  EXPECT_EQ(GetPixel(100, 400), 1);
  EXPECT_EQ(GetPixel(287, 400), 1);
  EXPECT_EQ(GetPixel(289, 400), 0);
  EXPECT_EQ(GetPixel(8 * 18 - 4, DataTop + 20 * 5 - 2), 0);
}

// A bad field keeps the data screen: its error stands on the message line for seconds, after
// its beep, nothing is stored or computed and no graph is drawn; once the field is mended the
// values typed run, and the graphs follow.
// The second point of the default motion, as the program starts with it.
double PositionsBefore() {
  RunProgramScript("");
  return SimState.Positions[2];
}

TEST(DataScreenInProgram, ABadFieldKeepsTheScreenUntilItIsMended) {
  const double before = PositionsBefore();
  const std::string bad = "key S\nwait 50\ntype 0.5   \ntype x\nkey Enter\nwait 5000\n";
  ScriptRun run = Replay(bad);
  EXPECT_EQ(run.end, RunEnd::ScriptEnded);
  const std::string message = FieldError + " 2 ";
  EXPECT_EQ(DrawnAt(run, message, 11, 8), 1);
  std::string last;
  for (const DrawnText& t : DrawnTexts(run))
    if (t.x == 11 && t.y == 8) last = t.text;
  EXPECT_EQ(last, message) << "nothing drawn over it";
  EXPECT_EQ(GetPixel(300, 3), 1) << "the strip still holds the message";
  const std::vector<std::string> drawn = WithoutDescriptions(run);
  int shown = IndexOf(drawn, "text 11 8 15 \"" + message + "\"");
  ASSERT_GE(shown, 0);
  EXPECT_EQ(IndexOf(drawn, "sound 220", static_cast<size_t>(shown)), shown + 1);
  EXPECT_EQ(SimState.Mass, 0.14);
  EXPECT_EQ(SimState.Positions[2], before);

  run = Replay(bad + "type 0.1   \nkey Enter\n" + AfterGraphs);
  EXPECT_EQ(SimState.Mass, 0.5);
  EXPECT_EQ(SimState.DampCoef, 0.1);
  EXPECT_NE(SimState.Positions[2], before);
  const std::vector<std::string> again = WithoutDescriptions(run);
  int graphs = -1;
  for (size_t i = 0; i < again.size(); ++i)
    if (again[i].find("\"X vs time\"") != std::string::npos) graphs = static_cast<int>(i);
  EXPECT_GT(graphs, shown);
}

// Set data does not clear the screen: the graphs beside the port stay as they were.
TEST(DataScreenInProgram, LeavesTheGraphsBesideItUntouched) {
  const std::string graphsShown = "key G\n" + AfterGraphs + "key R\nwait 100\n";
  Replay(graphsShown);
  std::vector<int> before = RightOfDataScreen();
  Replay(graphsShown + "key S\nwait 100\n");
  EXPECT_EQ(RightOfDataScreen(), before);
}

TEST(OptionsScreenInProgram, ShowsTheCodesAndDelayAcrossTheScreen) {
  ScriptRun run = Replay("key O\nwait 100\n");
  EXPECT_EQ(DrawnAt(run, "Press <ENTER> to accept data", 11, 8), 1);
  EXPECT_EQ(DrawnAt(run, "Enter the code for the one you want", CellX(6), CellY(OptionsTop, 8)), 1);
  EXPECT_EQ(DrawnAt(run, "3", CellX(42), CellY(OptionsTop, 8)), 1);
  EXPECT_EQ(DrawnAt(run, "3", CellX(42), CellY(OptionsTop, 15)), 1);
  EXPECT_EQ(DrawnAt(run, "Time delay =", CellX(14), CellY(OptionsTop, 19)), 1);
  EXPECT_EQ(DrawnAt(run, "10  ", CellX(27), CellY(OptionsTop, 19)), 1);
  EXPECT_EQ(GetPixel(630, 400), 1);  // the port spans the whole width
}

// A bad code keeps the options screen, its error standing, the codes unchanged; mended, the
// screen is accepted and the motion recomputed.
TEST(OptionsScreenInProgram, ABadCodeKeepsTheScreenUntilItIsMended) {
  const std::string bad = "key O\nwait 50\ntype 1x\nkey Enter\nwait 5000\n";
  ScriptRun run = Replay(bad);
  EXPECT_EQ(run.end, RunEnd::ScriptEnded);
  EXPECT_EQ(DrawnAt(run, FieldError + " 2 ", 11, 8), 1);
  EXPECT_EQ(GetPixel(300, 3), 1) << "the strip still holds the message";
  EXPECT_EQ(GetPixel(630, 400), 1) << "the options screen is still shown";
  EXPECT_EQ(SimState.MethodCode, 3);
  EXPECT_EQ(SimState.ModelCode, 3);
  run = Replay(bad + "type 1\nkey Enter\nwait 50\n");
  EXPECT_EQ(SimState.MethodCode, 1);
  EXPECT_EQ(SimState.ModelCode, 1);
  EXPECT_EQ(GetPixel(630, 400), 0) << "the screen is cleared on leaving";
}

// After Esc the typed delay stays in the screen, and the screen is cleared on leaving.
TEST(OptionsScreenInProgram, EscapedTypingShowsTheNextTime) {
  ScriptRun run = Replay("key O\nwait 50\nkey Tab\nkey Tab\ntype 25\nkey Esc\nwait 50\n");
  for (int y = 25; y <= 479; y += 7)
    for (int x = 0; x <= 639; x += 7) ASSERT_EQ(GetPixel(x, y), 0) << x << "," << y;
  run = Replay("key O\nwait 50\nkey Tab\nkey Tab\ntype 25\nkey Esc\nwait 50\nkey O\nwait 100\n");
  EXPECT_EQ(DrawnAt(run, "25  ", CellX(27), CellY(OptionsTop, 19)), 1);
}

TEST(OptionsScreenInProgram, ChosenModelRelabelsTheDataScreen) {
  struct {
    const char* model;
    const char* symbol;
    const char* unit;
  } const cases[] = {{"1", "Damp. coef. c=", "N-s/m"},
                     {"2", "Damp. coef. d=", "N"},
                     {"4", "Damp. coef.  =", "(not used)"},
                     {"7", "Damp. coef.  =", "(no drag)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    // Data typed first (mass 0.2); the options then reset the data screen to its template.
    ScriptRun run = Replay("key S\nwait 50\ntype 0.2   \nkey Enter\n" + AfterGraphs +
                           "key R\nwait 50\nkey O\nwait 50\nkey Tab\ntype " + c.model +
                           "\nkey Enter\nwait 50\nkey S\nwait 100\n");
    EXPECT_EQ(DrawnAt(run, c.symbol, CellX(2), CellY(DataTop, 6)), 1);
    EXPECT_EQ(DrawnAt(run, c.unit, CellX(26), CellY(DataTop, 6)), 1);
    EXPECT_EQ(DrawnAt(run, "0.0   ", CellX(18), CellY(DataTop, 6)), 2);
    EXPECT_EQ(DrawnAt(run, "0.14  ", CellX(18), CellY(DataTop, 5)), 2);
    EXPECT_EQ(DrawnAt(run, "0.05  ", CellX(18), CellY(DataTop, 7)), 2);
  }
}

}  // namespace
