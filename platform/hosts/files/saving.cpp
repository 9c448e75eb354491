// saving.cpp - the folder, the name and the writing of a save. A name is taken by creating
// the file exclusively, so that no file is ever overwritten, not even one that appears
// between looking and writing.
#include "platform/hosts/files/saving.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host.h"
#include "platform/hosts/files/png_shot.h"

namespace {

constexpr int MaxSuffix = 9999;  // -2 to -9999 within one second

bool IsFolder(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: "$HOME/rest" or "/absolute".
bool PicturesEntry(const char* file, const char* home, char* out, int size) {
  std::FILE* in = std::fopen(file, "r");
  if (in == nullptr) return false;
  bool found = false;
  char line[PATH_MAX + 64];
  constexpr const char* Key = "XDG_PICTURES_DIR=\"";
  while (!found && std::fgets(line, sizeof line, in) != nullptr) {
    const char* value = std::strstr(line, Key);
    if (value != line) continue;
    value += std::strlen(Key);
    const char* end = std::strchr(value, '"');
    if (end == nullptr) continue;
    const std::string text(value, end);
    if (text.rfind("$HOME", 0) == 0 && (text.size() == 5 || text[5] == '/'))
      found = std::snprintf(out, static_cast<size_t>(size), "%s%s", home, text.c_str() + 5) < size;
    else if (!text.empty() && text[0] == '/')
      found = std::snprintf(out, static_cast<size_t>(size), "%s", text.c_str()) < size;
  }
  std::fclose(in);
  return found;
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
               numbers ? "numbers" : "picture", folder, why);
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
  std::printf("Saved %s\n", path.c_str());
  std::fflush(stdout);
  return outcome;
}

void SaveNotice(const SaveOutcome& outcome, char* out, int size) {
  if (outcome.saved)
    std::snprintf(out, static_cast<size_t>(size), "Saved %s", outcome.name);
  else
    std::snprintf(out, static_cast<size_t>(size), "Not saved: %s", outcome.why);
}
