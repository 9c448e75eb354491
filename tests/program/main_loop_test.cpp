// The main loop of the whole program: Quit, the order in which the branches run within one
// pass, the item the main menu highlights after each branch, and keys typed ahead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menus.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"

namespace {

// Long enough for the default animation (199 steps of 10 polls) and the drawing.
const std::string AfterGraphs = "wait 3000\n";

int CountTexts(const ScriptRun& run, const std::string& text) {
  int n = 0;
  for (const DrawnText& t : DrawnTexts(run))
    if (t.text == text) ++n;
  return n;
}

// Index in the transcript's texts of the first drawing of text, -1 if never drawn.
int FirstDrawn(const ScriptRun& run, const std::string& text) {
  std::vector<DrawnText> texts = DrawnTexts(run);
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i].text == text) return static_cast<int>(i);
  return -1;
}

// Index of the last drawing of text, -1 if never drawn.
int LastDrawn(const ScriptRun& run, const std::string& text) {
  std::vector<DrawnText> texts = DrawnTexts(run);
  for (size_t i = texts.size(); i-- > 0;)
    if (texts[i].text == text) return static_cast<int>(i);
  return -1;
}

// The main-menu item whose button is filled as highlighted, 0 if none is.
int HighlightedItem() {
  for (int i = 1; i <= 5; ++i)
    if (GetPixel(90 * i - 50 - 37, 6) == 15) return i;
  return 0;
}

TEST(MainLoop, QuitInTheFirstMenuEndsAtOnceInTextMode) {
  const char* scripts[] = {"key Q\n", "key q\n", "click 400 12\n",
                           "key Left\nkey Left\nkey Enter\n"};
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    ScriptRun run = RunProgramScript(script);
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_EQ(run.end, RunEnd::ProgramEnded);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(GraphicsModeOn());
    EXPECT_EQ(FirstDrawn(run, "X vs time"), -1);
  }
}

TEST(MainLoop, FirstChoiceIsActedOnWithoutTheMenuAgain) {
  ScriptRun run = RunProgramScript("key G\n" + AfterGraphs);
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(run.end, RunEnd::ScriptEnded);
  int graphs = FirstDrawn(run, "X vs time");
  EXPECT_GE(graphs, 0);
  EXPECT_LT(LastDrawn(run, "Quit"), graphs);  // the main menu over the information screen only
  EXPECT_EQ(GetPixel(630, 40), 0);            // the graph viewports have a black background
  EXPECT_GT(FirstDrawn(run, "Return"), graphs);
}

// Set data raises the choice to Graphs, so the graphs and the graph menu follow in the same
// pass, whether the data screen was accepted or left with Escape.
TEST(MainLoop, SetDataLeadsOnToTheGraphsInTheSamePass) {
  for (const char* key : {"Enter", "Esc"}) {
    SCOPED_TRACE(key);
    ScriptRun run =
        RunProgramScript("key S\nwait 50\nkey " + std::string(key) + "\n" + AfterGraphs);
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_EQ(run.end, RunEnd::ScriptEnded);
    int dataScreen = FirstDrawn(run, "Press <ENTER> to accept data");
    int graphs = FirstDrawn(run, "X vs time");
    EXPECT_GT(dataScreen, LastDrawn(run, "Quit"));
    EXPECT_GT(graphs, dataScreen);
    EXPECT_GT(FirstDrawn(run, "Return"), graphs);
    EXPECT_EQ(MainMenu.Choice, 2);  // the Graphs branch sets it back only on Return
  }
}

struct ReopenCase {
  const char* branch;
  std::string script;
  int highlighted;
};

TEST(MainLoop, MenuReopensOnTheItemTheBranchLeft) {
  const std::vector<ReopenCase> cases = {
      {"Set data", "key S\nwait 50\nkey Enter\n" + AfterGraphs + "key R\n", 1},
      {"Graphs", "key G\n" + AfterGraphs + "key R\n", 1},
      {"Options", "key O\nwait 50\nkey Enter\n", 1},
      {"Help", "key H\nwait 50\nkey x\n", 4},
  };
  for (const ReopenCase& c : cases) {
    SCOPED_TRACE(c.branch);
    ScriptRun run = RunProgramScript(c.script + "wait 50\n");
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_EQ(run.end, RunEnd::ScriptEnded);
    EXPECT_EQ(MainMenu.Choice, c.highlighted);
    EXPECT_EQ(HighlightedItem(), c.highlighted);
  }
}

TEST(MainLoop, GraphMenuReopensOnReturn) {
  ScriptRun run =
      RunProgramScript("key G\n" + AfterGraphs + "key R\nwait 50\nkey G\n" + AfterGraphs);
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(GraphMenu.Choice, 4);
  EXPECT_EQ(GetPixel(90 * 4 - 50 - 37, 6), 15);
}

// Keys typed faster than the program reads them are taken in the order typed: the help
// screen takes the x, the menu after it the Q.
TEST(MainLoop, KeysTypedAheadAreReadInOrder) {
  ScriptRun run = RunProgramScript("key H\nwait 0\nkey x\nwait 0\nkey Q\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(run.end, RunEnd::ProgramEnded);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(CountTexts(run, "Press <Enter> to return to the main menu."), 1);
}

// The help screen reads one code of the Up arrow; the scan code left waiting is an H.
TEST(MainLoop, UpArrowAtTheHelpScreenLeavesAnHForTheMenu) {
  ScriptRun run = RunProgramScript("key H\nwait 50\nkey Up\nwait 50\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(CountTexts(run, "Press <Enter> to return to the main menu."), 2);
  EXPECT_EQ(MainMenu.Choice, 4);
}

// A first run leaves the graphs on the screen to be drawn over; a second run starts afresh:
// the first graphs get their frame, and the menus open on their first items.
TEST(MainLoop, ProgramStartsAgainInOneProcess) {
  RunProgramScript("key G\n" + AfterGraphs + "key R\nwait 50\n");
  ScriptRun run = RunProgramScript("key G\n" + AfterGraphs);
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(GetPixel(415, 130), 7);  // the left edge of the position graph's frame
  EXPECT_EQ(MainMenu.Choice, 2);
  EXPECT_EQ(GraphMenu.Choice, 1);
}

// Which ticks of a run were polls of a wait for input alone, counted over the run's last
// wait: the host may sleep until input in those, so none may be a wait in which something
// drawn depends on time.
struct WaitCount {
  uint64_t from = 0;  // the tick from which ticks are counted
  uint64_t ticks = 0;
  uint64_t inputOnly = 0;
};
WaitCount Waits;

void CountWait(uint64_t tick) {
  if (tick < Waits.from) return;
  ++Waits.ticks;
  if (InputOnlyWait()) ++Waits.inputOnly;
}

TEST(MainLoop, OnlyTheWaitsWithNothingDueWaitForInputAlone) {
  const struct {
    const char* wait;
    std::string script;  // brings the program into the wait
    int waitTicks;       // then ticks counted in it
    bool inputOnly;      // every one of them, or none
  } cases[] = {
      {"main menu", "wait 100\n", 2000, true},
      {"data screen, its cursor blinking", "key s\nwait 100\n", 2000, false},
      {"the animation", "key g\nwait 100\n", 1000, false},
      {"paused animation", "key g\nwait 200\nkey Space\nwait 20\n", 2000, true},
      {"graph menu", "key g\nwait 3000\n", 2000, true},
      {"measure mode", "key g\nwait 3000\nkey m\nwait 50\n", 2000, true},
      {"help", "key h\nwait 50\n", 2000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    ScriptRunOptions options;
    options.onTick = CountWait;
    // The ticks of the script alone, then the same run with the wait after them counted.
    Waits = {};
    ASSERT_TRUE(RunProgramScript(c.script, options).parsed);
    Waits = {Waits.ticks + 1, 0, 0};
    ASSERT_TRUE(
        RunProgramScript(c.script + "wait " + std::to_string(c.waitTicks) + "\n", options).parsed);
    ASSERT_GE(Waits.ticks, static_cast<uint64_t>(c.waitTicks) - 10);
    EXPECT_EQ(c.inputOnly ? Waits.ticks : 0, Waits.inputOnly);
  }
}

}  // namespace
