// entry.cpp - main of the program users run: the projectile program on the window host,
// after its command line.
#include <getopt.h>

#include <cstdio>
#include <cstdlib>

#include "app/exact.h"
#include "app/main.h"
#include "app/options.h"
#include "platform/platform.h"

namespace {

constexpr const char* Usage =
    "usage: projectile [--mass M] [--damp B] [--dt DT] [--x0 X] [--v0 V] [--method N]\n"
    "                  [--model N] [--delay N] [--save-dir DIR] [--exact] [--verbose]\n"
    "                  [--speak] [--help] [--version]\n";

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
    "  --verbose     say on standard error how the window's services started (no sound\n"
    "                device found: the program runs silently)\n"
    "  --speak       say the menus, fields, messages, texts and results as they are\n"
    "                shown, through speech-dispatcher, as screen readers speak\n"
    "  --help, --version  this text, the version\n"
    "\n"
    "Keys, at any moment: F12 saves the picture as projectile-YYYYMMDD-HHMMSS.png,\n"
    "Shift+F12 the 200 points of the motion as a .csv table; F11 switches full screen.\n";

enum : int {
  HelpOption = 1,
  VersionOption,
  SaveDirOption,
  VerboseOption,
  ExactOption,
  SpeakOption
};

[[noreturn]] void Fail(const char* message) {
  std::fprintf(stderr, "projectile: %s\n", message);
  std::fputs(Usage, stderr);
  std::exit(2);
}

void ParseArguments(int argc, char** argv) {
  option options[PresetCount + 7] = {};  // the presets, six more, the zero entry
  int count = PresetLongOptions(options, true);
  options[count++] = option{"save-dir", required_argument, nullptr, SaveDirOption};
  options[count++] = option{"help", no_argument, nullptr, HelpOption};
  options[count++] = option{"version", no_argument, nullptr, VersionOption};
  options[count++] = option{"verbose", no_argument, nullptr, VerboseOption};
  options[count++] = option{"exact", no_argument, nullptr, ExactOption};
  options[count++] = option{"speak", no_argument, nullptr, SpeakOption};
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, ":", options, nullptr)) != -1;) {
    if (c == HelpOption) {
      std::fputs(Usage, stdout);
      std::fputs(Help, stdout);
      std::exit(0);
    }
    if (c == VerboseOption) {
      SetVerbose(true);
      continue;
    }
    if (c == VersionOption) {
      std::printf("projectile %s\n", PROJECT_VERSION);
      std::exit(0);
    }
    if (c == SpeakOption) {
      SetSpeaking(true);
      continue;
    }
    if (c == ExactOption) {
      ShowExactSolution();
      continue;
    }
    if (c == SaveDirOption) {
      if (!SetSaveFolder(optarg)) Fail("--save-dir: the folder's name is too long");
      continue;
    }
    char message[160];
    if (!TakePresetOption(c, argv, message, sizeof message)) Fail(message);
  }
  if (optind < argc) {
    char message[160];
    std::snprintf(message, sizeof message, "unexpected argument '%s'", argv[optind]);
    Fail(message);
  }
  char refused[200], message[220];
  if (ExactCurves && ExactCurvesRefused(refused, sizeof refused)) {
    std::snprintf(message, sizeof message, "--exact %s", refused);
    Fail(message);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ParseArguments(argc, argv);
  return RunProgram(ProgramMain);
}
