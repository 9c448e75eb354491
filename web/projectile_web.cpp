// projectile_web.cpp - main of the web page: the projectile program on the web host. When
// it has ended (always with exit code 0), the page says so, and the program starts again in
// the same page when the user asks for it. The page hands the presets of its address
// (?v0=10&model=3) as the arguments --v0=10 --model=3; with a bad one the page says so
// above the canvas and the program starts on its defaults.
#include <getopt.h>

#include <cstdio>

#include "app/main.h"
#include "app/options.h"
#include "platform/hosts/web/web_host.h"
#include "platform/platform.h"

namespace {

void ReadPresets(int argc, char** argv) {
  option options[PresetCount + 1] = {};
  PresetLongOptions(options, true);
  opterr = 0;
  char message[160] = "";
  for (int c; (c = getopt_long(argc, argv, ":", options, nullptr)) != -1;) {
    if (TakePresetOption(c, argv, message, sizeof message)) continue;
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
