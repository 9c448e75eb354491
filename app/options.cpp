// options.cpp - the table of presets, filled once at start from the command line.
#include "app/options.h"

#include <getopt.h>

#include <cstdio>

#include "app/motion.h"
#include "app/numbers.h"

namespace {

struct Preset {
  const char* name;
  double SimulationState::*real;  // the field a real preset sets, or nullptr
  int16_t SimulationState::*whole;
  bool given;
  double realValue;
  int16_t wholeValue;
  char text[ShortestRealLength + 1];
};

Preset Presets[PresetCount] = {
    {"mass", &SimulationState::Mass, nullptr, false, 0, 0, ""},
    {"damp", &SimulationState::DampCoef, nullptr, false, 0, 0, ""},
    {"dt", &SimulationState::TimeStep, nullptr, false, 0, 0, ""},
    {"x0", &SimulationState::X0, nullptr, false, 0, 0, ""},
    {"v0", &SimulationState::V0, nullptr, false, 0, 0, ""},
    {"method", nullptr, &SimulationState::MethodCode, false, 0, 0, ""},
    {"model", nullptr, &SimulationState::ModelCode, false, 0, 0, ""},
    {"delay", nullptr, &SimulationState::PlotDelay, false, 0, 0, ""},
};

constexpr int PresetOptionValue = 0x100;

bool Valid(int k) {
  return k >= 0 && k < PresetCount;
}

}  // namespace

int PresetLongOptions(option* options, bool withDelay) {
  int count = 0;
  for (int16_t k = 0; k < PresetCount; ++k) {
    if (k == DelayPreset && !withDelay) continue;
    options[count++] = option{Presets[k].name, required_argument, nullptr, PresetOptionValue + k};
  }
  return count;
}

bool IsPresetOption(int c, PresetIndex k) {
  return Valid(k) && c == PresetOptionValue + k;
}

bool SetPreset(PresetIndex k, const char* text) {
  if (!Valid(k)) return false;
  Preset& preset = Presets[k];
  if (preset.real != nullptr) {
    if (!ParseReal(text, preset.realValue)) return false;
    preset.text[FormatShortest(preset.realValue, preset.text)] = '\0';
  } else if (!ParseWhole(text, preset.wholeValue)) {
    return false;
  }
  preset.given = true;
  return true;
}

// getopt_long has returned '?' or ':' for the word before optind.
void DescribeOptionError(int c, char** argv, char* message, int size) {
  const char* word = optind > 0 ? argv[optind - 1] : "";
  const char* what = "unknown option";
  if (c == ':')
    what = "no value for";
  else if (optopt != 0)
    what = "no value allowed in";
  std::snprintf(message, static_cast<size_t>(size), "%s '%s'", what, word);
}

bool TakePresetOption(int c, char** argv, char* message, int size) {
  if (size <= 0) return false;
  if (!Valid(c - PresetOptionValue)) {
    DescribeOptionError(c, argv, message, size);
    return false;
  }
  const Preset& preset = Presets[c - PresetOptionValue];
  if (SetPreset(static_cast<PresetIndex>(c - PresetOptionValue), optarg)) return true;
  const char* complaint =
      preset.whole != nullptr ? "is not a whole number from -32768 to 32767" : "is not a number";
  std::snprintf(message, static_cast<size_t>(size), "--%s: '%s' %s", preset.name, optarg,
                complaint);
  return false;
}

void ClearPresets() {
  for (Preset& preset : Presets) preset.given = false;
}

const char* PresetText(PresetIndex k) {
  if (!Valid(k) || !Presets[k].given || Presets[k].real == nullptr) return nullptr;
  return Presets[k].text;
}

void ApplyPresets() {
  bool any = false;
  for (const Preset& preset : Presets) {
    if (!preset.given) continue;
    any = true;
    if (preset.real != nullptr)
      SimState.*preset.real = preset.realValue;
    else
      SimState.*preset.whole = preset.wholeValue;
  }
  if (!any) return;
  SetInitialState();
  ComputeMotion();
}
