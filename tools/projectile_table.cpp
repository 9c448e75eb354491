// projectile_table.cpp - prints the 200 points of a motion as CSV.
//
// Starts from the program's defaults, lets the presets of the command line replace the
// parameters as the program itself does, computes the motion with the program's own
// SetInitialState and ComputeMotion on SimState and prints every point in the shortest form
// that reads back to the same double, so that two runs can be compared exactly.
//
// Exit codes: 0 the table was written (also when its values are not finite: they are the
// motion of the values as typed, and a line on standard error names the first such point);
// 1 standard output could not be written; 2 a wrong command line.
#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The first point at which the motion leaves the finite doubles (a mass of 0, a time step
// so large that the time overflows), named on standard error; the table stays as computed.
void WarnOfFirstPointNotFinite() {
  for (int16_t i = 1; i <= PointCount; ++i) {
    const double values[] = {SimState.Times[i], SimState.Positions[i], SimState.Velocities[i],
                             SimState.Accelerations[i]};
    if (std::all_of(values, values + 4, [](double v) { return std::isfinite(v); })) continue;
    std::fprintf(stderr,
                 "projectile-table: the motion is not finite from point %d on "
                 "(t %g, x %g, v %g, a %g)\n",
                 i, values[0], values[1], values[2], values[3]);
    return;
  }
}

int OutputError = 0;  // errno of the first write to standard output that failed

// At every exit: standard output flushed and closed, so that a table or a help text cut
// short by a full disk or a closed pipe is said, not passed off as written.
void CloseStandardOutput() {
  bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (!flushed && OutputError == 0) OutputError = errno;
  if (std::fclose(stdout) != 0 && OutputError == 0) OutputError = errno;
  if (flushed && OutputError == 0) return;
  std::fprintf(stderr, "projectile-table: cannot write standard output: %s\n",
               std::strerror(OutputError));
  _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  std::atexit(CloseStandardOutput);
  ParseArguments(argc, argv);
  SetDefaults();
  ApplyPresets();
  CheckMethod();
  WarnOfFirstPointNotFinite();
  // A failed write is said when standard output is closed at the exit.
  if (!WriteTable(stdout) && OutputError == 0) OutputError = errno;
  return 0;
}
