// strip_reader.h - what the top strip of the screen says, for a screen reader: read from
// the texts drawn there, the way a reader of a text screen reads it. While a menu bar is
// up, the caption drawn in inverse (dark letters on a light button) is the highlighted
// item, and that is the line; otherwise the strip holds the message line, and its text is.
//
// Depends on: platform.h (GetPixel, PaletteRgb: the picture as drawn), font.h (the glyphs,
// to tell whether a text is still on the screen).
//
// Usage: NoteTextDrawn(...) for every text drawn (HostTextDrawn); when a changed picture is
// shown, `const char* line; if (TakeStripLine(line)) say(line);`.
// Performs no allocation.
#pragma once

// Forgets every text noted: a new display is empty.
void ResetStripReader();
// Notes a text drawn (absolute pixel of its top-left corner, colour, reading upwards).
void NoteTextDrawn(int x, int y, int color, const char* text, bool vertical);
// The strip's line as the picture stands now; true when it is to be said: it changed since
// the last call, or a message was drawn anew (the same field error twice is said twice).
// An empty line: the strip says nothing.
bool TakeStripLine(const char*& line);
