// projectile_web.cpp - main of the web page: the projectile program on the web host. When
// it has ended (always with exit code 0), the page says so, and the program starts again in
// the same page when the user asks for it. The page hands the presets of its address
// (?v0=10&model=3) as the arguments --v0=10 --model=3; with a bad one the page says so
// above the canvas and the program starts on its defaults. exact=1 in the address draws the
// exact solution under the numeric curves, as --exact does (exact=0: not).
//
// A class's measurements come from the page as text (its "Open measurements" button, a file
// dropped onto the canvas, a table pasted into it): the page writes the text and its name
// into the buffers here and calls WebLoadMeasurements, which reads them as --data reads a
// file and says on the page's notice line what it read, or what is wrong.
#include <emscripten.h>
#include <getopt.h>

#include <cstdio>
#include <cstring>

#include "app/exact.h"
#include "app/lab.h"
#include "app/measurements.h"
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

constexpr int NameCapacity = 256;
char MeasurementName[NameCapacity];
// One byte more than a table may have, so that the reader sees a longer one is too long.
char MeasurementText[MaxMeasurementBytes + 1];

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* WebMeasurementName() {
  return MeasurementName;
}
extern "C" EMSCRIPTEN_KEEPALIVE char* WebMeasurementText() {
  return MeasurementText;
}
extern "C" EMSCRIPTEN_KEEPALIVE int WebMeasurementCapacity() {
  return static_cast<int>(sizeof MeasurementText);
}

// The page has written size bytes of a table (at most WebMeasurementCapacity) and its name.
extern "C" EMSCRIPTEN_KEEPALIVE void WebLoadMeasurements(int size) {
  MeasurementName[NameCapacity - 1] = '\0';
  if (size < 0 || size > WebMeasurementCapacity()) size = 0;
  char error[MeasurementErrorSize];
  if (!LoadMeasurementText(MeasurementName, MeasurementText, static_cast<size_t>(size), error,
                           sizeof error)) {
    WebShowNotice(error);
    return;
  }
  char notice[MeasurementErrorSize + 120];
  std::snprintf(notice, sizeof notice,
                "Read %s: %d measurements. The graphs show them; Lab data fits them.",
                MeasurementName, Measured.Count);
  WebShowNotice(notice);
}

int main(int argc, char** argv) {
  ReadPresets(argc, argv);
  for (;;) {
    RunProgram(ProgramMain);
    WebProgramEnded();
    WebWaitForRestart();
  }
}
