// F12 and Shift+F12 in the whole program: the picture saved is the screen of the moment
// before the message line says so, the numbers are projectile-table's table of the same
// values, neither key changes what the program does, names never repeat, and a folder that
// cannot be written is reported, there too, while the program goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdio_ext.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/program_runner.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/strip.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string TableOf(const std::string& arguments) {
  std::string table;
  FILE* pipe = popen((std::string(TABLE_TOOL) + " " + arguments).c_str(), "r");
  if (pipe == nullptr) return table;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) table.append(buffer, n);
  pclose(pipe);
  return table;
}

// Each test saves into a folder of its own.
class Saves : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::current_path() /
        ("saves_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    SetSaveFolder(dir_.c_str());
  }
  void TearDown() override { SetSaveFolder(""); }

  std::vector<std::string> Saved() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// The transcript without the lines of the saves.
std::vector<std::string> WithoutSaves(std::vector<std::string> lines) {
  std::erase_if(lines, [](const std::string& line) { return line.rfind("saved ", 0) == 0; });
  return lines;
}

PngPicture Load(const fs::path& path) {
  PngPicture picture;
  std::string why;
  EXPECT_TRUE(LoadPng(path.string(), picture, why)) << why;
  return picture;
}

// The message line of a 640 x 480 picture: rows 0 to 20, columns 0 to 638, all of which a
// message's box covers.
std::vector<uint32_t> MessageLine(const PngPicture& picture) {
  std::vector<uint32_t> line;
  for (int y = 0; y <= 20; ++y)
    for (int x = 0; x <= 638; ++x) line.push_back(picture.rgb[static_cast<size_t>(y) * 640 + x]);
  return line;
}

// The rest of the picture, below the top strip.
std::vector<uint32_t> BelowStrip(const PngPicture& picture) {
  return std::vector<uint32_t>(picture.rgb.begin() + 21 * 640, picture.rgb.end());
}

std::string MessageText;

// The message line that ShowMessage draws with the text, on any screen.
std::vector<uint32_t> MessageLineOf(const std::string& text) {
  MessageText = text;
  RunScriptText(
      [] {
        ResetToolkit();
        StartGraphics();
        ShowMessage(MessageText.c_str());
      },
      "");
  return MessageLine(ScreenPicture());
}

// F12 saves the screen of the moment before it; the message line then says "Saved NAME" for
// 3 seconds, over the picture, and gives the strip back exactly as it was.
TEST_F(Saves, F12SaysSavedOnTheMessageLineAndSavesTheScreenBeforeIt) {
  // Waits are in ticks of 0.5 ms: the notice stands for 6000.
  ScriptRun run = RunProgramScript("key G\nwait 3000\nshot " + (dir_ / "before.png").string() +
                                   "\nkey F12\nwait 10\nshot " + (dir_ / "during.png").string() +
                                   "\nwait 5900\nshot " + (dir_ / "still.png").string() +
                                   "\nwait 200\nshot " + (dir_ / "after.png").string() + "\n");
  ASSERT_TRUE(run.parsed) << run.error;
  const std::vector<std::string> names = Saved();
  ASSERT_EQ(5u, names.size());
  const std::string name = names[3];  // after, before, during, the save, still
  ASSERT_EQ(name.rfind("projectile-", 0), 0u) << name;
  EXPECT_EQ(run.transcript.back(), "saved " + name);
  const PngPicture before = Load(dir_ / "before.png");
  const PngPicture saved = Load(dir_ / name);
  const PngPicture during = Load(dir_ / "during.png");
  EXPECT_EQ(640, saved.width);
  EXPECT_EQ(480, saved.height);
  EXPECT_EQ(before.rgb, saved.rgb) << "the saved picture holds no message";
  EXPECT_EQ(MessageLine(during), MessageLineOf("Saved " + name));
  EXPECT_EQ(BelowStrip(during), BelowStrip(before));
  EXPECT_EQ(MessageLine(Load(dir_ / "still.png")), MessageLine(during));
  EXPECT_EQ(Load(dir_ / "after.png").rgb, before.rgb) << "the strip comes back as it was";
}

// The PNG's chunk of the given type, "" when it has none.
std::string PngChunk(const std::string& png, const std::string& type) {
  for (size_t at = 8; at + 12 <= png.size();) {
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(png[i])); };
    const uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    if (png.compare(at + 4, 4, type) == 0) return png.substr(at + 8, length);
    at += 12 + length;
  }
  return "";
}

// A saved picture is a palette PNG of the display's colours, four bits a pixel for sixteen
// and one for two, whose pixels read back as the screen shows them.
TEST_F(Saves, APictureIsAPalettePngOfTheDisplaysColours) {
  const struct {
    DisplayKind display;
    int depth;
    std::string palette;
  } cases[] = {
      {DisplayKind::Vga, 4,
       std::string("\x00\x00\x00\x00\x00\xAA\x00\xAA\x00\x00\xAA\xAA\xAA\x00\x00\xAA\x00\xAA"
                   "\xAA\x55\x00\xAA\xAA\xAA\x55\x55\x55\x55\x55\xFF\x55\xFF\x55\x55\xFF\xFF"
                   "\xFF\x55\x55\xFF\x55\xFF\xFF\xFF\x55\xFF\xFF\xFF",
                   48)},
      {DisplayKind::Cga, 1, std::string("\x00\x00\x00\xFF\xFF\xFF", 6)},
  };
  for (const auto& c : cases) {
    ScriptRunOptions options;
    options.display = c.display;
    const std::string path = (dir_ / "shot.png").string();
    ASSERT_TRUE(
        RunProgramScript("key G\nwait 3000\nkey m\nwait 50\nshot " + path + "\n", options).parsed);
    const std::string png = ReadFile(path);
    const std::string header = PngChunk(png, "IHDR");
    ASSERT_EQ(13u, header.size());
    EXPECT_EQ(c.depth, header[8]) << "bits a pixel";
    EXPECT_EQ(3, header[9]) << "colour type: palette";
    EXPECT_EQ(c.palette, PngChunk(png, "PLTE"));
    PngPicture saved;
    std::string why;
    ASSERT_TRUE(LoadPng(path, saved, why)) << why;
    EXPECT_EQ(ScreenPicture().rgb, saved.rgb);
  }
}

// Any other key would pause the animation until the next one; F12 and Shift+F12 in the
// middle of it, on the data and options screens, in measure mode, in help and in the menus
// leave the same run, picture and texts.
TEST_F(Saves, TheKeysChangeNothingTheProgramDoes) {
  const std::string script =
      "key S\nwait 50\n%\ntype 0.3\n%\nkey Enter\nwait 400\n%\nwait 3000\n%\nkey M\nwait 50\n"
      "%\nclick 100 300\nwait 50\nkey H\nwait 50\n%\nkey x\nwait 50\nkey R\nwait 50\n%\n"
      "key O\nwait 50\n%\nkey Enter\nwait 3000\n";
  auto with = [&](const std::string& keys) {
    std::string text;
    for (char c : script) text += c == '%' ? keys : std::string(1, c);
    return text;
  };
  ScriptRun plain = RunProgramScript(with("wait 20"));
  const PngPicture plainPicture = ScreenPicture();
  ScriptRun saving = RunProgramScript(with("key F12\nkey Shift+F12"));
  EXPECT_EQ(plain.transcript, WithoutSaves(saving.transcript));
  EXPECT_EQ(plainPicture.rgb, ScreenPicture().rgb);
  EXPECT_EQ(16u, Saved().size());
}

TEST_F(Saves, ShiftF12AfterTypedValuesSavesTheTableOfThoseValues) {
  // The options screen first: it would rebuild the data screen with its defaults.
  ScriptRun run = RunProgramScript(
      "key O\nwait 50\nkey Tab\ntype 1\nkey Enter\nwait 50\nkey S\nwait 50\n"
      "type 0.3   \ntype 0.1   \ntype 0.02  \ntype 5    \ntype -3   \nkey Enter\nwait 3000\n"
      "key Shift+F12\n");
  ASSERT_TRUE(run.parsed) << run.error;
  ASSERT_EQ(1u, Saved().size());
  const std::string expected = TableOf("--mass 0.3 --damp 0.1 --dt 0.02 --x0 5 --v0 -3 --model 1");
  const std::string saved = ReadFile(dir_ / Saved()[0]);
  EXPECT_TRUE(expected == saved) << "saved:\n"
                                 << saved.substr(0, 300) << "\nexpected:\n"
                                 << expected.substr(0, 300);
}

TEST_F(Saves, NamesNeverRepeatAndNoFileIsOverwritten) {
  std::ofstream(dir_ / "projectile-20240305-000000.png") << "a teacher's own file";
  ScriptRun run = RunProgramScript("key F12\nkey F12\nkey Shift+F12\n");
  EXPECT_EQ(Saved(), (std::vector<std::string>{
                         "projectile-20240305-000000-2.png", "projectile-20240305-000000-3.png",
                         "projectile-20240305-000000.csv", "projectile-20240305-000000.png"}));
  EXPECT_EQ("a teacher's own file", ReadFile(dir_ / "projectile-20240305-000000.png"));
}

// Saves are the user's files: readable by all, writable by the user alone, whatever umask
// would allow.
TEST_F(Saves, SavedFilesAreReadableByAllAndWritableByTheUserAlone) {
  const mode_t saved = umask(0);
  RunProgramScript("key F12\nkey Shift+F12\n");
  umask(saved);
  ASSERT_EQ(Saved().size(), 2u);
  for (const std::string& name : Saved()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fs::status(dir_ / name).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
  }
}

// The "Saved" line leaves at once, also where standard output is a pipe or a file (as under
// ctest), which holds it in its buffer otherwise: a script or a teacher reading the output
// of a program that goes on running sees each save as it is made.
TEST_F(Saves, TheSavedLineIsNotLeftInTheBuffer) {
  std::fflush(stdout);
  RunProgramScript("key F12\n");
  EXPECT_EQ(0u, __fpending(stdout));
  EXPECT_EQ(1u, Saved().size());
}

// A file where the folder should be: no save can be made there, whoever runs the test.
TEST_F(Saves, AFolderThatCannotBeWrittenBeepsAndTheProgramGoesOn) {
  const fs::path notFolder = dir_ / "not-a-folder";
  std::ofstream(notFolder) << "";
  SetSaveFolder(notFolder.c_str());
  ScriptRun plain = RunProgramScript("key G\nwait 3000\n");
  ::testing::internal::CaptureStderr();
  ScriptRun failing = RunProgramScript("key F12\nkey G\nkey Shift+F12\nwait 2980\n");
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(RunEnd::ScriptEnded, failing.end);
  EXPECT_NE(std::string::npos,
            errors.find("cannot save the picture in \"" + notFolder.string() + "\""))
      << errors;
  EXPECT_NE(std::string::npos, errors.find("cannot save the numbers in ")) << errors;
  EXPECT_EQ(2, std::count(errors.begin(), errors.end(), '\n')) << errors;
  std::vector<std::string> beeps = failing.transcript;
  std::erase_if(beeps, [](const std::string& line) { return line != "beep"; });
  EXPECT_EQ(2u, beeps.size());
  std::vector<std::string> rest = failing.transcript;
  std::erase(rest, std::string("beep"));
  EXPECT_EQ(plain.transcript, rest);
  EXPECT_EQ(1u, Saved().size());
}

// A save that fails says why, where a save says its name.
TEST_F(Saves, AFailedSaveSaysWhyOnTheMessageLine) {
  const fs::path notFolder = dir_ / "not-a-folder";
  std::ofstream(notFolder) << "";
  SetSaveFolder(notFolder.c_str());
  ::testing::internal::CaptureStderr();
  RunProgramScript("key F12\nwait 10\nshot " + (dir_ / "during.png").string() + "\n");
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(MessageLine(Load(dir_ / "during.png")),
            MessageLineOf(std::string("Not saved: ") + std::strerror(ENOTDIR)));
}

// An error that waits for an edit keeps the message line: the save is made, but says nothing
// there.
TEST_F(Saves, AWaitingFieldErrorKeepsTheMessageLine) {
  ScriptRun run = RunProgramScript("key S\nwait 50\ntype x\nkey Enter\nwait 500\nshot " +
                                   (dir_ / "before.png").string() + "\nkey F12\nwait 10\nshot " +
                                   (dir_ / "during.png").string() + "\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(3u, Saved().size());
  EXPECT_EQ(Load(dir_ / "during.png").rgb, Load(dir_ / "before.png").rgb);
}

// On the energy screen Shift+F12 saves the energy columns (with the exact ones under
// --exact), byte for byte as the table tool's --energy; after Plot the plain table again.
// The replay tool runs it, as --exact adds its columns for the rest of a process.
TEST_F(Saves, ShiftF12OnTheEnergyScreenSavesTheEnergyColumns) {
  const fs::path script = dir_ / "energy.txt";
  std::ofstream(script) << "key G\nwait 3000\nkey E\nwait 3000\nkey Shift+F12\n"
                           "key P\nwait 3000\nkey Shift+F12\n";
  for (const std::string exact : {"", "--exact "}) {
    SCOPED_TRACE(exact);
    const fs::path folder = dir_ / (exact.empty() ? "plain" : "exact");
    fs::create_directories(folder);
    const std::string replay = std::string(REPLAY_TOOL) + " " + exact + "--save-dir " +
                               folder.string() + " " + script.string() + " >/dev/null";
    ASSERT_EQ(0, std::system(replay.c_str()));
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(folder)) saved.push_back(entry.path());
    std::sort(saved.begin(), saved.end());
    ASSERT_EQ(2u, saved.size());
    const std::string energy = ReadFile(saved[0]);
    EXPECT_TRUE(TableOf(exact + "--energy") == energy) << energy.substr(0, 200);
    EXPECT_EQ(0u, energy.find(exact.empty() ? "i,t,x,v,a,e_kin,e_pot,e_total\n"
                                            : "i,t,x,v,a,x_exact,v_exact,x_error,v_error,e_kin,"
                                              "e_pot,e_total,e_total_exact,e_error\n"));
    EXPECT_TRUE(TableOf(exact) == ReadFile(saved[1])) << ReadFile(saved[1]).substr(0, 200);
  }
}

// The ticks of a run that were polls of a wait for input alone, one flag a tick.
std::vector<bool> InputOnlyTicks;

void NoteInputOnly(uint64_t) {
  InputOnlyTicks.push_back(InputOnlyWait());
}

// The notice goes at a tick of the poll clock, so the graph menu, a wait for input alone,
// keeps the clock going while one stands: the host would otherwise sleep with the notice
// shown until the next key.
TEST_F(Saves, TheGraphMenuWaitsForInputAloneOnlyOnceTheNoticeIsGone) {
  ScriptRunOptions options;
  options.onTick = NoteInputOnly;
  InputOnlyTicks.clear();
  ASSERT_TRUE(RunProgramScript("key G\nwait 3000\nkey F12\nwait 7000\n", options).parsed);
  const auto count = [](size_t from, size_t to) {
    return std::count(InputOnlyTicks.begin() + static_cast<std::ptrdiff_t>(from),
                      InputOnlyTicks.begin() + static_cast<std::ptrdiff_t>(to), true);
  };
  const size_t end = InputOnlyTicks.size();
  ASSERT_GT(end, 7000u);
  EXPECT_EQ(0, count(end - 6500, end - 1500)) << "while the notice stands";
  EXPECT_EQ(500, count(end - 500, end)) << "once it is gone";
}

}  // namespace
