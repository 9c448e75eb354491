// The information screen and the two help screens: their lines at their cells, the shared
// template buffer, the keys that leave a help screen, and what the Help branches leave.
#include "app/help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/graphs.h"
#include "app/menus.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/menu.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/settings.h"
#include "toolkit/ui/templates.h"

namespace {

// One expected label. The checks pair entry i of a list with the i-th text drawn or with item i +
// 1 of a screen, so a list must stand in the order of its rows.
struct LabelLine {
  int row;
  int column;
  // Compared exactly, trailing spaces included; a null pointer skips only this comparison.
  const char* text;
};

// The credit lines (rows 2 and 3) are checked for their place and length only.
const std::vector<LabelLine> InfoLines = {
    {1, 3, "              MOTION OF A 1D PROJECTILE WITH AIR RESISTANCE"},
    {2, 3, nullptr},
    {3, 19, nullptr},
    {5, 3, "This program calculates the motion of a projectile moving under"},
    {6, 3, "the influence of gravity and an air resistance force. It displays the"},
    {7, 3, "position and velocity as a function of time.  You may choose one of"},
    {8, 3, "three different models for the resistance -- viscous (-b*v), drag "},
    {9, 3, "(-b*v*abs(v)), or friction (-b*v/abs(v)).  You may also choose one of"},
    {10, 3, "three different methods for solving Newton's Law numerically --  "},
    {11, 3, "Euler or Runge-Kutta (2nd or 4th order)"},
    {13, 4, "------------------------------------------------------------------------"},
    {15, 3, "Select any menu item by using the mouse, or by typing the first letter of"},
    {16, 3, "its name.  Alternatively highlight it by moving the arrow keys, and then"},
    {17, 3, "activate your choice by pressing <Enter>.  "},
    {19, 3, "For information on what each menu item does, highlight Help on the menu"},
    {20, 3, "and press <Enter>."},
};

const std::vector<LabelLine> MainHelpLines = {
    {1, 3, "  The menu selections on the main menu have the following meanings:"},
    {3, 3, "  SET DATA: Brings up a data input screen that lets you set system  "},
    {4, 3, "         parameters.  Use cursor keys to select a field.            "},
    {5, 3, "         Overtype to change numerical fields.      "},
    {7, 3, "  GRAPHS: Performs the calculation and displays graphs of position,  "},
    {8, 3, "         and velocity."},
    {10, 3, "  OPTIONS: Displays a data input screen that allows you"},
    {11, 3, "         to select the model for resistance and the method of"},
    {12, 3, "         numerical solution. This resets the data screen to "},
    {13, 3, "         the default values."},
    {15, 3, "  HELP:  Displays this screen. "},
    {17, 3, "  QUIT:  Ends the program and returns to DOS or to Devshell. "},
    {19, 3, "  LAB DATA: Reads a class's measurements (times and positions) from a"},
    {20, 3, "         file and fits the resistance of the chosen model to them."},
};

const std::vector<LabelLine> GraphHelpLines = {
    {1, 3, "  The menu selections on the graph menu have the following meanings:"},
    {3, 3, "  REPLOT: Redraws the graphs and reruns the animation."},
    {5, 3, "  MEASURE: When you select this you may read the values off one of  "},
    {6, 3, "         the graphs by clicking on the desired point with the mouse."},
    {7, 3, "         The coordinates will be displayed at the top of the screen."},
    {9, 3, "  HELP:  Displays this screen. "},
    {11, 3, "  RETURN: Returns to the main menu.     "},
    {13, 3, "  STEP:  Shows the run point by point: Right and Left, Home and End,"},
    {14, 3, "         PgUp and PgDn, or a click on a graph. A magnified view shows"},
    {15, 3, "         how the method takes the step to the next point. Esc returns."},
    {17, 3, "  ENERGY: Shows the kinetic, potential and total energy in joules."},
    {18, 3, "         Below, with the exact solution shown, the method's energy"},
    {19, 3, "         error and the energy lost to resistance; else the total."},
};

enum class Shown { Information, MainHelp, GraphHelp };

// The programs handed to RunScriptText take no arguments, so a test sets these inputs before the
// run and reads the results from the variables below.
Shown ScreenToShow = Shown::Information;
int16_t ReplotBefore = 0;
std::vector<int> KeysLeft;  // codes waiting once the screen or branch is over
InputPortRec PortAfter{};
int16_t ChoiceAfter = 0;
int16_t ReplotAfter = 0;

// The three builds follow one another through the one template buffer, so a screen shown later is
// right only if its build put the lines into its own Screen.
void StartLikeTheProgram() {
  ResetToolkit();
  ResetGraphs();
  StartGraphics();
  // The empty string fills slot 0, so the items count from 1: Graphs is choice 2 and Help choice
  // 4.
  MainMenu = MenuRec{1, 5, {"", "Set data", "Graphs", "Options", "Help", "Quit"}};
  BuildMainHelpScreen();
  BuildGraphHelpScreen();
  BuildInfoScreen();
}

// Empties the key buffer code by code. A cursor or function key counts as two codes, so one read
// by the screen leaves the other here.
void CollectKeysLeft() {
  KeysLeft.clear();
  while (KeyPressed()) KeysLeft.push_back(ReadKey());
}

void ScreenProgram() {
  StartLikeTheProgram();
  if (ScreenToShow == Shown::Information) ShowInformation();
  if (ScreenToShow == Shown::MainHelp) {
    // ShowMainHelp draws in the port that is current, so the program defines one first, with its
    // top at row 34 on VGA. ShowGraphHelp below gets none from here.
    DefineInputPort(0, 1, 0, 0.93);
    ShowMainHelp();
  }
  if (ScreenToShow == Shown::GraphHelp) ShowGraphHelp();
  PortAfter = InputPort;
  CollectKeysLeft();
}

// Runs a whole Help branch instead of just its screen, to see what it does to the port, the menu
// choice and the replot flag.
void BranchProgram() {
  StartLikeTheProgram();
  MainMenu.Choice = 4;
  // Set after the start-up, whose resets could otherwise overwrite the value under test.
  ReplotGraphs = ReplotBefore;
  if (ScreenToShow == Shown::MainHelp)
    MainHelpBranch();
  else
    GraphHelpBranch();
  PortAfter = InputPort;
  ChoiceAfter = MainMenu.Choice;
  ReplotAfter = ReplotGraphs;
  CollectKeysLeft();
}

ScriptRun Show(Shown screen, const std::string& script, DisplayKind display = DisplayKind::Vga) {
  ScreenToShow = screen;
  ScriptRunOptions options;
  options.display = display;
  return RunScriptText(ScreenProgram, script, options);
}

// Texts drawn below the top strip: the labels of the screen.
std::vector<DrawnText> ScreenTexts(const ScriptRun& run) {
  std::vector<DrawnText> texts;
  for (const DrawnText& t : DrawnTexts(run))
    if (t.y > Settings.CellHeight / 2 + 10) texts.push_back(t);
  return texts;
}

// Picks the strip's texts by their fixed origin, in drawing order. An erased strip shows up as an
// empty text, so a message shown and then cleared gives two entries.
std::vector<std::string> Messages(const ScriptRun& run) {
  std::vector<std::string> messages;
  for (const DrawnText& t : DrawnTexts(run))
    if (t.x == 11 && t.y == 8) messages.push_back(t.text);
  return messages;
}

// Looks at the screen as the last run left it and gives up at the first pixel that is not colour
// 0.
bool ScreenBlank() {
  for (int y = 0; y < DisplayHeight(); ++y)
    for (int x = 0; x < DisplayWidth(); ++x)
      if (GetPixel(x, y) != 0) return false;
  return true;
}

// Each label's text origin is (8c - 5, 20r - 12) from the port's top-left corner.
void ExpectLinesAtTheirCells(const ScriptRun& run, const std::vector<LabelLine>& lines,
                             int portTop) {
  std::vector<DrawnText> texts = ScreenTexts(run);
  // Stops here on a different count, since the loop indexes texts by the position in lines.
  ASSERT_EQ(texts.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const LabelLine& line = lines[i];
    // Column 3 gives x = 19. Row 1 under a port top of 38 gives y = 46. The 20 is the VGA cell
    // height, so these sums do not hold for a display with lower cells.
    EXPECT_EQ(texts[i].x, 8 * line.column - 5) << "row " << line.row;
    EXPECT_EQ(texts[i].y, portTop + 20 * line.row - 12) << "row " << line.row;
    EXPECT_EQ(texts[i].color, 15) << "row " << line.row;
    if (line.text) {
      EXPECT_EQ(texts[i].text, line.text) << "row " << line.row;
    }
  }
}

void ExpectItems(const Screen& screen, const std::vector<LabelLine>& lines) {
  // Slot 0 holds no label: its row field carries the number of items, and the labels start at slot
  // 1.
  ASSERT_EQ(screen[0].row, static_cast<int16_t>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) {
    const ScreenItem& item = screen[static_cast<int>(i) + 1];
    EXPECT_EQ(item.kind, Label);
    EXPECT_EQ(item.row, lines[i].row);
    EXPECT_EQ(item.column, lines[i].column) << "row " << lines[i].row;
    if (lines[i].text) {
      EXPECT_EQ(item.text, lines[i].text) << "row " << lines[i].row;
    }
  }
}

}  // namespace

// Labels of leftover lines would turn up as extra items in the empty rows.
TEST(HelpScreens, EachBuildWritesAllItsLinesOverWhatTheBufferHeld) {
  struct Build {
    void (*build)();
    const Screen& screen;
    const std::vector<LabelLine>& lines;
  } const builds[] = {
      {BuildMainHelpScreen, MainHelpScreen, MainHelpLines},
      {BuildGraphHelpScreen, GraphHelpScreen, GraphHelpLines},
      {BuildInfoScreen, InfoScreen, InfoLines},
  };
  for (const Build& b : builds) {
    // Every line gets a valid quoted label, so a row that the build fails to overwrite raises the
    // item count in slot 0 and fails the check.
    for (int16_t n = 1; n <= MaxTemplateLines; ++n) SetTemplateLine(n, "\"left over\"");
    b.build();
    ExpectItems(b.screen, b.lines);
  }
}

TEST(HelpScreens, QuoteStandsInTheColumnBeforeTheTextAfterSpacesOnly) {
  BuildInfoScreen();
  for (int16_t n = 1; n <= 20; ++n) {
    const std::string line(TemplateLines[n].view());
    if (line.empty()) continue;
    size_t quote = line.find('"');
    // A line without a quote fails too: with other text the two positions differ, and with spaces
    // alone both are npos but the last character is no quote.
    EXPECT_EQ(line.find_first_not_of(' '), quote) << "line " << n;
    EXPECT_EQ(line.back(), '"') << "line " << n;
  }
}

TEST(HelpScreens, CreditLinesFitTheirPlaces) {
  BuildInfoScreen();
  // The index counts labels, not rows; the two agree here because rows 1 to 3 have no gap. From
  // column 3, 69 characters end in column 71; from column 19, 42 end in column 60.
  EXPECT_LE(InfoScreen[2].text.size(), 69);
  EXPECT_GT(InfoScreen[2].text.size(), 0);
  EXPECT_LE(InfoScreen[3].text.size(), 42);
  EXPECT_GT(InfoScreen[3].text.size(), 0);
}

TEST(HelpScreens, InformationScreenStandsUnderTheFirstMenu) {
  // ShowInformation returns only after a menu choice, so the script must make one: G picks Graphs,
  // item 2.
  ScriptRun run = Show(Shown::Information, "key G\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(run.end, RunEnd::ProgramEnded);
  ExpectLinesAtTheirCells(run, InfoLines, 38);
  EXPECT_EQ(MainMenu.Choice, 2);
  // Calling back() on an empty vector is undefined, so this has to stop the test.
  ASSERT_FALSE(Messages(run).empty());
  EXPECT_EQ(Messages(run).back(), "");  // the strip is erased once the choice is made
}

TEST(HelpScreens, MainHelpStandsInThePortOfItsBranch) {
  ScriptRun run = Show(Shown::MainHelp, "key x\n");
  ASSERT_TRUE(run.parsed) << run.error;
  ExpectLinesAtTheirCells(run, MainHelpLines, 34);
  EXPECT_EQ(Messages(run),
            (std::vector<std::string>{"Press <Enter> to return to the main menu.", ""}));
}

TEST(HelpScreens, GraphHelpDefinesItsOwnPort) {
  ScriptRun run = Show(Shown::GraphHelp, "key x\n");
  ASSERT_TRUE(run.parsed) << run.error;
  ExpectLinesAtTheirCells(run, GraphHelpLines, 38);
  // ScreenProgram defined no port before this screen, so the top at 38 comes from ShowGraphHelp.
  EXPECT_EQ(PortAfter.top, 38);
  EXPECT_EQ(Messages(run),
            (std::vector<std::string>{"Press <Enter> to return to the graph menu.", ""}));
}

TEST(HelpScreens, InformationRowsFitTheirPortOnEveryScreenSize) {
  for (DisplayKind display : {DisplayKind::Vga, DisplayKind::Cga}) {
    ScriptRun run = Show(Shown::Information, "key Q\n", display);
    ASSERT_TRUE(run.parsed) << run.error;
    std::vector<DrawnText> texts = ScreenTexts(run);
    ASSERT_EQ(texts.size(), InfoLines.size());
    for (const DrawnText& t : texts) {
      // Inside the port's one-pixel frame.
      EXPECT_GT(t.y, PortAfter.top);
      // Characters are 8 x 8 pixels, so the last row of a text is y + 7 and its last column x + 8
      // * size - 1: 18 characters from x = 19 end at 162.
      EXPECT_LT(t.y + 7, PortAfter.bottom);
      EXPECT_LT(t.x + 8 * static_cast<int>(t.text.size()) - 1, PortAfter.right);
    }
    // Row 20 begins Round(19.4 x CellHeight) below the port's top edge.
    EXPECT_EQ(texts.back().y - PortAfter.top, display == DisplayKind::Vga ? 388 : 175);
  }
}

// The help screens read a single code. For Up and F1 that is the leading 0, and the scan code
// stays in the buffer; 59 is that of F1.
TEST(HelpScreens, AnyKeyLeavesAndASecondCodeWaitsForTheMenu) {
  struct {
    const char* key;
    std::vector<int> left;
  } const cases[] = {
      {"x", {}}, {"Enter", {}}, {"Esc", {}}, {"Up", {ScanUp}}, {"F1", {59}},
  };
  for (Shown screen : {Shown::MainHelp, Shown::GraphHelp}) {
    for (const auto& c : cases) {
      ScriptRun run = Show(screen, std::string("key ") + c.key + "\n");
      ASSERT_TRUE(run.parsed) << run.error;
      EXPECT_EQ(run.end, RunEnd::ProgramEnded) << c.key;
      EXPECT_EQ(KeysLeft, c.left) << c.key;
    }
  }
}

// The main help branch sets the replot flag whatever it was, while the graph help branch keeps it,
// hence both starting values for each.
TEST(HelpScreens, BranchesClearTheScreenAndLeaveTheirFlags) {
  struct {
    Shown branch;
    int16_t replotBefore;
    int16_t replotAfter;
    int16_t portTop;
  } const cases[] = {
      {Shown::MainHelp, 0, 1, 34},
      {Shown::MainHelp, 1, 1, 34},
      {Shown::GraphHelp, 0, 0, 38},
      {Shown::GraphHelp, 1, 1, 38},
  };
  for (const auto& c : cases) {
    ScreenToShow = c.branch;
    ReplotBefore = c.replotBefore;
    // Up serves two checks: its first code leaves the help screen, and its second must still be
    // waiting after the branch has cleared the screen.
    ScriptRun run = RunScriptText(BranchProgram, "key Up\n");
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_EQ(run.end, RunEnd::ProgramEnded);
    EXPECT_EQ(ReplotAfter, c.replotAfter);
    EXPECT_EQ(ChoiceAfter, 4);
    EXPECT_EQ(PortAfter.top, c.portTop);
    EXPECT_EQ(KeysLeft, std::vector<int>{ScanUp});
    EXPECT_TRUE(ScreenBlank());
  }
}
