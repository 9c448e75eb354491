// The menu bar: choosing by letter, by moving the highlight and by clicking, the banner,
// the pixels of the bar, and the strip erased on return.
#include "toolkit/ui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"
#include "toolkit/ui/devices.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/settings.h"

namespace {

const MenuRec MainItems{1, 5, {"", "Set data", "Graphs", "Options", "Help", "Quit"}};
const MenuRec GraphItems{1, 4, {"", "Plot", "Measure", "Help", "Return"}};

// What the program under test runs on and leaves behind.
MenuRec TestMenu;
bool ReadOneCodeFirst = false;  // a one-code reader takes a key before the menu opens
bool MenuReturned = false;
bool CursorVisibleOnReturn = true;

void MenuProgram() {
  ResetToolkit();
  MenuReturned = false;
  StartGraphics();
  if (ReadOneCodeFirst) WaitKey();
  RunMenu(TestMenu);
  MenuReturned = true;
  CursorVisibleOnReturn = MouseCursorVisible();
}

ScriptRun RunMenuScript(const MenuRec& menu, const std::string& script, bool mouse = true) {
  TestMenu = menu;
  ScriptRunOptions options;
  options.mouse = mouse;
  return RunScriptText(MenuProgram, script, options);
}

int ButtonX(int i) {
  return 90 * i - 50;
}

// Inside the box, left of any caption of up to 8 characters and above the text.
int ButtonFill(int i) {
  return GetPixel(ButtonX(i) - 37, 6);
}

// The item buttons on the screen that are filled as highlighted, from 1 to shown.
std::vector<int> HighlightedButtons(int shown) {
  std::vector<int> items;
  for (int i = 1; i <= shown; ++i)
    if (ButtonFill(i) == Settings.ForegroundColor) items.push_back(i);
  return items;
}

int CountTexts(const ScriptRun& run, const std::string& text) {
  int n = 0;
  for (const DrawnText& t : DrawnTexts(run))
    if (t.text == text) ++n;
  return n;
}

// The date button is drawn once with every bar.
int BarsDrawn(const ScriptRun& run) {
  return CountTexts(run, "3/5/24");
}

bool StripErased() {
  for (int y = 0; y <= Settings.CellHeight / 2 + 10; ++y)
    for (int x = 0; x <= GetMaxX(); ++x)
      if (GetPixel(x, y) != Settings.BackgroundColor) return false;
  return true;
}

struct MenuCase {
  const char* name;
  MenuRec menu;
  std::string script;
  bool chosen;     // RunMenu returned
  int16_t choice;  // the chosen item, or the highlighted one while the menu waits
  int bars;        // bars drawn
  bool mouse = true;
};

MenuRec WithChoice(MenuRec menu, int16_t choice) {
  menu.Choice = choice;
  return menu;
}

MenuRec WithCount(MenuRec menu, int16_t count) {
  menu.Count = count;
  return menu;
}

const MenuRec SameLetters{1, 3, {"", "Plot", "Print", "Quit"}};
const MenuRec LowerCase{1, 3, {"", "alpha", "Beta", ""}};
const MenuRec TenItems{1, 10, {"", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}};

const std::vector<MenuCase> MenuCases = {
    {"choice 0 highlights the last item", WithChoice(MainItems, 0), "", false, 5, 1},
    {"choice above count highlights the first", WithChoice(MainItems, 7), "", false, 1, 1},
    {"left on the first wraps to the last", MainItems, "key Left\n", false, 5, 2},
    {"up on the first wraps to the last", MainItems, "key Up\n", false, 5, 2},
    {"right on the last wraps to the first", WithChoice(MainItems, 5), "key Right\n", false, 1, 2},
    {"down on the last wraps to the first", WithChoice(MainItems, 5), "key Down\n", false, 1, 2},
    {"other extended keys move right", WithChoice(MainItems, 2), "key Home\nkey End\nkey F2\n",
     false, 5, 4},
    {"lower-case letter chooses at once", MainItems, "key g\n", true, 2, 2},
    {"upper-case letter chooses at once", MainItems, "key G\n", true, 2, 2},
    {"letter matching no item does nothing", MainItems, "key x\n", false, 1, 2},
    {"digit does nothing", MainItems, "key 3\n", false, 1, 2},
    {"escape does nothing", MainItems, "key Esc\n", false, 1, 2},
    {"space moves right", MainItems, "key Space\n", false, 2, 2},
    {"tab moves right", MainItems, "key Tab\n", false, 2, 2},
    {"backspace and control codes move right", MainItems, "key Backspace\nkey Ctrl+A\n", false, 3,
     3},
    {"enter chooses the highlight without a redraw", WithChoice(MainItems, 3), "key Enter\n", true,
     3, 1},
    {"moves then enter", MainItems, "key Right\nkey Right\nkey Enter\n", true, 3, 3},
    {"first of two items with the same letter", WithChoice(SameLetters, 3), "key p\n", true, 1, 2},
    {"lower-case caption cannot be chosen by letter", WithChoice(LowerCase, 2), "key a\nkey A\n",
     false, 2, 3},
    {"empty caption is not chosen by space", WithChoice(LowerCase, 2), "key Space\n", false, 3, 2},
    {"click chooses", MainItems, "click 220 12\n", true, 3, 2},
    {"only the release position counts", MainItems, "press 40 12\nrelease 130 12\n", true, 2, 2},
    {"left box edge excluded", MainItems, "click 0 12\n", false, 1, 2},
    {"right box edge excluded", MainItems, "click 80 12\n", false, 1, 2},
    {"just inside the left edge", WithChoice(MainItems, 4), "click 1 12\n", true, 1, 2},
    {"just inside the right edge", WithChoice(MainItems, 4), "click 79 12\n", true, 1, 2},
    {"between two buttons", MainItems, "click 85 12\n", false, 1, 2},
    {"lowest row of the strip that counts", MainItems, "click 130 21\n", true, 2, 2},
    {"below the strip", MainItems, "click 130 22\n", false, 1, 2},
    {"on the date button", MainItems, "click 579 12\n", false, 1, 2},
    {"where an item beyond count would stand", MainItems, "click 490 12\n", false, 1, 2},
    {"without a mouse a click does nothing", MainItems, "click 220 12\n", false, 1, 1, false},
    {"without a mouse the keys work", MainItems, "key Right\nkey Enter\n", true, 2, 2, false},
    {"count above ten is used as ten", WithChoice(WithCount(TenItems, 12), 0), "key Enter\n", true,
     10, 1},
    {"count above ten wraps after ten", WithChoice(WithCount(TenItems, 12), 10), "key Right\n",
     false, 1, 2},
    {"count 0 shows no button and Enter returns 1", WithChoice(WithCount(MainItems, 0), 3),
     "key Right\nkey Enter\n", true, 1, 2},
    {"keys typed at once are read in order", MainItems,
     "key Right\nwait 0\nkey Right\nwait 0\n"
     "key Right\nwait 0\nkey Enter\n",
     true, 4, 4},
};

TEST(RunMenu, KeysAndClicksGiveChoiceAndHighlight) {
  for (const MenuCase& c : MenuCases) {
    SCOPED_TRACE(c.name);
    ScriptRun run = RunMenuScript(c.menu, c.script, c.mouse);
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_EQ(MenuReturned, c.chosen);
    EXPECT_EQ(TestMenu.Choice, c.choice);
    EXPECT_EQ(BarsDrawn(run), c.bars);
    if (c.chosen) {
      EXPECT_TRUE(StripErased());
      EXPECT_FALSE(CursorVisibleOnReturn);
    } else {
      int shown = c.menu.Count < 1 ? 0 : (c.menu.Count > 6 ? 6 : c.menu.Count);
      std::vector<int> expected;
      if (c.choice <= shown) expected.push_back(c.choice);
      EXPECT_EQ(HighlightedButtons(shown), expected);
      EXPECT_EQ(MouseCursorVisible(), c.mouse);
    }
  }
}

TEST(RunMenu, ClickWinsOverAKeyReadInTheSamePoll) {
  ScriptRun run = RunMenuScript(MainItems, "press 40 12\nkey Q\nwait 0\nrelease 130 12\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_TRUE(MenuReturned);
  EXPECT_EQ(TestMenu.Choice, 2);
  EXPECT_EQ(KeyBufferCount(), 1);  // the Q still waits
}

TEST(RunMenu, FullKeyBufferDropsTheNewestKeys) {
  // Sixteen spaces typed at once fill the buffer, so the Enter typed after them is lost. One
  // key is read a pass, one pass a tick: the run goes on long enough for all of them.
  auto spacesThenEnter = [](int spaces) {
    return "type " + std::string(spaces, ' ') + "\nwait 0\nkey Enter\nwait 100\n";
  };
  ScriptRun run = RunMenuScript(MainItems, spacesThenEnter(16));
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_FALSE(MenuReturned);
  EXPECT_EQ(TestMenu.Choice, 2);
  // Fourteen leave room for it, and every space is read in its turn.
  run = RunMenuScript(MainItems, spacesThenEnter(14));
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_TRUE(MenuReturned);
  EXPECT_EQ(TestMenu.Choice, 5);
}

TEST(RunMenu, ScanCodeLeftByAOneCodeReaderIsTypedText) {
  ReadOneCodeFirst = true;
  RunMenuScript(MainItems, "key Up\n");  // 0, then 72: H
  EXPECT_TRUE(MenuReturned);
  EXPECT_EQ(TestMenu.Choice, 4);
  RunMenuScript(GraphItems, "key Down\n");  // 0, then 80: P
  EXPECT_TRUE(MenuReturned);
  EXPECT_EQ(TestMenu.Choice, 1);
  ReadOneCodeFirst = false;
}

TEST(ShowBanner, F1ShowsItUntilAKeyThenTheBarReturns) {
  ScriptRun run = RunMenuScript(WithChoice(MainItems, 3), "key F1\n");
  ASSERT_TRUE(run.parsed) << run.error;
  std::vector<DrawnText> texts = DrawnTexts(run);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().text, Banner);
  EXPECT_EQ(texts.back().x, 11);
  EXPECT_EQ(texts.back().y, 8);
  EXPECT_EQ(std::string(Banner).rfind("Vantor ver 6.01 (", 0), 0u);
  EXPECT_EQ(std::string(Banner).back(), ')');
  EXPECT_LE(std::string(Banner).size(), 78u);

  run = RunMenuScript(WithChoice(MainItems, 3), "key F1\nkey x\n");
  EXPECT_FALSE(MenuReturned);  // the x only ended the banner
  EXPECT_EQ(TestMenu.Choice, 3);
  EXPECT_EQ(BarsDrawn(run), 2);
  EXPECT_EQ(HighlightedButtons(5), std::vector<int>{3});
  EXPECT_EQ(DrawnTexts(run).back().text, "Quit");
}

TEST(DrawMenuBar, ButtonsDateAndHighlightColors) {
  RunMenuScript(WithChoice(MainItems, 2), "");
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    int x = ButtonX(i);
    EXPECT_EQ(GetPixel(x - 40, 12), 15);  // left edge
    EXPECT_EQ(GetPixel(x + 40, 12), 15);  // right edge
    EXPECT_EQ(GetPixel(x, 4), 15);        // top edge at y - 8
    EXPECT_EQ(GetPixel(x, 20), 15);       // bottom edge at y + 8
    EXPECT_EQ(GetPixel(x + 43, 12), 15);  // the 3-D side, 3 pixels right
    EXPECT_EQ(GetPixel(x + 46, 12), 0);   // the gap to the next button
    EXPECT_EQ(ButtonFill(i), i == 2 ? 15 : 1);
  }
  EXPECT_EQ(GetPixel(539, 12), 15);  // the date button centred at GetMaxX - 60
  EXPECT_EQ(GetPixel(619, 12), 15);
  EXPECT_EQ(GetPixel(545, 6), 1);
}

TEST(DrawMenuBar, CaptionsCentredInTheirColors) {
  ScriptRun run = RunMenuScript(WithChoice(MainItems, 2), "");
  std::vector<DrawnText> texts = DrawnTexts(run);
  auto find = [&](const std::string& text) {
    for (const DrawnText& t : texts)
      if (t.text == text) return t;
    return DrawnText{};
  };
  DrawnText plain = find("Set data");
  EXPECT_EQ(plain.x, 40 - 32);
  EXPECT_EQ(plain.y, 12 - 4);
  EXPECT_EQ(plain.color, 15);
  DrawnText highlighted = find("Graphs");
  EXPECT_EQ(highlighted.x, 130 - 24);
  EXPECT_EQ(highlighted.y, 8);
  EXPECT_EQ(highlighted.color, 1);
  DrawnText date = find("3/5/24");
  EXPECT_EQ(date.x, 579 - 24);
  EXPECT_EQ(date.color, 15);
}

TEST(RunMenu, ALetterDrawsTheChosenItemHighlightedBeforeTheStripIsErased) {
  ScriptRun run = RunMenuScript(MainItems, "key o\n");
  std::vector<DrawnText> texts = DrawnTexts(run);
  int optionsHighlighted = 0;
  for (const DrawnText& t : texts)
    if (t.text == "Options" && t.color == 1) ++optionsHighlighted;
  EXPECT_EQ(optionsHighlighted, 1);
  EXPECT_EQ(TestMenu.Choice, 3);
  EXPECT_TRUE(StripErased());
}

}  // namespace

namespace {

void WideCellMenuProgram() {
  ResetToolkit();
  StartGraphics();
  Settings.CellWidth = 10;  // boxes of +/- 50 pixels overlap their neighbours
  RunMenu(TestMenu);
}

}  // namespace

TEST(RunMenu, WhereButtonsOverlapTheLaterOneWins) {
  TestMenu = MainItems;
  ScriptRun run = RunScriptText(WideCellMenuProgram, "click 85 12\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(TestMenu.Choice, 2);
  EXPECT_EQ(BarsDrawn(run), 3);  // the first bar, then one for each button the click hit
}

namespace {

// The bar's rows that a box with its 3-D top can touch.
bool ColumnClear(int x) {
  const int bar = Settings.CellHeight / 2 + 2;
  for (int y = bar - 11 < 0 ? 0 : bar - 11; y <= bar + 8; ++y)
    if (GetPixel(x, y) != Settings.BackgroundColor) return false;
  return true;
}

}  // namespace

// Between each button and the next, and between the last and the date, a column of the
// strip stays clear; each caption lies inside its box; a click on a button's centre
// chooses it. On every display, for the six-item bars and for one of ten.
TEST(DrawMenuBar, NoItemOverlapsAnotherOrTheDate) {
  const MenuRec sixMain{1, 6, {"", "Set data", "Graphs", "Options", "Help", "Quit", "Lab data"}};
  const MenuRec sixGraph{1, 6, {"", "Plot", "Measure", "Help", "Return", "Step", "Energy"}};
  const DisplayKind displays[] = {DisplayKind::Vga, DisplayKind::Cga, DisplayKind::Mcga,
                                  DisplayKind::Ega64};
  for (DisplayKind display : displays) {
    for (const MenuRec& menu : {sixMain, sixGraph, TenItems}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(display)) + " " + menu.Items[1].c_str());
      TestMenu = menu;
      ScriptRunOptions options;
      options.display = display;
      ScriptRun run = RunScriptText(MenuProgram, "", options);
      ASSERT_TRUE(run.parsed) << run.error;
      const int count = menu.Count;
      const int half = MenuButtonHalfWidth(menu.Count);
      if (count <= 6) {  // as wide and as far apart as the bars of five
        EXPECT_EQ(half, 40);
        for (int16_t i = 1; i <= count; ++i) EXPECT_EQ(MenuButtonX(i, menu.Count), 90 * i - 50);
      }
      std::vector<int> lefts;
      for (int i = 1; i <= count; ++i) lefts.push_back(MenuButtonX(i, menu.Count) - half);
      lefts.push_back(GetMaxX() - 60 - 5 * Settings.CellWidth);  // the date's box
      for (int i = 1; i <= count; ++i) {
        const int x = MenuButtonX(static_cast<int16_t>(i), menu.Count);
        EXPECT_EQ(GetPixel(x - half, Settings.CellHeight / 2 + 2), Settings.ForegroundColor);
        const int right = x + half + 3;  // the 3-D side
        ASSERT_LT(right + 1, lefts[i]) << "item " << i;
        for (int gap = right + 1; gap < lefts[i]; ++gap)
          EXPECT_TRUE(ColumnClear(gap)) << "item " << i << " column " << gap;
        for (const DrawnText& t : DrawnTexts(run))
          if (t.text == menu.Items[i].c_str()) {
            EXPECT_GE(t.x, x - half);
            EXPECT_LE(t.x + 8 * static_cast<int>(t.text.size()), x + half);
          }
      }
      for (int16_t i = 1; i <= count; ++i) {
        TestMenu = WithChoice(menu, i == 1 ? 2 : 1);
        RunScriptText(MenuProgram, "click " + std::to_string(MenuButtonX(i, menu.Count)) + " 5\n",
                      options);
        EXPECT_EQ(TestMenu.Choice, i);
      }
    }
  }
}
