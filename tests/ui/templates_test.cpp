// Screen templates: parsing the application's own screens, the syntax of template lines, the
// limits of the record and the buffer, and RealToStr.
#include "toolkit/ui/templates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/ui/data_screen_template.h"

namespace {

struct Expected {
  int16_t row;
  int16_t column;
  int16_t kind;
  std::string text;
};

void ExpectItems(const Screen& screen, const std::vector<Expected>& expected) {
  ASSERT_EQ(screen[0].row, static_cast<int16_t>(expected.size()));
  EXPECT_EQ(screen[0].column, 0);
  EXPECT_EQ(screen[0].kind, 0);
  EXPECT_EQ(screen[0].text.view(), " ");
  for (size_t n = 0; n < expected.size(); ++n) {
    const ScreenItem& item = screen[static_cast<int>(n) + 1];
    SCOPED_TRACE("slot " + std::to_string(n + 1));
    EXPECT_EQ(item.row, expected[n].row);
    EXPECT_EQ(item.column, expected[n].column);
    EXPECT_EQ(item.kind, expected[n].kind);
    EXPECT_EQ(item.text.view(), expected[n].text);
  }
}

void WriteLines(const std::vector<const char*>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    SetTemplateLine(static_cast<int16_t>(i + 1), lines[i]);
  }
}

TEST(ParseScreen, DataScreenTemplate) {
  WriteLines({std::begin(DataScreenTemplate), std::end(DataScreenTemplate)});
  Screen screen;
  ParseScreen(screen, 12);
  ExpectItems(screen, {
                          {5, 18, NumberField, "0.14  "},
                          {6, 18, NumberField, "0.0   "},
                          {7, 18, NumberField, "0.05  "},
                          {10, 23, NumberField, "0    "},
                          {11, 23, NumberField, "40   "},
                          {1, 2, Label, "PROJECTILE MOTION "},
                          {2, 2, Label, "WITH AIR RESISTANCE"},
                          {4, 2, Label, "PARAMETERS"},
                          {5, 2, Label, "Proj. mass  m="},
                          {5, 26, Label, "kg"},
                          {6, 2, Label, "Damp. coef. b="},
                          {6, 26, Label, "N-(s/m)**2"},
                          {7, 2, Label, "Time step  dt="},
                          {7, 26, Label, "sec"},
                          {9, 2, Label, "INITIAL CONDITIONS"},
                          {10, 2, Label, "Position      x0 = "},
                          {10, 30, Label, "m"},
                          {11, 2, Label, "Velocity      v0 = "},
                          {11, 30, Label, "m/sec"},
                      });
}

// The options screen writes its current codes and delay into the template with RealToStr.
TEST(ParseScreen, OptionsScreenFieldsFollowTheirLabels) {
  const char* lines[] = {
      "\"PROJECTILE MOTION IN 1-D WITH DRAG:          OPTIONS\"",
      "",
      "",
      "\"A.  You may vary the integration algorithm to one of the following:\"",
      "\"           1.  Euler\"",
      "\"           2.  RK2\"",
      "\"           3.  RK4\"",
      "    \"Enter the code for the one you want\"",
      "",
      "\"B.  You may vary the nature of the drag force to one of these:\"",
      "\"           1.  Viscous (-b.v)\"",
      "\"           2.  Friction (-b)\"",
      "\"           3.  Newton Drag (-b.v|v|)\"",
      "\"           4.  User defined\"",
      "\"    Enter the code for the one you want\"",
      "",
      "\"C.  You may vary the speed at which the graphs are plotted.\"",
      "    \"Enter a positive integer for the amount of delay (arbitrary units).\"",
      "            \"Time delay =\"",
  };
  WriteLines({std::begin(lines), std::end(lines)});
  TemplateLines[8].Append(RealToStr(3, 1, 0).c_str());
  TemplateLines[15].Append(RealToStr(3, 1, 0).c_str());
  TemplateLines[19].Append(RealToStr(10, 1, 0).c_str());
  TemplateLines[19].Append("++");
  Screen screen;
  ParseScreen(screen, 19);

  ASSERT_EQ(screen[0].row, 18);
  const Expected fields[] = {
      {8, 42, NumberField, "3"}, {15, 42, NumberField, "3"}, {19, 27, NumberField, "10  "}};
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(screen[n].row, fields[n - 1].row);
    EXPECT_EQ(screen[n].column, fields[n - 1].column);
    EXPECT_EQ(screen[n].kind, fields[n - 1].kind);
    EXPECT_EQ(screen[n].text.view(), fields[n - 1].text);
  }
  EXPECT_EQ(screen[4].row, 1);
  EXPECT_EQ(screen[4].kind, Label);
  const auto labelOfRow = [&](int16_t row) {
    for (int n = 4; n <= screen[0].row; ++n) {
      if (screen[n].row == row) return screen[n];
    }
    return ScreenItem{};
  };
  EXPECT_EQ(labelOfRow(8).column, 6);
  EXPECT_EQ(labelOfRow(15).column, 2);
  EXPECT_EQ(labelOfRow(15).text.view(), "    Enter the code for the one you want");
  EXPECT_EQ(labelOfRow(19).column, 14);
  EXPECT_EQ(labelOfRow(19).text.view(), "Time delay =");
}

struct LineCase {
  const char* name;
  const char* line;
  std::vector<Expected> items;  // row 1 throughout
};

TEST(ParseScreen, LineSyntax) {
  const LineCase cases[] = {
      {"damping line",
       "\"Damp. coef. b=\" 0.0+++ \"N-(s/m)**2\"",
       {{1, 18, NumberField, "0.0   "},
        {1, 2, Label, "Damp. coef. b="},
        {1, 26, Label, "N-(s/m)**2"}}},
      {"only spaces", "          ", {}},
      {"empty line", "", {}},
      {"skipped characters", "! $%&'()* :;<=>? {|}~\t\x7f\x80\xff", {}},
      {"toggle small f", "#f", {{1, 1, ToggleField, "F"}}},
      {"toggle capital T", "  #T", {{1, 3, ToggleField, "T"}}},
      {"toggle keeps one character", "#tf", {{1, 1, ToggleField, "T"}}},
      {"toggle before a space", "# x", {{1, 1, ToggleField, ""}, {1, 3, LetterField, "x"}}},
      {"toggle at the end", "#", {{1, 1, ToggleField, ""}}},
      {"toggle of a digit", "#1", {{1, 1, ToggleField, "1"}}},
      {"letter field filler", "abc@@@", {{1, 1, LetterField, "abc   "}}},
      {"plus stays in a letter field", "a+b", {{1, 1, LetterField, "a+b"}}},
      {"at stays in a number field", "1@2", {{1, 1, NumberField, "1@2"}}},
      {"number field filler", "40+++", {{1, 1, NumberField, "40   "}}},
      {"number starters",
       "+ , - . / 0 9",
       {{1, 1, NumberField, " "},
        {1, 3, NumberField, ","},
        {1, 5, NumberField, "-"},
        {1, 7, NumberField, "."},
        {1, 9, NumberField, "/"},
        {1, 11, NumberField, "0"},
        {1, 13, NumberField, "9"}}},
      {"letter starters",
       "@ Z [ \\ ] ^ _ ` z",
       {{1, 1, LetterField, " "},
        {1, 3, LetterField, "Z"},
        {1, 5, LetterField, "["},
        {1, 7, LetterField, "\\"},
        {1, 9, LetterField, "]"},
        {1, 11, LetterField, "^"},
        {1, 13, LetterField, "_"},
        {1, 15, LetterField, "`"},
        {1, 17, LetterField, "z"}}},
      {"empty label", "\"\"", {{1, 2, Label, ""}}},
      {"unclosed label", "  \"runs to the end  ", {{1, 4, Label, "runs to the end  "}}},
      {"quote at the end", "x \"", {{1, 1, LetterField, "x"}, {1, 4, Label, ""}}},
      {"field right after a label",
       "\"Time delay =\"10++",
       {{1, 15, NumberField, "10  "}, {1, 2, Label, "Time delay ="}}},
      {"labels back to back", "\"a\"\"b\"", {{1, 2, Label, "a"}, {1, 5, Label, "b"}}},
      {"quote inside a field",
       "1\"a\" 2",
       {{1, 1, NumberField, "1\"a\""}, {1, 6, NumberField, "2"}}},
      {"unquoted words are fields",
       "Mass is",
       {{1, 1, LetterField, "Mass"}, {1, 6, LetterField, "is"}}},
      {"fields before labels",
       "\"a\" 1 \"b\" x",
       {{1, 5, NumberField, "1"},
        {1, 11, LetterField, "x"},
        {1, 2, Label, "a"},
        {1, 8, Label, "b"}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetTemplateLine(1, c.line);
    Screen screen;
    ParseScreen(screen, 1);
    ExpectItems(screen, c.items);
  }
}

TEST(ParseScreen, RowsAreTemplateLinesAcrossEmptyOnes) {
  WriteLines({"   ", "", "\"a\" 7"});
  Screen screen;
  ParseScreen(screen, 3);
  ExpectItems(screen, {{3, 5, NumberField, "7"}, {3, 2, Label, "a"}});
}

// A screen parsed again, after editing changed its header and left longer contents, holds
// only what the new template gives.
TEST(ParseScreen, ReparseResetsHeaderAndEmptiesUnusedSlots) {
  WriteLines({"1 2 3 \"a\""});
  Screen screen;
  ParseScreen(screen, 1);
  screen[0].kind = 2;
  screen[0].text.Assign("Esc");
  WriteLines({"\"b\""});
  ParseScreen(screen, 1);
  ExpectItems(screen, {{1, 2, Label, "b"}});
  for (int n = 2; n <= MaxScreenItems; ++n) {
    EXPECT_EQ(screen[n].row, 0);
    EXPECT_EQ(screen[n].text.size(), 0);
  }
}

TEST(ParseScreen, LineCountOutsideTheBuffer) {
  for (int16_t i = 1; i <= MaxTemplateLines; ++i) SetTemplateLine(i, "\"x\"");
  Screen screen;
  for (int16_t count : {int16_t{0}, int16_t{-1}, int16_t{INT16_MIN}}) {
    ParseScreen(screen, count);
    ExpectItems(screen, {});
  }
  for (int16_t count : {int16_t{26}, int16_t{INT16_MAX}}) {
    ParseScreen(screen, count);
    EXPECT_EQ(screen[0].row, MaxTemplateLines);
    EXPECT_EQ(screen[MaxTemplateLines].row, MaxTemplateLines);
  }
}

// 25 lines of three items give 75; the first 50 found are kept, then split into fields and
// labels, and nothing beyond the record is touched.
TEST(ParseScreen, KeepsTheFirstFiftyItems) {
  for (int16_t i = 1; i <= MaxTemplateLines; ++i) SetTemplateLine(i, "1 \"a\" 2");
  struct Guarded {
    Screen screen;
    unsigned char guard[256];
  };
  static Guarded guarded;
  std::memset(guarded.guard, 0xA5, sizeof guarded.guard);
  const Screen& screen = guarded.screen;

  ParseScreen(guarded.screen, MaxTemplateLines);

  ASSERT_EQ(screen[0].row, 50);
  // Lines 1 to 16 give 48 items, line 17 its field at column 1 and its label.
  EXPECT_EQ(screen[32].row, 16);
  EXPECT_EQ(screen[32].column, 7);
  EXPECT_EQ(screen[33].row, 17);
  EXPECT_EQ(screen[33].column, 1);
  EXPECT_EQ(screen[33].kind, NumberField);
  EXPECT_EQ(screen[34].row, 1);
  EXPECT_EQ(screen[34].kind, Label);
  EXPECT_EQ(screen[50].row, 17);
  EXPECT_EQ(screen[50].column, 4);
  EXPECT_EQ(screen[50].kind, Label);
  for (unsigned char byte : guarded.guard) ASSERT_EQ(byte, 0xA5);
}

TEST(TemplateLines, LongLinesAreCutAtEighty) {
  const std::string quoted = std::string(1, '"').append(99, 'x');
  SetTemplateLine(1, quoted.c_str());
  EXPECT_EQ(TemplateLines[1].size(), 80);
  const std::string late = std::string(78, ' ') + "12345";
  SetTemplateLine(2, late.c_str());
  EXPECT_EQ(TemplateLines[2].size(), 80);

  Screen screen;
  ParseScreen(screen, 2);
  ExpectItems(screen, {{2, 79, NumberField, "12"}, {1, 2, Label, std::string(79, 'x')}});
}

TEST(TemplateLines, NumbersOutsideTheBufferAreIgnored) {
  SetTemplateLine(1, "kept");
  SetTemplateLine(0, "lost");
  SetTemplateLine(26, "lost");
  SetTemplateLine(-1, "lost");
  EXPECT_EQ(TemplateLines[1].view(), "kept");
  EXPECT_EQ(TemplateLines[0].size(), 0);
}

struct RealCase {
  double value;
  int16_t width;
  int16_t decimals;
  std::string expected;
};

TEST(RealToStr, Table) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const RealCase cases[] = {
      // width fills on the left, never cuts
      {3, 1, 0, "3"},
      {10, 1, 0, "10"},
      {7, 2, 0, " 7"},
      {3.14159, 8, 2, "    3.14"},
      {1234.5678, 0, 3, "1234.568"},
      {5, 80, 0, std::string(79, ' ') + "5"},
      // negative numbers
      {-2.5, 6, 1, "  -2.5"},
      {-12.346, 4, 2, "-12.35"},
      {-7, 1, 0, "-7"},
      // rounding: exact binary halves go to the even digit
      {2.5, 1, 0, "2"},
      {3.5, 1, 0, "4"},
      {0.125, 1, 2, "0.12"},
      {0.375, 1, 2, "0.38"},
      {0.49999, 1, 0, "0"},
      {9.999, 1, 2, "10.00"},
      // zero never shows a sign
      {-0.0, 1, 0, "0"},
      {-0.4, 1, 0, "0"},
      {-0.001, 5, 2, " 0.00"},
      // negative and oversized arguments
      {42, -5, 0, "42"},
      {3.7, 1, -2, "4"},
      {1, 100, 0, std::string(79, ' ') + "1"},
      {0.5, 0, 78, "0.5" + std::string(77, '0')},
      {1, 0, 200, "1." + std::string(78, '0')},
      {1, INT16_MAX, INT16_MAX, "1." + std::string(78, '0')},
      // big numbers: all their digits up to 80 characters
      {1e20, 1, 0, "100000000000000000000"},
      {-1e20, 1, 2, "-100000000000000000000.00"},
      // non-finite values
      {nan, 1, 2, "nan"},
      {-nan, 5, 2, "  nan"},
      {inf, 0, 2, "inf"},
      {-inf, 6, 2, "  -inf"},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width) + " decimals " +
                 std::to_string(c.decimals));
    EXPECT_EQ(RealToStr(c.value, c.width, c.decimals).view(), c.expected);
  }
}

// More digits than a short string holds are cut at 80 characters.
TEST(RealToStr, HugeValuesAreCutAtEighty) {
  for (double value : {1e300, -1e300, std::numeric_limits<double>::max()}) {
    SCOPED_TRACE(value);
    const ShortString<80> text = RealToStr(value, 2, 2);
    ASSERT_EQ(text.size(), 80);
    const int first = value < 0 ? 1 : 0;
    EXPECT_EQ(text.view().substr(0, first), value < 0 ? "-" : "");
    EXPECT_EQ(text.view().find_first_not_of("0123456789", first), std::string::npos);
  }
  EXPECT_EQ(RealToStr(1e300, 0, 0).view().substr(0, 16), "1000000000000000");
}

// A field shows the shortest exact text of its number when it fits, else the most precise
// text that fits, and says which.
TEST(FittingText, Table) {
  struct FitCase {
    double value;
    int16_t width;
    const char* expected;
    bool exact;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const FitCase cases[] = {
      {0.14, 6, "0.14", true},
      {0.1, 6, "0.1", true},
      {-0.0, 3, "-0", true},
      {2e-5, 6, "2e-5", true},
      {1e300, 6, "1e300", true},
      {40, 5, "40", true},
      {100, 3, "100", true},
      {1e5, 5, "1e5", true},
      {0.123456789, 11, "0.123456789", true},
      {0.123456789, 6, "0.1235", false},
      {-0.123456789, 6, "-0.123", false},
      {1234567, 6, "1.23e6", false},
      {12345.678, 6, "12346", false},
      {0.1 + 0.2, 6, "0.3", false},
      {1e300, 3, "***", false},
      {nan, 5, "nan", false},
      {-std::numeric_limits<double>::infinity(), 2, "-i", false},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width));
    bool exact = !c.exact;
    EXPECT_EQ(FittingText(c.value, c.width, exact).view(), c.expected);
    EXPECT_EQ(exact, c.exact);
  }
}

}  // namespace
