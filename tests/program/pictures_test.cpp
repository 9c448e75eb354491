// The screens a student sees, each compared pixel for pixel with a picture kept in
// tests/program/pictures/. Each picture was looked at when it was made; a difference saves
// NAME.actual.png in the test's working directory. After a change that is meant to alter
// a picture, PROJECTILE_UPDATE_PICTURES=1 writes the new pictures into the source tree, to be
// looked at before they are committed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/hosts/files/png_shot.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"

namespace {

struct PictureCase {
  const char* name;
  DisplayKind display;
  std::string script;  // the screen as the script leaves it is the picture
};

const std::string Graphs = "key g\nwait 3000\n";
const std::string NewDamping = "key s\nwait 50\nkey Down\ntype 0.01\nkey Enter\nwait 3000\n";
// Step mode at point 3 of a run with Newton drag, by the method typed on the options screen.
std::string StepWith(const char* method) {
  return std::string("key o\nwait 50\ntype ") + method + "\nkey Enter\nwait 50\n" + NewDamping +
         "key s\nwait 50\nkey Right\nwait 20\nkey Right\nwait 20\n";
}

const PictureCase Cases[] = {
    {"info", DisplayKind::Vga, "wait 100\n"},
    {"banner", DisplayKind::Vga, "key F1\nwait 50\n"},
    {"banner-gone", DisplayKind::Vga, "key F1\nwait 50\nkey x\nwait 50\n"},
    {"data", DisplayKind::Vga, "key s\nwait 100\ntype 0.25\nkey Tab\nwait 30\n"},
    {"data-accepted", DisplayKind::Vga, "key s\nwait 50\nkey Enter\nwait 3000\n"},
    {"graphs", DisplayKind::Vga, Graphs},
    {"measure", DisplayKind::Vga,
     Graphs + "key m\nclick 471 87\nwait 50\nclick 600 400\nwait 50\n"},
    {"return-then-new-data", DisplayKind::Vga, Graphs + "key r\nwait 50\n" + NewDamping},
    {"plot-afresh", DisplayKind::Vga,
     Graphs + "key r\nwait 50\n" + NewDamping + "key p\nwait 3000\n"},
    {"graph-help", DisplayKind::Vga, Graphs + "key h\nwait 50\n"},
    {"main-help", DisplayKind::Vga, "key h\nwait 50\n"},
    {"options", DisplayKind::Vga, "key o\nwait 50\ntype 2\nkey Tab\nwait 30\n"},
    {"options-then-data", DisplayKind::Vga,
     "key o\nwait 50\nkey Tab\ntype 1\nkey Enter\nkey s\nwait 50\n"},
    {"cga-info", DisplayKind::Cga, "wait 100\n"},
    {"cga-data", DisplayKind::Cga, "key s\nwait 100\n"},
    {"cga-graphs", DisplayKind::Cga, Graphs},
    {"ega64-data", DisplayKind::Ega64, "key s\nwait 100\n"},
    {"ega64-graphs", DisplayKind::Ega64, Graphs + "key m\nwait 50\n"},
    {"mcga-data", DisplayKind::Mcga, "key s\nwait 100\n"},
    {"mcga-graphs", DisplayKind::Mcga, Graphs},
    {"step-euler", DisplayKind::Vga, StepWith("1")},
    {"step-rk2", DisplayKind::Vga, StepWith("2")},
    {"step-rk4", DisplayKind::Vga, StepWith("3")},
    {"cga-step-rk4", DisplayKind::Cga, StepWith("3")},
    {"step-near-terminal", DisplayKind::Vga,
     StepWith("3") + "key End\nkey PgUp\nkey PgUp\nkey PgUp\nkey PgUp\nkey PgUp\nwait 20\n"},
    {"energy", DisplayKind::Vga, Graphs + "key e\nwait 3000\n"},
    {"mcga-energy", DisplayKind::Mcga, Graphs + "key e\nwait 3000\n"},
};

std::string KeptPicture(const std::string& name) {
  return std::string(SOURCE_DIR) + "/tests/program/pictures/" + name + ".png";
}

TEST(Pictures, EachScreenEqualsItsKeptPicture) {
  const bool update = std::getenv("PROJECTILE_UPDATE_PICTURES") != nullptr;
  for (const PictureCase& c : Cases) {
    SCOPED_TRACE(c.name);
    ScriptRunOptions options;
    options.display = c.display;
    ScriptRun run = RunProgramScript(c.script, options);
    ASSERT_TRUE(run.parsed) << run.error;
    if (update) {
      std::string why;
      EXPECT_TRUE(SaveScreenPng(KeptPicture(c.name).c_str(), why)) << why;
      continue;
    }
    PngPicture kept;
    std::string why;
    ASSERT_TRUE(LoadPng(KeptPicture(c.name), kept, why)) << why;
    PngPicture shown = ScreenPicture();
    ASSERT_EQ(shown.width, kept.width);
    ASSERT_EQ(shown.height, kept.height);
    int differing = 0;
    size_t first = 0;
    for (size_t i = 0; i < kept.rgb.size(); ++i)
      if (shown.rgb[i] != kept.rgb[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0) << "first at (" << first % kept.width << ", " << first / kept.width
                            << "); see " << SaveActualScreen(c.name);
  }
}

}  // namespace
