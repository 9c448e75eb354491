// screens.cpp - the data screen and the options screen, built from templates and run with
// the input screen editor, and the two main-menu branches that use them.
#include "app/screens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/menus.h"
#include "app/motion.h"
#include "app/numbers.h"
#include "app/options.h"
#include "platform/description.h"
#include "toolkit/ui/editor.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/round.h"
#include "toolkit/ui/shortstring.h"
#include "toolkit/ui/strip.h"

Screen ParameterScreen;
Screen OptionsScreen;

namespace {

constexpr int16_t ParameterLineCount = 12;
constexpr int16_t OptionsLineCount = 19;
constexpr int16_t DampingLine = 6;
constexpr const char* AcceptMessage = "Press <ENTER> to accept data";

// Line 6 is left out: it depends on the resistance model. Field order is mass, damping
// coefficient, time step, x0, v0; the trailing spaces of some lines yield nothing.
constexpr const char* ParameterTemplate[ParameterLineCount + 1] = {
    "",
    "\"PROJECTILE MOTION \"                   ",
    "\"WITH AIR RESISTANCE\"                  ",
    "",
    "\"PARAMETERS\"                           ",
    "\"Proj. mass  m=\" 0.14++ \"kg\"",
    nullptr,
    "\"Time step  dt=\" 0.05++ \"sec\" ",
    "                                        ",
    "\"INITIAL CONDITIONS\"                    ",
    "\"Position      x0 = \" 0++++ \"m\" ",
    "\"Velocity      v0 = \" 40+++ \"m/sec\"",
    "                                        ",
};

// The damping line of each model, indexed by ModelCode. The user-defined force ignores the
// coefficient, and a code outside 1 to 4 has no resistance at all; their lines still hold
// field 2 so that the time step and the initial state keep fields 3 to 5.
constexpr const char* DampingTemplate[5] = {
    "\"Damp. coef.  =\" 0.0+++ \"(no drag)\"",  "\"Damp. coef. c=\" 0.0+++ \"N-s/m\"",
    "\"Damp. coef. d=\" 0.0+++ \"N\"",          "\"Damp. coef. b=\" 0.0+++ \"N-(s/m)**2\"",
    "\"Damp. coef.  =\" 0.0+++ \"(not used)\"",
};

// Lines 8, 15 and 19 get the current method, model and delay appended (see below).
constexpr const char* OptionsTemplate[OptionsLineCount + 1] = {
    "",
    "\"PROJECTILE MOTION IN 1-D WITH DRAG:          OPTIONS\"",
    "",
    "",
    "\"A.  You may vary the integration algorithm to one of the following:\"",
    "\"           1.  Euler\"",
    "\"           2.  RK2\"",
    "\"           3.  RK4\"",
    "    \"Enter the code for the one you want\"",
    "",
    "\"B.  You may vary the nature of the drag force to one of these:\"",
    "\"           1.  Viscous (-b.v)\"",
    "\"           2.  Friction (-b)\"",
    "\"           3.  Newton Drag (-b.v|v|)\"",
    "\"           4.  User defined\"",
    "\"    Enter the code for the one you want\"",
    "",
    "\"C.  You may vary the speed at which the graphs are plotted.\"",
    "    \"Enter a positive integer for the amount of delay (arbitrary units).\"",
    "            \"Time delay =\"",
};

constexpr int16_t MethodLine = 8;
constexpr int16_t ModelLine = 15;
constexpr int16_t DelayLine = 19;

const char* DampingLineFor(int16_t modelCode) {
  if (modelCode < 1 || modelCode > 4) return DampingTemplate[0];
  return DampingTemplate[modelCode];
}

// Edits the screen until it is left with Esc (false) or with every one of its number fields
// 1 to count holding a number (true): a bad field keeps the student on the screen, on that
// field, with its error on the message line.
bool EditUntilNumbers(Screen& screen, int16_t count) {
  EditScreen(screen);
  while (!ScreenEscaped(screen)) {
    const int16_t bad = ReportBadFields(screen, 1, count);
    if (bad == 0) return true;
    ResumeEditScreen(screen, bad);
  }
  return false;
}

// A template line followed directly by a value written as an integer without leading
// spaces, and by a filler: the value becomes a number field as wide as its digits plus the
// filler's '+' marks.
void SetValueLine(int16_t number, const char* text, int16_t value, const char* filler) {
  ShortString<80> line = text;
  line.Append(RealToStr(value, 1, 0).c_str());
  line.Append(filler);
  SetTemplateLine(number, line.c_str());
}

// The preset that gives the number field of a data-screen line, or PresetCount for none.
PresetIndex PresetOfLine(int16_t line) {
  switch (line) {
    case 5:
      return MassPreset;
    case DampingLine:
      return DampPreset;
    case 7:
      return TimeStepPreset;
    case 10:
      return X0Preset;
    case 11:
      return V0Preset;
    default:
      return PresetCount;
  }
}

// The columns of the data screen's port, 288 pixels wide on every display: the frame stands
// in the 36th.
constexpr int16_t ParameterColumns = 35;

// Where the first field of a template line starts and ends, and how wide it may grow while
// the line stays inside the data screen's port.
struct FieldPlace {
  int start, end, room;
};

FieldPlace FirstField(const char* text) {
  int start = 0;
  for (bool quoted = false; text[start] != '\0'; ++start) {
    if (text[start] == '"') quoted = !quoted;
    if (!quoted && text[start] != ' ' && text[start] != '"') break;
  }
  int end = start;
  while (text[end] != '\0' && text[end] != ' ') ++end;
  int last = static_cast<int>(std::strlen(text));
  while (last > 0 && text[last - 1] == ' ') --last;
  if (last > 0 && text[last - 1] == '"') --last;  // a closing quote takes no column
  return {start, end, end - start + std::max(0, ParameterColumns - last)};
}

// The room of a preset's field; the damping line's is the least of every model's, as the
// options screen may change the model after start.
int PresetRoom(PresetIndex k, int16_t line) {
  if (k != DampPreset) return FirstField(ParameterTemplate[line]).room;
  int room = ParameterColumns;
  for (const char* text : DampingTemplate) room = std::min(room, FirstField(text).room);
  return room;
}

// The template line with its first field widened for a preset's value, as far as the line
// stays inside the data screen's port; SetFieldValue then puts the value into it.
void SetPresetLine(int16_t number, const char* text, double value) {
  const auto [start, end, room] = FirstField(text);
  bool exact = false;
  const ShortString<80> shown = FittingText(value, static_cast<int16_t>(room), exact);
  ShortString<80> line;
  line.Append(text, start);
  for (int width = 0; width < std::max(end - start, shown.size()); ++width) line.Append('+');
  line.Append(text + end);
  SetTemplateLine(number, line.c_str());
}

// What each field's number counts, as the screens write it after the field; the damping
// coefficient's by the model, as its line. The options screen's fields take codes.
constexpr const char* ParameterUnits[6] = {"", "kg", nullptr, "sec", "m", "m/sec"};
constexpr const char* DampingUnits[5] = {"(no drag)", "N-s/m", "N", "N-(s/m)**2", "(not used)"};
constexpr const char* OptionsUnits[4] = {
    "", "code: 1 Euler, 2 RK2, 3 RK4", "code: 1 Viscous, 2 Friction, 3 Newton Drag, 4 User defined",
    "arbitrary units"};

void DescribeUnit(int16_t field, const char* unit) {
  Description d{DescriptionKind::Unit};
  d.numbers[0] = field;
  d.texts[0] = unit;
  Describe(d);
}

void DescribeParameterUnits() {
  const int16_t model = SimState.ModelCode;
  for (int16_t n = 1; n <= 5; ++n)
    DescribeUnit(n,
                 n == 2 ? DampingUnits[model >= 1 && model <= 4 ? model : 0] : ParameterUnits[n]);
}

// The field of each data-screen line, by line.
int16_t FieldOfLine(int16_t line) {
  switch (line) {
    case 5:
      return 1;
    case DampingLine:
      return 2;
    case 7:
      return 3;
    case 10:
      return 4;
    case 11:
      return 5;
    default:
      return 0;
  }
}

}  // namespace

bool PresetsFitTheirFields(char* message, int size) {
  for (int16_t line = 1; line <= ParameterLineCount; ++line) {
    const PresetIndex k = PresetOfLine(line);
    const char* text = PresetText(k);
    if (text == nullptr) continue;
    const int room = PresetRoom(k, line);
    if (static_cast<int>(std::strlen(text)) <= room) continue;
    std::snprintf(message, static_cast<size_t>(size),
                  "--%s: '%s' is wider than its field on the data screen, which holds %d "
                  "characters",
                  PresetName(k), text, room);
    return false;
  }
  return true;
}

// A preset replaces the default number of its field, so that every build of the screen
// starts from it; a field keeps the preset's double where its exact text does not fit.
void BuildParameterScreen() {
  double presets[ParameterLineCount + 1] = {};
  bool given[ParameterLineCount + 1] = {};
  for (int16_t i = 1; i <= ParameterLineCount; ++i) {
    const char* text = i == DampingLine ? DampingLineFor(SimState.ModelCode) : ParameterTemplate[i];
    const char* preset = PresetText(PresetOfLine(i));
    given[i] = preset != nullptr && ParseReal(preset, presets[i]);
    if (given[i])
      SetPresetLine(i, text, presets[i]);
    else
      SetTemplateLine(i, text);
  }
  ParseScreen(ParameterScreen, ParameterLineCount);
  for (int16_t i = 1; i <= ParameterLineCount; ++i)
    if (given[i]) SetFieldValue(ParameterScreen, FieldOfLine(i), presets[i]);
}

void RunParameterScreen() {
  // The screen is not cleared: the port is filled when the screen is drawn, and the graphs
  // to its right stay for comparison.
  DefineInputPort(0, 0.45, 0, 0.93);
  ShowMessage(AcceptMessage);
  ShowDate();
  DescribeParameterUnits();
  if (EditUntilNumbers(ParameterScreen, 5)) {
    SimState.Mass = FieldValue(ParameterScreen, 1);
    SimState.DampCoef = FieldValue(ParameterScreen, 2);
    SimState.TimeStep = FieldValue(ParameterScreen, 3);
    SimState.X0 = FieldValue(ParameterScreen, 4);
    SimState.V0 = FieldValue(ParameterScreen, 5);
  }
  ShowMessage("");
}

void BuildOptionsScreen() {
  for (int16_t i = 1; i <= OptionsLineCount; ++i) SetTemplateLine(i, OptionsTemplate[i]);
  SetValueLine(MethodLine, OptionsTemplate[MethodLine], SimState.MethodCode, "");
  SetValueLine(ModelLine, OptionsTemplate[ModelLine], SimState.ModelCode, "");
  SetValueLine(DelayLine, OptionsTemplate[DelayLine], SimState.PlotDelay, "++");
  ParseScreen(OptionsScreen, OptionsLineCount);
}

void RunOptionsScreen() {
  ClearScreen();
  DefineInputPort(0, 1, 0, 0.92);
  ShowMessage(AcceptMessage);
  ShowDate();
  for (int16_t n = 1; n <= 3; ++n) DescribeUnit(n, OptionsUnits[n]);
  if (EditUntilNumbers(OptionsScreen, 3)) {
    // Stored as typed, without a range or sign check; Round saturates what a field can hold
    // beyond 16 bits (9e99, -1e9) to 32767 or -32768.
    SimState.MethodCode = Round(FieldValue(OptionsScreen, 1));
    SimState.ModelCode = Round(FieldValue(OptionsScreen, 2));
    SimState.PlotDelay = Round(FieldValue(OptionsScreen, 3));
    BuildParameterScreen();
  }
  ShowMessage("");
  ClearScreen();
}

void SetDataBranch() {
  RunParameterScreen();
  SetInitialState();
  ComputeMotion();
  // Graphs follows in the same pass; ReplotGraphs is left as it is.
  MainMenu.Choice = GraphsItem;
}

void OptionsBranch() {
  RunOptionsScreen();
  ComputeMotion();
  ReplotGraphs = 1;
  MainMenu.Choice = SetDataItem;
}
