// editing.h - the input screen editor's rules, apart from its drawing: what a key or a
// click does to the field being edited. Each rule is a pure function of the field's state
// and the input; it gives the new state, whether and how the editor leaves the field, and
// what changed on the screen, which the editor (editor.cpp) then draws.
//
// Depends on: platform.h (key codes only), templates.h (ScreenItem, ItemKind).
//
// Usage, in the editor's loop:
//   FieldState state{item.text, item.kind, cursor};
//   EditStep step = EditKey(state, code, scan);   // scan: the second code of an extended key
//   item.text = step.state.text;  cursor = step.state.cursor;
//   draw step.change;  if (step.move) leave the field (step.exitKey names an exit key)
// Editing never changes the width of a field: every change replaces a character, deletes
// one and appends a space, or inserts a space and drops the last character. Nothing here
// draws, reads input, allocates or blocks.
#pragma once

#include <cstdint>
#include <optional>

#include "toolkit/ui/shortstring.h"

// The outcome of one stay in a field.
enum class FieldMove : int16_t { Next, Previous, Above, Below, Stay, Exit };

// The field being edited.
struct FieldState {
  ShortString<80> text;  // the field's characters
  int16_t kind;          // LetterField, NumberField or ToggleField
  int16_t cursor;        // the character under the cursor, from 1
};

// What an edit changed on the screen.
enum class EditChange : int16_t {
  None,       // nothing
  Field,      // the whole field (a deletion, an insertion, a toggle flipped)
  Character,  // the character at the cursor's old place, typed over
};

struct EditStep {
  FieldState state;               // the field after the edit
  std::optional<FieldMove> move;  // the editor leaves the field; none: it goes on editing
  const char* exitKey;            // on FieldMove::Exit: "return", "escape", "F1", "PgUp", ...
  EditChange change;              // what the editor draws
  int16_t changedAt;              // for EditChange::Character, its position from 1
};

// One key: code as ReadKey gave it, scan the code after a 0 (ignored otherwise).
EditStep EditKey(const FieldState& state, uint8_t code, uint8_t scan);
// A click that landed on the field, at state.cursor: a toggle flips and the editor stays;
// any other field takes the cursor there.
EditStep EditClick(const FieldState& state);
