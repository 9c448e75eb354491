// The data and options screens: their templates, what their runners store in SimState
// from scripted keys, and what the Set data and Options branches leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/graphs.h"
#include "app/menus.h"
#include "app/motion.h"
#include "app/screens.h"
#include "tests/support/program_runner.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/templates.h"

namespace {

const std::string FieldError = " INPUT SCREEN ERROR: Letters in Numeric field ";

// A label of the screen at the row and column, or nullptr.
const ScreenItem* LabelAt(const Screen& screen, int row, int column) {
  for (int i = 1; i <= screen[0].row; ++i)
    if (screen[i].kind == Label && screen[i].row == row && screen[i].column == column)
      return &screen[i];
  return nullptr;
}

int FieldCount(const Screen& screen) {
  int count = 0;
  for (int i = 1; i <= screen[0].row; ++i) count += screen[i].kind != Label;
  return count;
}

void ExpectField(const Screen& screen, int n, int row, int column, const std::string& text) {
  SCOPED_TRACE("field " + std::to_string(n));
  EXPECT_EQ(screen[n].kind, NumberField);
  EXPECT_EQ(screen[n].row, row);
  EXPECT_EQ(screen[n].column, column);
  EXPECT_EQ(screen[n].text.view(), text);
}

// The program's start as far as the screens need it; SimState then holds the defaults.
void Begin() {
  ResetToolkit();
  ResetMotion();
  StartGraphics();
  SetDefaults();
  BuildParameterScreen();
  BuildOptionsScreen();
}

// Values no screen field holds, so that a run shows which of them it replaced.
void SetMarkers() {
  SimState.Mass = 9.1;
  SimState.DampCoef = 9.2;
  SimState.TimeStep = 9.3;
  SimState.X0 = 9.4;
  SimState.V0 = 9.5;
}

int ErrorCount(const ScriptRun& run, int field) {
  const std::string message = FieldError + (field < 10 ? " " : "") + std::to_string(field) + " ";
  int count = 0;
  for (const DrawnText& t : DrawnTexts(run)) count += t.text == message;
  return count;
}

int SoundCount(const ScriptRun& run, const std::string& line) {
  return static_cast<int>(std::count(run.transcript.begin(), run.transcript.end(), line));
}

// The script's last wait leaves time for the beeps of field errors (200 ms each).
ScriptRun RunToEnd(void (*program)(), const std::string& script) {
  ScriptRun run = RunScriptText(program, script + "wait 5000\n");
  EXPECT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(run.end, RunEnd::ProgramEnded) << "the screen was still waiting";
  return run;
}

TEST(DataScreenTemplate, FieldsHeadingsAndUnits) {
  SimState.ModelCode = 3;
  BuildParameterScreen();
  const Screen& s = ParameterScreen;
  EXPECT_EQ(s[0].row, 19);
  EXPECT_EQ(FieldCount(s), 5);
  ExpectField(s, 1, 5, 18, "0.14  ");
  ExpectField(s, 2, 6, 18, "0.0   ");
  ExpectField(s, 3, 7, 18, "0.05  ");
  ExpectField(s, 4, 10, 23, "0    ");
  ExpectField(s, 5, 11, 23, "40   ");
  struct {
    int row, column;
    const char* text;
  } const labels[] = {{1, 2, "PROJECTILE MOTION "},
                      {2, 2, "WITH AIR RESISTANCE"},
                      {4, 2, "PARAMETERS"},
                      {5, 2, "Proj. mass  m="},
                      {5, 26, "kg"},
                      {6, 2, "Damp. coef. b="},
                      {6, 26, "N-(s/m)**2"},
                      {7, 2, "Time step  dt="},
                      {7, 26, "sec"},
                      {9, 2, "INITIAL CONDITIONS"},
                      {10, 2, "Position      x0 = "},
                      {10, 30, "m"},
                      {11, 2, "Velocity      v0 = "},
                      {11, 30, "m/sec"}};
  for (const auto& l : labels) {
    const ScreenItem* label = LabelAt(s, l.row, l.column);
    ASSERT_NE(label, nullptr) << l.text;
    EXPECT_EQ(label->text.view(), l.text);
  }
}

// Every model, and codes outside 1 to 4, write a line 6 with field 2, whatever an earlier
// screen left in that line of the shared buffer.
TEST(DataScreenTemplate, DampingLineForEveryModelCode) {
  struct {
    int16_t model;
    const char* symbol;
    const char* unit;
  } const cases[] = {{1, "Damp. coef. c=", "N-s/m"},      {2, "Damp. coef. d=", "N"},
                     {3, "Damp. coef. b=", "N-(s/m)**2"}, {4, "Damp. coef.  =", "(not used)"},
                     {0, "Damp. coef.  =", "(no drag)"},  {-3, "Damp. coef.  =", "(no drag)"},
                     {5, "Damp. coef.  =", "(no drag)"},  {32767, "Damp. coef.  =", "(no drag)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model));
    SetTemplateLine(6, "\"left over\" abc 1.5 2.5");
    SimState.ModelCode = c.model;
    BuildParameterScreen();
    const Screen& s = ParameterScreen;
    EXPECT_EQ(FieldCount(s), 5);
    ExpectField(s, 2, 6, 18, "0.0   ");
    ExpectField(s, 3, 7, 18, "0.05  ");
    ExpectField(s, 5, 11, 23, "40   ");
    const ScreenItem* symbol = LabelAt(s, 6, 2);
    const ScreenItem* unit = LabelAt(s, 6, 26);
    ASSERT_NE(symbol, nullptr);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(symbol->text.view(), c.symbol);
    EXPECT_EQ(unit->text.view(), c.unit);
  }
}

TEST(OptionsScreenTemplate, CurrentCodesAndDelayBecomeTheFields) {
  struct {
    int16_t method, model, delay;
    const char *methodText, *modelText, *delayText;
  } const cases[] = {{3, 3, 10, "3", "3", "10  "},
                     {12, -1, 250, "12", "-1", "250  "},
                     {0, 4, -5, "0", "4", "-5  "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delayText);
    SimState.MethodCode = c.method;
    SimState.ModelCode = c.model;
    SimState.PlotDelay = c.delay;
    BuildOptionsScreen();
    const Screen& s = OptionsScreen;
    EXPECT_EQ(FieldCount(s), 3);
    ExpectField(s, 1, 8, 42, c.methodText);
    ExpectField(s, 2, 15, 42, c.modelText);
    ExpectField(s, 3, 19, 27, c.delayText);
  }
  const Screen& s = OptionsScreen;
  EXPECT_EQ(s[0].row, 3 + 15);
  struct {
    int row, column;
    const char* text;
  } const labels[] = {
      {1, 2, "PROJECTILE MOTION IN 1-D WITH DRAG:          OPTIONS"},
      {4, 2, "A.  You may vary the integration algorithm to one of the following:"},
      {5, 2, "           1.  Euler"},
      {6, 2, "           2.  RK2"},
      {7, 2, "           3.  RK4"},
      {8, 6, "Enter the code for the one you want"},
      {10, 2, "B.  You may vary the nature of the drag force to one of these:"},
      {11, 2, "           1.  Viscous (-b.v)"},
      {12, 2, "           2.  Friction (-b)"},
      {13, 2, "           3.  Newton Drag (-b.v|v|)"},
      {14, 2, "           4.  User defined"},
      {15, 2, "    Enter the code for the one you want"},
      {17, 2, "C.  You may vary the speed at which the graphs are plotted."},
      {18, 6, "Enter a positive integer for the amount of delay (arbitrary units)."},
      {19, 14, "Time delay ="}};
  for (const auto& l : labels) {
    const ScreenItem* label = LabelAt(s, l.row, l.column);
    ASSERT_NE(label, nullptr) << l.text;
    EXPECT_EQ(label->text.view(), l.text);
  }
}

void RunDataScreen() {
  Begin();
  SetMarkers();
  RunParameterScreen();
}

struct DataCase {
  const char* name;
  const char* script;
  double mass, damp, step, x0, v0;
  int badFields;  // field errors expected, one for each field that held no number
};

TEST(DataScreen, StoresTheFieldsUnlessEscaped) {
  const DataCase cases[] = {
      {"Enter stores the template values", "key Enter\n", 0.14, 0, 0.05, 0, 40, 0},
      {"F1 stores as Enter does", "key F1\n", 0.14, 0, 0.05, 0, 40, 0},
      {"PgDn stores as Enter does", "key PgDn\n", 0.14, 0, 0.05, 0, 40, 0},
      {"Esc keeps SimState", "type 2\nkey Esc\n", 9.1, 9.2, 9.3, 9.4, 9.5, 0},
      {"each field goes to its own value",
       "type 1.5   \ntype 2.5   \ntype 3.5   \ntype 4.5  \ntype -5   \nkey Enter\n", 1.5, 2.5, 3.5,
       4.5, -5, 0},
      {"a letter in the mass field is mended before anything is stored",
       "type x\nkey Enter\ntype 0.3\nkey Enter\n", 0.34, 0, 0.05, 0, 40, 1},
  };
  for (const DataCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptRun run = RunToEnd(RunDataScreen, c.script);
    EXPECT_DOUBLE_EQ(SimState.Mass, c.mass);
    EXPECT_DOUBLE_EQ(SimState.DampCoef, c.damp);
    EXPECT_DOUBLE_EQ(SimState.TimeStep, c.step);
    EXPECT_DOUBLE_EQ(SimState.X0, c.x0);
    EXPECT_DOUBLE_EQ(SimState.V0, c.v0);
    EXPECT_EQ(ErrorCount(run, 1), c.badFields);
    EXPECT_EQ(SoundCount(run, "sound 220"), c.badFields);
  }
}

// The texts drawn on the message line, in order.
std::vector<std::string> StripTexts(const ScriptRun& run) {
  std::vector<std::string> texts;
  for (const DrawnText& t : DrawnTexts(run))
    if (t.x == 11 && t.y == 8) texts.push_back(t.text);
  return texts;
}

// Bad fields keep the student on the screen, with the first one's error standing on the
// message line and a beep for each; nothing is stored until every field holds a number.
TEST(DataScreen, ABadFieldSendsTheStudentBackToIt) {
  const std::string bad = "type a     \nkey Tab\ntype b\nkey Enter\nwait 5000\n";
  ScriptRun run = RunScriptText(RunDataScreen, bad);
  EXPECT_EQ(run.end, RunEnd::ScriptEnded) << "the screen stays";
  EXPECT_EQ(SimState.Mass, 9.1);
  EXPECT_EQ(SimState.TimeStep, 9.3);
  EXPECT_EQ(SoundCount(run, "sound 220"), 2);
  EXPECT_EQ(StripTexts(run),
            (std::vector<std::string>{"Press <ENTER> to accept data", FieldError + " 1 "}));

  // A second Enter, the fields unchanged: the same message, and the beeps again.
  run = RunScriptText(RunDataScreen, bad + "key Enter\nwait 5000\n");
  EXPECT_EQ(run.end, RunEnd::ScriptEnded);
  EXPECT_EQ(SoundCount(run, "sound 220"), 4);
  EXPECT_EQ(StripTexts(run).back(), FieldError + " 1 ");

  // The cursor stands on the mass: typing there puts the prompt back; the time step is
  // still bad, and the screen goes there; once it is mended the screen is accepted.
  run = RunToEnd(RunDataScreen,
                 bad + "type 0.2   \nwait 50\nkey Enter\nwait 50\n" + "type 0.1   \nkey Enter\n");
  EXPECT_EQ(StripTexts(run),
            (std::vector<std::string>{"Press <ENTER> to accept data", FieldError + " 1 ",
                                      "Press <ENTER> to accept data", FieldError + " 3 ",
                                      "Press <ENTER> to accept data", ""}));
  EXPECT_DOUBLE_EQ(SimState.Mass, 0.2);
  EXPECT_EQ(SimState.DampCoef, 0);
  EXPECT_DOUBLE_EQ(SimState.TimeStep, 0.1);
  EXPECT_EQ(SimState.V0, 40);
  EXPECT_EQ(SoundCount(run, "sound 220"), 3);
  int dates = 0;  // the date button comes back with the prompt
  for (const DrawnText& t : DrawnTexts(run)) dates += t.y == 8 && t.x > 500;
  EXPECT_EQ(dates, 3);

  // Esc after a bad Enter stores nothing.
  run = RunToEnd(RunDataScreen, bad + "key Esc\n");
  EXPECT_EQ(SimState.Mass, 9.1);
  EXPECT_EQ(SimState.V0, 9.5);
}

// The first bad field in field order takes the message and the cursor, wherever the cursor
// was when Enter was pressed.
TEST(DataScreen, TheFirstBadFieldInFieldOrderTakesTheCursor) {
  ScriptRun run = RunToEnd(RunDataScreen,
                           "key Up\ntype v\nkey Up\ntype x\nkey Enter\nwait 50\n"
                           "type 1    \nkey Enter\nwait 50\ntype 7    \nkey Enter\n");
  std::vector<std::string> reports;
  for (const std::string& line : WithoutDescriptions(run)) {
    if (line.rfind("sound", 0) == 0) reports.push_back(line);
    for (int field : {4, 5})
      if (line.find(FieldError + " " + std::to_string(field) + " ") != std::string::npos)
        reports.push_back("field " + std::to_string(field));
  }
  EXPECT_EQ(reports, (std::vector<std::string>{"field 4", "sound 220", "sound 220", "field 5",
                                               "sound 220"}));
  EXPECT_EQ(SimState.X0, 1);
  EXPECT_EQ(SimState.V0, 7);
}

void RunOptions() {
  Begin();
  RunOptionsScreen();
}

struct OptionsCase {
  const char* script;
  int16_t method, model, delay;
  int badField;  // 0: none
};

TEST(OptionsScreen, RoundsAndSaturatesWithoutRangeChecks) {
  // The code fields are one character wide: typing one moves on to the next field.
  const OptionsCase cases[] = {
      {"key Enter\n", 3, 3, 10, 0},
      {"type 12\ntype 7.5\nkey Enter\n", 1, 2, 8, 0},
      {"type 00\ntype 6.5\nkey Enter\n", 0, 0, 6, 0},
      // a bad field keeps the screen until it is mended: "-" alone is no number
      {"type 9-2.5\nkey Enter\ntype 4\nkey Enter\n", 9, 4, 2, 2},
      {"key Tab\nkey Tab\ntype 9e99\nkey Enter\n", 3, 3, 32767, 0},
      {"key Tab\nkey Tab\ntype -1e9\nkey Enter\n", 3, 3, -32768, 0},
      {"key Tab\nkey Tab\ntype 0.5 \nkey Enter\n", 3, 3, 0, 0},
      {"key Tab\nkey Tab\ntype 1.5 \nkey Enter\n", 3, 3, 2, 0},
      {"key Tab\nkey Tab\ntype abc\nkey Enter\ntype 5   \nkey Enter\n", 3, 3, 5, 3},
      {"key Tab\ntype x\nkey Enter\ntype 2\nkey Enter\n", 3, 2, 10, 2},
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptRun run = RunToEnd(RunOptions, c.script);
    EXPECT_EQ(SimState.MethodCode, c.method);
    EXPECT_EQ(SimState.ModelCode, c.model);
    EXPECT_EQ(SimState.PlotDelay, c.delay);
    for (int field = 1; field <= 3; ++field)
      EXPECT_EQ(ErrorCount(run, field), field == c.badField ? 1 : 0) << field;
  }
}

void RunDataThenOptions() {
  Begin();
  RunParameterScreen();
  RunOptionsScreen();
}

// The data screen takes 0.2 and 0.5; then the options screen chooses model 1.
constexpr const char* DataThenModel1 = "type 0.2   \ntype 0.5   \nkey Enter\nwait 50\nkey Tab\n";

TEST(OptionsScreen, AcceptedOptionsRebuildTheDataScreenButKeepItsValues) {
  RunToEnd(RunDataThenOptions, std::string(DataThenModel1) + "type 1\nkey Enter\n");
  EXPECT_EQ(SimState.ModelCode, 1);
  EXPECT_DOUBLE_EQ(SimState.Mass, 0.2);
  EXPECT_DOUBLE_EQ(SimState.DampCoef, 0.5);
  const Screen& s = ParameterScreen;
  ExpectField(s, 1, 5, 18, "0.14  ");
  ExpectField(s, 2, 6, 18, "0.0   ");
  ASSERT_NE(LabelAt(s, 6, 2), nullptr);
  EXPECT_EQ(LabelAt(s, 6, 2)->text.view(), "Damp. coef. c=");
  EXPECT_EQ(LabelAt(s, 6, 26)->text.view(), "N-s/m");
}

TEST(OptionsScreen, EscapeKeepsTheValuesAndTheDataScreenWhileTheTypingStaysOnTheScreen) {
  RunToEnd(RunDataThenOptions, std::string(DataThenModel1) + "type 1\ntype 25\nkey Esc\n");
  EXPECT_EQ(SimState.ModelCode, 3);
  EXPECT_EQ(SimState.PlotDelay, 10);
  ExpectField(OptionsScreen, 2, 15, 42, "1");
  ExpectField(OptionsScreen, 3, 19, 27, "25  ");
  ExpectField(ParameterScreen, 1, 5, 18, "0.2   ");
  ExpectField(ParameterScreen, 2, 6, 18, "0.5   ");
  EXPECT_EQ(LabelAt(ParameterScreen, 6, 2)->text.view(), "Damp. coef. b=");
}

int16_t ReplotBefore = 0;

void RunSetDataBranch() {
  Begin();
  ReplotGraphs = ReplotBefore;
  MainMenu.Choice = 1;
  SimState.X0 = 7;
  SimState.Times[PointCount] = -1;
  SetDataBranch();
}

// Enter or Esc, the initial state is set and the motion computed from what SimState holds.
TEST(SetDataBranch, ComputesTheMotionAndHandsOverToGraphs) {
  struct {
    const char* script;
    int16_t replot;
    double x0;
  } const cases[] = {{"key Enter\n", 0, 0}, {"key Enter\n", 1, 0}, {"key Esc\n", 0, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ReplotBefore = c.replot;
    RunToEnd(RunSetDataBranch, c.script);
    EXPECT_EQ(MainMenu.Choice, 2);
    EXPECT_EQ(ReplotGraphs, c.replot);
    EXPECT_DOUBLE_EQ(SimState.Positions[1], c.x0);
    EXPECT_NEAR(SimState.Times[PointCount], 199 * 0.05, 1e-9);
  }
}

void RunOptionsBranch() {
  Begin();
  ReplotGraphs = 0;
  MainMenu.Choice = 3;
  SimState.Positions[1] = 12.5;  // not from X0: the branch must not set the initial state
  SimState.Times[PointCount] = -1;
  OptionsBranch();
}

TEST(OptionsBranch, RecomputesFromTheSameInitialStateAndAsksForFreshGraphs) {
  struct {
    const char* script;
    double x2;  // v0 40 for one step of 0.05 s, without drag since DampCoef is 0
  } const cases[] = {{"key Esc\n", 12.5 + 2.0 - 0.5 * 9.8 * 0.05 * 0.05},
                     {"type 1\nkey Enter\n", 12.5 + 2.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    RunToEnd(RunOptionsBranch, c.script);
    EXPECT_EQ(MainMenu.Choice, 1);
    EXPECT_EQ(ReplotGraphs, 1);
    EXPECT_DOUBLE_EQ(SimState.Positions[1], 12.5);
    EXPECT_NEAR(SimState.Positions[2], c.x2, 1e-9);
    EXPECT_NEAR(SimState.Times[PointCount], 199 * 0.05, 1e-9);
  }
}

}  // namespace
