// catalogue.cpp - the reader of a .mo file. Its header is seven 32-bit words (the magic
// number, the revision, the number of texts, and the places of the two tables); each table
// holds a length and a place for every text, and msgfmt sorts the texts by their bytes, so
// a text is found by halving.
#include "platform/catalogue.h"

#include <cstring>

namespace {

constexpr uint32_t Magic = 0x950412DE;
constexpr int HeaderWords = 7;

uint32_t Word(const uint8_t* bytes, uint32_t at) {
  uint32_t word;
  std::memcpy(&word, bytes + at, sizeof word);
  return word;
}

// The place of text I of a table is its second word; its length (without the NUL) its first.
bool EntryFits(const uint8_t* bytes, size_t size, uint32_t table, uint32_t i) {
  const uint64_t entry = table + 8ull * i;
  if (entry + 8 > size) return false;
  const uint64_t length = Word(bytes, static_cast<uint32_t>(entry));
  const uint64_t place = Word(bytes, static_cast<uint32_t>(entry + 4));
  return place + length < size && bytes[place + length] == '\0';
}

const char* Text(const uint8_t* bytes, uint32_t table, uint32_t i) {
  return reinterpret_cast<const char*>(bytes + Word(bytes, table + 8 * i + 4));
}

// The Unicode characters that ISO 8859-15 has in place of eight of Latin-1's; every other
// character from 0xA0 to 0xFF has the same code in both.
constexpr struct {
  char32_t point;
  uint8_t code;
} Replaced[] = {{0x20AC, 0xA4}, {0x0160, 0xA6}, {0x0161, 0xA8}, {0x017D, 0xB4},
                {0x017E, 0xB8}, {0x0152, 0xBC}, {0x0153, 0xBD}, {0x0178, 0xBE}};

// The code of a character in ISO 8859-15; '?' for one it lacks.
uint8_t Latin9(char32_t point) {
  for (const auto& r : Replaced) {
    if (r.point == point) return r.code;
    if (r.code == point) return '?';
  }
  return point < 0x80 || (point >= 0xA0 && point <= 0xFF) ? static_cast<uint8_t>(point) : '?';
}

// The character that starts at TEXT, and how many bytes it takes; a byte that starts no
// whole character of UTF-8 is one character of its own, which ISO 8859-15 lacks.
char32_t NextPoint(const uint8_t* text, int& length) {
  const uint8_t lead = text[0];
  length = lead < 0x80                   ? 1
           : lead >= 0xC2 && lead < 0xE0 ? 2
           : lead >= 0xE0 && lead < 0xF0 ? 3
           : lead >= 0xF0 && lead < 0xF5 ? 4
                                         : 0;
  if (length == 0) {
    length = 1;
    return 0xFFFD;
  }
  char32_t point = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((text[k] & 0xC0) != 0x80) {
      length = 1;
      return 0xFFFD;
    }
    point = point << 6 | (text[k] & 0x3F);
  }
  return point;
}

// Typographic marks that ISO 8859-15 lacks, spelled as gettext spells them there, in no
// more bytes than UTF-8 takes for them.
constexpr struct {
  char32_t point;
  const char* spelled;
} Spelled[] = {{0x2026, "..."}, {0x2018, "'"}, {0x2019, "'"}, {0x201C, "\""},
               {0x201D, "\""},  {0x2013, "-"}, {0x2014, "-"}};

// In place: the result is never longer than the text.
void ToLatin9(uint8_t* text) {
  uint8_t* out = text;
  for (const uint8_t* in = text; *in != '\0';) {
    int length = 0;
    const char32_t point = NextPoint(in, length);
    in += length;
    const char* spelled = nullptr;
    for (const auto& s : Spelled)
      if (s.point == point) spelled = s.spelled;
    if (spelled == nullptr) {
      *out++ = Latin9(point);
      continue;
    }
    for (const char* c = spelled; *c != '\0'; ++c) *out++ = static_cast<uint8_t>(*c);
  }
  *out = '\0';
}

}  // namespace

bool OpenCatalogue(uint8_t* bytes, size_t size, Catalogue& catalogue) {
  catalogue = Catalogue{};
  if (bytes == nullptr || size < 4 * HeaderWords || Word(bytes, 0) != Magic) return false;
  const uint32_t count = Word(bytes, 8);
  const uint32_t originals = Word(bytes, 12);
  const uint32_t translations = Word(bytes, 16);
  for (uint32_t i = 0; i < count; ++i)
    if (!EntryFits(bytes, size, originals, i) || !EntryFits(bytes, size, translations, i))
      return false;
  for (uint32_t i = 0; i < count; ++i) ToLatin9(bytes + Word(bytes, translations + 8 * i + 4));
  catalogue = Catalogue{bytes, count, originals, translations};
  return true;
}

const char* FindTranslation(const Catalogue& catalogue, const char* text) {
  if (catalogue.bytes == nullptr || text == nullptr) return nullptr;
  uint32_t low = 0;
  uint32_t high = catalogue.count;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const int order = std::strcmp(text, Text(catalogue.bytes, catalogue.originals, middle));
    if (order == 0) return Text(catalogue.bytes, catalogue.translations, middle);
    if (order < 0)
      high = middle;
    else
      low = middle + 1;
  }
  return nullptr;
}
