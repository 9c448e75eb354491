// The replay tool end to end: the binary run on script files, its shots, transcripts,
// end lines and exit codes; shots and transcripts compared with an in-process run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/program_runner.h"

namespace {

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each test works in a folder of its own, so that tests may run side by side.
class ReplayTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::current_path() /
        ("replay_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  std::filesystem::path In(const std::string& name) const { return dir_ / name; }

  ToolRun Run(const std::string& arguments) const {
    std::string command = "cd '" + dir_.string() + "' && '" + REPLAY_TOOL + "' " + arguments +
                          " >tool.out 2>tool.err </dev/null";
    int status = std::system(command.c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(dir_ / "tool.out");
    run.err = ReadFile(dir_ / "tool.err");
    return run;
  }

  std::filesystem::path dir_;
};

uint32_t At(const PngPicture& picture, int x, int y) {
  return picture.rgb[static_cast<size_t>(y) * picture.width + x];
}

constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Blue = 0x0000AA;

TEST_F(ReplayTool, ShotAndTranscriptShowTheMenuAsTheProgramDrewIt) {
  const std::string script = "# move the highlight to Graphs\nkey Right\nshot menu.png\n";
  Write("menu.txt", script);
  ToolRun run = Run("--date 2024-03-05 --log log.txt menu.txt");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "replay: script ended\n");
  EXPECT_EQ(run.err, "");

  PngPicture shot;
  std::string why;
  ASSERT_TRUE(LoadPng(In("menu.png").string(), shot, why)) << why;
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  EXPECT_EQ(At(shot, 3, 18), Blue);    // Set data, no longer highlighted
  EXPECT_EQ(At(shot, 93, 18), White);  // Graphs, highlighted

  std::vector<std::string> log = Lines(ReadFile(In("log.txt")));
  auto has = [&](const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
  };
  EXPECT_TRUE(has("text 8 8 1 \"Set data\""));   // first drawn highlighted
  EXPECT_TRUE(has("text 8 8 15 \"Set data\""));  // then plain
  EXPECT_TRUE(has("text 106 8 1 \"Graphs\""));
  EXPECT_TRUE(has("text 555 8 15 \"3/5/24\""));  // the date button
  EXPECT_FALSE(log.empty() || log.back().rfind("exit", 0) == 0);

  // The same script in the test process leaves the same screen and the same transcript.
  ScriptRun inProcess = RunProgramScript("key Right\n");
  EXPECT_EQ(inProcess.end, RunEnd::ScriptEnded);
  EXPECT_EQ(inProcess.transcript, log);
  EXPECT_EQ(ScreenPicture().rgb, shot.rgb) << SaveActualScreen("replay_menu");
}

TEST_F(ReplayTool, ALowResolutionDisplayGivesASmallerTwoColourShot) {
  Write("cga.txt", "shot cga.png\n");
  ToolRun run = Run("--display cga cga.txt");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  PngPicture shot;
  std::string why;
  ASSERT_TRUE(LoadPng(In("cga.png").string(), shot, why)) << why;
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 200);
  bool twoColours = true;
  for (uint32_t rgb : shot.rgb) twoColours &= rgb == 0 || rgb == White;
  EXPECT_TRUE(twoColours);
  EXPECT_EQ(At(shot, 3, 12), White);  // the highlighted button
}

TEST_F(ReplayTool, WithoutAMouseAClickChoosesNothing) {
  Write("click.txt", "click 130 12\nwait 50\nshot click.png\n");
  ToolRun run = Run("--no-mouse click.txt");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  PngPicture shot;
  std::string why;
  ASSERT_TRUE(LoadPng(In("click.png").string(), shot, why)) << why;
  EXPECT_EQ(At(shot, 3, 18), White);  // Set data still highlighted
  EXPECT_EQ(At(shot, 93, 18), Blue);
}

TEST_F(ReplayTool, TheProgramEndingFirstEndsTheRunWithItsExitCode) {
  Write("quit.txt", "key Q\nkey a\n# not a line to deliver\nclick 1 1\n");
  ToolRun run = Run("--log log.txt quit.txt");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "replay: program ended (exit code 0), 2 lines not delivered\n");
  std::vector<std::string> log = Lines(ReadFile(In("log.txt")));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "exit 0");
}

TEST_F(ReplayTool, ABadScriptLineStopsTheRunBeforeItStarts) {
  Write("bad.txt", "key a\n\nwait 5\nfly away\nshot never.png\n");
  ToolRun run = Run("bad.txt");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("line 4"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("unknown command \"fly\""), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(In("never.png")));
}

TEST_F(ReplayTool, ACommandLineItCannotUseIsAnsweredWithTheUsage) {
  Write("s.txt", "");
  const char* wrong[] = {"",
                         "--bogus s.txt",
                         "s.txt s.txt",
                         "--display hercules s.txt",
                         "--date 2024-02-30 s.txt",
                         "--date 24-3-5 s.txt",
                         "--timeout 0 s.txt",
                         "--timeout s.txt",
                         "missing.txt"};
  for (const char* arguments : wrong) {
    ToolRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_NE(run.err.find("projectile-replay: "), std::string::npos) << arguments;
  }
  EXPECT_NE(Run("--bogus s.txt").err.find("usage: projectile-replay"), std::string::npos);
}

TEST_F(ReplayTool, PresetsTakeTheirValueInEitherFormAndABadOneIsNamed) {
  Write("data.txt", "key Enter\nwait 50\nshot data.png\n");
  ASSERT_EQ(Run("--mass=2 --model 1 --v0 ' 12.5' data.txt").exitCode, 0);
  const std::string joined = ReadFile(In("data.png"));
  ASSERT_EQ(Run("--mass 2 --model=1 --v0=12.5 data.txt").exitCode, 0);
  EXPECT_EQ(joined, ReadFile(In("data.png")));
  ASSERT_EQ(Run("data.txt").exitCode, 0);
  EXPECT_NE(joined, ReadFile(In("data.png")));

  const struct {
    const char* arguments;
    const char* complaint;
  } bad[] = {
      {"--mass heavy", "--mass: 'heavy' is not a number"},
      {"--dt=0x10", "--dt: '0x10' is not a number"},
      {"--damp 1e400", "--damp: '1e400' is not a number"},
      {"--x0 1e-400", "--x0: '1e-400' is not a number"},
      {"--v0 nan", "--v0: 'nan' is not a number"},
      {"--method 2.5", "--method: '2.5' is not a whole number"},
      {"--model 40000", "--model: '40000' is not a whole number"},
      {"--delay=", "--delay: '' is not a whole number"},
      {"--speed 3", "unknown option '--speed'"},
      {"--delay", "no value for '--delay'"},
  };
  for (const auto& c : bad) {
    ToolRun run = Run(std::string("data.txt ") + c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_EQ(run.err.rfind(std::string("projectile-replay: ") + c.complaint, 0), 0u)
        << c.arguments << ": " << run.err;
  }
}

// Shift+F12 at the start of a run with presets saves projectile-table's table of the same
// values; the names come from --date and the run's clock, so they are the same every time.
TEST_F(ReplayTool, PresetsGiveTheTableOfProjectileTable) {
  Write("save.txt", "wait 2000\nkey Shift+F12\nkey F12\nkey Alt+F12\nkey F11\n");
  const std::string presets = "--mass 0.5 --damp 0.02 --dt 0.1 --x0 2 --v0 15 --method 2 --model 1";
  // No such folder yet: a line on stderr for each key, and the run goes on to its end.
  ToolRun run = Run("--date 2026-12-25 --save-dir saves " + presets + " save.txt");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "replay: script ended\n");
  EXPECT_EQ(Lines(run.err),
            (std::vector<std::string>{
                "projectile-replay: cannot save the numbers in saves: No such file or directory",
                "projectile-replay: cannot save the picture in saves: No such file or directory"}));
  std::filesystem::create_directories(In("saves"));
  run = Run("--date 2026-12-25 --save-dir saves --log log.txt " + presets + " save.txt");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string csv = (In("saves") / "projectile-20261225-000001.csv").string();
  const std::string png = (In("saves") / "projectile-20261225-000001.png").string();
  EXPECT_EQ(run.out, "Saved " + csv + "\nSaved " + png + "\nreplay: script ended\n");
  std::string command =
      std::string(TABLE_TOOL) + " " + presets + " > '" + In("table.csv").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFile(In("table.csv")), ReadFile(csv));
  // Alt+F12 and F11 save nothing and reach no screen.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(In("saves")),
                          std::filesystem::directory_iterator()),
            2);
}

TEST_F(ReplayTool, HelpAndVersionGoToStandardOutput) {
  ToolRun help = Run("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("usage: projectile-replay", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  ToolRun version = Run("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("projectile-replay ", 0), 0u) << version.out;
  EXPECT_TRUE(version.out.size() > 18 && std::isdigit(static_cast<unsigned char>(version.out[18])))
      << version.out;
}

TEST_F(ReplayTool, ARunWithNoEndIsStoppedByTheTimeout) {
  Write("long.txt", "wait 1000000000\n");
  ToolRun run = Run("--timeout 1 long.txt");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out, "replay: no end after 1 s\n");
}

}  // namespace
