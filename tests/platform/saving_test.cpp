// The default folder of the window's saves: the pictures folder of the user's
// user-dirs.dirs when it names one that exists, else the home folder.
#include "platform/hosts/files/saving.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// HOME and XDG_CONFIG_HOME for one test, put back afterwards.
class PicturesFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder a test: ctest runs them side by side.
    root_ = fs::current_path() /
            ("pictures_folder-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home" / ".config");
    fs::create_directories(root_ / "config");
    Keep("HOME", home_);
    Keep("XDG_CONFIG_HOME", config_);
    setenv("HOME", (root_ / "home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    Restore("HOME", home_);
    Restore("XDG_CONFIG_HOME", config_);
  }

  static void Keep(const char* name, std::string& value) {
    const char* now = getenv(name);
    value = now != nullptr ? std::string(1, '=') + now : "";
  }
  static void Restore(const char* name, const std::string& value) {
    if (value.empty())
      unsetenv(name);
    else
      setenv(name, value.c_str() + 1, 1);
  }

  std::string Found() const {
    char folder[4096];
    PicturesFolder(folder, sizeof folder);
    return folder;
  }

  fs::path root_;
  std::string home_;
  std::string config_;
};

TEST_F(PicturesFolderTest, TheUserDirsEntryWhenItsFolderExistsElseHome) {
  const std::string home = (root_ / "home").string();
  EXPECT_EQ(home, Found());  // no user-dirs.dirs

  std::ofstream(root_ / "home" / ".config" / "user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(home, Found());  // the folder it names does not exist
  fs::create_directories(root_ / "home" / "Bilder");
  EXPECT_EQ(home + "/Bilder", Found());

  // XDG_CONFIG_HOME moves the file; an absolute path is taken as it stands.
  fs::create_directories(root_ / "shared pictures");
  std::ofstream(root_ / "config" / "user-dirs.dirs")
      << "XDG_PICTURES_DIR=\"" << (root_ / "shared pictures").string() << "\"\n";
  setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  EXPECT_EQ((root_ / "shared pictures").string(), Found());

  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules have it.
  setenv("XDG_CONFIG_HOME", "config", 1);
  EXPECT_EQ(home + "/Bilder", Found());
}

// Whatever the path names, the lookup ends at once: what is not a small regular file is not
// read (a link to /dev/zero, a FIFO, which would block open() without O_NONBLOCK, a folder,
// a file past the bound), and the home folder is taken.
TEST_F(PicturesFolderTest, AUserDirsThatIsNoSmallRegularFileIsNotRead) {
  const std::string home = (root_ / "home").string();
  fs::create_directories(root_ / "home" / "Bilder");
  const fs::path dirs = root_ / "home" / ".config" / "user-dirs.dirs";
  const std::string entry = "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";

  fs::create_symlink("/dev/zero", dirs);
  EXPECT_EQ(home, Found());
  fs::remove(dirs);
  ASSERT_EQ(0, mkfifo(dirs.c_str(), 0600));
  EXPECT_EQ(home, Found());
  fs::remove(dirs);
  fs::create_directory(dirs);
  EXPECT_EQ(home, Found());
  fs::remove(dirs);
  std::ofstream(dirs) << "# " << std::string(70000, 'x') << "\n" << entry;
  EXPECT_EQ(home, Found());
  std::ofstream(dirs) << "# " << std::string(60000, 'x') << "\n" << entry;
  EXPECT_EQ(home + "/Bilder", Found());
  fs::remove(dirs);
  fs::create_symlink(root_ / "real-dirs", dirs);  // a link to a regular file is read
  std::ofstream(root_ / "real-dirs") << entry;
  EXPECT_EQ(home + "/Bilder", Found());
}

// Lines are read whole, however long, and their values as the shell reads them.
TEST_F(PicturesFolderTest, WholeLinesAndTheirEscapes) {
  const std::string home = (root_ / "home").string();
  const struct {
    const char* lines;
    const char* folder;  // made, under home
    const char* found;   // under home; nullptr: home itself
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "My \"Pics\"", "/My \"Pics\""},
      {"XDG_PICTURES_DIR=\"$HOME/back\\\\slash \\$x\"\n", "back\\slash $x", "/back\\slash $x"},
      {"  XDG_PICTURES_DIR = \"$HOME/Bilder\"", "Bilder", "/Bilder"},  // no newline at the end
      {"XDG_PICTURES_DIR=\"$HOME/First\"\nXDG_PICTURES_DIR=\"$HOME/Last\"\n", "Last", "/Last"},
      {"XDG_PICTURES_DIR=\"$HOME/Open\n", "Open", nullptr},  // no closing quote
      {"XDG_PICTURES_DIRS=\"$HOME/Other\"\n", "Other", nullptr},
      {"XDG_PICTURES_DIR=\"$HOMEsick\"\n", "sick", nullptr},
      {"XDG_PICTURES_DIR=\"relative\"\n", "relative", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    fs::create_directories(root_ / "home" / c.folder);
    std::ofstream(root_ / "home" / ".config" / "user-dirs.dirs") << c.lines;
    EXPECT_EQ(c.found != nullptr ? home + c.found : home, Found());
  }
  // A comment longer than any line buffer, whose tail looks like an entry, stays a comment,
  // wherever a buffer of about 4 KiB would have cut it.
  fs::create_directories(root_ / "home" / "Wrong");
  for (size_t pad = 4090; pad <= 4170; ++pad) {
    std::ofstream(root_ / "home" / ".config" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
        << "#" << std::string(pad, 'x') << "XDG_PICTURES_DIR=\"$HOME/Wrong\"\n";
    ASSERT_EQ(home + "/Bilder", Found()) << pad;
  }
}

}  // namespace
