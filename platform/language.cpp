// language.cpp - the language of the texts shown, through glibc's gettext, or through a
// catalogue that the host hands over (the web page's C library has no gettext). The machine
// needs no locale of the language: the messages' locale is C.UTF-8, which glibc always has,
// and the language goes to gettext in LANGUAGE, which it reads there. Numbers and dates
// take their forms from the table of languages below, never from LC_NUMERIC, so printf
// keeps writing the dot that every file holds.
#include "platform/language.h"

#include "platform/catalogue.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __GLIBC__
// glibc's count of loaded catalogues: raised, it makes gettext forget the texts it found
// for the language before.
extern "C" int _nl_msg_cat_cntr;
#endif

namespace {

constexpr const char* Domain = "projectile";

struct Language {
  const char* code;
  char decimalSeparator;
  bool dayFirst;  // 25.12.26 rather than 12/25/26
  char dateSeparator;
};

constexpr Language Languages[] = {
    {"C", '.', false, '/'}, {"en", '.', false, '/'}, {"de", ',', true, '.'},
    {"fr", ',', true, '/'}, {"es", ',', true, '/'},
};

const Language* Chosen = &Languages[0];

// The catalogue a host handed over, and the code of its language.
Catalogue Handed;
char HandedCode[8] = "";

#ifdef __GLIBC__
constexpr const char* Codeset = "ISO-8859-15";

// glibc takes the language from LANGUAGE.
void ChooseCatalogue(const char* code) {
  setenv("LANGUAGE", code, 1);
  std::setlocale(LC_MESSAGES, "C.UTF-8");
  ++_nl_msg_cat_cntr;
}
bool Bound = false;

// The folder of the catalogues: PROJECTILE_LOCALEDIR, else a locale/ folder beside the
// program (a build tree), else the installed one.
void BindCatalogues() {
  if (Bound) return;
  Bound = true;
  static char folder[4096];
  const char* named = std::getenv("PROJECTILE_LOCALEDIR");
  if (named != nullptr && named[0] != '\0') {
    std::snprintf(folder, sizeof folder, "%s", named);
  } else {
    ssize_t n = readlink("/proc/self/exe", folder, sizeof folder - 16);
    folder[n > 0 ? n : 0] = '\0';
    char* slash = std::strrchr(folder, '/');
    if (slash != nullptr) std::strcpy(slash + 1, "locale");
    if (slash == nullptr || access(folder, R_OK | X_OK) != 0)
      std::snprintf(folder, sizeof folder, "%s", PROJECTILE_LOCALEDIR);
  }
  bindtextdomain(Domain, folder);
  bind_textdomain_codeset(Domain, Codeset);
}
#endif

// The language part of a locale name: "de" of "de_AT.UTF-8@euro"; false when it is longer
// than a code.
bool LanguagePart(const char* name, char* code, size_t size) {
  size_t length = std::strcspn(name, "_.@");
  if (length == 0 || length >= size) return false;
  std::memcpy(code, name, length);
  code[length] = '\0';
  return true;
}

const Language* Find(const char* name) {
  char code[8];
  if (std::strcmp(name, "POSIX") == 0) return &Languages[0];
  if (!LanguagePart(name, code, sizeof code)) return nullptr;
  for (const Language& language : Languages)
    if (std::strcmp(language.code, code) == 0) return &language;
  return nullptr;
}

}  // namespace

const char* const LanguageList = "en de fr es";

bool UseCatalogue(const char* code, uint8_t* bytes, size_t size) {
  const Language* language = Find(code);
  if (language == nullptr || language == &Languages[0] || language == &Languages[1] ||
      !OpenCatalogue(bytes, size, Handed))
    return false;
  std::snprintf(HandedCode, sizeof HandedCode, "%s", language->code);
  return true;
}

namespace {

bool Handing(const Language* language) {
  return Handed.bytes != nullptr && std::strcmp(HandedCode, language->code) == 0;
}

}  // namespace

// Without glibc, only a handed catalogue gives a language its texts.
bool SetLanguage(const char* code) {
  const Language* language = Find(code);
  if (language == nullptr) return false;
  if (language == &Languages[0] || language == &Languages[1] || Handing(language)) {
    Chosen = language;
    return true;
  }
#ifdef __GLIBC__
  Chosen = language;
  BindCatalogues();
  ChooseCatalogue(Chosen->code);
  return true;
#else
  return false;
#endif
}

// LANGUAGE is a list (de:fr); the other variables name one locale, and the first one set
// decides, as the C library reads them.
void LanguageFromEnvironment() {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  const char* decided = nullptr;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') {
      decided = value;
      break;
    }
  }
  // gettext ignores LANGUAGE in the C locale.
  const char* list = std::getenv("LANGUAGE");
  if (decided != nullptr && Find(decided) != &Languages[0] && list != nullptr) {
    char entry[64];
    for (const char* p = list; *p != '\0';) {
      size_t length = std::strcspn(p, ":");
      if (length > 0 && length < sizeof entry) {
        std::memcpy(entry, p, length);
        entry[length] = '\0';
        if (SetLanguage(entry)) return;
      }
      p += length + (p[length] == ':' ? 1 : 0);
    }
  }
  if (decided == nullptr || !SetLanguage(decided)) SetLanguage("C");
}

const char* LanguageCode() {
  return Chosen->code;
}

const char* Tr(const char* text) {
  if (text == nullptr || text[0] == '\0' || Chosen == &Languages[0] || Chosen == &Languages[1])
    return text;
  if (Handing(Chosen)) {
    const char* found = FindTranslation(Handed, text);
    return found != nullptr ? found : text;
  }
  return dgettext(Domain, text);
}

char DecimalSeparator() {
  return Chosen->decimalSeparator;
}

void UseDecimalSeparator(char* number) {
  for (char* c = number; *c != '\0'; ++c)
    if (*c == '.') *c = Chosen->decimalSeparator;
}

// Without leading zeros, the year's last two digits.
void FormatShortDate(char* text, int size, uint16_t year, uint16_t month, uint16_t day) {
  unsigned first = Chosen->dayFirst ? day : month;
  unsigned second = Chosen->dayFirst ? month : day;
  char yearText[8];
  std::snprintf(yearText, sizeof yearText, "%u", static_cast<unsigned>(year));
  const char* lastTwo = std::strlen(yearText) > 2 ? yearText + 2 : "";
  std::snprintf(text, static_cast<size_t>(size), "%u%c%u%c%.2s", first, Chosen->dateSeparator,
                second, Chosen->dateSeparator, lastTwo);
}

uint8_t BaseLetter(uint8_t code) {
  // Capitals 0xC0 to 0xDE by their letter; 0xD0 (Eth), 0xD7 (times) and 0xDE (Thorn) have none.
  static constexpr char Bases[] = "AAAAAAACEEEEIIII.NOOOOO.OUUUUY.";
  if (code >= 0xC0 && code <= 0xDE && Bases[code - 0xC0] != '.')
    return static_cast<uint8_t>(Bases[code - 0xC0]);
  switch (code) {
    case 0xA6:
      return 'S';
    case 0xB4:
      return 'Z';
    case 0xBC:
      return 'O';
    case 0xBE:
      return 'Y';
    default:
      return code;
  }
}

uint8_t UpperLetter(uint8_t code) {
  if (code >= 'a' && code <= 'z') return static_cast<uint8_t>(code - 'a' + 'A');
  if (code >= 0xE0 && code <= 0xFE && code != 0xF7) return static_cast<uint8_t>(code - 0x20);
  switch (code) {
    case 0xA8:
      return 0xA6;  // s caron
    case 0xB8:
      return 0xB4;  // z caron
    case 0xBD:
      return 0xBC;  // oe
    case 0xFF:
      return 0xBE;  // y diaeresis
    default:
      return code;
  }
}

namespace {

// The eight codes where ISO 8859-15 differs from Latin-1, whose codes are Unicode's.
char32_t CodePoint(uint8_t code) {
  switch (code) {
    case 0xA4:
      return 0x20AC;  // euro sign
    case 0xA6:
      return 0x0160;
    case 0xA8:
      return 0x0161;
    case 0xB4:
      return 0x017D;
    case 0xB8:
      return 0x017E;
    case 0xBC:
      return 0x0152;
    case 0xBD:
      return 0x0153;
    case 0xBE:
      return 0x0178;
    default:
      return code;
  }
}

}  // namespace

void TextToUtf8(const char* text, char* out, int size) {
  int n = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    const char32_t point = CodePoint(static_cast<uint8_t>(*c));
    char bytes[3];
    int length = 0;
    if (point < 0x80) {
      bytes[length++] = static_cast<char>(point);
    } else if (point < 0x800) {
      bytes[length++] = static_cast<char>(0xC0 | (point >> 6));
      bytes[length++] = static_cast<char>(0x80 | (point & 0x3F));
    } else {
      bytes[length++] = static_cast<char>(0xE0 | (point >> 12));
      bytes[length++] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      bytes[length++] = static_cast<char>(0x80 | (point & 0x3F));
    }
    if (n + length >= size) break;
    for (int k = 0; k < length; ++k) out[n++] = bytes[k];
  }
  if (size > 0) out[n] = '\0';
}
