#include "platform/font.h"

#include <array>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

// The UTF-8 of the source's letters in the font's codes: Latin-1's, which are the same in
// ISO 8859-15 for these.
std::string ToLatin9(const char* utf8) {
  std::string codes;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(utf8); *c != 0; ++c) {
    if (*c < 0x80) {
      codes += static_cast<char>(*c);
    } else {
      codes += static_cast<char>(((c[0] & 0x03) << 6) | (c[1] & 0x3F));
      ++c;
    }
  }
  return codes;
}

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
  // 0xA4 is the euro sign of ISO 8859-15, 0xF7 the division sign: no letters, no glyphs.
  for (int code : {0, 9, 31, 127, 0xA4, 0xF7, 255}) EXPECT_EQ(GlyphOf(code), GlyphOf('?')) << code;
  for (int row : {-1, 8, 1000}) EXPECT_EQ(GlyphRow('A', row), 0) << row;
}

// The letters of German, French and Spanish, in ISO 8859-15: each its own glyph, none the
// '?' of a missing one, none its plain letter's.
TEST(Font, EachAccentedLetterHasAGlyphOfItsOwn) {
  const char* const letters[] = {"AÀÁÂÄ", "aàáâä", "CÇ", "cç",   "EÈÉÊË", "eèéêë", "IÍÎÏ",
                                 "iíîï",  "NÑ",    "nñ", "OÓÔÖ", "oóôö",  "UÙÚÛÜ", "uùúûü"};
  std::set<Glyph> seen;
  for (const char* group : letters) {
    const std::string latin9 = ToLatin9(group);
    for (size_t i = 1; i < latin9.size(); ++i) {
      const int code = static_cast<uint8_t>(latin9[i]);
      EXPECT_NE(GlyphOf(code), GlyphOf('?')) << code;
      EXPECT_NE(GlyphOf(code), GlyphOf(latin9[0])) << code;
      EXPECT_TRUE(seen.insert(GlyphOf(code)).second) << code << " repeats another glyph";
    }
  }
  for (int code : {0xDF, 0xBC, 0xBD, 0xA1, 0xBF}) {  // ß, Œ, œ, ¡, ¿
    EXPECT_NE(GlyphOf(code), GlyphOf('?')) << code;
    EXPECT_TRUE(seen.insert(GlyphOf(code)).second) << code << " repeats another glyph";
  }
}

}  // namespace
