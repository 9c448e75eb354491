// options.h - the command line shared by the program and its tools: the presets, values
// given on the command line (or in the web page's address) that the program starts with in
// place of its defaults, the data screen's five numbers and the options screen's three
// codes; and the messages for what getopt_long refuses. Without presets the program is
// unchanged.
//
// Usage:
//   option options[PresetCount + ...];
//   int n = PresetLongOptions(options, true);  // getopt_long's entries, --delay included
//   opterr = 0;
//   while ((c = getopt_long(argc, argv, ":", options, nullptr)) != -1)
//     ... the program's own options ...
//     default: if (!TakePresetOption(c, argv, message, size)) fail with message
//   SetDefaults(); ApplyPresets();             // SimState with the presets, motion computed
//
// Depends on: motion.h (SimState), numbers.h.
#pragma once

#include <cstdint>

struct option;

enum PresetIndex : int16_t {
  MassPreset,
  DampPreset,
  TimeStepPreset,
  X0Preset,
  V0Preset,
  MethodPreset,
  ModelPreset,
  DelayPreset,
  PresetCount,
};

// Fills options with the presets' getopt_long entries (the delay only when withDelay), whose
// values lie above every character; returns how many were written.
int PresetLongOptions(option* options, bool withDelay);
// Whether getopt_long's value c is the option of preset k.
bool IsPresetOption(int c, PresetIndex k);
// Reads text as preset k (a real, or a whole number for the three codes); false leaves it.
bool SetPreset(PresetIndex k, const char* text);
// Takes getopt_long's value c (opterr 0, optstring ":") that is none of the program's own
// options: a preset with its value optarg, or else false and in message what is wrong:
// "--mass: 'abc' is not a number", "unknown option '--speed'", "no value for '--dt'".
bool TakePresetOption(int c, char** argv, char* message, int size);
// Forgets every preset: the program starts on its defaults.
void ClearPresets();
// The shortest text of real preset k when it is given, for the data screen; else nullptr.
const char* PresetText(PresetIndex k);
// Puts the given presets into SimState and computes the motion again; nothing without any.
void ApplyPresets();
