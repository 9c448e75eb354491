// editor.h - the input screen editor: draws a Screen of templates.h in the input port and
// lets the user edit its fields. A blinking cursor sits on one character of one field;
// typed characters overwrite it, the cursor keys, Tab and the mouse move it, a click or a
// key flips an on/off button, and Enter, Esc, F1..F10, PgUp, PgDn, Home or End end editing.
//
//   EditScreen(dataScreen);                    // header: exit key name, last field
//   if (!ScreenEscaped(dataScreen)) mass = FieldValue(dataScreen, 1);
//
// What each key and click does to a field is written in editing.h, apart from the drawing.
// Text cell (c, r) has its origin at (Round((c - 0.6) x CellWidth), Round((r - 0.6) x
// CellHeight)) in the current viewport. Text is drawn with the text settings that
// ShowMessage and ClearScreen leave behind (8 x 8 font, size 1, left and top).
//
// Depends on: platform (graphics, KeyPressed, ReadKey), settings.h, strip.h
// (ShowMessage), devices.h (mouse, Beep, SetTextModeColors), editing.h (the rules),
// templates.h, ports.h (the input port).
// Performs no allocation.
#pragma once

#include <cstdint>

#include "toolkit/ui/editing.h"
#include "toolkit/ui/templates.h"

// What ended a wait of the blinking cursor.
enum class CursorEvent : int16_t { Key, Click };

void CellToPixel(int16_t column, int16_t row, int16_t& x, int16_t& y);
// The text, cut to 80 characters, at the cell's origin in the current colour.
void DrawCellText(int16_t column, int16_t row, const char* text);
// A solid box behind `width` cells of the row.
void DrawFieldBox(int16_t column, int16_t row, int16_t width, int16_t color);
// The round button of an on/off field, with an inner dot when on.
void DrawToggle(int16_t column, int16_t row, bool on);
// One item by its kind (ItemKind); unknown kinds draw nothing. Leaves LabelTextColor current.
void DrawItem(int16_t column, int16_t row, int16_t kind, const char* text);
// Loads the screen colours, opens the input port and draws every item.
void DrawScreen(const Screen& screen);
// Blinks the cell of a field of kind 1..3 until a key waits or the mouse is clicked; leaves
// the cell plain. On a click, clickX and clickY receive where it was made (screen pixels).
CursorEvent BlinkCursor(int16_t column, int16_t row, int16_t kind, char character, int16_t& clickX,
                        int16_t& clickY);
// Moves the current field and the cursor position (from 1) to the field character at the
// click's screen pixel (x, y); false, and nothing changed, when no field is there.
bool HitField(const Screen& screen, int16_t x, int16_t y, int16_t& field, int16_t& cursor);
// Edits the current field from its first character. On FieldMove::Exit, exitKey names the key
// ("return", "escape", "F1".."F10", "PgUp", "PgDn", "Home", "End").
FieldMove EditField(Screen& screen, int16_t& field, const char*& exitKey);
// Field moves wrap around the screen and skip labels; without fields they leave the field.
void NextField(const Screen& screen, int16_t& field);
void PreviousField(const Screen& screen, int16_t& field);
// The first field of the next line that has fields (from the last such line: the first
// field of the screen); stays when every field shares the line.
void FieldBelow(const Screen& screen, int16_t& field);
// The last field of the previous line that has fields (from the first such line: the last
// field of the screen); stays when every field shares the line.
void FieldAbove(const Screen& screen, int16_t& field);
// Draws and edits the screen until an exit key; the header's text gets the key's name and
// its kind the field in which it was pressed. A screen without a field of at least one
// character (none at all, or only empty ones) ends at once as if Enter were pressed on
// field 0: the cursor would have nowhere to stay.
void EditScreen(Screen& screen);
// Goes on editing a screen already drawn, from field `field` (or, when that is no field to
// stay on, the next one), as EditScreen does after drawing it.
void ResumeEditScreen(Screen& screen, int16_t field);
// Puts value into number field n (its width unchanged): the field shows FittingText of value
// (templates.h), padded with spaces, and when that text is not exact it keeps value itself,
// which FieldValue gives until the field's text is edited. Does not draw; nothing for a slot
// that is not a number field.
//
//   SetFieldValue(dataScreen, 2, 0.0123456789);  // shows "0.01235", keeps the double
//   FieldValue(dataScreen, 2);                   // 0.0123456789, while it is not edited
void SetFieldValue(Screen& screen, int16_t n, double value);
// The number in field n: the number it keeps (SetFieldValue), else its text's, spaces
// ignored, or 0 when its text is not a number (too large for a double included). Such a
// text, or an item that is not a number field, shows the field error on the message line
// and beeps.
double FieldValue(const Screen& screen, int16_t n);
// Checks fields first to last as FieldValue would read them: beeps once for each that it
// would refuse, shows the first one's field error as an error that waits for an edit
// (strip.h), and returns that field's number; 0, silently, when every one converts.
//
//   EditScreen(s);
//   while (!ScreenEscaped(s) && (bad = ReportBadFields(s, 1, 5)) != 0) ResumeEditScreen(s, bad);
int16_t ReportBadFields(const Screen& screen, int16_t first, int16_t last);
// The last EditScreen of this screen ended with Esc.
bool ScreenEscaped(const Screen& screen);
