// F12 and Shift+F12 in the whole program: the picture saved is the shot of the same moment,
// the numbers are projectile-table's table of the same values, neither key changes what
// the program does, names never repeat, and a folder that cannot be written is reported
// while the program goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/program_runner.h"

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

TEST_F(Saves, F12SavesTheShotOfTheSameMoment) {
  ScriptRun run =
      RunProgramScript("key G\nwait 3000\nkey F12\nshot " + (dir_ / "shot.png").string() + "\n");
  ASSERT_TRUE(run.parsed) << run.error;
  ASSERT_EQ(Saved(), (std::vector<std::string>{"projectile-20240305-000001.png", "shot.png"}));
  PngPicture saved;
  PngPicture shot;
  std::string why;
  ASSERT_TRUE(LoadPng((dir_ / Saved()[0]).string(), saved, why)) << why;
  ASSERT_TRUE(LoadPng((dir_ / "shot.png").string(), shot, why)) << why;
  EXPECT_EQ(640, saved.width);
  EXPECT_EQ(480, saved.height);
  EXPECT_EQ(shot.rgb, saved.rgb);
  EXPECT_EQ(run.transcript.back(), "saved projectile-20240305-000001.png");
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
  EXPECT_NE(std::string::npos, errors.find("cannot save the picture in " + notFolder.string()))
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

}  // namespace
