// projectile_table.cpp - prints the 200 points of a motion as CSV.
//
// Starts from the program's defaults, lets the presets of the command line replace the
// parameters as the program itself does, computes the motion with the program's own
// SetInitialState and ComputeMotion on SimState and prints every point in the shortest form
// that reads back to the same double, so that two runs can be compared exactly.
#include <getopt.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/motion.h"
#include "app/options.h"
#include "app/table.h"

namespace {

const char* const Usage =
    "usage: projectile-table [--mass M] [--damp B] [--dt DT] [--x0 X] [--v0 V]"
    " [--method N] [--model N] [--help] [--version]\n";

enum : int { HelpOption = 1, VersionOption };

// What is wrong, then the usage, on stderr; exit code 2.
[[noreturn, gnu::format(printf, 1, 2)]] void Fail(const char* format, ...) {
  std::fputs("projectile-table: ", stderr);
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputs("\n", stderr);
  std::fputs(Usage, stderr);
  std::exit(2);
}

void TakeOption(int c, char** argv) {
  if (c == HelpOption) {
    std::fputs(Usage, stdout);
    std::exit(0);
  }
  if (c == VersionOption) {
    std::printf("projectile-table %s\n", PROJECT_VERSION);
    std::exit(0);
  }
  char message[160];
  if (!TakePresetOption(c, argv, message, sizeof message)) Fail("%s", message);
}

void ParseArguments(int argc, char** argv) {
  option options[PresetCount + 3] = {};
  int count = PresetLongOptions(options, false);
  options[count++] = option{"help", no_argument, nullptr, HelpOption};
  options[count++] = option{"version", no_argument, nullptr, VersionOption};
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, ":", options, nullptr)) != -1;) TakeOption(c, argv);
  if (optind < argc) Fail("unexpected argument '%s'", argv[optind]);
}

// Another method code computes nothing, which would print point 1 of this motion above
// points 2 to 200 of the default one.
void CheckMethod() {
  if (SimState.MethodCode < 1 || SimState.MethodCode > 3)
    Fail("--method: %d is not 1 (Euler), 2 (RK2) or 3 (RK4)", SimState.MethodCode);
}

}  // namespace

int main(int argc, char** argv) {
  ParseArguments(argc, argv);
  SetDefaults();
  ApplyPresets();
  CheckMethod();
  if (!WriteTable(stdout)) {
    std::perror("projectile-table: cannot write the table");
    return 1;
  }
  return 0;
}
