// projectile_web.cpp - main of the web page: the projectile program on the web host. When
// it has ended (always with exit code 0), the page says so, and the program starts again in
// the same page when the user asks for it. The page hands the presets of its address
// (?v0=10&model=3) as the arguments --v0=10 --model=3, checked as the command line checks
// them; with one the command line refuses the page says so above the canvas and the program
// starts on its defaults. exact=1 in the address draws the exact solution under the numeric
// curves, as --exact does (exact=0: not).
//
// The page's language comes first, as --lang=CODE, and only once the page has written that
// language's catalogue (the .mo file that msgfmt built, fetched by the page) into the
// buffer here and handed it over with WebUseCatalogue.
//
// A class's measurements come from the page as text (its "Open measurements" button, a file
// dropped onto the canvas, a table pasted into it): the page writes the text and its name
// into the buffers here and calls WebLoadMeasurements, which reads them as --data reads a
// file and says on the page's notice line what it read, or what is wrong.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/exact.h"
#include "app/lab.h"
#include "app/main.h"
#include "app/measurements.h"
#include "app/options.h"
#include "app/screens.h"
#include "platform/hosts/web/web_host.h"
#include "platform/language.h"
#include "platform/platform.h"
#include "platform/quoted.h"

namespace {

enum : int { ExactOption = 1 };

// The page's own option; the presets follow it.
constexpr CommandOption PageOptions[] = {{"exact", true, ExactOption}};
constexpr int PageOptionCount = sizeof PageOptions / sizeof PageOptions[0];

// exact=1 or exact=0 into wanted; false for another value, with what is wrong in message.
bool TakeExact(const char* value, bool& wanted, char* message, int size) {
  if (std::strcmp(value, "1") == 0 || std::strcmp(value, "0") == 0) {
    wanted = value[0] == '1';
    return true;
  }
  std::snprintf(message, static_cast<size_t>(size), Tr("exact: %s is not 1 or 0"),
                QuoteForMessage(value, '\'').c_str());
  return false;
}

// Every option read, then the checks of the command line: the presets fit their fields,
// and with exact=1 the motion has a meaning beside the exact solution. The exact curves
// are shown only when all of it stands, so that a refused address leaves the defaults.
bool TakePresets(int argc, char** argv, char* message, int size) {
  CommandOption options[PageOptionCount + PresetCount];
  std::copy(PageOptions, PageOptions + PageOptionCount, options);
  const int count = PageOptionCount + PresetOptions(options + PageOptionCount, true);
  CommandLine line{argc, argv};
  bool exact = false;
  for (int c; (c = NextOption(line, options, count, message, size)) != EndOfOptions;) {
    if (c == OptionRefused) return false;
    if (c == OperandWord) {
      std::snprintf(message, static_cast<size_t>(size), Tr("unexpected argument %s"),
                    QuoteForMessage(line.value, '\'').c_str());
      return false;
    }
    if (!(c == ExactOption ? TakeExact(line.value, exact, message, size)
                           : TakePresetOption(c, line.value, message, size)))
      return false;
  }
  if (!PresetsFitTheirFields(message, size)) return false;
  char refused[200];
  if (exact && ExactCurvesRefused(refused, sizeof refused)) {
    std::snprintf(message, static_cast<size_t>(size), "exact=1 %s", refused);
    return false;
  }
  if (exact) ShowExactSolution();
  return true;
}

void ReadPresets(int argc, char** argv) {
  char message[320] = "";
  if (TakePresets(argc, argv, message, sizeof message)) return;
  char notice[400];
  std::snprintf(notice, sizeof notice,
                Tr("The address's presets are not used (%s): the program starts on its defaults."),
                message);
  WebShowNotice(notice);
  ClearPresets();
}

constexpr int NameCapacity = 256;
char MeasurementName[NameCapacity];
// One byte more than a table may have, so that the reader sees a longer one is too long.
char MeasurementText[MaxMeasurementBytes + 1];

// Room for a catalogue four times the size of today's.
constexpr int CatalogueCapacity = 128 * 1024;
uint8_t CatalogueBytes[CatalogueCapacity];
char CatalogueCode[8];

// --lang=CODE as the first argument: the language whose catalogue the page has handed over.
// It is taken out, so that the presets follow as the command line has them.
void ReadLanguage(int& argc, char** argv) {
  const char* prefix = "--lang=";
  if (argc < 2 || std::strncmp(argv[1], prefix, std::strlen(prefix)) != 0) return;
  SetLanguage(argv[1] + std::strlen(prefix));
  for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
  --argc;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE uint8_t* WebCatalogue() {
  return CatalogueBytes;
}
extern "C" EMSCRIPTEN_KEEPALIVE char* WebCatalogueCode() {
  return CatalogueCode;
}
extern "C" EMSCRIPTEN_KEEPALIVE int WebCatalogueCapacity() {
  return CatalogueCapacity;
}
// The page has written size bytes of the catalogue of the language whose code it wrote; 1
// when they are one.
extern "C" EMSCRIPTEN_KEEPALIVE int WebUseCatalogue(int size) {
  CatalogueCode[sizeof CatalogueCode - 1] = '\0';
  if (size <= 0 || size > CatalogueCapacity) return 0;
  return UseCatalogue(CatalogueCode, CatalogueBytes, static_cast<size_t>(size)) ? 1 : 0;
}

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
                Tr("Read %s: %d measurements. The graphs show them; Lab data fits them."),
                MeasurementName, Measured.Count);
  WebShowNotice(notice);
}

int main(int argc, char** argv) {
  ReadLanguage(argc, argv);
  ReadPresets(argc, argv);
  for (;;) {
    RunNamedProgram<ProgramMain>();
    WebProgramEnded();
    WebWaitForRestart();
  }
}
