#include "platform/font.h"

#include <array>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

namespace {

using Glyph = std::array<uint8_t, GlyphHeight>;

Glyph GlyphOf(int code) {
  Glyph glyph{};
  for (int row = 0; row < GlyphHeight; ++row) glyph[row] = GlyphRow(uint8_t(code), row);
  return glyph;
}

bool HasInk(const Glyph& glyph) {
  for (uint8_t bits : glyph)
    if (bits != 0) return true;
  return false;
}

TEST(Font, SpaceIsBlankAndEveryOtherGlyphHasInk) {
  EXPECT_FALSE(HasInk(GlyphOf(' ')));
  for (int code = 33; code <= 126; ++code) EXPECT_TRUE(HasInk(GlyphOf(code))) << char(code);
}

TEST(Font, GlyphsAreDistinct) {
  std::set<Glyph> seen;
  for (int code = 32; code <= 126; ++code)
    EXPECT_TRUE(seen.insert(GlyphOf(code)).second) << char(code) << " repeats another glyph";
}

// Column 7 separates neighbours; row 7 separates lines except under descenders.
TEST(Font, SpacingColumnAndRowStayEmpty) {
  const char* descenders = "gjpqy,;_";
  for (int code = 32; code <= 126; ++code) {
    Glyph glyph = GlyphOf(code);
    for (int row = 0; row < GlyphHeight; ++row)
      EXPECT_EQ(glyph[row] & 0x01, 0) << char(code) << " row " << row;
    if (std::strchr(descenders, code) == nullptr) {
      EXPECT_EQ(glyph[7], 0) << char(code);
    }
  }
}

TEST(Font, CodesOutsideTheFontShowAQuestionMarkAndRowsOutsideAreEmpty) {
  for (int code : {0, 9, 31, 127, 200, 255}) EXPECT_EQ(GlyphOf(code), GlyphOf('?')) << code;
  for (int row : {-1, 8, 1000}) EXPECT_EQ(GlyphRow('A', row), 0) << row;
}

}  // namespace
