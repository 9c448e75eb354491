// The whole program in German, French and Spanish, read from its transcript: the menus,
// the data screen, the messages, the help screens and the graphs' titles in the language,
// the date in its form; a value typed with a decimal comma runs as projectile-table's with
// the dot; --lang en is the C program to the byte.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"

namespace {

namespace fs = std::filesystem;

struct Tour {
  const char* language;
  std::string script;              // data screen, graphs, graph help, main help, quit
  std::vector<std::string> texts;  // drawn somewhere on the way, in UTF-8
};

const Tour Tours[] = {
    {"de",
     "key D\nwait 50\nkey Enter\nwait 3000\nkey M\nclick 471 87\nwait 50\nclick 100 300\n"
     "key H\nwait 50\nkey Enter\nkey Z\nwait 50\n"
     "key H\nwait 50\nkey Enter\nwait 50\nkey E\n",
     {"Daten",
      "Grafiken",
      "Optionen",
      "Hilfe",
      "Ende",
      "5.3.24",
      "Masse       m=",
      "Zeitschr.  dt=",
      "Geschwindigk. v0 = ",
      "0,14  ",
      "0,05  ",
      "t = 2,50 s",
      "<ENTER> übernimmt die Daten",
      "Ort x(t)",
      "Plotten",
      "Messen",
      "Zurück",
      "Schritte",
      "<Enter> kehrt zum Grafikmenü zurück.",
      "  MESSEN: Hier lesen Sie Werte an einer der Kurven ab, indem Sie",
      "  Die Punkte des Hauptmenüs bedeuten:"}},
    {"fr",
     "key D\nwait 50\nkey Enter\nwait 3000\nkey A\nwait 50\nkey Enter\nkey R\nwait 50\n"
     "key A\nwait 50\nkey Enter\nwait 50\nkey Q\n",
     {"Données", "Graphes", "Options", "Aide", "Quitter", "5/3/24",
      "Pas de tps dt=", "<ENTRÉE> valide les données", "PARAMÈTRES", "Vitesse v(t)", "Tracer",
      "Mesurer", "Retour", "Pas à pas", "Énergie", "<Entrée> revient au menu des graphes.",
      "  Les éléments du menu principal ont le sens suivant :"}},
    {"es",
     "key D\nwait 50\nkey Enter\nwait 3000\nkey A\nwait 50\nkey Enter\nkey V\nwait 50\n"
     "key A\nwait 50\nkey Enter\nwait 50\nkey S\n",
     {"Datos", "Gráficas", "Opciones", "Ayuda", "Salir", "5/3/24",
      "Velocidad     v0 = ", "<INTRO> acepta los datos", "PARÁMETROS", "Posición x(t)", "Trazar",
      "Medir", "Volver", "Pasos", "<Intro> vuelve al menú de gráficas.",
      "  Las opciones del menú principal significan:"}},
};

// Each test leaves the program's texts in C, as every other test expects them.
class InLanguage : public ::testing::Test {
 protected:
  void TearDown() override { SetLanguage("C"); }
};

TEST_F(InLanguage, EachTourShowsItsTextsAndEndsByTheLanguagesQuit) {
  for (const Tour& tour : Tours) {
    SCOPED_TRACE(tour.language);
    ASSERT_TRUE(SetLanguage(tour.language));
    ScriptRun run = RunProgramScript(tour.script);
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_EQ(run.end, RunEnd::ProgramEnded);
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<DrawnText> drawn = DrawnTexts(run);
    for (const std::string& text : tour.texts)
      EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const DrawnText& t) {
        return t.text.find(text) != std::string::npos;
      })) << text;
    EXPECT_EQ(TranscriptText(run).find("Set data"), std::string::npos);
  }
}

// The help tour's keys are the C program's first letters, which --lang en keeps.
TEST_F(InLanguage, EnglishIsTheCProgramToTheByte) {
  std::ifstream in(std::string(SOURCE_DIR) + "/tests/program/help_measure_tour.txt");
  std::stringstream script;
  script << in.rdbuf();
  ScriptRun c = RunProgramScript(script.str());
  ASSERT_TRUE(SetLanguage("en"));
  ScriptRun english = RunProgramScript(script.str());
  ASSERT_TRUE(c.parsed) << c.error;
  EXPECT_GT(c.transcript.size(), 100u);
  EXPECT_EQ(english.transcript, c.transcript);
}

// What a command writes on standard output (with standard error, when asked), and its status.
std::string Output(const std::string& command, int* status = nullptr) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int ended = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
  return text;
}

std::string TableOf(const std::string& arguments) {
  return Output(std::string(TABLE_TOOL) + " " + arguments);
}

// The tools refuse a code without catalogue, naming the ones there are; the table's numbers
// are the same in every language.
TEST_F(InLanguage, AnUnknownLanguageIsRefusedWithTheList) {
  for (const char* tool : {REPLAY_TOOL, TABLE_TOOL}) {
    int status = 0;
    const std::string said = Output(std::string(tool) + " --lang xx 2>&1", &status);
    EXPECT_EQ(status, 2) << tool;
    EXPECT_NE(said.find("unknown language "), std::string::npos) << said;
    EXPECT_NE(said.find("xx"), std::string::npos) << said;
    EXPECT_NE(said.find("(en de fr es)"), std::string::npos) << said;
  }
  EXPECT_EQ(TableOf("--lang de --mass 0.25"), TableOf("--mass 0.25"));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The mass typed into the data screen, then Shift+F12 saves the run's table: with a decimal
// comma where the language writes one, and only there; the saved file has dots.
TEST_F(InLanguage, ADecimalCommaIsTheDotsNumberWhereTheLanguageWritesOne) {
  struct Case {
    const char* language;
    const char* dataKey;
    const char* typed;
    bool accepted;
  } const cases[] = {
      {"de", "D", "0,25", true}, {"fr", "D", "0,25", true},  {"es", "D", "0.25", true},
      {"C", "S", "0,25", false}, {"en", "S", "0,25", false}, {"de", "D", "0,2,5", false},
  };
  const fs::path dir = fs::current_path() / "saves_decimal_comma";
  const std::string expected = TableOf("--mass 0.25");
  ASSERT_NE(expected.find("0.25"), std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.typed);
    fs::remove_all(dir);
    fs::create_directories(dir);
    SetSaveFolder(dir.c_str());
    ASSERT_TRUE(SetLanguage(c.language));
    ScriptRun run = RunProgramScript(std::string("key ") + c.dataKey + "\nwait 50\ntype " +
                                     c.typed + "  \nkey Enter\nwait 3000\nkey Shift+F12\n");
    SetSaveFolder("");
    ASSERT_TRUE(run.parsed) << run.error;
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(dir)) saved.push_back(entry.path());
    if (!c.accepted) {
      // The field error keeps the screen; Shift+F12 saves the table the defaults give.
      const std::vector<std::string> described = Descriptions(run);
      EXPECT_NE(described.end(),
                std::find_if(described.begin(), described.end(),
                             [](const std::string& d) { return d.rfind("message 1", 0) == 0; }));
      continue;
    }
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(ReadFile(saved[0]) == expected) << ReadFile(saved[0]).substr(0, 200);
  }
  fs::remove_all(dir);
}

}  // namespace
