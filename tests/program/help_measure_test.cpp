// Measure mode and the help screens in the whole program, driven by replay scripts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/menus.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"

namespace {

// The default graphs drawn and the graph menu waiting.
const std::string DefaultGraphs = "key G\nwait 3000\n";

// The graph menu's bar ends with this caption, drawn last.
std::string LastGraphItem() {
  // Items is read from index 1, so the entry at Count is the last caption. Taking it from the live
  // menu keeps the tests free of the caption's wording.
  return GraphMenu.Items[GraphMenu.Count].c_str();
}

// Compared whole, and also the anchor from which MessagesFrom starts, so it must match the drawn
// text character for character.
const std::string MeasureHint =
    "Click inside one of the graphs to measure coordinates, outside to EXIT";

// Keeps what was drawn at exactly (11, 8), the message position, in drawing order. An empty string
// counts as a message too: the tests expect one when a mode or help screen ends.
std::vector<std::string> Messages(const ScriptRun& run) {
  std::vector<std::string> messages;
  for (const DrawnText& t : DrawnTexts(run))
    if (t.x == 11 && t.y == 8) messages.push_back(t.text);
  return messages;
}

// The messages from the first one equal to `first` on.
std::vector<std::string> MessagesFrom(const ScriptRun& run, const std::string& first) {
  std::vector<std::string> all = Messages(run);
  auto start = std::find(all.begin(), all.end(), first);
  // If `first` was never drawn, both iterators are the end and the result is empty, so a
  // comparison with the expected list fails instead of reading past the end.
  return {start, all.end()};
}

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// A file that cannot be opened gives an empty string, which then fails the caller's comparison.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Graph 1 spans columns 415 to 639 for 0 to 10 s, so column 471 reads (471 - 415) / 224 * 10 =
// 2.50 s. The second click lies left of the graphs, where the reading carries no names or units.
// The third is the bottom right corner of graph 2, showing that the border itself still counts as
// inside.
TEST(MeasureInProgram, ClicksShowCoordinatesUntilAClickOutside) {
  ScriptRun run = RunProgramScript(DefaultGraphs +
                                   "key M\nclick 471 87\nclick 340 100\nclick 639 455\n"
                                   "click 100 300\nwait 50\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(MessagesFrom(run, MeasureHint),
            (std::vector<std::string>{
                MeasureHint,
                // 2.5 s and 45.3 m lie between pixel rows 87 and 88
                "      t = 2.50 s  :   x = 45.92 m       Click outside graphs to return",
                "       = 5.26   :    = 32.65        Click outside graphs to return",
                "      t = 10.00 s  :   v = -60.00 m/s       Click outside graphs to return",
                "",
            }));
  // The graphs stay; the graph menu is back with Measure highlighted.
  EXPECT_EQ(GetPixel(415, 34), 7);
  EXPECT_EQ(GetPixel(639, 455), 7);
  std::vector<DrawnText> texts = DrawnTexts(run);
  // back() below is undefined on an empty vector, so this has to stop the test.
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().text, LastGraphItem());
  // The menu bar is the last thing drawn, one text per item, so the final Count texts are the bar.
  // Colour 1 marks the highlighted item.
  EXPECT_TRUE(std::any_of(texts.end() - GraphMenu.Count, texts.end(),
                          [](const DrawnText& t) { return t.text == "Measure" && t.color == 1; }));
}

TEST(MeasureInProgram, ClickOnTheMenuBarOnlyEndsTheMode) {
  ScriptRun run = RunProgramScript(DefaultGraphs + "key M\nclick 300 8\nwait 200\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(run.end, RunEnd::ScriptEnded);  // the graph menu still waits: Return not chosen
  // No reading stands between the hint and the empty message, so the click counted as outside the
  // graphs.
  EXPECT_EQ(MessagesFrom(run, MeasureHint), (std::vector<std::string>{MeasureHint, ""}));
  // The main menu never opens again.
  std::vector<DrawnText> texts = DrawnTexts(run);
  // The search starts at the hint because the main menu was drawn before it. Without a hint the
  // range would be empty and none_of would pass, so the message check above must hold as well.
  auto hint = std::find_if(texts.begin(), texts.end(),
                           [](const DrawnText& t) { return t.text == MeasureHint; });
  EXPECT_TRUE(
      std::none_of(hint, texts.end(), [](const DrawnText& t) { return t.text == "Set data"; }));
  EXPECT_EQ(texts.back().text, LastGraphItem());
}

// The click at column 527 reads (527 - 415) / 224 * 10 = 5.00 s although R and Q were typed before
// it, so neither key ended the mode. The program can end only if both keys are kept, in order, for
// the menus that follow.
TEST(MeasureInProgram, KeysTypedWhileMeasuringWaitForTheGraphMenu) {
  // R and Q wait until the click outside; then R returns from the graphs and Q quits.
  ScriptRun run =
      RunProgramScript(DefaultGraphs + "key M\nkey R\nkey Q\nclick 527 132\nclick 100 300\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(run.end, RunEnd::ProgramEnded);
  EXPECT_EQ(run.exitCode, 0);
  std::vector<std::string> messages = MessagesFrom(run, MeasureHint);
  EXPECT_EQ(
      Count(messages, "      t = 5.00 s  :   x = 0.00 m       Click outside graphs to return"), 1);
}

// The x is used up by the refusal, leaving R for the graph menu and Q for the main menu. If x were
// passed on or R swallowed, the run would not end as expected.
TEST(MeasureInProgram, WithoutAMouseTheModeSaysSoAndEndsOnAKey) {
  ScriptRunOptions noMouse;
  noMouse.mouse = false;
  ScriptRun run =
      RunProgramScript(DefaultGraphs + "key M\nwait 100\nkey x\nkey R\nkey Q\n", noMouse);
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(run.end, RunEnd::ProgramEnded);
  EXPECT_EQ(run.exitCode, 0);
  const std::string refusal = "Measuring needs a mouse; press a key to return";
  EXPECT_EQ(MessagesFrom(run, refusal), (std::vector<std::string>{refusal, ""}));
  EXPECT_EQ(Count(Messages(run), MeasureHint), 0);
}

// An arrow key arrives as two codes, 0 and then 72, which is also the letter H. The first leaves
// the help screen and the second picks Help in the menu, hence two help messages; x leaves the
// second screen.
TEST(HelpInProgram, UpArrowLeavesTheMainHelpAndItsSecondCodeChoosesHelpAgain) {
  ScriptRun run = RunProgramScript("key H\nwait 50\nkey Up\nwait 50\nkey x\nwait 50\nkey Q\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(run.end, RunEnd::ProgramEnded);
  EXPECT_EQ(Count(Messages(run), "Press <Enter> to return to the main menu."), 2);
  // After Help the main menu opens with Help highlighted.
  std::vector<DrawnText> texts = DrawnTexts(run);
  auto help = std::find_if(texts.rbegin(), texts.rend(),
                           [](const DrawnText& t) { return t.text == "Help" && t.color == 1; });
  auto quit = std::find_if(texts.rbegin(), texts.rend(),
                           [](const DrawnText& t) { return t.text == "Quit" && t.color == 1; });
  EXPECT_NE(help, texts.rend());
  // These are reverse iterators, so the smaller one lies nearer the end of the drawing. If Quit
  // was never highlighted, `quit` is rend() and the comparison fails.
  EXPECT_LT(quit, help);  // Quit highlighted only after Help was
}

TEST(HelpInProgram, GraphHelpLeavesAnEmptyScreenUnderTheGraphMenu) {
  ScriptRun run = RunProgramScript(DefaultGraphs + "key H\nwait 50\nkey Enter\nwait 50\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(run.end, RunEnd::ScriptEnded);
  EXPECT_EQ(MessagesFrom(run, "Press <Enter> to return to the graph menu."),
            (std::vector<std::string>{"Press <Enter> to return to the graph menu.", ""}));
  // Samples the screen below the menu bar, which the graph menu has redrawn by now. ASSERT stops
  // at the first lit pixel rather than reporting thousands.
  for (int y = 21; y < 480; y += 7)
    for (int x = 0; x < 640; x += 5) ASSERT_EQ(GetPixel(x, y), 0) << x << "," << y;
  EXPECT_EQ(DrawnTexts(run).back().text, LastGraphItem());
}

// One long session through the replay tool itself, as a teacher would record it.
TEST(HelpInProgram, WholeSessionThroughTheReplayToolEndsWithExitCodeZero) {
  const std::filesystem::path dir = std::filesystem::current_path() / "help_measure_session";
  // Logs and pictures of an earlier run would otherwise satisfy the checks below.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string script = std::string(SOURCE_DIR) + "/tests/program/help_measure_tour.txt";
  // The cd makes the log, the redirected output and the pictures land in the session directory.
  // The quotes allow spaces in the paths, and input from /dev/null keeps the run from waiting on a
  // terminal.
  const std::string command = "cd '" + dir.string() + "' && '" + REPLAY_TOOL +
                              "' --date 2024-03-05 --log log.txt '" + script +
                              "' >out.txt 2>err.txt </dev/null";
  int status = std::system(command.c_str());
  // system() returns a wait status, not an exit code; WEXITSTATUS has meaning only after a normal
  // exit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir / "err.txt");
  EXPECT_EQ(ReadFile(dir / "out.txt"),
            "replay: program ended (exit code 0), 0 lines not delivered\n");

  std::vector<std::string> log;
  std::istringstream in(ReadFile(dir / "log.txt"));
  for (std::string line; std::getline(in, line);) log.push_back(line);
  // Matches whole log lines, so position, colour and text must all agree: "text 11 8 15" is white
  // text at the message position.
  auto has = [&](const std::string& line) { return Count(log, line) > 0; };
  EXPECT_TRUE(has("text 147 86 15 \"Vantor toolkit team for the classroom\""));
  EXPECT_TRUE(has("text 11 8 15 \"Press <ENTER> to accept data\""));
  EXPECT_TRUE(has(
      "text 11 8 15 \"      t = 2.50 s  :   x = 45.92 m       Click outside graphs to return\""));
  EXPECT_TRUE(has("text 11 8 15 \"Press <Enter> to return to the graph menu.\""));
  EXPECT_TRUE(has("text 11 8 15 \"Press <Enter> to return to the main menu.\""));
  EXPECT_TRUE(has("text 331 186 15 \"2\""));  // the method and the model typed on the options
  EXPECT_TRUE(has("text 331 326 15 \"3\""));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "exit 0");
  for (const char* shot : {"01-info.png", "03-measure.png", "05-main-help.png", "07-graphs.png"})
    EXPECT_TRUE(std::filesystem::exists(dir / shot)) << shot;
}
