// strip_reader.cpp - the top strip read aloud: the texts drawn on it are noted with the
// colour of the button or box under them, and when a picture is shown the ones still on the
// screen give the line.
#include "platform/hosts/web/strip_reader.h"

#include <cstdint>
#include <cstring>

#include "platform/font.h"
#include "platform/host.h"
#include "platform/platform.h"

namespace {

// The menu bar and the message line keep their texts above this row; every screen, graph
// and title starts below it.
constexpr int StripRows = 22;
constexpr int MaxTexts = 16;   // a bar of ten items and the date, with room to spare
constexpr int MaxLength = 80;  // the longest message
constexpr int NotedSize = MaxLength + 1;

struct NotedText {
  int x;  // top-left corner of the first character
  int y;
  int ink;               // colour number of the letters
  bool inverse;          // darker letters than the paper under them: a highlighted caption
  char text[NotedSize];  // as drawn, cut to MaxLength
};

struct ReaderState {
  NotedText texts[MaxTexts] = {};  // strip texts in the order drawn, oldest first
  int count = 0;
  bool messageDrawn = false;  // a message was drawn since the last TakeStripLine
  char said[NotedSize] = {};  // the line last given
};

ReaderState Reader;

// Perceived brightness of a colour number, as presented.
int Brightness(int color) {
  uint32_t rgb = PaletteRgb(color);
  return 299 * static_cast<int>(rgb >> 16 & 0xFF) + 587 * static_cast<int>(rgb >> 8 & 0xFF) +
         114 * static_cast<int>(rgb & 0xFF);
}

void Forget(int index) {
  for (int i = index + 1; i < Reader.count; ++i) Reader.texts[i - 1] = Reader.texts[i];
  --Reader.count;
}

// A text drawn again at the same place replaces the one noted there; a full list drops its
// oldest text.
void Note(const NotedText& text) {
  for (int i = 0; i < Reader.count; ++i)
    if (Reader.texts[i].x == text.x && Reader.texts[i].y == text.y) Forget(i--);
  if (Reader.count == MaxTexts) Forget(0);
  Reader.texts[Reader.count++] = text;
}

// Every pixel of every letter on the screen still shows in the text's colour; a box or
// another text drawn over it since has taken it off the screen. The end of a long message
// that runs past the screen's right edge was never shown and counts for nothing.
bool StillShown(const NotedText& t) {
  for (int i = 0; t.text[i] != '\0'; ++i) {
    auto code = static_cast<uint8_t>(t.text[i]);
    for (int row = 0; row < GlyphHeight; ++row) {
      uint8_t bits = GlyphRow(code, row);
      for (int column = 0; column < GlyphWidth; ++column) {
        const int x = t.x + i * GlyphWidth + column;
        if ((bits & (0x80 >> column)) != 0 && x <= GetMaxX() && GetPixel(x, t.y + row) != t.ink)
          return false;
      }
    }
  }
  return true;
}

// The inverse caption last drawn, if a bar is up: its item is the line.
const NotedText* HighlightedItem() {
  for (int i = Reader.count - 1; i >= 0; --i)
    if (Reader.texts[i].inverse) return &Reader.texts[i];
  return nullptr;
}

// Appends a text without the spaces at its ends (layout, not words), a space between texts.
void AppendTrimmed(char* line, const char* text) {
  while (*text == ' ') ++text;
  size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') --length;
  size_t at = std::strlen(line);
  if (at > 0 && length > 0 && at + 1 < NotedSize) line[at++] = ' ';
  if (at + length >= NotedSize) length = NotedSize - 1 - at;
  std::memcpy(line + at, text, length);
  line[at + length] = '\0';
}

// Otherwise the strip's texts from left to right: the message line, and the date where a
// screen shows it beside the message.
void StripTexts(char* line) {
  int last = -1;
  for (int n = 0; n < Reader.count; ++n) {
    int next = -1;
    for (int i = 0; i < Reader.count; ++i)
      if (Reader.texts[i].x > last && (next < 0 || Reader.texts[i].x < Reader.texts[next].x))
        next = i;
    if (next < 0) return;
    AppendTrimmed(line, Reader.texts[next].text);
    last = Reader.texts[next].x;
  }
}

}  // namespace

void ResetStripReader() {
  Reader = ReaderState{};
}

// Only plain horizontal texts at the top are the strip's; the paper is the pixel just
// above the first letter, inside the box the text was drawn on.
void NoteTextDrawn(int x, int y, int color, const char* text, bool vertical) {
  if (vertical || y < 1 || y + GlyphHeight > StripRows) return;
  NotedText noted{};
  noted.x = x;
  noted.y = y;
  noted.ink = color;
  noted.inverse = Brightness(color) < Brightness(GetPixel(x, y - 1));
  std::strncpy(noted.text, text, MaxLength);
  if (noted.text[0] == '\0') return;
  Note(noted);
  if (!noted.inverse) Reader.messageDrawn = true;
}

bool TakeStripLine(const char*& line) {
  for (int i = Reader.count - 1; i >= 0; --i)
    if (!StillShown(Reader.texts[i])) Forget(i);
  char now[NotedSize] = {};
  const NotedText* item = HighlightedItem();
  if (item != nullptr)
    AppendTrimmed(now, item->text);
  else
    StripTexts(now);
  bool fresh = item == nullptr && Reader.messageDrawn && now[0] != '\0';
  Reader.messageDrawn = false;
  if (!fresh && std::strcmp(now, Reader.said) == 0) return false;
  std::memcpy(Reader.said, now, sizeof now);
  line = Reader.said;
  return true;
}
