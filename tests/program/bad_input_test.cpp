// Bad input typed into every field of the data and options screens, through the whole
// program: spaces, letters, numbers too large for a double, "nan" and "inf", denormals,
// zero, negative values, the largest and smallest values each width holds, and typing past
// a field's end into the next field. After each accepted screen the session goes on through
// Graphs, Plot, Measure and Return, the main menu's Help, the data screen and the options
// screen again, and Quit: nothing may crash or hang, every pixel keeps a colour of the
// palette, the field error shows on the message line for exactly the fields that hold no
// number, with its beep, the screen stays until the field is given its default again, and
// every screen still works.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/motion.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"

namespace {

enum class Which { Data, Options };

// What one field is typed with and what the screen then stores in it.
struct Typing {
  const char* text;  // exactly the field's width, unless it runs on into the next field
  bool bad;          // no number: the field error, and the screen stays
  double value;      // stored when not bad (the options screen stores it rounded)
};

// Texts as wide as the field; ' ' fills what the input leaves of the width, so that no old
// character stays behind.
const std::vector<Typing> Width6 = {
    {"      ", true, 0},       {"abcdef", true, 0},       {"1e999 ", true, 0},
    {"-1e99 ", false, -1e99},  {"nan   ", true, 0},       {"inf   ", true, 0},
    {"-inf  ", true, 0},       {"1e-320", false, 1e-320}, {"5e-324", false, 5e-324},
    {"0     ", false, 0},      {"-0.05 ", false, -0.05},  {"999999", false, 999999},
    {"-99999", false, -99999}, {"17e307", false, 17e307}, {"-9e307", false, -9e307},
    {"18e307", true, 0},       {"4 0   ", false, 40},     {"1e    ", true, 0},
    {"--1   ", true, 0},       {".     ", true, 0},       {"0x10  ", true, 0},
};
const std::vector<Typing> Width5 = {
    {"     ", true, 0},      {"abcde", true, 0},      {"1e999", true, 0},
    {"-1e99", false, -1e99}, {"nan  ", true, 0},      {"inf  ", true, 0},
    {"1e-99", false, 1e-99}, {"0    ", false, 0},     {"-0.05", false, -0.05},
    {"99999", false, 99999}, {"-9999", false, -9999}, {"9e307", false, 9e307},
    {"-9e99", false, -9e99}, {"+.5e1", false, 5},     {"1.2.3", true, 0},
};
const std::vector<Typing> Width4 = {
    {"    ", true, 0},     {"abcd", true, 0},     {"nan ", true, 0},     {"inf ", true, 0},
    {"-inf", true, 0},     {"0   ", false, 0},    {"-999", false, -999}, {"9999", false, 9999},
    {"9e99", false, 9e99}, {"-9e9", false, -9e9}, {"7.5 ", false, 7.5},  {"6.5 ", false, 6.5},
};
const std::vector<Typing> Width1 = {
    {" ", true, 0},  {"a", true, 0},  {"-", true, 0},  {".", true, 0},
    {"0", false, 0}, {"4", false, 4}, {"9", false, 9},
};

struct Case {
  Which which;
  int16_t field;  // where the typing starts, from 1
  Typing typing;
  bool escape = false;  // leave the screen with Esc instead of Enter
  int16_t spill = 0;    // the field the typing runs on into, 0: none
  double spillValue = 0;
};

std::string Describe(const Case& c) {
  return std::string(c.which == Which::Data ? "data" : "options") + " field " +
         std::to_string(c.field) + " typed \"" + c.typing.text + "\"" +
         (c.escape ? " then Esc" : "");
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  const std::vector<Typing>* dataWidths[] = {&Width6, &Width6, &Width6, &Width5, &Width5};
  for (int16_t f = 1; f <= 5; ++f)
    for (const Typing& t : *dataWidths[f - 1]) cases.push_back({Which::Data, f, t});
  const std::vector<Typing>* optionWidths[] = {&Width1, &Width1, &Width4};
  for (int16_t f = 1; f <= 3; ++f)
    for (const Typing& t : *optionWidths[f - 1]) cases.push_back({Which::Options, f, t});
  // Past the end: the rest goes into the next field, from the last field into the first.
  cases.push_back({Which::Data, 1, {"123456789", false, 123456}, false, 2, 789});
  cases.push_back({Which::Data, 5, {"1234567", false, 12345}, false, 1, 6714});
  cases.push_back({Which::Options, 3, {"12345", false, 1234}, false, 1, 5});
  // Esc stores nothing and reports nothing, whatever the fields hold.
  cases.push_back({Which::Data, 1, {"abcdef", true, 0}, true});
  cases.push_back({Which::Options, 3, {"nan ", true, 0}, true});
  return cases;
}

constexpr double DataDefaults[] = {0.14, 0, 0.05, 0, 40};
constexpr double OptionDefaults[] = {3, 3, 10};

std::vector<double> StoredValues(Which which) {
  if (which == Which::Data)
    return {SimState.Mass, SimState.DampCoef, SimState.TimeStep, SimState.X0, SimState.V0};
  return {static_cast<double>(SimState.MethodCode), static_cast<double>(SimState.ModelCode),
          static_cast<double>(SimState.PlotDelay)};
}

// What the screen should have stored in each field: the defaults, and the typed fields.
std::vector<double> ExpectedValues(const Case& c) {
  std::vector<double> values;
  if (c.which == Which::Data)
    values.assign(std::begin(DataDefaults), std::end(DataDefaults));
  else
    values.assign(std::begin(OptionDefaults), std::end(OptionDefaults));
  if (c.escape) return values;
  if (!c.typing.bad) values[c.field - 1] = c.typing.value;
  if (c.spill) values[c.spill - 1] = c.spillValue;
  if (c.which == Which::Options)
    for (double& v : values) v = std::nearbyint(std::clamp(v, -32768.0, 32767.0));
  return values;
}

int16_t PlotDelayAfter(const Case& c) {
  return c.which == Which::Options ? static_cast<int16_t>(ExpectedValues(c)[2]) : 10;
}

// Ticks for the graphs to be drawn and animated at the delay, with time to spare. A tiny time
// step makes every graph report its tick size and wait for a key, so three spaces follow
// (elsewhere they only move the graph menu's highlight), and then time for the drawing to go
// on: at the default delay, the only one a data screen case has.
std::string AfterGraphs(int16_t delay) {
  return "wait " + std::to_string(199L * std::max<int16_t>(delay, 0) + 3000) +
         "\ntype    \nwait 3000\n";
}

std::string Tabs(int16_t field) {
  std::string keys;
  for (int16_t f = 1; f < field; ++f) keys += "key Tab\n";
  return keys;
}

// What a bad field is typed over with, once the screen has sent the student back to it.
const char* const DataCorrections[] = {"0.14  ", "0.0   ", "0.05  ", "0    ", "40   "};
const char* const OptionCorrections[] = {"3", "3", "10  "};

std::string SessionScript(const Case& c) {
  std::string edit = Tabs(c.field) + "type " + c.typing.text + "\n" +
                     (c.escape ? "key Esc\n" : "key Enter\n") + "wait 50\n";
  if (c.typing.bad && !c.escape)
    edit += std::string("type ") +
            (c.which == Which::Data ? DataCorrections : OptionCorrections)[c.field - 1] +
            "\nkey Enter\nwait 50\n";
  std::string graphs = AfterGraphs(PlotDelayAfter(c));
  std::string script;
  if (c.which == Which::Data)
    script = "key S\nwait 50\n" + edit + graphs;  // Set data goes straight on to the graphs
  else
    script = "key O\nwait 50\n" + edit + "key G\n" + graphs;
  script += "key P\n" + graphs;
  script += "key M\nwait 50\nclick 527 132\nwait 50\nclick 10 470\nwait 50\nkey R\nwait 50\n";
  script += "key H\nwait 50\nkey Enter\nwait 50\n";
  script += "key S\nwait 50\nkey Esc\n" + graphs + "key R\nwait 50\n";
  script += "key O\nwait 50\nkey Esc\nwait 50\nkey Q\n";
  return script;
}

// ---------------------------------------------------------------- watching the pixels

bool BadColor = false;

void CheckColors(uint64_t tick) {
  if (tick % 1000 != 0 || BadColor) return;
  const uint8_t* pixels = FrameBuffer();
  size_t n = static_cast<size_t>(DisplayWidth()) * static_cast<size_t>(DisplayHeight());
  BadColor = std::any_of(pixels, pixels + n, [](uint8_t p) { return p > 15; });
}

// ---------------------------------------------------------------- reading the transcript

const std::string FieldError = " INPUT SCREEN ERROR: Letters in Numeric field ";

// The field numbers of the field errors in the order shown; each must stand on the message
// line and be followed by its beep.
std::vector<int> FieldErrors(const ScriptRun& run) {
  std::vector<int> fields;
  const std::vector<std::string> transcript = WithoutDescriptions(run);
  for (size_t i = 0; i < transcript.size(); ++i) {
    const std::string& line = transcript[i];
    size_t at = line.find(FieldError);
    if (at == std::string::npos) continue;
    EXPECT_EQ(line.rfind("text 11 8 ", 0), 0u) << line;
    EXPECT_TRUE(i + 1 < transcript.size() && transcript[i + 1] == "sound 220") << line;
    fields.push_back(std::stoi(line.substr(at + FieldError.size())));
    EXPECT_EQ(line.substr(line.size() - 2), " \"") << "one space after the number: " << line;
  }
  return fields;
}

int CountContaining(const ScriptRun& run, const std::string& text) {
  int n = 0;
  for (const DrawnText& t : DrawnTexts(run))
    if (t.text.find(text) != std::string::npos) ++n;
  return n;
}

TEST(BadInput, EveryFieldTakesEveryKindOfTextAndEveryScreenStillWorks) {
  ScriptRunOptions options;
  options.onTick = CheckColors;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(Describe(c));
    BadColor = false;
    ScriptRun run = RunProgramScript(SessionScript(c), options);
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_EQ(run.end, RunEnd::ProgramEnded) << "the session did not reach Quit";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(BadColor);

    std::vector<int> expectedErrors;
    if (c.typing.bad && !c.escape) expectedErrors.push_back(c.field);
    EXPECT_EQ(FieldErrors(run), expectedErrors);
    std::vector<double> stored = StoredValues(c.which);
    std::vector<double> expected = ExpectedValues(c);
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(stored[i], expected[i]) << "field " << i + 1;

    // Graphs after the screen, Plot, and Graphs after the second data screen.
    EXPECT_GE(CountContaining(run, "X vs time"), 3);
    EXPECT_EQ(CountContaining(run, "Click inside one of the graphs"), 1);
    // The measurement; with huge numbers its closing hint is cut at 80 characters.
    EXPECT_EQ(CountContaining(run, "      t = "), 1);
    EXPECT_EQ(CountContaining(run, "Press <Enter> to return to the main menu."), 1);
    EXPECT_EQ(CountContaining(run, "PARAMETERS"), c.which == Which::Data ? 2 : 1);
    EXPECT_EQ(CountContaining(run, "PROJECTILE MOTION IN 1-D WITH DRAG:"),
              c.which == Which::Options ? 2 : 1);
    EXPECT_FALSE(GraphicsModeOn());
  }
}

}  // namespace
