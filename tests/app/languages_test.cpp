// The program in German, French and Spanish: every screen keeps the fields of its C
// template at their places and stays inside its port, the menus' captions fit their buttons
// and their first letters choose one item each, and every text of a catalogue fits a line
// and has glyphs for all its letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/help.h"
#include "app/lab.h"
#include "app/menus.h"
#include "app/motion.h"
#include "app/screens.h"
#include "platform/font.h"
#include "platform/language.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/templates.h"

namespace {

const char* const Translated[] = {"de", "fr", "es"};

// Each test leaves the program's texts in C, as every other test expects them.
class Languages : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(SetLanguage(GetParam())); }
  void TearDown() override { SetLanguage("C"); }
};

struct FieldPlace {
  int row;
  int column;
  int width;
  bool operator==(const FieldPlace&) const = default;
};

std::vector<FieldPlace> Fields(const Screen& screen) {
  std::vector<FieldPlace> fields;
  for (int i = 1; i <= screen[0].row; ++i)
    if (screen[i].kind != Label)
      fields.push_back({screen[i].row, screen[i].column, screen[i].text.size()});
  return fields;
}

int RightmostColumn(const Screen& screen) {
  int right = 0;
  for (int i = 1; i <= screen[0].row; ++i)
    right = std::max(right, screen[i].column + screen[i].text.size() - 1);
  return right;
}

int16_t Model = 0;
void BuildDataScreenOfModel() {
  SimState.ModelCode = Model;
  BuildParameterScreen();
}

struct ScreenBuild {
  const char* name;
  void (*build)();
  const Screen& screen;
  int columns;  // of the screen's port: the data screen's 35 beside the graphs, else 78
};

// The Lab data screen as its build leaves the shared template lines (13 of them).
Screen LabCopy;
void BuildLabCopy() {
  BuildLabScreen();
  ParseScreen(LabCopy, 13);
}

const ScreenBuild Builds[] = {
    {"lab data screen", BuildLabCopy, LabCopy, 78},
    {"data screen", BuildDataScreenOfModel, ParameterScreen, 35},
    {"options screen", BuildOptionsScreen, OptionsScreen, 78},
    {"information screen", BuildInfoScreen, InfoScreen, 78},
    {"main help", BuildMainHelpScreen, MainHelpScreen, 78},
    {"graph help", BuildGraphHelpScreen, GraphHelpScreen, 78},
};

TEST_P(Languages, EveryScreenKeepsItsFieldsAndStaysInItsPort) {
  ResetMotion();
  SetDefaults();
  for (const ScreenBuild& b : Builds) {
    for (Model = 0; Model <= (b.build == BuildDataScreenOfModel ? 4 : 0); ++Model) {
      SCOPED_TRACE(std::string(b.name) + ", model " + std::to_string(Model));
      SetLanguage("C");
      b.build();
      const std::vector<FieldPlace> english = Fields(b.screen);
      const std::string englishFirst = b.screen[english.size() + 1].text.c_str();
      SetLanguage(GetParam());
      b.build();
      EXPECT_EQ(Fields(b.screen), english);
      EXPECT_LE(RightmostColumn(b.screen), b.columns);
      EXPECT_NE(b.screen[english.size() + 1].text.c_str(), englishFirst) << "not translated";
    }
  }
}

TEST_P(Languages, CaptionsFitTheirButtonsAndTheirFirstLettersDiffer) {
  const char* const main[] = {"Set data", "Graphs", "Options", "Help", "Quit", "Lab data"};
  const char* const graph[] = {"Plot", "Measure", "Help", "Return", "Step", "Energy"};
  ResetMenus();
  for (const MenuRec* menu : {&MainMenu, &GraphMenu}) {
    const char* const* english = menu == &MainMenu ? main : graph;
    std::string letters;
    for (int16_t i = 1; i <= menu->Count; ++i) {
      const char* caption = Tr(english[i - 1]);
      SCOPED_TRACE(english[i - 1]);
      EXPECT_LE(std::strlen(caption), 10u);
      EXPECT_EQ(menu->Items[i].view(), caption);
      // The key that chooses it: a capital without its accent (É by E).
      const char first = static_cast<char>(BaseLetter(static_cast<uint8_t>(caption[0])));
      EXPECT_TRUE(first >= 'A' && first <= 'Z') << "no key types the first letter";
      EXPECT_EQ(letters.find(first), std::string::npos) << "first letter twice";
      letters += first;
    }
  }
}

// A place whose texts the screen never shows: the package's (for the software centres), the
// web page's own (its file and scripts) and the spoken words.
bool OffScreen(const std::string& place) {
  return place.rfind("packaging/", 0) == 0 || place.rfind("web/", 0) == 0 ||
         place.find(".js:") != std::string::npos ||
         place.rfind("platform/hosts/window/speech.cpp", 0) == 0;
}

// The msgids of the template that the program shows on its screen, unescaped as the C
// compiler reads them.
std::vector<std::string> TemplateTexts() {
  std::ifstream in(std::string(SOURCE_DIR) + "/po/projectile.pot");
  std::vector<std::string> texts;
  bool shown = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("#: ", 0) == 0) {
      std::istringstream places(line.substr(3));
      for (std::string place; places >> place;) shown = shown || !OffScreen(place);
    }
    if (line.rfind("msgid \"", 0) != 0) continue;
    if (line == "msgid \"\"" || !shown) {
      shown = false;
      continue;
    }
    shown = false;
    std::string text;
    for (size_t i = 7; i + 1 < line.size(); ++i) {
      if (line[i] == '\\' && line[i + 1] == 'n')
        text += '\n', ++i;
      else if (line[i] == '\\')
        text += line[++i];
      else
        text += line[i];
    }
    texts.push_back(text);
  }
  return texts;
}

bool HasGlyph(uint8_t code) {
  if (code == '?') return true;
  for (int row = 0; row < GlyphHeight; ++row)
    if (GlyphRow(code, row) != GlyphRow('?', row)) return true;
  return false;
}

// A line of 80 characters is the most any place of the screen shows.
TEST_P(Languages, EveryTextFitsALineAndHasGlyphsForAllItsLetters) {
  const std::vector<std::string> texts = TemplateTexts();
  ASSERT_GT(texts.size(), 100u);
  int translated = 0;
  for (const std::string& text : texts) {
    const char* shown = Tr(text.c_str());
    char utf8[3 * 256];
    TextToUtf8(shown, utf8, sizeof utf8);
    SCOPED_TRACE(utf8);
    translated += text != shown;
    EXPECT_LE(std::strlen(shown), 80u);
    for (const char* c = shown; *c != '\0'; ++c)
      EXPECT_TRUE(HasGlyph(static_cast<uint8_t>(*c)))
          << "no glyph for code " << int(static_cast<uint8_t>(*c));
  }
  EXPECT_GT(translated, static_cast<int>(texts.size()) * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(EachTranslation, Languages, ::testing::ValuesIn(Translated));

}  // namespace
