// speech.cpp - descriptions turned into short phrases and sent to speech-dispatcher.
#include "platform/hosts/window/speech.h"

#include <libspeechd.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/description.h"
#include "platform/language.h"

namespace {

constexpr int MaxFields = 50;
constexpr int TextSize = 81;  // the screens' 80 characters and the end

// What the phrases need to remember between records.
struct PhraseState {
  int menuCount = 0;                     // items of the menu being described
  char menu[640] = "";                   // its phrase, while its items arrive
  char highlighted[TextSize] = "";       // its highlighted item's caption
  int fieldCount = 0;                    // fields of the open screen; 0: a text screen
  int cursorField = 0;                   // the field the cursor is in, 0 none
  char labels[MaxFields + 1][TextSize];  // by field number, from 1
  char texts[MaxFields + 1][TextSize];
  char units[MaxFields + 1][TextSize];
  char graphs[3][200];  // the phrase last said for graphs 1 and 2, said again only changed
};

PhraseState Said;
SPDConnection* Connection = nullptr;

const char* TextOf(const Description& d, int i) {
  return d.texts[i] != nullptr ? d.texts[i] : "";
}

// The text without its spaces at both ends, and runs of spaces inside made one.
void Words(const char* text, char* out, size_t size) {
  size_t n = 0;
  bool space = false;
  for (const char* c = text; *c != '\0' && n + 1 < size; ++c) {
    if (*c == ' ') {
      space = n > 0;
      continue;
    }
    if (space && n + 2 < size) out[n++] = ' ';
    space = false;
    out[n++] = *c;
  }
  out[n] = '\0';
}

// A rule of dashes says nothing aloud.
bool HasWords(const char* text) {
  for (const char* c = text; *c != '\0'; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) return true;
  return false;
}

[[gnu::format(printf, 3, 4)]] void Put(char* phrase, size_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(phrase, size, format, arguments);
  va_end(arguments);
}

// The language's decimal separator in place of each dot between two digits: the numbers
// of a phrase, not its full stops.
void UseDecimalComma(char* phrase) {
  for (char* c = phrase; *c != '\0'; ++c)
    if (*c == '.' && c > phrase && std::isdigit(static_cast<unsigned char>(c[-1])) &&
        std::isdigit(static_cast<unsigned char>(c[1])))
      *c = DecimalSeparator();
}

bool IsField(int n) {
  return n >= 1 && n <= MaxFields;
}

void MenuItemPhrase(const Description& d, char* phrase, size_t size) {
  const size_t used = std::strlen(Said.menu);
  Put(Said.menu + used, sizeof Said.menu - used, "%s%s", d.numbers[0] > 1 ? ", " : "",
      TextOf(d, 0));
  if (d.numbers[1] == 1) Put(Said.highlighted, sizeof Said.highlighted, "%s", TextOf(d, 0));
  if (d.numbers[0] == Said.menuCount)
    // TRANSLATORS: spoken: the menu's items, then the highlighted one.
    Put(phrase, size, Tr("%s. On %s."), Said.menu, Said.highlighted);
}

void OpenScreenPhrase(const Description& d) {
  Said.fieldCount = d.numbers[0];
  Said.cursorField = 0;
  for (int n = 0; n <= MaxFields; ++n) Said.labels[n][0] = Said.texts[n][0] = '\0';
}

// A field's edit is said when it is the cursor's: its new text.
void FieldPhrase(const Description& d, char* phrase, size_t size) {
  const int n = d.numbers[0];
  if (!IsField(n)) return;
  char text[TextSize];
  Words(TextOf(d, 1), text, sizeof text);
  const bool changed = std::strcmp(text, Said.texts[n]) != 0;
  Words(TextOf(d, 0), Said.labels[n], TextSize);
  Put(Said.texts[n], TextSize, "%s", text);
  // TRANSLATORS: spoken for a field that holds no text.
  if (n == Said.cursorField && changed) Put(phrase, size, "%s", text[0] ? text : Tr("blank"));
}

// Entering a field says its label, text and unit.
void CursorPhrase(const Description& d, char* phrase, size_t size) {
  const int n = d.numbers[0];
  if (!IsField(n) || n == Said.cursorField) return;
  Said.cursorField = n;
  Put(phrase, size, "%s %s %s", Said.labels[n], Said.texts[n][0] ? Said.texts[n] : Tr("blank"),
      Said.units[n]);
}

// The units stay until the screen is cleared (a field error brings the editing back), and
// with them the graphs said.
void ForgetScreen() {
  for (int n = 0; n <= MaxFields; ++n) Said.units[n][0] = '\0';
  for (char* graph : Said.graphs) graph[0] = '\0';
}

void MessagePhrase(const Description& d, char* phrase, size_t size) {
  char text[TextSize];
  Words(TextOf(d, 0), text, sizeof text);
  if (text[0] == '\0') return;
  Put(phrase, size, "%s%s", d.numbers[0] == 1 ? Tr("Error: ") : "", text);
}

// Step mode draws the graphs again at every point: a graph is said when its axes change.
void GraphPhrase(const Description& d, char* phrase, size_t size) {
  const double* r = d.reals;
  char said[200];
  // TRANSLATORS: spoken: a graph's title, then its x axis's name, range and unit, then its
  // y axis's.
  Put(said, sizeof said, Tr("%s: %s from %g to %g %s, %s from %g to %g %s."), TextOf(d, 0),
      TextOf(d, 1), r[0], r[1], TextOf(d, 2), TextOf(d, 3), r[2], r[3], TextOf(d, 4));
  UseDecimalComma(said);
  const int k = d.numbers[0];
  if (k >= 1 && k <= 2) {
    if (std::strcmp(said, Said.graphs[k]) == 0) return;
    Put(Said.graphs[k], sizeof Said.graphs[k], "%s", said);
  }
  Put(phrase, size, "%s", said);
}

}  // namespace

void ResetPhrases() {
  Said = PhraseState{};
}

void PhraseOf(const Description& d, char* phrase, size_t size) {
  if (size == 0) return;
  phrase[0] = '\0';
  const double* r = d.reals;
  switch (d.kind) {
    case DescriptionKind::Menu:
      Said.menuCount = d.numbers[0];
      Put(Said.menu, sizeof Said.menu, "%s", Tr("Menu: "));
      Said.highlighted[0] = '\0';
      break;
    case DescriptionKind::MenuItem:
      MenuItemPhrase(d, phrase, size);
      break;
    case DescriptionKind::Highlight:
      Put(phrase, size, "%s", TextOf(d, 0));
      break;
    case DescriptionKind::Screen:
      OpenScreenPhrase(d);
      break;
    case DescriptionKind::Line:
      if (Said.fieldCount == 0 && HasWords(TextOf(d, 0))) Words(TextOf(d, 0), phrase, size);
      break;
    case DescriptionKind::Field:
      FieldPhrase(d, phrase, size);
      break;
    case DescriptionKind::Unit:
      if (IsField(d.numbers[0])) Words(TextOf(d, 0), Said.units[d.numbers[0]], TextSize);
      break;
    case DescriptionKind::Cursor:
      CursorPhrase(d, phrase, size);
      break;
    case DescriptionKind::ScreenClosed:
      Said.cursorField = 0;
      break;
    case DescriptionKind::Cleared:
      ForgetScreen();
      break;
    case DescriptionKind::Message:
      MessagePhrase(d, phrase, size);
      break;
    case DescriptionKind::Graph:
      GraphPhrase(d, phrase, size);
      break;
    case DescriptionKind::Summary:
      Put(phrase, size,
          Tr("Run finished. Highest point %.2f m at %.2f s. Last point at %.2f s: position "
             "%.2f m, speed %.2f m/s."),
          r[1], r[0], r[2], r[3], r[4]);
      UseDecimalComma(phrase);
      break;
    case DescriptionKind::StepPoint:
      Put(phrase, size, Tr("Point %d of %d: t = %.2f s, x = %.2f m, v = %.2f m/s, a = %.2f m/s2"),
          d.numbers[0], d.numbers[1], r[0], r[1], r[2], r[3]);
      UseDecimalComma(phrase);
      break;
    case DescriptionKind::Reading:
      Put(phrase, size, "%s = %.2f %s, %s = %.2f %s", TextOf(d, 0), r[0], TextOf(d, 1),
          TextOf(d, 2), r[1], TextOf(d, 3));
      UseDecimalComma(phrase);
      break;
    case DescriptionKind::MenuClosed:
    case DescriptionKind::Count:
      break;
  }
}

bool OpenSpeech() {
  ResetPhrases();
  char* error = nullptr;
  SPDConnectionAddress* address = spd_get_default_address(&error);
  std::free(error);
  error = nullptr;
  if (address != nullptr)
    Connection = spd_open2("projectile", "main", nullptr, SPD_MODE_SINGLE, address, 1, &error);
  SPDConnectionAddress__free(address);
  std::free(error);
  if (Connection != nullptr) return true;
  std::fputs("projectile: no speech service (speech-dispatcher) answers; running silently\n",
             stderr);
  return false;
}

bool SpeechOpen() {
  return Connection != nullptr;
}

// An error is said before what waits to be said; everything else in turn.
void SpeakDescription(const Description& d) {
  if (Connection == nullptr) return;
  char phrase[700];
  PhraseOf(d, phrase, sizeof phrase);
  if (phrase[0] == '\0') return;
  const bool error = d.kind == DescriptionKind::Message && d.numbers[0] == 1;
  char utf8[3 * sizeof phrase];  // speech-dispatcher reads UTF-8
  TextToUtf8(phrase, utf8, sizeof utf8);
  spd_say(Connection, error ? SPD_IMPORTANT : SPD_MESSAGE, utf8);
}

void CloseSpeech() {
  if (Connection == nullptr) return;
  char utf8[200];
  TextToUtf8(Tr("The program has ended"), utf8, sizeof utf8);
  spd_say(Connection, SPD_MESSAGE, utf8);
  spd_close(Connection);
  Connection = nullptr;
}
