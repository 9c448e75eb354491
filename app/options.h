// options.h - the command line shared by the program and its tools: each program's table
// of options, read by whole names only, and the presets, values given on the command line
// (or in the web page's address) that the program starts with in place of its defaults, the
// data screen's five numbers and the options screen's three codes. Without presets the
// program is unchanged.
//
// Usage:
//   CommandOption options[MyOptionCount + PresetCount] = {{"help", false, HelpOption}, ...};
//   int count = MyOptionCount + PresetOptions(options + MyOptionCount, true);
//   CommandLine line{argc, argv};
//   for (int c; (c = NextOption(line, options, count, message, size)) != EndOfOptions;)
//     OperandWord: line.value is a word that is no option; OptionRefused: fail with message;
//     ... the program's own options, their values in line.value ...
//     default: if (!TakePresetOption(c, line.value, message, size)) fail with message
//   SetDefaults(); ApplyPresets();             // SimState with the presets, motion computed
//
// Depends on: motion.h (SimState), numbers.h, platform/quoted.h.
#pragma once

#include <cstdint>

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

// One option of a program's table: --name, or --name VALUE (--name=VALUE) when it takes a
// value. Codes are the program's own, above 0 and below PresetOptionCode.
struct CommandOption {
  const char* name;
  bool takesValue;
  int code;
};

// The words of a command line as NextOption reads them.
struct CommandLine {
  int argc;
  char** argv;
  int next = 1;                 // the word read next
  bool optionsEnded = false;    // after "--" every word is an operand
  const char* value = nullptr;  // the value of the option (or the operand) just read
};

constexpr int EndOfOptions = 0;
constexpr int OperandWord = -1;    // a word that is no option: a script, a stray argument
constexpr int OptionRefused = -2;  // what is wrong is in the message
constexpr int PresetOptionCode = 0x100;

// The next option's code, with its value in line.value. Only whole names are taken: an
// abbreviation ("--ma"), a short option ("-x"), a value given to an option that takes none
// ("--exact=1") or a missing one refuse the word, with a message that names it as typed,
// quoted: "unknown option '--ma' (options are taken by their whole names: --mass)".
int NextOption(CommandLine& line, const CommandOption* options, int count, char* message, int size);
// Fills options with the presets' entries (the delay only when withDelay), whose codes lie
// from PresetOptionCode on; returns how many were written.
int PresetOptions(CommandOption* options, bool withDelay);
// Reads a value as preset k (a real, or a whole number for the three codes); false leaves it.
bool SetPreset(PresetIndex k, const char* text);
// Takes a preset's code with its value: false, with what is wrong in message, for a value
// that is not one ("--mass: 'abc' is not a number") or a code that is no preset's.
bool TakePresetOption(int code, const char* value, char* message, int size);
// Forgets every preset: the program starts on its defaults.
void ClearPresets();
// The shortest text of real preset k when it is given, for the data screen, its exponent
// without '+' or leading zeros ("1e6", "2.5e-7"); else nullptr.
const char* PresetText(PresetIndex k);
// The option's name of preset k, without "--".
const char* PresetName(PresetIndex k);
// Puts the given presets into SimState and computes the motion again; nothing without any.
void ApplyPresets();
