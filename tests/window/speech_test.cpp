// The window's voice against a fake speech-dispatcher: a socket at SPEECHD_ADDRESS that
// answers the speech protocol (SSIP) as the service does and keeps every message it is
// asked to speak. The phrases that arrive are what a blind student hears.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/description.h"
#include "platform/hosts/window/speech.h"
#include "platform/language.h"

// In a sanitizer build: speech-dispatcher's library keeps a string of a connection that
// failed. The full stack of each allocation lets the suppression find it there.
extern "C" const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libspeechd.so\n";
}

namespace {

// Accepts one client and answers it until it quits: "SPEAK" takes the lines up to "." as
// one message (a leading ".." is a "."); every other command is acknowledged.
class FakeSpeechService {
 public:
  FakeSpeechService() {
    path_ = ::testing::TempDir() + "speechd-" + std::to_string(getpid()) + ".sock";
    unlink(path_.c_str());
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path_.copy(address.sun_path, sizeof address.sun_path - 1);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + path_).c_str(), 1);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeSpeechService() {
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    if (thread_.joinable()) thread_.join();
    unlink(path_.c_str());
  }
  // The messages spoken, once the client has quit.
  std::vector<std::string> Spoken() {
    if (thread_.joinable()) thread_.join();
    return spoken_;
  }

 private:
  void Reply(int client, const std::string& text) {
    ssize_t sent = write(client, text.data(), text.size());
    (void)sent;
  }
  // Commands in any case, as the service reads them.
  static std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }
  void Take(int client, const std::string& line, bool& data, std::string& message) {
    const std::string command = Upper(line);
    if (data) {
      if (line == ".") {
        data = false;
        spoken_.push_back(message);
        message.clear();
        Reply(client, "225-" + std::to_string(spoken_.size()) + "\r\n225 OK MESSAGE QUEUED\r\n");
      } else {
        if (!message.empty()) message += "\n";
        message += line.rfind("..", 0) == 0 ? line.substr(1) : line;
      }
    } else if (command == "SPEAK") {
      data = true;
      Reply(client, "230 OK RECEIVING DATA\r\n");
    } else if (command == "QUIT") {
      Reply(client, "231 HAPPY HACKING\r\n");
    } else if (command.rfind("HISTORY GET CLIENT_ID", 0) == 0) {
      Reply(client, "245-1\r\n245 OK CLIENT ID SENT\r\n");
    } else {
      Reply(client, "208 OK\r\n");
    }
  }
  void Serve() {
    int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    std::string pending;
    std::string message;
    bool data = false;
    char buffer[4096];
    for (ssize_t n; (n = read(client, buffer, sizeof buffer)) > 0;) {
      pending.append(buffer, static_cast<size_t>(n));
      for (size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
        Take(client, pending.substr(0, end), data, message);
        pending.erase(0, end + 2);
      }
    }
    close(client);
  }
  std::string path_;
  int listener_ = -1;
  std::thread thread_;
  std::vector<std::string> spoken_;
};

Description Record(DescriptionKind kind, std::vector<int16_t> numbers,
                   std::vector<const char*> texts = {}, std::vector<double> reals = {}) {
  Description d{kind};
  for (size_t i = 0; i < numbers.size(); ++i) d.numbers[i] = numbers[i];
  for (size_t i = 0; i < texts.size(); ++i) d.texts[i] = texts[i];
  for (size_t i = 0; i < reals.size(); ++i) d.reals[i] = reals[i];
  return d;
}

using K = DescriptionKind;

// The main menu, a move along it, the data screen's v0 field entered and typed over, a
// field error, a graph (said once while its axes stay, as step mode draws it again at each
// point), the run's summary, a point of step mode and a reading; the program's end last.
TEST(WindowSpeech, SaysTheDescriptionsAsShortPhrases) {
  FakeSpeechService service;
  ASSERT_TRUE(OpenSpeech());
  const std::vector<Description> round = {
      Record(K::Menu, {3, 1}),
      Record(K::MenuItem, {1, 1}, {"Set data"}),
      Record(K::MenuItem, {2, 0}, {"Graphs"}),
      Record(K::MenuItem, {3, 0}, {"Quit"}),
      Record(K::Highlight, {2}, {"Graphs"}),
      Record(K::MenuClosed, {1}),
      Record(K::Unit, {1}, {"m/sec"}),
      Record(K::Screen, {1, 2}),
      Record(K::Line, {1}, {"PROJECTILE MOTION"}),
      Record(K::Line, {11}, {"Velocity      v0 =   40     m/sec"}),
      Record(K::Field, {1, 11, 23, 5}, {"Velocity      v0 =", "40   "}),
      Record(K::Cursor, {1, 1}),
      Record(K::Field, {1, 11, 23, 5}, {"Velocity      v0 =", "20   "}),
      Record(K::Cursor, {1, 2}),
      Record(K::Field, {1, 11, 23, 5}, {"Velocity      v0 =", "25   "}),
      Record(K::ScreenClosed, {1}, {"return"}),
      Record(K::Message, {1}, {" INPUT SCREEN ERROR: Letters in Numeric field  1 "}),
      Record(K::Message, {0}, {""}),
      Record(K::Graph, {1}, {"X vs time", "t", "s", "x", "m"}, {0, 10, -100, 100}),
      Record(K::Summary, {}, {}, {4.1, 81.631, 9.95, -87.112, 57.51}),
      Record(K::Graph, {1}, {"X vs time", "t", "s", "x", "m"}, {0, 10, -100, 100}),
      Record(K::StepPoint, {2, 200}, {}, {0.05, 1.98775, 39.51, -9.8}),
      Record(K::Reading, {1}, {"t", "s", "x", "m"}, {3.7946, 32.653}),
      Record(K::Screen, {0, 1}),
      Record(K::Line, {1}, {"HELP:  Displays this screen."}),
      Record(K::Line, {2}, {"------------"}),
  };
  for (const Description& d : round) SpeakDescription(d);
  CloseSpeech();
  EXPECT_EQ(service.Spoken(),
            (std::vector<std::string>{
                "Menu: Set data, Graphs, Quit. On Set data.",
                "Graphs",
                "Velocity v0 = 40 m/sec",
                "20",
                "25",
                "Error: INPUT SCREEN ERROR: Letters in Numeric field 1",
                "X vs time: t from 0 to 10 s, x from -100 to 100 m.",
                "Run finished. Highest point 81.63 m at 4.10 s. Last point at 9.95 s: position "
                "-87.11 m, speed 57.51 m/s.",
                "Point 2 of 200: t = 0.05 s, x = 1.99 m, v = 39.51 m/s, a = -9.80 m/s2",
                "t = 3.79 s, x = 32.65 m",
                "HELP: Displays this screen.",
                "The program has ended",
            }));
}

// The words around the program's texts are the language's, and so are the numbers' commas;
// the full stops stay. The phrases come in ISO 8859-15, as the program's texts do.
TEST(WindowSpeech, SaysItsOwnWordsInTheLanguage) {
  struct Case {
    const char* code;
    std::vector<std::string> phrases;
  } const cases[] = {
      {"C",
       {"Menu: Set data, Graphs. On Graphs.", "Velocity blank m/sec", "Error: Bad",
        "X vs time: t from 0 to 2.5 s, x from -100 to 100 m.",
        "Run finished. Highest point 81.63 m at 4.10 s. Last point at 9.95 s: position -87.11 m, "
        "speed 57.51 m/s.",
        "Point 2 of 200: t = 0.05 s, x = 1.99 m, v = 39.51 m/s, a = -9.80 m/s2",
        "t = 3.79 s, x = 32.65 m"}},
      {"de",
       {"Men\xFC: Set data, Graphs. Auf Graphs.", "Velocity leer m/sec", "Fehler: Bad",
        "X vs time: t von 0 bis 2,5 s, x von -100 bis 100 m.",
        "Lauf beendet. H\xF6"
        "chster Punkt 81,63 m bei 4,10 s. Letzter Punkt bei 9,95 s: Ort "
        "-87,11 m, Geschwindigkeit 57,51 m/s.",
        "Punkt 2 von 200: t = 0,05 s, x = 1,99 m, v = 39,51 m/s, a = -9,80 m/s2",
        "t = 3,79 s, x = 32,65 m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(SetLanguage(c.code));
    ResetPhrases();
    const std::vector<Description> records = {
        Record(K::Menu, {2, 2}),
        Record(K::MenuItem, {1, 0}, {"Set data"}),
        Record(K::MenuItem, {2, 1}, {"Graphs"}),
        Record(K::Unit, {1}, {"m/sec"}),
        Record(K::Screen, {1, 2}),
        Record(K::Field, {1, 11, 23, 5}, {"Velocity", "     "}),
        Record(K::Cursor, {1, 1}),
        Record(K::Message, {1}, {"Bad"}),
        Record(K::Graph, {1}, {"X vs time", "t", "s", "x", "m"}, {0, 2.5, -100, 100}),
        Record(K::Summary, {}, {}, {4.1, 81.631, 9.95, -87.112, 57.51}),
        Record(K::StepPoint, {2, 200}, {}, {0.05, 1.98775, 39.51, -9.8}),
        Record(K::Reading, {1}, {"t", "s", "x", "m"}, {3.7946, 32.653}),
    };
    std::vector<std::string> said;
    for (const Description& d : records) {
      char phrase[700];
      PhraseOf(d, phrase, sizeof phrase);
      if (phrase[0] != '\0') said.emplace_back(phrase);
    }
    EXPECT_EQ(said, c.phrases);
  }
  SetLanguage("C");
}

TEST(WindowSpeech, WithoutTheServiceSaysSoInOneLineAndStaysSilent) {
  setenv("SPEECHD_ADDRESS",
         ("unix_socket:" + ::testing::TempDir() + "no-such-speechd.sock").c_str(), 1);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(OpenSpeech());
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "projectile: no speech service (speech-dispatcher) answers; running silently\n");
  EXPECT_FALSE(SpeechOpen());
  SpeakDescription(Record(K::Highlight, {2}, {"Graphs"}));  // nothing to say it to
  CloseSpeech();
}

}  // namespace
