// editing.cpp - the key table of the input screen editor and the click on a field.
#include "toolkit/ui/editing.h"

#include "platform/platform.h"
#include "toolkit/ui/templates.h"

namespace {

// Space to '}'. Codes outside this range that have no case of their own in PlainKey leave the
// field as it is.
constexpr uint8_t FirstTyped = 32;
constexpr uint8_t LastTyped = 125;

const char* const FunctionKeyNames[10] = {"F1", "F2", "F3", "F4", "F5",
                                          "F6", "F7", "F8", "F9", "F10"};

EditStep Stay(const FieldState& state, EditChange change = EditChange::None,
              int16_t changedAt = 0) {
  return {state, std::nullopt, nullptr, change, changedAt};
}

EditStep Leave(const FieldState& state, FieldMove move) {
  return {state, move, nullptr, EditChange::None, 0};
}

EditStep Exit(const FieldState& state, const char* name) {
  return {state, FieldMove::Exit, name, EditChange::None, 0};
}

// Characters behind the position move one left; the width stays.
void DeleteAt(ShortString<80>& text, int16_t position) {
  // Positions count from 1 and indexes from 0: deleting at 2 in "abcd" copies 'c' and 'd' down,
  // and the blanked last place gives "acd ". The text must hold at least one character.
  for (int i = position - 1; i + 1 < text.size(); ++i) text[i] = text[i + 1];
  text[text.size() - 1] = ' ';
}

// Characters from the position move one right and the last one drops off; the width stays.
void InsertSpaceAt(ShortString<80>& text, int16_t position) {
  // Runs from the end so that each character is copied before it is overwritten: "abcd" at 2
  // becomes "a bc".
  for (int i = text.size() - 1; i > position - 1; --i) text[i] = text[i - 1];
  text[position - 1] = ' ';
}

// Overtypes the cursor's character and moves on; on a toggle any character flips it.
EditStep TypeCharacter(FieldState state, char typed) {
  // Kept before the cursor moves on, because the editor redraws the character at its old place.
  const int16_t at = state.cursor;
  state.text[at - 1] = state.kind == ToggleField ? (state.text == "T" ? 'F' : 'T') : typed;
  // May end one past the last character; EditField takes that as a move to the next field.
  ++state.cursor;
  return Stay(state, EditChange::Character, at);
}

EditStep PlainKey(FieldState state, uint8_t code) {
  switch (code) {
    case KeyTab:
      return Leave(state, FieldMove::Next);
    case KeyEnter:
      return Exit(state, "return");
    case KeyEsc:
      return Exit(state, "escape");
    case KeyBackspace:
      // Stepping left first makes the deletion hit the character before the cursor: from 3 in
      // "abcd" it removes 'b' and the cursor ends at 2. From 1 the field is left with its text
      // unchanged.
      if (--state.cursor < 1) return Leave(state, FieldMove::Previous);
      DeleteAt(state.text, state.cursor);
      return Stay(state, EditChange::Field);
    default:
      if (code >= FirstTyped && code <= LastTyped)
        return TypeCharacter(state, static_cast<char>(code));
      return Stay(state);
  }
}

EditStep ExtendedKey(FieldState state, uint8_t scan) {
  // Relies on the scan codes of F1 to F10 being consecutive, so the difference indexes the name
  // table.
  if (scan >= ScanF1 && scan < ScanF1 + 10) return Exit(state, FunctionKeyNames[scan - ScanF1]);
  switch (scan) {
    case ScanUp:
      return Leave(state, FieldMove::Above);
    case ScanDown:
      return Leave(state, FieldMove::Below);
    case ScanRight:
      ++state.cursor;
      return Stay(state);
    case ScanLeft:
      if (--state.cursor < 1) return Leave(state, FieldMove::Previous);
      return Stay(state);
    case ScanIns:
      // The cursor stays put, now on the new space.
      InsertSpaceAt(state.text, state.cursor);
      return Stay(state, EditChange::Field);
    case ScanDel:
      DeleteAt(state.text, state.cursor);
      return Stay(state, EditChange::Field);
    case ScanPgUp:
      return Exit(state, "PgUp");
    case ScanPgDn:
      return Exit(state, "PgDn");
    case ScanHome:
      return Exit(state, "Home");
    case ScanEnd:
      return Exit(state, "End");
    default:
      return Leave(state, FieldMove::Previous);  // Shift+Tab and every other extended key
  }
}

}  // namespace

EditStep EditKey(const FieldState& state, uint8_t code, uint8_t scan) {
  return code == 0 ? ExtendedKey(state, scan) : PlainKey(state, code);
}

EditStep EditClick(const FieldState& state) {
  if (state.kind != ToggleField) return Stay(state);
  FieldState flipped = state;
  flipped.text = state.text == "T" ? "F" : "T";
  // Stay is still a move, so EditField returns and ResumeEditScreen enters the same field again
  // with the cursor at 1.
  return {flipped, FieldMove::Stay, nullptr, EditChange::Field, 0};
}
