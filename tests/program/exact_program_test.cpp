// The exact curves in the whole program: yellow under the numeric curves where they
// part, nothing else changed, and none where the motion has no exact solution.
#include <gtest/gtest.h>

#include <string>

#include "app/exact.h"
#include "app/motion.h"
#include "tests/support/exact_curve.h"
#include "tests/support/program_runner.h"

namespace {

// Euler on the options screen, then the data screen with the given mass, coefficient and
// step; the graph menu is open when the script ends.
std::string EulerRun(const std::string& mass, const std::string& damp, const std::string& dt) {
  return "key o\ntype 1\nkey Enter\nkey s\ntype " + mass + "\nkey Down\ntype " + damp +
         "\nkey Down\ntype " + dt + "\nkey Enter\nwait 3000\n";
}

// The screen after the script, with the exact curves on or off.
PngPicture Screen(const std::string& script, int16_t exact) {
  ExactCurves = exact;
  const ScriptRun run = RunProgramScript(script);
  ExactCurves = 0;
  EXPECT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(RunEnd::ScriptEnded, run.end);
  return ScreenPicture();
}

TEST(ExactProgram, YellowOnlyWhereTheExactCurveShowsBesideEuler) {
  const std::string script = EulerRun("0.14", "0.02", "0.1 ");
  const PngPicture without = Screen(script, 0);
  const PngPicture with = Screen(script, 1);
  int differing = 0;
  EXPECT_EQ("", ExactCurveFault(with, without, differing)) << SaveActualScreen("exact_euler");
  EXPECT_GT(differing, 100);  // Euler drifts visibly from the truth at this step
}

// Mass 0 has no exact solution: the program draws none and goes on to the graph menu.
TEST(ExactProgram, NoneWhereUndefined) {
  const std::string script = EulerRun("0   ", "0.02", "0.1 ");
  const PngPicture without = Screen(script, 0);
  const PngPicture with = Screen(script, 1);
  EXPECT_EQ(0.0, SimState.Mass);
  EXPECT_TRUE(with.rgb == without.rgb) << SaveActualScreen("exact_mass_0");
}

}  // namespace
