// Presets in the whole program: the data and options screens start from them, the motion
// follows them, and once they are forgotten the program starts on its defaults again.
#include <gtest/gtest.h>

#include <string>

#include "app/motion.h"
#include "app/options.h"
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

}  // namespace
