// The language of the texts: which one the environment names, as gettext reads it, the
// codes refused, the date's forms, and the texts handed on in UTF-8.
#include "platform/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Each test starts from an environment without locale variables, and leaves C behind.
class Language : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : Names) unsetenv(name);
  }
  void TearDown() override {
    for (const char* name : Names) unsetenv(name);
    SetLanguage("C");
  }
  static constexpr const char* Names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
};

TEST_F(Language, TheEnvironmentNamesItAsGettextReadsIt) {
  struct Case {
    const char* language;
    const char* all;
    const char* messages;
    const char* lang;
    const char* chosen;
  } const cases[] = {
      {nullptr, nullptr, nullptr, nullptr, "C"},
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
      {nullptr, nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr"},
      {nullptr, "es_ES@euro", "fr_FR.UTF-8", "de_DE.UTF-8", "es"},
      {nullptr, "C", nullptr, "de_DE.UTF-8", "C"},
      {"it:fr:de", nullptr, nullptr, "de_DE.UTF-8", "fr"},  // the first with a catalogue
      {"fr", nullptr, nullptr, "C", "C"},                   // LANGUAGE is ignored in C
      {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "C"},      // no catalogue: the C texts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chosen) + " from " + (c.lang ? c.lang : "-"));
    SetLanguage("de");
    const char* values[] = {c.language, c.all, c.messages, c.lang};
    for (int i = 0; i < 4; ++i) {
      if (values[i] != nullptr)
        setenv(Names[i], values[i], 1);
      else
        unsetenv(Names[i]);
    }
    LanguageFromEnvironment();
    EXPECT_STREQ(LanguageCode(), c.chosen);
  }
}

TEST_F(Language, AnUnknownCodeChangesNothing) {
  ASSERT_TRUE(SetLanguage("fr_CA.UTF-8"));
  for (const char* code : {"xx", "", "deutsch", "d", "_DE"}) {
    EXPECT_FALSE(SetLanguage(code)) << code;
    EXPECT_STREQ(LanguageCode(), "fr");
  }
  EXPECT_EQ(DecimalSeparator(), ',');
  ASSERT_TRUE(SetLanguage("en"));
  EXPECT_EQ(DecimalSeparator(), '.');
  EXPECT_STREQ(Tr("Quit"), "Quit");
}

TEST_F(Language, TheDateTakesTheLanguagesNumericFormInEightCharacters) {
  struct Case {
    const char* language;
    const char* christmas;  // 2026-12-25
    const char* early;      // 2024-03-05
  } const cases[] = {
      {"C", "12/25/26", "3/5/24"},  {"en", "12/25/26", "3/5/24"}, {"de", "25.12.26", "5.3.24"},
      {"fr", "25/12/26", "5/3/24"}, {"es", "25/12/26", "5/3/24"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SetLanguage(c.language));
    char text[16];
    FormatShortDate(text, sizeof text, 2026, 12, 25);
    EXPECT_STREQ(text, c.christmas) << c.language;
    FormatShortDate(text, sizeof text, 2024, 3, 5);
    EXPECT_STREQ(text, c.early) << c.language;
  }
}

TEST_F(Language, TextsGoOnInUtf8AndAreNeverCutInsideACharacter) {
  char out[16];
  TextToUtf8(
      "Zur\xFC"
      "ck \xBD\xA4",
      out, sizeof out);
  EXPECT_STREQ(out, "Zurück œ€");
  TextToUtf8("ab\xE9", out, 4);  // room for "ab" and half of the é only
  EXPECT_STREQ(out, "ab");
  TextToUtf8("plain", out, sizeof out);
  EXPECT_STREQ(out, "plain");
}

TEST_F(Language, CapitalsOfTheAccentedLettersToo) {
  EXPECT_EQ(UpperLetter('q'), 'Q');
  EXPECT_EQ(UpperLetter(0xE9), 0xC9);  // é É
  EXPECT_EQ(UpperLetter(0xBD), 0xBC);  // œ Œ
  EXPECT_EQ(UpperLetter(0xDF), 0xDF);  // ß has none of its own here
  EXPECT_EQ(UpperLetter(0xF7), 0xF7);  // the division sign is no letter
  EXPECT_EQ(UpperLetter('1'), '1');
  EXPECT_EQ(BaseLetter(0xC9), 'E');   // É
  EXPECT_EQ(BaseLetter(0xDC), 'U');   // Ü
  EXPECT_EQ(BaseLetter(0xD1), 'N');   // Ñ
  EXPECT_EQ(BaseLetter(0xBC), 'O');   // Œ
  EXPECT_EQ(BaseLetter(0xD7), 0xD7);  // the times sign is no letter
  EXPECT_EQ(BaseLetter(0xE9), 0xE9);  // é stays small: a small first letter is never chosen
  EXPECT_EQ(BaseLetter('e'), 'e');
}

}  // namespace
