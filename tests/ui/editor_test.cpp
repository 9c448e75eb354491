// The input screen editor: editing the data screen through key sequences and clicks, the
// exit keys, on/off buttons, the field moves, the pixels of a drawn screen, the blinking
// cursor and reading fields with FieldValue.
#include "toolkit/ui/editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"
#include "tests/ui/data_screen_template.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/settings.h"
#include "toolkit/ui/strip.h"
#include "toolkit/ui/templates.h"

namespace {

using FieldTexts = std::array<std::string, 5>;
const FieldTexts DataDefaults = {"0.14  ", "0.0   ", "0.05  ", "0    ", "40   "};

Screen ParseLines(const std::vector<const char*>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) SetTemplateLine(static_cast<int16_t>(i + 1), lines[i]);
  Screen screen;
  ParseScreen(screen, static_cast<int16_t>(lines.size()));
  return screen;
}

Screen DataScreen() {
  return ParseLines(
      std::vector<const char*>(std::begin(DataScreenTemplate), std::end(DataScreenTemplate)));
}

FieldTexts TextsOf(const Screen& screen) {
  FieldTexts texts;
  for (int n = 1; n <= 5; ++n) texts[n - 1] = std::string(screen[n].text.view());
  return texts;
}

// What the program under test edits, and what it leaves.
Screen Edited;
std::vector<ScriptKey> KeysBefore;  // pushed before editing begins, codes a script cannot type
bool EditReturned = false;
int16_t BlinkDelayForEdit = 0;  // 0: as StartGraphics sets it

void EditProgram() {
  ResetToolkit();
  EditReturned = false;
  StartGraphics();
  if (BlinkDelayForEdit > 0) Settings.BlinkDelay = BlinkDelayForEdit;
  DefineInputPort(0, 0.45, 0, 0.93);
  ShowMessage("Press <ENTER> to accept data");
  for (const ScriptKey& k : KeysBefore) k.extended ? PushExtendedKey(k.code) : PushKey(k.code);
  EditScreen(Edited);
  EditReturned = true;
}

ScriptRun Edit(const Screen& screen, const std::string& script, bool mouse = true) {
  Edited = screen;
  ScriptRunOptions options;
  options.mouse = mouse;
  return RunScriptText(EditProgram, script, options);
}

// The absolute pixel in the middle of cell (column, row) of the data screen's input port
// (left edge 0, top edge 34).
int CellX(int column) {
  return 8 * (column - 1) + 4;
}
int CellY(int row) {
  return 34 + 2 + 20 * (row - 1) + 10;
}
std::string Cell(int column, int row) {
  return std::to_string(CellX(column)) + " " + std::to_string(CellY(row));
}
std::string ClickOn(int column, int row) {
  return "click " + Cell(column, row) + "\n";
}

struct EditCase {
  const char* name;
  std::string script;
  FieldTexts texts;  // the five fields afterwards
  int16_t field;     // the field in which Enter was pressed
  bool mouse = true;
};

FieldTexts With(int n, const std::string& text) {
  FieldTexts texts = DataDefaults;
  texts[n - 1] = text;
  return texts;
}

const std::vector<EditCase> KeyCases = {
    {"six digits overwrite field 1 and move on", "type 123456\nkey Enter\n", With(1, "123456"), 2},
    {"backspace on the first character goes to the last field", "key Backspace\nkey Enter\n",
     DataDefaults, 5},
    {"backspace deletes left of the cursor and appends a space",
     "key Right\nkey Right\nkey Backspace\ntype 9\nkey Enter\n", With(1, "094   "), 1},
    {"ins on the 4 of 40 keeps five characters", "key Up\nkey Ins\nkey Enter\n", With(5, " 40  "),
     5},
    {"del on the 4 of 40", "key Up\nkey Del\nkey Enter\n", With(5, "0    "), 5},
    {"the cursor stays after del", "key Right\nkey Del\ntype 7\nkey Enter\n", With(1, "074   "), 1},
    {"the cursor stays after ins", "key Up\nkey Ins\ntype 7\nkey Enter\n", With(5, "740  "), 5},
    {"right past the last character goes to the next field's first",
     "key Right\nkey Right\nkey Right\nkey Right\nkey Right\nkey Right\ntype 5\nkey Enter\n",
     With(2, "5.0   "), 2},
    {"left within the field", "key Right\nkey Left\ntype 9\nkey Enter\n", With(1, "9.14  "), 1},
    {"left on the first character goes to the previous field", "key Left\nkey Enter\n",
     DataDefaults, 5},
    {"down goes line by line over the empty lines", "key Down\nkey Down\nkey Down\nkey Enter\n",
     DataDefaults, 4},
    {"down from the last line wraps to field 1", "key Up\nkey Down\nkey Enter\n", DataDefaults, 1},
    {"up from field 1 goes to the last line", "key Up\nkey Up\nkey Enter\n", DataDefaults, 4},
    {"tab goes to the next field", "key Tab\nkey Tab\nkey Enter\n", DataDefaults, 3},
    {"tab from the last field wraps to the first", "key Up\nkey Tab\nkey Enter\n", DataDefaults, 1},
    {"shift+tab goes to the previous field", "key ShiftTab\nkey ShiftTab\nkey Enter\n",
     DataDefaults, 4},
    {"a typed text reaches the following fields", "type 1234567\nkey Enter\n",
     [] {
       FieldTexts t = With(1, "123456");
       t[1] = "7.0   ";
       return t;
     }(),
     2},
    {"tilde and control keys are ignored", "type ~\nkey Ctrl+A\nkey Space\nkey Enter\n",
     With(1, " .14  "), 1},
    {"a click on the third character of a field", ClickOn(20, 5) + "type 9\nkey Enter\n",
     With(1, "0.94  "), 1},
    {"a click on another field's third character", ClickOn(25, 10) + "type 5\nkey Enter\n",
     With(4, "0 5  "), 4},
    {"a click on a label changes nothing", ClickOn(27, 5) + "type 9\nkey Enter\n",
     With(1, "9.14  "), 1},
    {"a click just past a field's end changes nothing", ClickOn(24, 5) + "type 9\nkey Enter\n",
     With(1, "9.14  "), 1},
    // Mouse rows start 2 pixels below the port's top edge (34): row 5 is y 116 to 135.
    {"a click on the top pixel row of a field", "click 156 116\ntype 9\nkey Enter\n",
     With(1, "0.94  "), 1},
    {"a click on the bottom pixel row of a field", "click 156 135\ntype 9\nkey Enter\n",
     With(1, "0.94  "), 1},
    {"a click on the row above a field is on the line above", "click 156 115\ntype 9\nkey Enter\n",
     With(1, "9.14  "), 1},
    {"a click on the row below a field is on the next line's field",
     "click 156 136\ntype 9\nkey Enter\n", With(2, "0.9   "), 2},
    {"a click on the first pixel column of a character", "click 152 120\ntype 9\nkey Enter\n",
     With(1, "0.94  "), 1},
    {"a click on the last pixel column of the character before",
     "click 151 120\ntype 9\nkey Enter\n", With(1, "0914  "), 1},
    {"a click wins over a key read in the same pass, which waits",
     "press " + Cell(25, 10) + "\nkey 9\nwait 0\nrelease\nkey Enter\n", With(4, "0 9  "), 4},
    {"a button held while a key is read is a click when released",
     "press " + Cell(25, 10) + "\ntype 7\nrelease\nkey Enter\n",
     [] {
       FieldTexts t = With(1, "7.14  ");
       t[3] = "0    ";
       return t;
     }(),
     4},
    {"without a mouse the keys still work", "key Tab\ntype 3\nkey Enter\n", With(2, "3.0   "), 2,
     false},
    {"without a mouse a click does nothing", ClickOn(20, 5) + "type 9\nkey Enter\n",
     With(1, "9.14  "), 1, false},
};

TEST(EditScreen, KeysAndClicksEditTheDataScreen) {
  for (const EditCase& c : KeyCases) {
    SCOPED_TRACE(c.name);
    ScriptRun run = Edit(DataScreen(), c.script, c.mouse);
    ASSERT_TRUE(run.parsed) << run.error;
    ASSERT_TRUE(EditReturned);
    EXPECT_EQ(run.undeliveredLines, 0);
    EXPECT_EQ(TextsOf(Edited), c.texts);
    EXPECT_EQ(Edited[0].text.view(), "return");
    EXPECT_EQ(Edited[0].kind, c.field);
    EXPECT_FALSE(ScreenEscaped(Edited));
    EXPECT_EQ(Edited[0].row, 19);  // the labels are untouched
    EXPECT_EQ(Edited[6].text.view(), "PROJECTILE MOTION ");
  }
}

// Two clicks made within one tick, while the cursor blinks in field 1: the first on the
// third character of field 4, the second on a label.
void TwoClicksInOneTick(uint64_t tick) {
  if (tick != 50) return;
  const int at[2][2] = {{CellX(25), CellY(10)}, {CellX(27), CellY(5)}};
  for (const auto& place : at) {
    MouseMoved(place[0], place[1]);
    MouseButtonsChanged(1);
    MouseButtonsChanged(0);
  }
}

TEST(EditScreen, EachOfTwoClicksInOneTickActsWhereItWasMade) {
  Edited = DataScreen();
  ScriptRunOptions options;
  options.onTick = TwoClicksInOneTick;
  ScriptRun run = RunScriptText(EditProgram, "wait 200\ntype 5\nkey Enter\n", options);
  ASSERT_TRUE(run.parsed) << run.error;
  ASSERT_TRUE(EditReturned);
  EXPECT_EQ(TextsOf(Edited), With(4, "0 5  "));
  EXPECT_EQ(Edited[0].kind, 4);
}

// A hand-made record whose field 4 lies over the end of field 1: a click on both takes
// the later one.
TEST(EditScreen, AClickOnOverlappingFieldsTakesTheLastOne) {
  Screen screen = DataScreen();
  screen[4].row = 5;
  screen[4].column = 20;
  ScriptRun run = Edit(screen, ClickOn(21, 5) + "type 5\nkey Enter\n");
  ASSERT_TRUE(run.parsed) << run.error;
  ASSERT_TRUE(EditReturned);
  EXPECT_EQ(Edited[4].text.view(), "05   ");
  EXPECT_EQ(Edited[1].text.view(), "0.14  ");
  EXPECT_EQ(Edited[0].kind, 4);
}

TEST(EditScreen, EveryExitKeyEndsEditingWithItsName) {
  const std::vector<std::pair<const char*, const char*>> keys = {
      {"Enter", "return"}, {"Esc", "escape"}, {"F1", "F1"},     {"F2", "F2"},
      {"F3", "F3"},        {"F4", "F4"},      {"F5", "F5"},     {"F6", "F6"},
      {"F7", "F7"},        {"F8", "F8"},      {"F9", "F9"},     {"F10", "F10"},
      {"PgUp", "PgUp"},    {"PgDn", "PgDn"},  {"Home", "Home"}, {"End", "End"},
  };
  for (const auto& [key, name] : keys) {
    SCOPED_TRACE(key);
    ScriptRun run = Edit(DataScreen(), std::string("key Tab\ntype 7\nkey ") + key + "\n");
    ASSERT_TRUE(run.parsed) << run.error;
    ASSERT_TRUE(EditReturned);
    EXPECT_EQ(Edited[0].text.view(), name);
    EXPECT_EQ(Edited[0].kind, 2);
    EXPECT_EQ(TextsOf(Edited), With(2, "7.0   "));  // kept whichever key ended editing
    EXPECT_EQ(ScreenEscaped(Edited), std::string(key) == "Esc");
  }
}

TEST(EditScreen, CodesBeyondTheTypedRangeAreIgnoredAndOtherExtendedKeysGoBack) {
  KeysBefore = {{126, false}, {127, false}, {200, false}, {255, false}, {1, false}, {'}', false}};
  ScriptRun run = Edit(DataScreen(), "key Enter\n");
  ASSERT_TRUE(EditReturned);
  EXPECT_EQ(TextsOf(Edited), With(1, "}.14  "));
  KeysBefore = {{30, true}};  // Alt+A
  run = Edit(DataScreen(), "key Enter\n");
  KeysBefore.clear();
  ASSERT_TRUE(EditReturned);
  EXPECT_EQ(Edited[0].kind, 5);
}

TEST(EditScreen, RecordsTheLastExitUntilTheNextEdit) {
  ScriptRun run = Edit(DataScreen(), "type 5\nkey Esc\n");
  ASSERT_TRUE(EditReturned);
  EXPECT_TRUE(ScreenEscaped(Edited));
  // Editing the same record again starts on field 1, shows what was typed, and keeps it.
  Screen again = Edited;
  run = Edit(again, "key Right\ntype 1\nkey Enter\n");
  ASSERT_TRUE(EditReturned);
  EXPECT_EQ(TextsOf(Edited), With(1, "5114  "));
  EXPECT_FALSE(ScreenEscaped(Edited));
  EXPECT_EQ(Edited[0].kind, 1);
}

// Two on/off buttons on one line: field 1 at column 9 showing T, field 2 at column 19 showing F.
Screen ToggleScreen() {
  return ParseLines({"\"Sound\" #t \"Grid\" #f"});
}

int ToggleCentre(int column) {
  return GetPixel(8 * column - 4, 34 + 14);
}

struct ToggleCase {
  const char* name;
  std::string script;
  std::string first;  // the texts of the two buttons afterwards
  std::string second;
  int16_t field;
};

TEST(EditScreen, TogglesFlipByClickAndByKey) {
  const std::vector<ToggleCase> cases = {
      {"a click flips and keeps the cursor", ClickOn(9, 1) + "key Enter\n", "F", "F", 1},
      {"a second click flips back", ClickOn(9, 1) + ClickOn(9, 1) + "key Enter\n", "T", "F", 1},
      {"a click on the other button makes it current", ClickOn(19, 1) + "key Enter\n", "T", "T", 2},
      {"any character flips and moves on", "type x\nkey Enter\n", "F", "F", 2},
      {"a space flips the second and wraps", "key Tab\nkey Space\nkey Enter\n", "T", "T", 1},
      {"del leaves a space", "key Del\nkey Enter\n", " ", "F", 1},
      {"ins leaves a space", "key Ins\nkey Enter\n", " ", "F", 1},
      {"backspace goes back and deletes nothing", "key Backspace\nkey Enter\n", "T", "F", 2},
  };
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptRun run = Edit(ToggleScreen(), c.script);
    ASSERT_TRUE(run.parsed) << run.error;
    ASSERT_TRUE(EditReturned);
    EXPECT_EQ(Edited[1].text.view(), c.first);
    EXPECT_EQ(Edited[2].text.view(), c.second);
    EXPECT_EQ(Edited[0].kind, c.field);
    // The dot in the middle shows the state (a space shows an X there instead).
    if (c.first != " ") {
      EXPECT_EQ(ToggleCentre(9), c.first == "T" ? 15 : 0);
    }
    EXPECT_EQ(ToggleCentre(19), c.second == "T" ? 15 : 0);
  }
}

// The button of an on/off field: radius 8 in the field box colour, outlined in the label
// colour, with a dot of radius 4 in the label colour when on; the blue port around it.
TEST(DrawScreen, TogglesAreButtonsOfRadiusEightWithADotOfRadiusFour) {
  ScriptRun run = Edit(ToggleScreen(), "key Enter\n");
  ASSERT_TRUE(EditReturned);
  struct {
    int column;
    int dy;  // pixels above the centre (68 or 148, 48)
    int color;
  } const cases[] = {
      {9, 0, 15}, {9, 4, 15}, {9, 5, 0},  {9, 7, 0},   {9, 8, 15}, {9, 9, 1},
      {19, 0, 0}, {19, 4, 0}, {19, 7, 0}, {19, 8, 15}, {19, 9, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetPixel(8 * c.column - 4, 34 + 14 - c.dy), c.color) << c.column << " " << c.dy;
}

TEST(EditScreen, ATogglesRedrawAfterDelKeepsItsButton) {
  ScriptRun run = Edit(ToggleScreen(), "key Del\nkey Enter\n");
  ASSERT_TRUE(EditReturned);
  int xCount = 0;
  for (const DrawnText& t : DrawnTexts(run))
    if (t.text == "X" && t.x == 67 && t.y == 34 + 8 && t.color == 15) ++xCount;
  EXPECT_GE(xCount, 1);
  // Where a letter field's box would begin, the port's blue still shows.
  EXPECT_EQ(GetPixel(66, 34 + 2), Settings.InputPortColor);
}

TEST(EditScreen, WithoutAFieldToStayOnItEndsAtOnceAsIfEnterWerePressed) {
  const std::vector<std::pair<const char*, Screen>> screens = {
      {"labels only", ParseLines({"\"Help\" \"text\"", "\"more\""})},
      {"no items", ParseLines({})},
      {"an empty button", ParseLines({"\"Sound\" # "})},
  };
  for (const auto& [name, screen] : screens) {
    SCOPED_TRACE(name);
    ScriptRun run = Edit(screen, "wait 100\n");
    EXPECT_TRUE(EditReturned);
    EXPECT_EQ(Edited[0].text.view(), "return");
    EXPECT_EQ(Edited[0].kind, 0);
  }
}

// Fields on three lines: 1 and 2 on line 1, 3 on line 2, 4 and 5 on line 4.
Screen GridScreen() {
  return ParseLines({"\"a\" 1 \"b\" 2", "3", "\"nothing here\"", "4 5"});
}

TEST(FieldMoves, WrapAroundSkippingLabelsAndEmptyLines) {
  struct Move {
    void (*move)(const Screen&, int16_t&);
    const char* name;
    int16_t from;
    int16_t to;
  };
  const std::vector<Move> moves = {
      {NextField, "next", 0, 1},         {NextField, "next", 2, 3},
      {NextField, "next", 5, 1},         {PreviousField, "previous", 1, 5},
      {PreviousField, "previous", 0, 5}, {PreviousField, "previous", 4, 3},
      {FieldBelow, "below", 1, 3},       {FieldBelow, "below", 2, 3},
      {FieldBelow, "below", 3, 4},       {FieldBelow, "below", 4, 1},
      {FieldBelow, "below", 5, 1},       {FieldAbove, "above", 3, 2},
      {FieldAbove, "above", 4, 3},       {FieldAbove, "above", 2, 5},
      {FieldAbove, "above", 1, 5},
  };
  Screen grid = GridScreen();
  for (const Move& m : moves) {
    SCOPED_TRACE(std::string(m.name) + " from " + std::to_string(m.from));
    int16_t field = m.from;
    m.move(grid, field);
    EXPECT_EQ(field, m.to);
  }
}

TEST(FieldMoves, EndWhereTheyCannotGoOn) {
  Screen oneLine = ParseLines({"1 \"x\" 2 3"});
  for (int16_t from = 1; from <= 3; ++from) {
    int16_t field = from;
    FieldBelow(oneLine, field);
    EXPECT_EQ(field, from);
    FieldAbove(oneLine, field);
    EXPECT_EQ(field, from);
  }
  Screen labels = ParseLines({"\"a\" \"b\""});
  int16_t field = 0;
  NextField(labels, field);
  PreviousField(labels, field);
  FieldBelow(labels, field);
  FieldAbove(labels, field);
  EXPECT_EQ(field, 0);
  Screen empty = ParseLines({});
  NextField(empty, field);
  PreviousField(empty, field);
  EXPECT_EQ(field, 0);
}

TEST(DrawScreen, PlacesBoxesAndTextsByTheirCells) {
  ScriptRun run = Edit(DataScreen(), "key Enter\n");
  ASSERT_TRUE(EditReturned);
  EXPECT_EQ(InputPort.left, 0);
  EXPECT_EQ(InputPort.top, 34);
  // Field 1 at (18, 5), six cells: its box spans x 138..186 and y 81..100 of the port.
  EXPECT_EQ(GetPixel(138, 34 + 81), 0);
  EXPECT_EQ(GetPixel(186, 34 + 100), 0);
  EXPECT_EQ(GetPixel(137, 34 + 90), 1);
  EXPECT_EQ(GetPixel(187, 34 + 90), 1);
  EXPECT_EQ(GetPixel(160, 34 + 80), 1);
  // The port's frame in white and its blue fill.
  EXPECT_EQ(GetPixel(0, 300), 15);
  EXPECT_EQ(GetPixel(288, 300), 15);
  EXPECT_EQ(GetPixel(5, 300), 1);
  auto drawn = [&](int x, int y, const std::string& text) {
    for (const DrawnText& t : DrawnTexts(run))
      if (t.x == x && t.y == y && t.text == text && t.color == 15) return true;
    return false;
  };
  EXPECT_TRUE(drawn(139, 34 + 88, "0.14  "));
  EXPECT_TRUE(drawn(11, 34 + 88, "Proj. mass  m="));
  EXPECT_TRUE(drawn(203, 34 + 88, "kg"));
  EXPECT_TRUE(drawn(179, 34 + 208, "40   "));
  EXPECT_TRUE(drawn(11, 34 + 8, "PROJECTILE MOTION "));
}

struct BlinkCase {
  const char* name;
  int stopTick;  // the run stops as this tick begins: the passes before it are done
  bool mouse;
  int box;  // the colour of the box of field 1's first cell
  bool cursorShown;
  int16_t blinkDelay = 0;  // 0: as StartGraphics sets it
};

// One pass of the cursor's wait is one tick of the poll clock, with a mouse or without.
TEST(BlinkCursor, StartsPlainAndTurnsAfterBlinkDelayPasses) {
  const std::vector<BlinkCase> cases = {
      {"plain for the first thousand passes", 1001, true, 0, true},
      {"the cursor form after pass 1001", 1002, true, 15, true},
      {"still the cursor form", 2002, true, 15, true},
      {"plain again after the next thousand and one", 2003, true, 0, true},
      {"without a mouse: plain", 1001, false, 0, false},
      {"without a mouse: the cursor form", 1002, false, 15, false},
      {"a BlinkDelay of 300: plain for 300 passes", 301, true, 0, true, 300},
      {"a BlinkDelay of 300: the cursor form after pass 301", 302, true, 15, true, 300},
  };
  for (const BlinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    BlinkDelayForEdit = c.blinkDelay;
    ScriptRun run = Edit(DataScreen(), "wait " + std::to_string(c.stopTick) + "\n", c.mouse);
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_FALSE(EditReturned);
    EXPECT_EQ(PollClock(), static_cast<uint64_t>(c.stopTick));
    EXPECT_EQ(GetPixel(140, 34 + 83), c.box);
    EXPECT_EQ(GetPixel(148, 34 + 83), 0);  // the next cell stays plain
    EXPECT_EQ(MouseCursorVisible(), c.cursorShown);
  }
  BlinkDelayForEdit = 0;
}

TEST(BlinkCursor, LeavesTheCellPlainWhenAKeyComes) {
  ScriptRun run = Edit(DataScreen(), "wait 1500\nkey Enter\n");
  ASSERT_TRUE(EditReturned);
  EXPECT_EQ(GetPixel(140, 34 + 83), 0);
  EXPECT_FALSE(MouseCursorVisible());
}

// Slot n of a screen holds the item; the others are labels.
Screen OneItem(int16_t n, int16_t kind, const char* text) {
  Screen screen;
  screen[0].row = n;
  screen[n].kind = kind;
  screen[n].text = text;
  return screen;
}

Screen ReadScreen;
int16_t ReadField = 0;
double ReadValue = -1;

void ReadProgram() {
  ResetToolkit();
  StartGraphics();
  ReadValue = FieldValue(ReadScreen, ReadField);
}

struct ValueCase {
  const char* text;
  int16_t kind;
  double value;
  bool error;
};

TEST(FieldValue, ConvertsDecimalRealsAndReportsTheRest) {
  const std::vector<ValueCase> cases = {
      {"0.14  ", NumberField, 0.14, false},
      {"1e2", NumberField, 100, false},
      {"4 0", NumberField, 40, false},
      {" -2.5E-1 ", NumberField, -0.25, false},
      {"+.5", NumberField, 0.5, false},
      {"7.", NumberField, 7, false},
      {"1e+3", NumberField, 1000, false},
      {"1e-400", NumberField, 0, false},
      {"12a", NumberField, 0, true},
      {"", NumberField, 0, true},
      {"      ", NumberField, 0, true},
      {".", NumberField, 0, true},
      {"-", NumberField, 0, true},
      {"1e", NumberField, 0, true},
      {"1e+", NumberField, 0, true},
      {"e5", NumberField, 0, true},
      {"+-1", NumberField, 0, true},
      {"1.2.3", NumberField, 0, true},
      {"0x10", NumberField, 0, true},
      {"inf", NumberField, 0, true},
      {"nan", NumberField, 0, true},
      {"1,5", NumberField, 0, true},
      {"1e999", NumberField, 0, true},
      {"-1e999", NumberField, 0, true},
      {"42", Label, 42, true},
      {"7", LetterField, 7, true},
      {"x", LetterField, 0, true},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    ReadScreen = OneItem(1, c.kind, c.text);
    ReadField = 1;
    ScriptRun run = RunScriptText(ReadProgram, "wait 100000\n");
    ASSERT_EQ(run.end, RunEnd::ProgramEnded);
    EXPECT_DOUBLE_EQ(ReadValue, c.value);
    std::vector<std::string> expected;
    if (c.error) expected = {"sound 220", "nosound"};
    std::vector<std::string> sounds;
    for (const std::string& line : run.transcript)
      if (line.rfind("sound", 0) == 0 || line == "nosound") sounds.push_back(line);
    EXPECT_EQ(sounds, expected);
    bool message = false;
    for (const DrawnText& t : DrawnTexts(run))
      message |=
          t.x == 11 && t.y == 8 && t.text == " INPUT SCREEN ERROR: Letters in Numeric field  1 ";
    EXPECT_EQ(message, c.error);
  }
}

TEST(FieldValue, TinyNumbersAreNumbersAndTheMessageNamesTheField) {
  ReadScreen = OneItem(12, NumberField, "1e-320");
  ReadField = 12;
  ScriptRun run = RunScriptText(ReadProgram, "wait 100000\n");
  EXPECT_GT(ReadValue, 0);
  EXPECT_LT(ReadValue, 1e-300);
  EXPECT_TRUE(DrawnTexts(run).empty());
  ReadScreen = OneItem(12, NumberField, "12a");
  run = RunScriptText(ReadProgram, "wait 100000\n");
  std::vector<DrawnText> texts = DrawnTexts(run);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().text, " INPUT SCREEN ERROR: Letters in Numeric field 12 ");
  EXPECT_EQ(texts.back().x, 11);
  EXPECT_EQ(texts.back().y, 8);
  // A number outside the record is no field at all.
  ReadScreen = DataScreen();
  ReadField = 51;
  run = RunScriptText(ReadProgram, "wait 100000\n");
  EXPECT_EQ(ReadValue, 0);
  ASSERT_FALSE(DrawnTexts(run).empty());
  EXPECT_EQ(DrawnTexts(run).back().text, " INPUT SCREEN ERROR: Letters in Numeric field 51 ");
}

TEST(FieldValue, ReadsTheEditedDataScreen) {
  ScriptRun run = Edit(DataScreen(), "type 2.5e1 \ntype 4 0\nkey Enter\n");
  ASSERT_TRUE(EditReturned);
  ReadScreen = Edited;
  const double expected[5] = {25, 40, 0.05, 0, 40};
  for (int16_t n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    ReadField = n;
    run = RunScriptText(ReadProgram, "wait 100000\n");
    EXPECT_DOUBLE_EQ(ReadValue, expected[n - 1]);
  }
}

// A number put into a field stays behind it, exactly, until the field is edited; then what is
// typed is what is read.
TEST(FieldValue, AFieldKeepsTheNumberPutIntoItUntilItIsEdited) {
  const double damping = 0.0123456789;
  Screen screen = DataScreen();
  SetFieldValue(screen, 2, damping);
  SetFieldValue(screen, 3, 0.25);
  SetFieldValue(screen, 6, 1.5);  // a label: nothing
  EXPECT_EQ(screen[2].text.view(), "0.0123");
  EXPECT_EQ(screen[3].text.view(), "0.25  ");
  EXPECT_EQ(screen[6].text.view(), "PROJECTILE MOTION ");
  ReadScreen = screen;
  ReadField = 2;
  ScriptRun run = RunScriptText(ReadProgram, "wait 100000\n");
  EXPECT_EQ(ReadValue, damping);
  EXPECT_TRUE(DrawnTexts(run).empty());

  // Moving over the field and typing its own characters over them is no edit.
  Edit(screen, "key Tab\ntype 0.0\nkey Enter\n");
  ReadScreen = Edited;
  RunScriptText(ReadProgram, "wait 100000\n");
  EXPECT_EQ(ReadValue, damping);

  Edit(screen, "key Tab\ntype 0.5\nkey Enter\n");
  EXPECT_EQ(Edited[2].text.view(), "0.5123");
  ReadScreen = Edited;
  RunScriptText(ReadProgram, "wait 100000\n");
  EXPECT_EQ(ReadValue, 0.5123);
  ReadField = 3;
  RunScriptText(ReadProgram, "wait 100000\n");
  EXPECT_EQ(ReadValue, 0.25);
}

}  // namespace

// A field is described with the label just left of it on its row, not the row's first; a
// row's text is its items at their columns; a field without a label on its left has none.
TEST(DescribeScreen, FieldsTakeTheNearestLabelOnTheirLeft) {
  ScriptRun run =
      Edit(ParseLines({"\"B.\" \"Speed =\" 12+ \"m/s\" 7", "4 \"after\""}), "wait 100\n");
  const std::vector<std::string> lines = Descriptions(run);
  for (const char* expected : {"screen 3 2", "line 1 \"B.   Speed =  12   m/s  7\"",
                               "line 2 \"4  after\"", "field 1 1 16 3 \"Speed =\" \"12 \"",
                               "field 2 1 26 1 \"m/s\" \"7\"", "field 3 2 1 1 \"\" \"4\""})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}
