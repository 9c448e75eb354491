// font.h - the built-in 8 x 8 bitmap font: our own glyphs for the character codes 32 to 126
// and for the accented letters of German, French and Spanish in ISO 8859-15.
//
// Depends on: nothing.
//
// Usage: GlyphRow(code, row) gives the eight pixels of one row of a glyph, bit 7 the
// leftmost. Glyphs keep column 7 empty, and row 7 for descenders only, so that characters
// set side by side in 8 x 8 cells never touch.
// A code without a glyph gives the glyph of '?' (a character the font lacks shows up rather
// than vanishing); a row outside 0..7 is empty.
// The glyphs are packed at compile time; the font performs no allocation.
#pragma once

#include <cstdint>

constexpr int GlyphWidth = 8;
constexpr int GlyphHeight = 8;

uint8_t GlyphRow(uint8_t code, int row);
