// projectile_web.cpp - main of the web page: the projectile program on the web host. When
// it has ended (always with exit code 0), the page says so, and the program starts again in
// the same page when the user asks for it. The page hands the presets of its address
// (?v0=10&model=3) as the arguments --v0=10 --model=3; with a bad one the page says so
// above the canvas and the program starts on its defaults. exact=1 in the address draws the
// exact solution under the numeric curves, as --exact does (exact=0: not).
#include <getopt.h>

#include <cstdio>
#include <cstring>

#include "app/exact.h"
#include "app/main.h"
#include "app/options.h"
#include "platform/hosts/web/web_host.h"
#include "platform/platform.h"

namespace {

constexpr int ExactOption = 1;

// exact=1 or exact=0; false for another value, with what is wrong in message.
bool TakeExact(const char* value, char* message, int size) {
  if (std::strcmp(value, "1") == 0) ShowExactSolution();
  if (std::strcmp(value, "1") == 0 || std::strcmp(value, "0") == 0) return true;
  std::snprintf(message, static_cast<size_t>(size), "exact: '%s' is not 1 or 0", value);
  return false;
}

void ReadPresets(int argc, char** argv) {
  option options[PresetCount + 2] = {};
  const int count = PresetLongOptions(options, true);
  options[count] = option{"exact", required_argument, nullptr, ExactOption};
  opterr = 0;
  char message[160] = "";
  for (int c; (c = getopt_long(argc, argv, ":", options, nullptr)) != -1;) {
    if (c == ExactOption ? TakeExact(optarg, message, sizeof message)
                         : TakePresetOption(c, argv, message, sizeof message))
      continue;
    char notice[256];
    std::snprintf(notice, sizeof notice,
                  "The address's presets are not used (%s): the program starts on its "
                  "defaults.",
                  message);
    WebShowNotice(notice);
    ClearPresets();
    return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ReadPresets(argc, argv);
  for (;;) {
    RunProgram(ProgramMain);
    WebProgramEnded();
    WebWaitForRestart();
  }
}
