// The exact curves in the whole program: yellow under the numeric curves where they
// part, nothing else changed, and none where the motion has no exact solution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/exact.h"
#include "app/motion.h"
#include "platform/platform.h"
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

// The legend under the animation column's title names the exact curve on every display: by
// its colour, or where two colours show everything else in white too, by the dots it is
// drawn with there. Without --exact, or without an exact solution, there is none.
TEST(ExactProgram, ALegendNamesTheExactCurveOnEveryDisplay) {
  struct LegendCase {
    DisplayKind display;
    int animationTitleY;  // the text row of the animation column's title
    const char* first;
  };
  const LegendCase cases[] = {{DisplayKind::Vga, 247, "yellow:"},
                              {DisplayKind::Ega64, 185, "yellow:"},
                              {DisplayKind::Mcga, 247, "dots:"},
                              {DisplayKind::Cga, 113, "dots:"}};
  for (const LegendCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.display));
    ScriptRunOptions options;
    options.display = c.display;
    for (int16_t exact : {int16_t{1}, int16_t{0}}) {
      ExactCurves = exact;
      const ScriptRun run = RunProgramScript(EulerRun("0.14", "0.02", "0.1 "), options);
      ExactCurves = 0;
      std::vector<std::string> legend;
      int titleY = -1;
      for (const DrawnText& t : DrawnTexts(run)) {
        if (t.text == "Animation") titleY = t.y;
        if (t.color == 14 && t.y > titleY && titleY >= 0 && t.y <= titleY + 20)
          legend.push_back(t.text + " " + std::to_string(t.y - titleY));
      }
      EXPECT_EQ(titleY, c.animationTitleY);
      if (exact)
        EXPECT_EQ(legend, (std::vector<std::string>{std::string(c.first) + " 10", "exact 20"}));
      else
        EXPECT_TRUE(legend.empty());
    }
  }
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
