// templates.h - screen templates: the shared buffer of template lines, the screen record
// that ParseScreen builds from them, and RealToStr, the toolkit's real-to-text conversion.
//
// A text screen is written as template lines, one per text row, one character per column.
// Quoted text is a label. An unquoted run up to the next space is an editable field as wide
// as the run: starting with + , - . / or a digit it is a number field whose '+' marks show as
// spaces; starting with @ A..Z [ \ ] ^ _ ` or a..z a letter field whose '@' marks show as
// spaces; starting with # a toggle that shows the character after the '#' in upper case.
//
//   SetTemplateLine(1, "\"Mass =\" 0.14++ \"kg\"");
//   ParseScreen(massScreen, 1);
//   // massScreen[0].row == 3 items; massScreen[1] the field "0.14  " at column 10,
//   // then the labels "Mass =" at column 2 and "kg" at column 18: fields come first.
//
// The buffer is shared by every screen and never cleared. Performs no allocation and knows
// nothing of graphics. Depends on the standard library only.
#pragma once

#include <cstdint>

#include "toolkit/ui/shortstring.h"

constexpr int16_t MaxTemplateLines = 25;
constexpr int16_t MaxScreenItems = 50;

using TemplateLine = ShortString<80>;

// Lines are numbered 1 to MaxTemplateLines; slot 0 is not used.
extern TemplateLine TemplateLines[MaxTemplateLines + 1];

// Kinds 0 to 3 come out of templates; 4 to 6 are the cursor forms of the field kinds 1 to 3
// (field kind + 3) and 7 text drawn without a box, both for drawing only.
enum ItemKind : int16_t {
  Label = 0,
  LetterField = 1,
  NumberField = 2,
  ToggleField = 3,
  LetterCursor = 4,
  NumberCursor = 5,
  ToggleCursor = 6,
  BareLabel = 7,
};

// In slots 1..n an item; in slot 0 the header, whose row is the item count n, column 0, and
// kind and text the current field number and the name of the key that ended editing.
struct ScreenItem {
  int16_t row = 0;     // template line, from 1
  int16_t column = 0;  // position of the first text character in the line, from 1
  int16_t kind = Label;
  ShortString<80> text;  // for a field, its length is the field's width and never changes
  // A number put in by SetFieldValue (editor.h) whose exact text did not fit: FieldValue
  // gives it, not the text, until the field's text is edited.
  bool keepsValue = false;
  double value = 0;
};

// Slot 0 is the header, slots 1..50 the items: first the fields in template order (by line,
// then left to right), so that a field's slot is its field number, then the labels.
struct Screen {
  ScreenItem items[MaxScreenItems + 1];

  ScreenItem& operator[](int slot) { return items[slot]; }
  const ScreenItem& operator[](int slot) const { return items[slot]; }
};

// Sets template line number (1..25) to text, cut at 80 characters; other numbers do nothing.
void SetTemplateLine(int16_t number, const char* text);

// Fills screen from TemplateLines 1 to lineCount (at most 25 are read; 0 or less gives no
// items). Items beyond the 50th in template order are ignored; slots past the last item are
// emptied. The header gets kind 0 and text " ".
void ParseScreen(Screen& screen, int16_t lineCount);

// The value in fixed-point notation with exactly `decimals` decimals (no point for 0),
// rounded to the nearest (a binary value exactly halfway goes to the even digit), filled on
// the left with spaces to at least `width` characters and never cut below 80 characters.
// Negative width or decimals count as 0, more than 80 as 80. A value that rounds to zero
// shows no minus sign. NaN gives "nan", infinities "inf" and "-inf", without decimals.
ShortString<80> RealToStr(double value, int16_t width, int16_t decimals);

// The shortest decimal text that reads back as value when it has at most width characters;
// else the most precise one that does (fewer significant digits, an exponent as e6 or e-5);
// else width '*'. exact tells whether the text reads back as value. Not finite: "nan",
// "inf" or "-inf", cut to width, and not exact.
ShortString<80> FittingText(double value, int16_t width, bool& exact);
