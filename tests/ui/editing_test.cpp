// The editor's rules without a picture: what each key and click does to a field's text and
// cursor, whether it leaves the field, and what it says changed for the drawing.
#include "toolkit/ui/editing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/platform.h"
#include "toolkit/ui/templates.h"

namespace {

// One row of the key table: a field's text, kind and cursor before the key, the key itself, and
// the state, move and change expected from EditKey. Rows are filled by position, so a member added
// or reordered here shifts the meaning of every row.
struct KeyCase {
  const char* name;
  const char* text;
  int16_t kind;
  // Counts from 1: typing x at cursor 2 of "ab c" replaces the b and gives "ax c" with the cursor
  // at 3.
  int16_t cursor;
  // Rows for extended keys such as Del or F1 put 0 here and the key in scan; the other rows put
  // the character here and 0 in scan.
  uint8_t code;
  uint8_t scan;
  const char* wantText;
  // May lie just outside the text: 0 after going left from the first character, or 3 after typing
  // over the last of two.
  int16_t wantCursor;
  std::optional<FieldMove> wantMove;
  const char* wantExit;  // nullptr unless the move is an exit
  EditChange wantChange;
  int16_t wantAt;  // for a changed character
};

constexpr auto None = EditChange::None;
// Expected where characters shift: del at cursor 2 turns "abcd" into "acd ", so everything from
// there on differs while the length stays four.
constexpr auto Whole = EditChange::Field;
constexpr auto One = EditChange::Character;
// An empty move means the step names no field to go to, even when the cursor has run past the last
// character.
constexpr std::optional<FieldMove> Edit = std::nullopt;

TEST(EditingRules, EachKeyChangesTheFieldItsWay) {
  const KeyCase cases[] = {
      {"typed over", "ab c", LetterField, 2, 'x', 0, "ax c", 3, Edit, nullptr, One, 2},
      {"typed on the last", "ab", NumberField, 2, '7', 0, "a7", 3, Edit, nullptr, One, 2},
      {"space is typed", "ab", LetterField, 1, ' ', 0, " b", 2, Edit, nullptr, One, 1},
      {"} is the last typed", "ab", LetterField, 1, '}', 0, "}b", 2, Edit, nullptr, One, 1},
      {"~ is not typed", "ab", LetterField, 1, '~', 0, "ab", 1, Edit, nullptr, None, 0},
      {"a control code is not", "ab", LetterField, 1, 1, 0, "ab", 1, Edit, nullptr, None, 0},
      {"a toggle flips on", "F", ToggleField, 1, 'q', 0, "T", 2, Edit, nullptr, One, 1},
      {"a toggle flips off", "T", ToggleField, 1, 'q', 0, "F", 2, Edit, nullptr, One, 1},
      {"backspace", "abcd", LetterField, 3, KeyBackspace, 0, "acd ", 2, Edit, nullptr, Whole, 0},
      {"backspace at the start", "abcd", LetterField, 1, KeyBackspace, 0, "abcd", 0,
       FieldMove::Previous, nullptr, None, 0},
      {"del", "abcd", LetterField, 2, 0, ScanDel, "acd ", 2, Edit, nullptr, Whole, 0},
      {"del on the last", "abcd", LetterField, 4, 0, ScanDel, "abc ", 4, Edit, nullptr, Whole, 0},
      {"ins", "abcd", LetterField, 2, 0, ScanIns, "a bc", 2, Edit, nullptr, Whole, 0},
      {"ins on the last", "abcd", LetterField, 4, 0, ScanIns, "abc ", 4, Edit, nullptr, Whole, 0},
      {"right past the end", "ab", LetterField, 2, 0, ScanRight, "ab", 3, Edit, nullptr, None, 0},
      {"left", "ab", LetterField, 2, 0, ScanLeft, "ab", 1, Edit, nullptr, None, 0},
      {"left at the start", "ab", LetterField, 1, 0, ScanLeft, "ab", 0, FieldMove::Previous,
       nullptr, None, 0},
      {"tab", "ab", LetterField, 1, KeyTab, 0, "ab", 1, FieldMove::Next, nullptr, None, 0},
      {"up", "ab", LetterField, 1, 0, ScanUp, "ab", 1, FieldMove::Above, nullptr, None, 0},
      {"down", "ab", LetterField, 1, 0, ScanDown, "ab", 1, FieldMove::Below, nullptr, None, 0},
      {"shift+tab", "ab", LetterField, 2, 0, ScanShiftTab, "ab", 2, FieldMove::Previous, nullptr,
       None, 0},
      {"another extended key", "ab", LetterField, 2, 0, 100, "ab", 2, FieldMove::Previous, nullptr,
       None, 0},
      {"enter", "ab", LetterField, 2, KeyEnter, 0, "ab", 2, FieldMove::Exit, "return", None, 0},
      {"esc", "ab", LetterField, 2, KeyEsc, 0, "ab", 2, FieldMove::Exit, "escape", None, 0},
      {"F1", "ab", LetterField, 1, 0, ScanF1, "ab", 1, FieldMove::Exit, "F1", None, 0},
      {"F10", "ab", LetterField, 1, 0, ScanF1 + 9, "ab", 1, FieldMove::Exit, "F10", None, 0},
      {"PgUp", "ab", LetterField, 1, 0, ScanPgUp, "ab", 1, FieldMove::Exit, "PgUp", None, 0},
      {"PgDn", "ab", LetterField, 1, 0, ScanPgDn, "ab", 1, FieldMove::Exit, "PgDn", None, 0},
      {"Home", "ab", LetterField, 1, 0, ScanHome, "ab", 1, FieldMove::Exit, "Home", None, 0},
      {"End", "ab", LetterField, 1, 0, ScanEnd, "ab", 1, FieldMove::Exit, "End", None, 0},
  };
  // Each row starts from a fresh state, so the rows are independent of each other and of their
  // order.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const EditStep step = EditKey({ShortString<80>(c.text), c.kind, c.cursor}, c.code, c.scan);
    EXPECT_EQ(std::string(step.state.text.view()), c.wantText);
    EXPECT_EQ(step.state.cursor, c.wantCursor);
    // No key may turn a field into another kind, whatever it does to the text.
    EXPECT_EQ(step.state.kind, c.kind);
    EXPECT_EQ(step.move, c.wantMove);
    if (c.wantExit != nullptr) {
      // A null name ends the whole test here, so the rows after it do not run.
      ASSERT_NE(step.exitKey, nullptr);
      EXPECT_STREQ(step.exitKey, c.wantExit);
    }
    EXPECT_EQ(step.change, c.wantChange);
    // Only a one-character change has a position to compare; the 0 in the other rows is a filler.
    // For x typed at cursor 2 the position is 2, where the cursor stood before the key.
    if (c.wantChange == EditChange::Character) {
      EXPECT_EQ(step.changedAt, c.wantAt);
    }
  }
}

// A toggle flipped by a click reports Stay and a change of the whole field, whereas a typed
// character flips it with no move, a one-character change and the cursor one further on.
TEST(EditingRules, AClickFlipsAToggleAndStaysAndMovesOnlyTheCursorElsewhere) {
  const EditStep toggle = EditClick({ShortString<80>("F"), ToggleField, 1});
  EXPECT_EQ(std::string(toggle.state.text.view()), "T");
  EXPECT_EQ(toggle.move, FieldMove::Stay);
  EXPECT_EQ(toggle.change, EditChange::Field);
  EXPECT_EQ(std::string(EditClick({ShortString<80>("T"), ToggleField, 1}).state.text.view()), "F");

  // The state handed in already has its cursor on the third character, and the click must give it
  // back with text and cursor as they were.
  const EditStep letters = EditClick({ShortString<80>("abc"), LetterField, 3});
  EXPECT_EQ(std::string(letters.state.text.view()), "abc");
  EXPECT_EQ(letters.state.cursor, 3);
  // An empty move is distinct from Stay, which the toggle above returns.
  EXPECT_FALSE(letters.move.has_value());
  EXPECT_EQ(letters.change, EditChange::None);
}

}  // namespace
