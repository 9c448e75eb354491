// saving.cpp - the folder, the name and the writing of a save. A name is taken by creating
// the file exclusively, so that no file is ever overwritten, not even one that appears
// between looking and writing.
#include "platform/hosts/files/saving.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host.h"
#include "platform/hosts/files/png_shot.h"
#include "platform/quoted.h"

namespace {

constexpr int MaxSuffix = 9999;  // -2 to -9999 within one second

bool IsFolder(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

constexpr size_t MaxUserDirsBytes = 64 * 1024;  // the file xdg-user-dirs writes is < 1 KiB

// The whole of a small regular file, or false: a file that is not regular (a FIFO, a
// device such as /dev/zero) or larger than the bound is not read at all, and opening never
// waits (O_NONBLOCK), so the lookup ends at once whatever the path names.
bool ReadSmallFile(const char* path, std::string& text) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool fits = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<uintmax_t>(info.st_size) <= MaxUserDirsBytes;
  text.clear();
  char block[4096];
  while (fits) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fits = n == 0;
      break;
    }
    text.append(block, static_cast<size_t>(n));
    fits = text.size() <= MaxUserDirsBytes;  // the file may have grown since fstat
  }
  close(fd);
  return fits;
}

size_t SkipBlanks(const std::string& line, size_t at) {
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  return at;
}

// The folder of one line XDG_PICTURES_DIR="$HOME/rest" or ="/absolute", blanks allowed
// around the name and the '=', a backslash taking the next character as it stands (\",
// \\, \$); false for any other line, and for a value without its closing quote.
bool PicturesLine(const std::string& line, const char* home, std::string& folder) {
  constexpr const char* Key = "XDG_PICTURES_DIR";
  size_t at = SkipBlanks(line, 0);
  if (line.compare(at, std::strlen(Key), Key) != 0) return false;
  at = SkipBlanks(line, at + std::strlen(Key));
  if (at >= line.size() || line[at] != '=') return false;
  at = SkipBlanks(line, at + 1);
  if (at >= line.size() || line[at] != '"') return false;
  ++at;
  std::string value;
  if (line.compare(at, 5, "$HOME") == 0 && at + 5 < line.size() &&
      (line[at + 5] == '/' || line[at + 5] == '"')) {
    value = home;
    at += 5;
  } else if (at >= line.size() || line[at] != '/') {
    return false;
  }
  for (; at < line.size() && line[at] != '"'; ++at) {
    if (line[at] == '\\' && at + 1 < line.size()) ++at;
    value += line[at];
  }
  if (at >= line.size()) return false;
  folder = value;
  return true;
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file, the last one given, as the shell
// that reads the file for xdg-user-dir takes it; lines of any length.
bool PicturesEntry(const char* file, const char* home, char* out, int size) {
  std::string text;
  if (!ReadSmallFile(file, text)) return false;
  std::string folder;
  bool found = false;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    found = PicturesLine(text.substr(start, end - start), home, folder) || found;
    start = end + 1;
  }
  return found && folder.find('\0') == std::string::npos &&
         std::snprintf(out, static_cast<size_t>(size), "%s", folder.c_str()) < size;
}

// The name with suffix 1 (none) or -suffix.
void NameFor(const SaveStamp& s, int suffix, bool numbers, char* out, int size) {
  char tail[16] = "";
  if (suffix > 1) std::snprintf(tail, sizeof tail, "-%d", suffix);
  std::snprintf(out, static_cast<size_t>(size), "projectile-%04d%02d%02d-%02d%02d%02d%s.%s", s.year,
                s.month, s.day, s.hour, s.minute, s.second, tail, numbers ? "csv" : "png");
}

// Creates the first free name in folder; -1 and errno when none could be created.
int CreateFree(const char* folder, const SaveStamp& stamp, bool numbers, SaveOutcome& outcome,
               std::string& path) {
  for (int suffix = 1; suffix <= MaxSuffix; ++suffix) {
    NameFor(stamp, suffix, numbers, outcome.name, sizeof outcome.name);
    path = std::string(folder) + "/" + outcome.name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The numbers or the picture, written into the file that was created for them.
bool WriteTo(int fd, bool numbers, std::string& why) {
  std::FILE* out = fdopen(fd, "w");
  if (out == nullptr) {
    why = std::strerror(errno);
    close(fd);
    return false;
  }
  errno = 0;
  bool written = false;
  if (numbers) {
    written = WriteNumbers(out);
    if (!written && errno != 0) why = std::strerror(errno);
  } else {
    const std::string failure = WriteScreenPng(out);
    written = failure.empty();
    if (!written) why = failure;
  }
  const bool closed = std::fclose(out) == 0;
  if (!closed && written) why = std::strerror(errno);
  return written && closed;
}

void Report(bool numbers, const char* folder, const char* why, SaveOutcome& outcome) {
  std::fprintf(stderr, "%s: cannot save the %s in %s: %s\n", program_invocation_short_name,
               numbers ? "numbers" : "picture", QuoteName(folder).c_str(), why);
  std::snprintf(outcome.why, sizeof outcome.why, "%s", why);
}

}  // namespace

void PicturesFolder(char* out, int size) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    std::snprintf(out, static_cast<size_t>(size), ".");
    return;
  }
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string dirs =
      (config != nullptr && config[0] == '/' ? std::string(config)
                                             : std::string(home) + "/.config") +
      "/user-dirs.dirs";
  if (PicturesEntry(dirs.c_str(), home, out, size) && IsFolder(out)) return;
  std::snprintf(out, static_cast<size_t>(size), "%s", home);
}

SaveOutcome SaveToFolder(bool numbers, const char* folder, const SaveStamp& stamp) {
  SaveOutcome outcome;
  if (numbers && !HasNumbersWriter()) {
    std::snprintf(outcome.why, sizeof outcome.why, "the program has no numbers to save");
    return outcome;
  }
  char full[PATH_MAX];
  if (realpath(folder[0] != '\0' ? folder : ".", full) == nullptr) {
    Report(numbers, folder, std::strerror(errno), outcome);
    return outcome;
  }
  std::string path;
  const int fd = CreateFree(full, stamp, numbers, outcome, path);
  if (fd < 0) {
    Report(numbers, full, std::strerror(errno), outcome);
    return outcome;
  }
  std::string why = "a write failed";
  outcome.saved = WriteTo(fd, numbers, why);
  if (!outcome.saved) {
    unlink(path.c_str());
    Report(numbers, full, why.c_str(), outcome);
    return outcome;
  }
  // The save stands when its line cannot be written (a closed pipe): said, not fatal.
  if (std::printf("Saved %s\n", path.c_str()) < 0 || std::fflush(stdout) != 0)
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", program_invocation_short_name,
                 std::strerror(errno));
  return outcome;
}

void SaveNotice(const SaveOutcome& outcome, char* out, int size) {
  if (outcome.saved)
    std::snprintf(out, static_cast<size_t>(size), "Saved %s", outcome.name);
  else
    std::snprintf(out, static_cast<size_t>(size), "Not saved: %s", outcome.why);
}
