// entry.cpp - main of the program users run: the projectile program on the window host,
// after its command line.
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/exact.h"
#include "app/lab.h"
#include "app/main.h"
#include "app/measurements.h"
#include "app/options.h"
#include "app/screens.h"
#include "platform/platform.h"
#include "platform/quoted.h"

namespace {

// Turns the command line into settings and then runs the program in its window. ParseArguments
// takes the options from left to right and TakeOption applies each as it is met; checks that
// depend on several options together wait until all are read. A refused option or value ends the
// process with exit code 2, a failed write of the help or version text with 1, both before
// RunProgram is called.
constexpr const char* Usage =
    "usage: projectile [--mass M] [--damp B] [--dt DT] [--x0 X] [--v0 V] [--method N]\n"
    "                  [--model N] [--delay N] [--save-dir DIR] [--exact] [--verbose]\n"
    "                  [--data FILE] [--speak] [--help] [--version]\n";

// Printed straight after Usage. The defaults quoted here are plain text, so a default changed
// elsewhere has to be changed here by hand.
constexpr const char* Help =
    "Motion of a 1-D projectile with air resistance, in a window.\n"
    "\n"
    "The values the data and options screens start with, in place of the defaults:\n"
    "  --mass M      the mass, kg (default 0.14)\n"
    "  --damp B      the resistance coefficient (default 0)\n"
    "  --dt DT       the time step, s (default 0.05)\n"
    "  --x0 X        the initial position, m (default 0)\n"
    "  --v0 V        the initial velocity, m/s, positive upward (default 40)\n"
    "  --method N    1 Euler, 2 RK2, 3 RK4 (default 3)\n"
    "  --model N     1 viscous, 2 friction, 3 Newton drag, 4 user defined (default 3)\n"
    "  --delay N     the animation's delay (default 10)\n"
    "\n"
    "  --save-dir DIR  where F12 and Shift+F12 save (default: the pictures folder of\n"
    "                  xdg-user-dir, else the home folder)\n"
    "  --exact       the exact solution in yellow under the numeric curves; Shift+F12\n"
    "                then saves its columns too\n"
    "  --data FILE   measurements of a class (a table of t and x, as video-analysis and\n"
    "                sensor programs export it) for the Lab data item and the graphs\n"
    "  --verbose     say on standard error how the window's services started (no sound\n"
    "                device found: the program runs silently)\n"
    "  --speak       say the menus, fields, messages, texts and results as they are\n"
    "                shown, through speech-dispatcher, as screen readers speak\n"
    "  --help, --version  this text, the version\n"
    "\n"
    "Keys, at any moment: F12 saves the picture as projectile-YYYYMMDD-HHMMSS.png,\n"
    "Shift+F12 the 200 points of the motion as a .csv table; F11 switches full screen.\n";

// The codes that NextOption hands back for ProgramOptions. A code without a case of its own in
// TakeOption goes on to TakePresetOption, so these must stay distinct from the codes of the
// presets.
enum : int {
  HelpOption = 1,
  VersionOption,
  SaveDirOption,
  VerboseOption,
  ExactOption,
  SpeakOption,
  DataOption,
};

// The program's own options; the presets follow them.
constexpr CommandOption ProgramOptions[] = {
    {"save-dir", true, SaveDirOption}, {"help", false, HelpOption},
    {"version", false, VersionOption}, {"verbose", false, VerboseOption},
    {"exact", false, ExactOption},     {"speak", false, SpeakOption},
    {"data", true, DataOption},
};
constexpr int ProgramOptionCount = sizeof ProgramOptions / sizeof ProgramOptions[0];

[[noreturn]] void Fail(const char* message) {
  std::fprintf(stderr, "projectile: %s\n", message);
  std::fputs(Usage, stderr);
  std::exit(2);
}

// Standard output written and closed, or a line on standard error and exit code 1, so that
// --help into a full disk or a closed pipe is said.
[[noreturn]] void ExitAfterWriting() {
  // Output is buffered, so a full disk may show only at the flush or the close; ferror catches a
  // write that failed earlier. With SIGPIPE ignored in main, a closed pipe arrives here as a
  // failed write too.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || std::fclose(stdout) != 0) {
    std::fprintf(stderr, "projectile: cannot write standard output: %s\n", std::strerror(errno));
    std::exit(1);
  }
  std::exit(0);
}

// Measurements that cannot be read end the program with the reader's line, alone.
void TakeDataFile(const char* path) {
  char error[MeasurementErrorSize];
  if (SetDataFile(path, error, sizeof error)) return;
  std::fprintf(stderr, "%s\n", error);
  std::exit(2);
}

// Options take effect at once: --help or --version ends the program before any later argument is
// looked at. Their cases need no break, because ExitAfterWriting does not return.
void TakeOption(int c, const char* value) {
  char message[200];
  switch (c) {
    case HelpOption:
      std::fputs(Usage, stdout);
      std::fputs(Help, stdout);
      ExitAfterWriting();
    case VersionOption:
      std::printf("projectile %s\n", PROJECT_VERSION);
      ExitAfterWriting();
    case VerboseOption:
      SetVerbose(true);
      return;
    case SpeakOption:
      SetSpeaking(true);
      return;
    case ExactOption:
      ShowExactSolution();
      return;
    case DataOption:
      TakeDataFile(value);
      return;
    case SaveDirOption:
      if (*value == '\0') Fail("--save-dir needs a folder's name");
      if (!SetSaveFolder(value)) Fail("--save-dir: the folder's name is too long");
      return;
    default:
      // The presets report a refusal by writing its reason into message, which Fail prints above
      // the usage text.
      if (!TakePresetOption(c, value, message, sizeof message)) Fail(message);
  }
}

void ParseArguments(int argc, char** argv) {
  // Room for the program's own options and all presets. PresetOptions writes its entries right
  // behind the copied ones and returns how many it wrote, so count covers just the filled part of
  // the array.
  CommandOption options[ProgramOptionCount + PresetCount];
  std::copy(ProgramOptions, ProgramOptions + ProgramOptionCount, options);
  const int count = ProgramOptionCount + PresetOptions(options + ProgramOptionCount, true);
  CommandLine line{argc, argv};
  char message[320];
  for (int c; (c = NextOption(line, options, count, message, sizeof message)) != EndOfOptions;) {
    // On a refusal NextOption has already put the reason into message; for a stray word the text
    // is built here from line.value.
    if (c == OptionRefused) Fail(message);
    if (c == OperandWord) {
      std::snprintf(message, sizeof message, "unexpected argument %s",
                    QuoteForMessage(line.value, '\'').c_str());
      Fail(message);
    }
    TakeOption(c, line.value);
  }
  // Runs after the loop so that the presets are judged together, whatever order they were given
  // in.
  if (!PresetsFitTheirFields(message, sizeof message)) Fail(message);
  char refused[200];
  // --exact may stand before the --mass or --model that rules it out, so it is checked last.
  // ExactCurvesRefused loads the defaults and presets into SimState and tests those; a mass of 0
  // would give a message starting "--exact needs a mass other than 0".
  if (ExactCurves && ExactCurvesRefused(refused, sizeof refused)) {
    // The reason needs a buffer of its own, since snprintf must not read from the array it is
    // writing to.
    std::snprintf(message, sizeof message, "--exact %s", refused);
    Fail(message);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe on standard output (the "Saved" lines) does not end the program.
  signal(SIGPIPE, SIG_IGN);
  ParseArguments(argc, argv);
  return RunProgram(ProgramMain);
}
