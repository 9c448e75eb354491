// The replay tool end to end: the binary run on script files, its shots, transcripts,
// end lines and exit codes; shots and transcripts compared with an in-process run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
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

  // Standard input may come from a shell command through a pipe, standard output may go
  // elsewhere.
  ToolRun Run(const std::string& arguments, const std::string& pipeFrom = "",
              const std::string& output = "tool.out") const {
    std::string input = pipeFrom.empty() ? " </dev/null" : "";
    std::string pipe = pipeFrom.empty() ? "" : pipeFrom + " | ";
    std::string command = "cd '" + dir_.string() + "' && : >tool.out && " + pipe + "'" +
                          REPLAY_TOOL + "' " + arguments + " >" + output + " 2>tool.err" + input;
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

TEST_F(ReplayTool, ALowResolutionDisplayGivesASmallerTwoColorShot) {
  Write("cga.txt", "shot cga.png\n");
  ToolRun run = Run("--display cga cga.txt");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  PngPicture shot;
  std::string why;
  ASSERT_TRUE(LoadPng(In("cga.png").string(), shot, why)) << why;
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 200);
  bool twoColors = true;
  for (uint32_t rgb : shot.rgb) twoColors &= rgb == 0 || rgb == White;
  EXPECT_TRUE(twoColors);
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
  // The table tool's options and the window's are not the replay tool's: each is named.
  for (const char* option : {"--convergence", "--plot", "--verbose"}) {
    ToolRun run = Run(std::string(option) + (option[2] == 'p' ? " x.png" : "") + " s.txt");
    EXPECT_EQ(run.exitCode, 2) << option;
    EXPECT_NE(run.err.find(option), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(In("x.png")));
  }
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
      {"--ma 5", "unknown option '--ma' (options are taken by their whole names: --mass)"},
      {"--save-dir=", "--save-dir needs a folder's name"},
      {"--v0 1234567", "--v0: '1234567' is wider than its field on the data screen"},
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
  EXPECT_EQ(
      Lines(run.err),
      (std::vector<std::string>{
          "projectile-replay: cannot save the numbers in \"saves\": No such file or directory",
          "projectile-replay: cannot save the picture in \"saves\": No such file or directory"}));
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

struct BadScriptCase {
  const char* what;
  const char* arguments;
  const char* pipeFrom;  // a shell command that feeds standard input; "": none
  int exitCode;
  const char* complaint;  // found in standard error
};

// A script is a regular file or a pipe, read under the timeout and up to its limit; what is
// none of these, cannot be read or is too long is refused at once with the reason.
TEST_F(ReplayTool, AScriptThatIsNoFileOrTooLongIsRefusedWithTheReason) {
  std::filesystem::create_directories(In("folder"));
  Write("long.txt", std::string((16 << 20) + 1, '#'));
  Write("many.txt", std::string(1000001, '\n'));
  // At the bounds exactly, and a last line without its newline counted as a line.
  Write("full.txt", std::string((16 << 20) - 1, '#') + "\n");
  Write("million.txt", std::string(1000000, '\n'));
  Write("million-open.txt", std::string(999999, '\n') + "#");
  Write("million-and-open.txt", std::string(1000000, '\n') + "#");
  Write("hidden.txt", "key a\n");
  std::filesystem::permissions(In("hidden.txt"), std::filesystem::perms::none);
  Write("bom.txt", "\xEF\xBB\xBFkey a\n");
  Write("bigkey.txt", "key " + std::string(1 << 20, 'k') + "\n");
  ASSERT_EQ(std::system(("mkfifo '" + In("fifo").string() + "'").c_str()), 0);
  const BadScriptCase cases[] = {
      {"a folder", "folder", "", 2, "\"folder\": a directory, not a regular file or a pipe"},
      {"a device", "/dev/zero", "", 2,
       "\"/dev/zero\": a character device, not a regular file or a pipe"},
      {"missing", "missing.txt", "", 2, "\"missing.txt\": No such file or directory"},
      {"unreadable", "hidden.txt", "", 2, "\"hidden.txt\": Permission denied"},
      {"over 16 MiB", "long.txt", "", 2,
       "\"long.txt\": script too long (more than 16 MiB or 1000000 lines)\n"},
      {"16 MiB", "full.txt", "", 0, ""},
      {"a million lines", "million.txt", "", 0, ""},
      {"a million lines, the last without its newline", "million-open.txt", "", 0, ""},
      {"a line after a million", "million-and-open.txt", "", 2,
       "\"million-and-open.txt\": script too long"},
      {"over a million lines", "many.txt", "", 2, "\"many.txt\": script too long"},
      {"a flood through a pipe", "/dev/stdin", "cat /dev/zero", 2,
       "\"/dev/stdin\": script too long"},
      {"a pipe held open", "--timeout 1 /dev/stdin", "{ sleep 4 & }", 3, ""},
      {"a pipe no one writes", "--timeout 1 fifo", "", 3, ""},
      {"a long key name", "bigkey.txt", "", 2, "unknown key \"kkkkk"},
      {"a script through a pipe", "/dev/stdin", "printf 'key a\\n'", 0, ""},
      {"a byte-order mark", "bom.txt", "", 0, ""},
  };
  for (const BadScriptCase& c : cases) {
    if (std::string(c.what) == "unreadable" && geteuid() == 0) continue;  // root reads it
    SCOPED_TRACE(c.what);
    auto started = std::chrono::steady_clock::now();
    ToolRun run = Run(c.arguments, c.pipeFrom);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.complaint), std::string::npos) << run.err;
    EXPECT_LT(run.err.size(), 300u);  // one line, however long the script's
    EXPECT_LT(seconds, 3.0);          // not the pipe's 4 s
    const char* ends[] = {"replay: script ended\n", "", "", "replay: no end after 1 s\n"};
    EXPECT_EQ(run.out, ends[c.exitCode]);
  }
}

struct FailedWriteCase {
  const char* what;
  const char* arguments;
  const char* output;     // where standard output goes
  const char* complaint;  // the one line on standard error
};

// A write that fails is said in one line, the run goes on to its end (the later shot is
// written), and the exit code is 1. A device is never removed for a failed shot.
TEST_F(ReplayTool, AFailedWriteIsSaidAndEndsTheRunWithExitCode1) {
  std::filesystem::create_directories(In("folder"));
  Write("shot.txt", "key a\nshot /dev/full\nshot folder\nshot no/such.png\nshot after.png\n");
  Write("plain.txt", "key a\nshot after.png\n");
  const FailedWriteCase cases[] = {
      {"a full disk for the transcript", "--log /dev/full plain.txt", "tool.out",
       "projectile-replay: cannot write \"/dev/full\": No space left on device\n"},
      {"a full disk for standard output", "plain.txt", "/dev/full",
       "projectile-replay: cannot write standard output: No space left on device\n"},
      {"shots that cannot be written", "shot.txt", "tool.out",
       "projectile-replay: \"shot.txt\": line 2: cannot write \"/dev/full\": No space left on "
       "device\n"
       "projectile-replay: \"shot.txt\": line 3: cannot write \"folder\": Is a directory\n"
       "projectile-replay: \"shot.txt\": line 4: cannot write \"no/such.png\": No such file or "
       "directory\n"},
  };
  for (const FailedWriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(In("after.png"));
    ToolRun run = Run(c.arguments, "", c.output);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.complaint);
    EXPECT_EQ(run.out, std::string(c.output) == "tool.out" ? "replay: script ended\n" : "");
    EXPECT_TRUE(std::filesystem::exists(In("after.png")));
    EXPECT_FALSE(std::filesystem::exists(In("no")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  }
}

// A save that fails in the middle of its write (the file size limit reached) is said and
// leaves no file behind; the run goes on.
TEST_F(ReplayTool, ASaveCutShortIsSaidAndRemoved) {
  Write("save.txt", "key Shift+F12\nkey F12\nkey a\n");
  std::filesystem::create_directories(In("saves"));
  const std::string command = "cd '" + dir_.string() + "' && (trap '' XFSZ; ulimit -f 4; '" +
                              REPLAY_TOOL + "' --save-dir saves save.txt >tool.out 2>tool.err)";
  ASSERT_NE(std::system(command.c_str()), -1);
  ToolRun run;
  run.out = ReadFile(In("tool.out"));
  run.err = ReadFile(In("tool.err"));
  EXPECT_NE(run.err.find("cannot save the numbers in "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("cannot save the picture in "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("Saved"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::is_empty(In("saves")));
}

TEST_F(ReplayTool, ARunWithNoEndIsStoppedByTheTimeout) {
  Write("long.txt", "wait 1000000000\n");
  ToolRun run = Run("--timeout 1 long.txt");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out, "replay: no end after 1 s\n");
}

// The scripts kept with the sources, run in this process so that every drawing is watched
// for the mouse cursor being shown (RunScriptText fails the test then).
TEST_F(ReplayTool, TheRepositorysScriptsRunToTheirEnd) {
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::create_directories(dir_ / "docs");
  std::filesystem::current_path(dir_);
  for (const char* name : {"docs/screenshot.txt", "tests/program/help_measure_tour.txt"}) {
    SCOPED_TRACE(name);
    ScriptRun run = RunProgramScript(ReadFile(std::string(SOURCE_DIR) + "/" + name));
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_TRUE(run.error.empty()) << run.error;
  }
  std::filesystem::current_path(here);
}

}  // namespace
