// Presets in the whole program: the data and options screens start from them, the motion
// follows them, and once they are forgotten the program starts on its defaults again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/motion.h"
#include "app/options.h"
#include "app/screens.h"
#include "tests/support/program_runner.h"

namespace {

class Presets : public ::testing::Test {
 protected:
  void TearDown() override { ClearPresets(); }
};

bool Drawn(const ScriptRun& run, const std::string& text) {
  for (const DrawnText& t : DrawnTexts(run))
    if (t.text == text) return true;
  return false;
}

// The data screen after the information screen, accepted, the graphs, then the options
// screen accepted.
const std::string AcceptBothScreens =
    "key Enter\nwait 50\nkey Enter\nwait 3000\nkey R\nwait 50\nkey O\nwait 50\nkey Enter\n"
    "wait 50\n";

TEST_F(Presets, TheScreensStartFromThemAndTheMotionFollows) {
  ASSERT_TRUE(SetPreset(MassPreset, "2.5"));
  ASSERT_TRUE(SetPreset(DampPreset, "0.123456789"));
  ASSERT_TRUE(SetPreset(TimeStepPreset, "1e-2"));
  ASSERT_TRUE(SetPreset(X0Preset, "-3"));
  ASSERT_TRUE(SetPreset(V0Preset, " 25 "));
  ASSERT_TRUE(SetPreset(MethodPreset, "1"));
  ASSERT_TRUE(SetPreset(ModelPreset, "1"));
  ASSERT_TRUE(SetPreset(DelayPreset, "3"));
  ScriptRun run = RunProgramScript(AcceptBothScreens);
  ASSERT_TRUE(run.parsed) << run.error;

  // Each field shows the value's shortest text, as wide as its default or wider.
  EXPECT_TRUE(Drawn(run, "2.5   "));
  EXPECT_TRUE(Drawn(run, "0.123456789"));
  EXPECT_TRUE(Drawn(run, "0.01  "));
  EXPECT_TRUE(Drawn(run, "-3   "));
  EXPECT_TRUE(Drawn(run, "25   "));
  EXPECT_TRUE(Drawn(run, "N-s/m"));  // the viscous model's damping line
  EXPECT_TRUE(Drawn(run, "3  "));    // the delay field

  // Accepting both screens keeps every value exactly, and the motion is theirs.
  SimulationState shown = SimState;
  ResetMotion();
  SetDefaults();
  SimState.Mass = 2.5;
  SimState.DampCoef = 0.123456789;
  SimState.TimeStep = 0.01;
  SimState.X0 = -3;
  SimState.V0 = 25;
  SimState.MethodCode = 1;
  SimState.ModelCode = 1;
  SimState.PlotDelay = 3;
  SetInitialState();
  ComputeMotion();
  EXPECT_EQ(SimState.Mass, shown.Mass);
  EXPECT_EQ(SimState.DampCoef, shown.DampCoef);
  EXPECT_EQ(SimState.MethodCode, shown.MethodCode);
  EXPECT_EQ(SimState.ModelCode, shown.ModelCode);
  EXPECT_EQ(SimState.PlotDelay, shown.PlotDelay);
  for (int16_t i = 1; i <= PointCount; ++i) {
    ASSERT_EQ(SimState.Positions[i], shown.Positions[i]) << i;
    ASSERT_EQ(SimState.Velocities[i], shown.Velocities[i]) << i;
  }
}

TEST_F(Presets, ForgottenPresetsLeaveTheDefaults) {
  const std::string script = "key Enter\nwait 50\n";
  ScriptRun plain = RunProgramScript(script);
  const PngPicture before = ScreenPicture();
  ASSERT_TRUE(SetPreset(MassPreset, "7"));
  ClearPresets();
  ScriptRun again = RunProgramScript(script);
  EXPECT_EQ(plain.transcript, again.transcript);
  EXPECT_EQ(before.rgb, ScreenPicture().rgb);
  EXPECT_EQ(0.14, SimState.Mass);
}

TEST_F(Presets, ABadValueLeavesThePresetUnset) {
  EXPECT_FALSE(SetPreset(MassPreset, "heavy"));
  EXPECT_FALSE(SetPreset(MethodPreset, "2.5"));
  EXPECT_FALSE(SetPreset(DelayPreset, "1e9"));
  ScriptRun run = RunProgramScript("key Enter\nwait 50\n");
  EXPECT_TRUE(Drawn(run, "0.14  "));
  EXPECT_EQ(10, SimState.PlotDelay);
}

// A preset too long for its field shows as much of it as fits, and accepting the screen
// unchanged keeps the preset's double; a field typed over runs on what is typed.
TEST_F(Presets, ALongPresetAcceptedUnchangedKeepsItsValue) {
  ASSERT_TRUE(SetPreset(MassPreset, "0.12345678901234567"));
  ASSERT_TRUE(SetPreset(DampPreset, "0.0123456789"));
  ASSERT_TRUE(SetPreset(V0Preset, "33.3333333"));
  ScriptRun run = RunProgramScript("key Enter\nwait 50\nkey Enter\nwait 50\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_TRUE(Drawn(run, "0.123456789012"));  // as far as the line stays inside the port
  EXPECT_TRUE(Drawn(run, "0.0123"));          // the unit N-(s/m)**2 leaves no room
  EXPECT_TRUE(Drawn(run, "33.333"));
  EXPECT_TRUE(Drawn(run, "N-(s/m)**2"));
  EXPECT_EQ(SimState.Mass, 0.12345678901234567);
  EXPECT_EQ(SimState.DampCoef, 0.0123456789);
  EXPECT_EQ(SimState.V0, 33.3333333);

  run = RunProgramScript("key Enter\nwait 50\nkey Tab\ntype 0.05\nkey Enter\nwait 50\n");
  EXPECT_EQ(SimState.DampCoef, 0.0523);
  EXPECT_EQ(SimState.Mass, 0.12345678901234567);
}

// Options are taken by their whole names only; a refused word is named as it was typed,
// quoted so that no control character reaches the terminal.
TEST(CommandLines, WholeNamesOnlyAndTheWrongWordNamed) {
  enum { Exact = 1, Plot };
  CommandOption options[2 + PresetCount] = {{"exact", false, Exact}, {"plot", true, Plot}};
  const int count = 2 + PresetOptions(options + 2, true);
  const struct {
    std::vector<const char*> words;
    std::string read;  // each code read, with its value; then the message of a refusal
  } cases[] = {
      {{"--mass", "1", "--exact", "script", "--plot=a.png"}, "256:1 1: -1:script 2:a.png "},
      {{"--v0", "-5", "--", "--exact"}, "260:-5 -1:--exact "},
      {{"-"}, "-1:- "},
      {{"-x"}, "unknown option '-x'"},
      {{"--mass", "1", "-ab"}, "256:1 unknown option '-ab'"},
      {{"--ma", "5"}, "unknown option '--ma' (options are taken by their whole names: --mass)"},
      {{"--m", "5"},
       "unknown option '--m' (options are taken by their whole names: --mass, --method, "
       "--model)"},
      {{"--massive=2"}, "unknown option '--massive=2'"},
      {{"--exact=1"}, "no value allowed in '--exact=1'"},
      {{"--dt"}, "no value for '--dt'"},
      {{"--\x1b[2J"}, "unknown option '--\\x1B[2J'"},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv{const_cast<char*>("program")};
    for (const char* word : c.words) argv.push_back(const_cast<char*>(word));
    CommandLine line{static_cast<int>(argv.size()), argv.data()};
    std::string read;
    char message[200];
    for (int code; (code = NextOption(line, options, count, message, sizeof message)) != 0;) {
      if (code == OptionRefused) {
        read += message;
        break;
      }
      read += std::to_string(code) + ":" + (line.value != nullptr ? line.value : "") + " ";
    }
    EXPECT_EQ(c.read, read) << c.words[0];
  }
}

// A preset's text is written without '+', which the screen's template reads as a field's
// mark, and one that would run past the data screen's frame is refused, naming how many
// characters its field holds; the shortest text that reads back to the value is the one
// measured.
TEST_F(Presets, TextsWithoutPlusThatFitTheirFields) {
  const struct {
    PresetIndex preset;
    const char* value;
    const char* text;     // nullptr: refused
    const char* message;  // of the refusal
  } cases[] = {
      {V0Preset, "1e6", "1e6", ""},
      {V0Preset, "+1.5E-07", "1.5e-7", ""},
      {MassPreset, "1e+300", "1e300", ""},
      {MassPreset, "-0.12345678901", "-0.12345678901", ""},
      {MassPreset, "-1.2345678901234567e-300", nullptr,
       "--mass: '-1.2345678901234568e-300' is wider than its field on the data screen, which "
       "holds 14 characters"},
      {MassPreset, "0.100000000000000000000000001", "0.1", ""},
      {DampPreset, "0.1234", "0.1234", ""},
      {DampPreset, "0.12345", nullptr,
       "--damp: '0.12345' is wider than its field on the data "
       "screen, which holds 6 characters"},
      {X0Preset, "-0.0001234", "-0.0001234", ""},
      {V0Preset, "123456.5", nullptr,
       "--v0: '123456.5' is wider than its field on the data "
       "screen, which holds 6 characters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ClearPresets();
    ASSERT_TRUE(SetPreset(c.preset, c.value));
    char message[200] = "";
    EXPECT_EQ(c.text != nullptr, PresetsFitTheirFields(message, sizeof message));
    EXPECT_EQ(std::string(c.message), message);
    if (c.text != nullptr) {
      EXPECT_EQ(std::string(c.text), PresetText(c.preset));
    }
  }
  // On the screen the text stands in its field as written.
  ClearPresets();
  ASSERT_TRUE(SetPreset(V0Preset, "1e6"));
  EXPECT_TRUE(Drawn(RunProgramScript("key Enter\nwait 50\n"), "1e6  "));
}

// With V0 = 10^6 the position reaches 9,949,514.9 m: its axis is labelled up to 1e7, and
// no label is cut to a false number ("10000" at the top, "99999" on the velocity axis).
TEST_F(Presets, LargeMotionsAreLabelledTrue) {
  ASSERT_TRUE(SetPreset(V0Preset, "1e6"));
  const ScriptRun run = RunProgramScript("key Enter\nwait 50\nkey Enter\nwait 3000\n");
  for (const char* label : {" 1e7", " 9e6", " 1e6"}) EXPECT_TRUE(Drawn(run, label)) << label;
  for (const char* label : {"10000", "99999", "99990"}) EXPECT_FALSE(Drawn(run, label)) << label;
}

}  // namespace
