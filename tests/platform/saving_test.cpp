// The default folder of the window's saves: the pictures folder of the user's
// user-dirs.dirs when it names one that exists, else the home folder.
#include "platform/hosts/files/saving.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// HOME and XDG_CONFIG_HOME for one test, put back afterwards.
class PicturesFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::current_path() / "pictures_folder";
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

}  // namespace
