// projectile_replay.cpp - runs the program on the headless host from a script of keys,
// clicks and screen shots, exactly as `projectile` runs it in a window.
//
// Exit codes: 0 the script ended (or --help, --version); the program's own code when it
// ended first; 1 a shot, the transcript or standard output could not be written (the run
// goes on to its end, each failure said on standard error); 2 a wrong command line, a
// script that cannot be read, is too long or is bad; 3 no end within the wall-clock
// timeout, which also bounds reading the script and opening the transcript.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/exact.h"
#include "app/lab.h"
#include "app/main.h"
#include "app/measurements.h"
#include "app/options.h"
#include "app/screens.h"
#include "platform/hosts/headless/headless.h"
#include "platform/hosts/headless/script.h"
#include "platform/quoted.h"

namespace {

constexpr const char* Usage =
    "usage: projectile-replay [--display vga|cga|mcga|ega64] [--no-mouse] [--date YYYY-MM-DD]\n"
    "                         [--log FILE] [--timeout SECONDS] [--mass M] [--damp B] [--dt DT]\n"
    "                         [--x0 X] [--v0 V] [--method N] [--model N] [--delay N]\n"
    "                         [--save-dir DIR] [--exact] [--data FILE] SCRIPT\n";

constexpr const char* Help =
    "Runs the projectile program from a script of keys and clicks and saves screen shots.\n"
    "\n"
    "  --display KIND     the display the program finds: vga (default), cga, mcga, ega64\n"
    "  --no-mouse         no mouse driver answers\n"
    "  --date YYYY-MM-DD  the date the program sees (default: today)\n"
    "  --log FILE         a transcript: every text drawn, every sound, what is shown\n"
    "                     in words, the exit code\n"
    "  --timeout SECONDS  wall time allowed for the run (default 20)\n"
    "  --mass M, --damp B, --dt DT, --x0 X, --v0 V, --method N, --model N, --delay N\n"
    "                     the values the data and options screens start with\n"
    "  --exact            the exact solution in yellow under the numeric curves\n"
    "  --save-dir DIR     where the keys F12 and Shift+F12 save (default: the current\n"
    "                     folder), under names from --date and the run's clock\n"
    "  --data FILE        measurements (a table of t and x) that the program starts with,\n"
    "                     for its Lab data item and its graphs\n"
    "  --help, --version  this text, the version\n";

constexpr int WriteFailedExitCode = 1;
constexpr int UsageExitCode = 2;
constexpr int TimeoutExitCode = 3;

// The longest script read: far beyond any written by hand or by a program, and small
// enough to hold and parse in memory.
constexpr size_t MaxScriptBytes = 16u << 20;
constexpr size_t MaxScriptLines = 1000000;

struct Arguments {
  HeadlessOptions host;
  std::string scriptPath;
  std::string logPath;
  unsigned timeoutSeconds = 20;
};

Arguments Args;

// The watchdog's message, written before the run so that the signal handler only writes.
char TimeoutMessage[64];
size_t TimeoutMessageLength = 0;

bool WriteFailed = false;  // a shot, the transcript or standard output lost a write
bool LogFailed = false;    // the transcript did, and it was said

[[noreturn]] void Fail(const std::string& what, bool showUsage) {
  std::fprintf(stderr, "projectile-replay: %s\n", what.c_str());
  if (showUsage) std::fputs(Usage, stderr);
  std::exit(UsageExitCode);
}

bool ParseDisplay(std::string_view name, DisplayKind& kind) {
  if (name == "vga")
    kind = DisplayKind::Vga;
  else if (name == "cga")
    kind = DisplayKind::Cga;
  else if (name == "mcga")
    kind = DisplayKind::Mcga;
  else if (name == "ega64")
    kind = DisplayKind::Ega64;
  else
    return false;
  return true;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

bool ParseDate(std::string_view text, HeadlessOptions& host) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int parts[3] = {0, 0, 0};
  size_t starts[3] = {0, 5, 8};
  size_t lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      parts[p] = parts[p] * 10 + (text[i] - '0');
    }
  }
  if (parts[0] < 1 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 ||
      parts[2] > DaysInMonth(parts[0], parts[1]))
    return false;
  host.year = static_cast<uint16_t>(parts[0]);
  host.month = static_cast<uint16_t>(parts[1]);
  host.day = static_cast<uint16_t>(parts[2]);
  return true;
}

bool ParseSeconds(std::string_view text, unsigned& seconds) {
  if (text.empty() || text.size() > 6) return false;
  seconds = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    seconds = seconds * 10 + static_cast<unsigned>(c - '0');
  }
  return seconds > 0;
}

enum : int {
  DisplayOption = 1,
  NoMouseOption,
  DateOption,
  LogOption,
  TimeoutOption,
  HelpOption,
  VersionOption,
  ExactOption,
  SaveDirOption,
  DataOption,
};

// The tool's own options; the presets follow them.
constexpr CommandOption ToolOptions[] = {
    {"display", true, DisplayOption},  {"no-mouse", false, NoMouseOption},
    {"date", true, DateOption},        {"log", true, LogOption},
    {"timeout", true, TimeoutOption},  {"help", false, HelpOption},
    {"version", false, VersionOption}, {"exact", false, ExactOption},
    {"save-dir", true, SaveDirOption}, {"data", true, DataOption},
};
constexpr int ToolOptionCount = sizeof ToolOptions / sizeof ToolOptions[0];

// Standard output written and closed, or a line on standard error and exit code 1, so that
// --help into a full disk or a closed pipe is said.
[[noreturn]] void ExitAfterWriting() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || std::fclose(stdout) != 0) {
    std::fprintf(stderr, "projectile-replay: cannot write standard output: %s\n",
                 std::strerror(errno));
    std::exit(WriteFailedExitCode);
  }
  std::exit(0);
}

void TakeOption(int c, std::string_view value, Arguments& args) {
  std::string quoted = QuoteForMessage(value);
  switch (c) {
    case HelpOption:
      std::fputs(Usage, stdout);
      std::fputs(Help, stdout);
      ExitAfterWriting();
    case VersionOption:
      std::printf("projectile-replay %s\n", PROJECT_VERSION);
      ExitAfterWriting();
    case NoMouseOption:
      args.host.mouse = false;
      break;
    case DisplayOption:
      if (!ParseDisplay(value, args.host.display))
        Fail("unknown display " + quoted + " (vga, cga, mcga or ega64)", true);
      break;
    case DateOption:
      if (!ParseDate(value, args.host)) Fail("bad date " + quoted + " (YYYY-MM-DD)", true);
      break;
    case TimeoutOption:
      if (!ParseSeconds(value, args.timeoutSeconds))
        Fail("bad timeout " + quoted + " (a whole number of seconds, at least 1)", true);
      break;
    case ExactOption:
      ShowExactSolution();
      break;
    case SaveDirOption:
      if (value.empty()) Fail("--save-dir needs a folder's name", true);
      if (!SetSaveFolder(std::string(value).c_str()))
        Fail("--save-dir: the folder's name is too long", true);
      break;
    case DataOption: {
      // A table that cannot be read is said as the reader says it, alone on its line.
      char error[MeasurementErrorSize];
      if (!SetDataFile(std::string(value).c_str(), error, sizeof error)) {
        std::fprintf(stderr, "%s\n", error);
        std::exit(UsageExitCode);
      }
      break;
    }
    case LogOption:
      if (value.empty()) Fail("--log needs a file name", true);
      args.logPath = value;
      break;
    default:
      char message[200];
      if (!TakePresetOption(c, std::string(value).c_str(), message, sizeof message))
        Fail(message, true);
  }
}

Arguments ParseArguments(int argc, char** argv) {
  Arguments args;
  CommandOption options[ToolOptionCount + PresetCount];
  std::copy(ToolOptions, ToolOptions + ToolOptionCount, options);
  const int count = ToolOptionCount + PresetOptions(options + ToolOptionCount, true);
  CommandLine line{argc, argv};
  std::vector<const char*> scripts;
  char message[320];
  for (int c; (c = NextOption(line, options, count, message, sizeof message)) != EndOfOptions;) {
    if (c == OptionRefused) Fail(message, true);
    if (c == OperandWord)
      scripts.push_back(line.value);
    else
      TakeOption(c, line.value != nullptr ? line.value : "", args);
  }
  if (!PresetsFitTheirFields(message, sizeof message)) Fail(message, true);
  char refused[200];
  if (ExactCurves && ExactCurvesRefused(refused, sizeof refused))
    Fail(std::string("--exact ") + refused, true);
  if (scripts.empty()) Fail("no script given", true);
  if (scripts.size() > 1) Fail("more than one script given", true);
  args.scriptPath = scripts[0];
  return args;
}

[[noreturn]] void FailToRead(const std::string& path, const std::string& why) {
  Fail("cannot read " + QuoteName(path) + ": " + why, false);
}

const char* FileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

// A regular file or a pipe; nothing else is opened, so that no device is touched. A pipe's
// open waits for its writer; any other open does not wait, whatever the path has become.
int OpenScript(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) FailToRead(path, std::strerror(errno));
  bool pipe = S_ISFIFO(info.st_mode);
  if (!pipe && !S_ISREG(info.st_mode))
    FailToRead(path, std::string(FileKind(info.st_mode)) + ", not a regular file or a pipe");
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (pipe ? 0 : O_NONBLOCK));
  if (fd < 0) FailToRead(path, std::strerror(errno));
  if (fstat(fd, &info) != 0 || !(pipe ? S_ISFIFO(info.st_mode) : S_ISREG(info.st_mode)))
    FailToRead(path, "it changed while it was opened");
  return fd;
}

[[noreturn]] void FailTooLong(const std::string& path) {
  Fail(QuoteName(path) + ": script too long (more than " + std::to_string(MaxScriptBytes >> 20) +
           " MiB or " + std::to_string(MaxScriptLines) + " lines)",
       false);
}

size_t LineCount(const std::string& text) {
  auto newlines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  return newlines + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// Read as it comes, up to the limit: a pipe that never ends is stopped by the watchdog, one
// that floods by the limit.
std::string ReadScriptText(const std::string& path) {
  int fd = OpenScript(path);
  std::string text;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailToRead(path, std::strerror(errno));
    if (n == 0) break;
    if (text.size() + static_cast<size_t>(n) > MaxScriptBytes) FailTooLong(path);
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  if (LineCount(text) > MaxScriptLines) FailTooLong(path);
  return text;
}

Script ReadScript(const std::string& path) {
  Script script;
  ScriptError error;
  if (!ParseScript(ReadScriptText(path), script, error))
    Fail(QuoteName(path) + ": line " + std::to_string(error.line) + ": " + error.message, false);
  return script;
}

// One line on standard error for each write that failed; the exit code says so at the end.
void ReportFailedWrite(int line, const char* file, const char* why) {
  WriteFailed = true;
  LogFailed |= file == nullptr;
  if (file == nullptr)
    std::fprintf(stderr, "projectile-replay: cannot write %s: %s\n",
                 QuoteName(Args.logPath).c_str(), why);
  else
    std::fprintf(stderr, "projectile-replay: %s: line %d: cannot write %s: %s\n",
                 QuoteName(Args.scriptPath).c_str(), line, QuoteName(file).c_str(), why);
}

std::FILE* OpenLog(const std::string& path) {
  if (path.empty()) return nullptr;
  std::FILE* log = std::fopen(path.c_str(), "w");
  if (!log) Fail("cannot write " + QuoteName(path) + ": " + std::strerror(errno), false);
  // Line by line, so that a run stopped by the watchdog keeps its transcript so far.
  std::setvbuf(log, nullptr, _IOLBF, BUFSIZ);
  return log;
}

// The transcript's last lines may still wait in its buffer, or fail only at the close.
void CloseLog(std::FILE* log) {
  if (log != nullptr && std::fclose(log) != 0 && !LogFailed)
    ReportFailedWrite(0, nullptr, std::strerror(errno));
}

// The end line, which scripts read; a line that cannot be written is said on stderr.
[[gnu::format(printf, 1, 2)]] void SayEnd(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int written = std::vfprintf(stdout, format, arguments);
  va_end(arguments);
  if (written >= 0 && std::fflush(stdout) == 0 && !std::ferror(stdout) && std::fclose(stdout) == 0)
    return;
  WriteFailed = true;
  std::fprintf(stderr, "projectile-replay: cannot write standard output: %s\n",
               std::strerror(errno));
}

void OnTimeout(int) {
  ssize_t ignored = write(STDOUT_FILENO, TimeoutMessage, TimeoutMessageLength);
  (void)ignored;
  _exit(TimeoutExitCode);
}

// Wall time runs out even if the program never polls again: the alarm ends the process.
void StartWatchdog(unsigned seconds) {
  int n =
      std::snprintf(TimeoutMessage, sizeof TimeoutMessage, "replay: no end after %u s\n", seconds);
  TimeoutMessageLength = static_cast<size_t>(n);
  struct sigaction action {};
  action.sa_handler = OnTimeout;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  alarm(seconds);
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe on standard output is a failed write, said on standard error.
  signal(SIGPIPE, SIG_IGN);
  Args = ParseArguments(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  StartWatchdog(Args.timeoutSeconds);
  Script script = ReadScript(Args.scriptPath);
  std::FILE* log = OpenLog(Args.logPath);
  Args.host.transcript = log;
  Args.host.onWriteFailed = ReportFailedWrite;
  HeadlessOutcome outcome = RunScript(ProgramMain, script, Args.host);
  CloseLog(log);
  alarm(0);
  int exitCode = 0;
  if (outcome.end == RunEnd::ScriptEnded) {
    SayEnd("replay: script ended\n");
  } else {
    SayEnd("replay: program ended (exit code %d), %d lines not delivered\n", outcome.exitCode,
           outcome.undeliveredLines);
    exitCode = outcome.exitCode;
  }
  return WriteFailed ? WriteFailedExitCode : exitCode;
}
