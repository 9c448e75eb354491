// quoted.cpp - the quoting of names in messages; see quoted.h.
#include "platform/quoted.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr size_t QuotedCharacters = 60;  // the most of a name a message shows

// The length of the UTF-8 sequence at the start of text and its code point; 0 when the
// first byte begins none (a stray, overlong or cut-short sequence, a surrogate, a code
// point beyond U+10FFFF).
size_t Utf8Sequence(std::string_view text, uint32_t& codePoint) {
  auto lead = static_cast<unsigned char>(text[0]);
  size_t length = 1;
  uint32_t least = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    least = 0x80;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    least = 0x800;
    codePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    least = 0x10000;
    codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return 0;
  return length;
}

// Characters a terminal does not show as themselves: the C0 and C1 controls and DEL, and
// the invisible or reordering format characters (zero-width marks, bidirectional
// controls, the byte-order mark).
bool ShownAsBytes(uint32_t codePoint) {
  constexpr struct {
    uint32_t first;
    uint32_t last;
  } Hidden[] = {{0x00, 0x1F},     {0x7F, 0x9F},     {0x200B, 0x200F}, {0x202A, 0x202E},
                {0x2060, 0x2064}, {0x2066, 0x2069}, {0xFEFF, 0xFEFF}};
  for (const auto& range : Hidden)
    if (codePoint >= range.first && codePoint <= range.last) return true;
  return false;
}

void AppendByteCode(std::string& out, char byte) {
  constexpr char Digits[] = "0123456789ABCDEF";
  auto b = static_cast<unsigned char>(byte);
  out.append("\\x").push_back(Digits[b >> 4]);
  out.push_back(Digits[b & 15]);
}

// The text quoted, at most limit characters of it.
std::string Quote(std::string_view text, char quote, size_t limit) {
  std::string quoted(1, quote);
  size_t i = 0;
  for (size_t shown = 0; i < text.size() && shown < limit; ++shown) {
    uint32_t codePoint = 0;
    size_t length = Utf8Sequence(text.substr(i), codePoint);
    if (length > 0 && !ShownAsBytes(codePoint)) {
      quoted.append(text.substr(i, length));
    } else {
      length = std::max<size_t>(length, 1);
      for (size_t k = 0; k < length; ++k) AppendByteCode(quoted, text[i + k]);
    }
    i += length;
  }
  if (i < text.size()) quoted.append("...");
  quoted.push_back(quote);
  return quoted;
}

}  // namespace

std::string QuoteForMessage(std::string_view text, char quote) {
  return Quote(text, quote, QuotedCharacters);
}

std::string QuoteName(std::string_view name) {
  return Quote(name, '"', name.size());
}
