// options.cpp - the table of presets, filled once at start from the command line.
#include "app/options.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/motion.h"
#include "app/numbers.h"
#include "platform/quoted.h"

namespace {

// One row of the preset table. Exactly one of real and whole is non-null, and that choice decides
// which parser reads the value and which of realValue and wholeValue counts. The values mean
// nothing until given is true. Only real presets fill text, which has one character more than
// ShortestRealLength for the terminator.
struct Preset {
  const char* name;
  double SimulationState::*real;  // the field a real preset sets, or nullptr
  int16_t SimulationState::*whole;
  bool given;
  double realValue;
  int16_t wholeValue;
  char text[ShortestRealLength + 1];
};

// The rows stand in the order of PresetIndex, because a PresetIndex is used directly as the
// subscript; a new preset needs its row and its enumerator at the same position.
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

// Takes an int so that a code minus PresetOptionCode can be checked before it is cast. PresetCount
// itself fails, which lets the data screen pass it for a line without a preset.
bool Valid(int k) {
  return k >= 0 && k < PresetCount;
}

// The text of a real with its exponent written plainly: "1e+06" as "1e6", "2.5e-07" as
// "2.5e-7". The data screen's templates read '+' as a field's mark.
void PlainExponent(char* text) {
  char* e = std::strchr(text, 'e');
  if (e == nullptr) return;
  char* digits = e + 1;
  // The count strlen(digits) takes in the terminator, since the text after '+' is one shorter:
  // "1e+06" becomes "1e06".
  if (*digits == '+')
    std::memmove(digits, digits + 1, std::strlen(digits));
  else if (*digits == '-')
    ++digits;
  // Stops before the last digit, so an exponent of zeros alone keeps one: "06" gives zeros = 1 and
  // leaves "6".
  size_t zeros = 0;
  while (digits[zeros] == '0' && digits[zeros + 1] != '\0') ++zeros;
  std::memmove(digits, digits + zeros, std::strlen(digits + zeros) + 1);
}

std::string Quoted(const char* word) {
  return QuoteForMessage(word, '\'');
}

// The whole names of the table that begin with what was typed, for the message.
void AddNamesStartingWith(const char* typed, size_t length, const CommandOption* options, int count,
                          char* message, int size) {
  // Appends to the message already written. A typed length of zero, as in "--=5", would match
  // every name, so it adds nothing.
  bool first = true;
  for (int i = 0; i < count && length > 0; ++i) {
    if (std::strncmp(options[i].name, typed, length) != 0) continue;
    // Measured anew for each name because snprintf cuts at size: used stays below size, and a full
    // message leaves room for the terminator alone.
    const size_t used = std::strlen(message);
    std::snprintf(message + used, static_cast<size_t>(size) - used, "%s--%s",
                  first ? " (options are taken by their whole names: " : ", ", options[i].name);
    first = false;
  }
  const size_t used = std::strlen(message);
  if (!first) std::snprintf(message + used, static_cast<size_t>(size) - used, ")");
}

// Returns OptionRefused so that callers can report and leave in one statement. The quoted string
// is a temporary that lives until snprintf has copied it.
int Refuse(char* message, int size, const char* what, const char* word) {
  std::snprintf(message, static_cast<size_t>(size), "%s %s", what, Quoted(word).c_str());
  return OptionRefused;
}

// A word "--name" or "--name=value", read against the table.
int LongOption(CommandLine& line, const char* word, const CommandOption* options, int count,
               char* message, int size) {
  const char* name = word + 2;
  const char* equals = std::strchr(name, '=');
  // Only the part before '=' is compared, and lengths must agree first: "--ma=2" has length 2 and
  // so does not match "mass".
  const size_t length = equals != nullptr ? static_cast<size_t>(equals - name) : std::strlen(name);
  for (int i = 0; i < count; ++i) {
    if (std::strlen(options[i].name) != length || std::strncmp(options[i].name, name, length) != 0)
      continue;
    if (!options[i].takesValue) {
      if (equals != nullptr) return Refuse(message, size, "no value allowed in", word);
      line.value = nullptr;
    } else if (equals != nullptr) {
      line.value = equals + 1;
    } else if (line.next < line.argc) {
      // The next word is taken whatever it begins with, so "--x0 -3" reads -3 as the value and not
      // as a short option.
      line.value = line.argv[line.next++];
    } else {
      return Refuse(message, size, "no value for", word);
    }
    return options[i].code;
  }
  Refuse(message, size, "unknown option", word);
  AddNamesStartingWith(name, length, options, count, message, size);
  return OptionRefused;
}

}  // namespace

int NextOption(CommandLine& line, const CommandOption* options, int count, char* message,
               int size) {
  if (size <= 0) return OptionRefused;
  message[0] = '\0';
  line.value = nullptr;
  if (line.next >= line.argc) return EndOfOptions;
  const char* word = line.argv[line.next++];
  // Only the first "--" is swallowed; the flag is set before the call to itself, so that goes one
  // level deep and a second "--" comes back as an operand.
  if (!line.optionsEnded && std::strcmp(word, "--") == 0) {
    line.optionsEnded = true;
    return NextOption(line, options, count, message, size);
  }
  // A lone "-" counts as an operand.
  if (line.optionsEnded || word[0] != '-' || word[1] == '\0') {
    line.value = word;
    return OperandWord;
  }
  if (word[1] != '-') return Refuse(message, size, "unknown option", word);
  return LongOption(line, word, options, count, message, size);
}

int PresetOptions(CommandOption* options, bool withDelay) {
  int count = 0;
  for (int16_t k = 0; k < PresetCount; ++k) {
    if (k == DelayPreset && !withDelay) continue;
    // The code carries the table index, not the position in options, so TakePresetOption can get
    // the preset back by subtraction.
    options[count++] = CommandOption{Presets[k].name, true, PresetOptionCode + k};
  }
  return count;
}

bool SetPreset(PresetIndex k, const char* text) {
  if (!Valid(k)) return false;
  Preset& preset = Presets[k];
  if (preset.real != nullptr) {
    if (!ParseReal(text, preset.realValue)) return false;
    // The text is made from the parsed double, not copied from what was typed, so "0.050" is shown
    // as "0.05".
    preset.text[FormatShortest(preset.realValue, preset.text)] = '\0';
    PlainExponent(preset.text);
  } else if (!ParseWhole(text, preset.wholeValue)) {
    return false;
  }
  // Set only after a successful parse; when an option is repeated, the last accepted value holds.
  preset.given = true;
  return true;
}

bool TakePresetOption(int code, const char* value, char* message, int size) {
  if (size <= 0) return false;
  if (!Valid(code - PresetOptionCode) || value == nullptr) {
    std::snprintf(message, static_cast<size_t>(size), "unknown option");
    return false;
  }
  const Preset& preset = Presets[code - PresetOptionCode];
  if (SetPreset(static_cast<PresetIndex>(code - PresetOptionCode), value)) return true;
  const char* complaint =
      preset.whole != nullptr ? "is not a whole number from -32768 to 32767" : "is not a number";
  std::snprintf(message, static_cast<size_t>(size), "--%s: %s %s", preset.name,
                Quoted(value).c_str(), complaint);
  return false;
}

void ClearPresets() {
  // Old values and texts stay in the table, but PresetText and ApplyPresets look at given before
  // using them.
  for (Preset& preset : Presets) preset.given = false;
}

const char* PresetText(PresetIndex k) {
  if (!Valid(k) || !Presets[k].given || Presets[k].real == nullptr) return nullptr;
  return Presets[k].text;
}

const char* PresetName(PresetIndex k) {
  return Valid(k) ? Presets[k].name : "";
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
  // The fields must be in SimState before these two calls, which SetDataBranch makes in the same
  // order after the data screen.
  SetInitialState();
  ComputeMotion();
}
