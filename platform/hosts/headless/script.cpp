// script.cpp - parsing the replay script: a pure function from text to commands, so that
// it can be tested and fuzzed on its own.
#include "platform/hosts/headless/script.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace {

// Turns the text of a replay script into the command list that the host delivers. ParseScript cuts
// the text into lines and hands those that hold a command to ParseCommand, which splits off the
// first word and picks the parser for its arguments. These parsers return an empty string for
// success or the error message, which travels up unchanged until ParseScript adds the line number
// and empties the script. The gap built up by wait lines belongs to ParseScript and passes from
// line to line by reference, so lines must be parsed in order.
constexpr uint64_t MaxCoordinate = 32767;
constexpr uint64_t MaxWaitTicks = 1000000000;  // some six days of the poll clock
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

struct NamedKey {
  const char* name;
  ScriptKey key;
};

// The flag picks the call at delivery: true sends a scan code through PushExtendedKey, false a
// character code through PushKey. Space needs a name because arguments are split at blanks, so a
// bare space never reaches ParseKeyName.
constexpr NamedKey NamedKeys[] = {
    {"Enter", {KeyEnter, false}},         {"Esc", {KeyEsc, false}},   {"Tab", {KeyTab, false}},
    {"Backspace", {KeyBackspace, false}}, {"Space", {32, false}},     {"Up", {ScanUp, true}},
    {"Down", {ScanDown, true}},           {"Left", {ScanLeft, true}}, {"Right", {ScanRight, true}},
    {"Home", {ScanHome, true}},           {"End", {ScanEnd, true}},   {"PgUp", {ScanPgUp, true}},
    {"PgDn", {ScanPgDn, true}},           {"Ins", {ScanIns, true}},   {"Del", {ScanDel, true}},
    {"ShiftTab", {ScanShiftTab, true}},
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Bytes from 128 up fail whether char is signed (they are negative) or unsigned (they exceed 126),
// so UTF-8 letters are refused as keys.
bool IsPrintable(char c) {
  return c >= 32 && c <= 126;
}

// The casts matter: std::tolower is undefined for a negative char.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The tokens are views into the text, valid only as long as it is. Runs of blanks give no empty
// tokens.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

// Digits only, so a sign is refused. The limit of 10 characters, leading zeros included, keeps the
// sum at or below 9999999999, far from overflowing. The value may be overwritten even when the
// result is false.
bool ParseWholeNumber(std::string_view token, uint64_t max, uint64_t& value) {
  if (token.empty() || token.size() > 10) return false;
  value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value <= max;
}

// The scan codes of F1, F11 and F1 to F10 after a modifier ("" Shift+ Ctrl+ Alt+).
struct FunctionKeyForm {
  const char* prefix;
  uint8_t first;  // F1 to F10 from here
  uint8_t f11;    // F11, and F12 after it
};

constexpr FunctionKeyForm FunctionKeyForms[] = {
    {"", ScanF1, ScanF11},
    {"Shift+", ScanShiftF1, ScanShiftF11},
    {"Ctrl+", ScanCtrlF1, ScanCtrlF11},
    {"Alt+", ScanAltF1, ScanAltF11},
};

// F1 to F12, alone or after Shift+, Ctrl+ or Alt+.
bool ParseFunctionKey(std::string_view name, ScriptKey& key) {
  for (const FunctionKeyForm& form : FunctionKeyForms) {
    const size_t length = std::string_view(form.prefix).size();
    // At least two characters must follow the prefix, because rest[0] and rest[1] are read below.
    // The empty prefix matches every name; "Shift+F3" then fails on its 'S' and goes on to the
    // next form.
    if (name.size() < length + 2 || !SameLetters(name.substr(0, length), form.prefix)) continue;
    std::string_view rest = name.substr(length);
    uint64_t n = 0;
    if ((rest[0] != 'F' && rest[0] != 'f') || rest[1] == '0' ||
        !ParseWholeNumber(rest.substr(1), 12, n) || n < 1)
      continue;
    // F5 gives first + 4. Ctrl+F12 gives n = 12, so ScanCtrlF11 + 1.
    key = {static_cast<uint8_t>(n <= 10 ? form.first + n - 1 : form.f11 + (n - 11)), true};
    return true;
  }
  return false;
}

// Key names are matched without regard to case; a single character is itself.
bool ParseKeyName(std::string_view name, ScriptKey& key) {
  if (name.size() == 1) {
    key = {static_cast<uint8_t>(name[0]), false};
    return IsPrintable(name[0]);
  }
  for (const NamedKey& k : NamedKeys) {
    if (SameLetters(name, k.name)) {
      key = k.key;
      return true;
    }
  }
  if (ParseFunctionKey(name, key)) return true;
  // Exactly one letter after the prefix: "Ctrl+F" is a control character, while "Ctrl+F1" was
  // already taken above. "Ctrl+c" becomes 'C' - 'A' + 1 = 3.
  if (name.size() == 6 && SameLetters(name.substr(0, 5), "Ctrl+") &&
      std::isalpha(static_cast<unsigned char>(name[5]))) {
    key = {static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(name[5])) - 'A' + 1),
           false};
    return true;
  }
  return false;
}

// The bits of a button word; 0 for a word that names no button.
int ButtonBits(std::string_view word, bool allowAll) {
  // Button words match in lower case only, unlike key names.
  if (word == "left") return 1;
  if (word == "right") return 2;
  if (word == "middle") return 4;
  if (allowAll && word == "all") return 7;
  return 0;
}

// Both numbers are parsed before the command is touched, so a bad row leaves no half-set position.
// The messages spell out MaxCoordinate and must change with it.
std::string ParsePosition(std::string_view xToken, std::string_view yToken, ScriptCommand& c) {
  uint64_t x = 0;
  uint64_t y = 0;
  if (!ParseWholeNumber(xToken, MaxCoordinate, x))
    return QuoteForMessage(xToken) + " is not a pixel column (a whole number from 0 to 32767)";
  if (!ParseWholeNumber(yToken, MaxCoordinate, y))
    return QuoteForMessage(yToken) + " is not a pixel row (a whole number from 0 to 32767)";
  c.hasPosition = true;
  c.x = static_cast<int>(x);
  c.y = static_cast<int>(y);
  return "";
}

std::string ParseKey(const std::vector<std::string_view>& args, ScriptCommand& c) {
  if (args.size() != 1) return "key needs one key name";
  ScriptKey key{};
  if (!ParseKeyName(args[0], key)) return "unknown key " + QuoteForMessage(args[0]);
  c.kind = CommandKind::Keys;
  c.keys.push_back(key);
  return "";
}

// Takes the raw rest of the line, not tokens, so inner and trailing spaces become keys. All the
// keys share one command and are therefore delivered at the same tick. A tab is refused as not
// printable.
std::string ParseType(std::string_view text, ScriptCommand& c) {
  if (text.empty()) return "type needs text";
  c.kind = CommandKind::Keys;
  for (char ch : text) {
    if (!IsPrintable(ch))
      return "type text holds the character code " +
             std::to_string(static_cast<unsigned char>(ch)) + ", which is not printable";
    c.keys.push_back({static_cast<uint8_t>(ch), false});
  }
  return "";
}

std::string ParseMove(const std::vector<std::string_view>& args, ScriptCommand& c,
                      CommandKind kind) {
  const char* name = kind == CommandKind::Move ? "move" : "click";
  if (args.size() != 2) return std::string(name) + " needs X and Y";
  c.kind = kind;
  c.buttons = kind == CommandKind::Click ? 1 : 0;
  return ParsePosition(args[0], args[1], c);
}

// press [X Y] [button] and release [X Y] [button|all].
std::string ParseButtons(const std::vector<std::string_view>& args, ScriptCommand& c,
                         CommandKind kind) {
  bool release = kind == CommandKind::Release;
  const char* usage = release ? "release takes [X Y] [left|right|middle|all]"
                              : "press takes [X Y] [left|right|middle]";
  c.kind = kind;
  c.buttons = release ? 7 : 1;
  size_t next = 0;
  // A first argument that names no button is read as X. "release 10 20 right" sets the position,
  // moves next to 2 and ends with buttons 2; "press 10 20" keeps the default 1. "press all" gets
  // the usage message, since all counts only for release.
  if (!args.empty() && ButtonBits(args[0], release) == 0) {
    if (args.size() < 2) return usage;
    std::string wrong = ParsePosition(args[0], args[1], c);
    if (!wrong.empty()) return wrong;
    next = 2;
  }
  if (next < args.size()) {
    c.buttons = ButtonBits(args[next], release);
    if (c.buttons == 0) return "unknown button " + QuoteForMessage(args[next]) + "; " + usage;
    ++next;
  }
  if (next < args.size()) return usage;
  return "";
}

std::string ParseShot(std::string_view rest, ScriptCommand& c) {
  while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  if (rest.empty()) return "shot needs a file name";
  c.kind = CommandKind::Shot;
  // Blanks inside the name are kept, so a file name may contain spaces.
  c.file = std::string(rest);
  return "";
}

std::string ParseWait(const std::vector<std::string_view>& args, uint64_t& ticks) {
  if (args.size() != 1 || !ParseWholeNumber(args[0], MaxWaitTicks, ticks))
    return "wait needs a number of ticks (a whole number from 0 to 1000000000)";
  return "";
}

// One command line (blanks before it already skipped). A wait adds to pendingGap; any
// other command takes the gap and is appended.
std::string ParseCommand(std::string_view line, int lineNumber, Script& script,
                         uint64_t& pendingGap, bool& waited) {
  size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  std::string_view word = line.substr(0, end);
  // Drops just one blank after the word: any further ones belong to the text of type.
  std::string_view rest = end < line.size() ? line.substr(end + 1) : std::string_view();
  std::vector<std::string_view> args = Tokens(rest);
  if (word == "wait") {
    uint64_t ticks = 0;
    std::string wrong = ParseWait(args, ticks);
    if (!wrong.empty()) return wrong;
    // Waits in a row add up: 30 then 20 give 50, in place of the default 10. The separate flag
    // lets "wait 0" mean no gap at all.
    pendingGap = waited ? pendingGap + ticks : ticks;
    waited = true;
    return "";
  }
  ScriptCommand c;
  c.line = lineNumber;
  std::string wrong;
  if (word == "key")
    wrong = ParseKey(args, c);
  else if (word == "type")
    wrong = ParseType(rest, c);
  else if (word == "move")
    wrong = ParseMove(args, c, CommandKind::Move);
  else if (word == "click")
    wrong = ParseMove(args, c, CommandKind::Click);
  else if (word == "press")
    wrong = ParseButtons(args, c, CommandKind::Press);
  else if (word == "release")
    wrong = ParseButtons(args, c, CommandKind::Release);
  else if (word == "shot")
    wrong = ParseShot(rest, c);
  else
    return "unknown command " + QuoteForMessage(word);
  if (!wrong.empty()) return wrong;
  c.gapTicks = waited ? pendingGap : DefaultLineGapTicks;
  waited = false;
  script.commands.push_back(std::move(c));
  return "";
}

}  // namespace

bool ParseScript(std::string_view text, Script& script, ScriptError& error) {
  script = Script{};
  // A byte-order mark, which some editors write at the start of a UTF-8 file, is no command.
  if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  uint64_t pendingGap = 0;
  bool waited = false;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t stop = text.find('\n', start);
    if (stop == std::string_view::npos) stop = text.size();
    std::string_view line = text.substr(start, stop - start);
    start = stop + 1;
    // Counted before any line is skipped, so error numbers match what an editor shows.
    ++lineNumber;
    // Without this, type would refuse a line ending in CR LF, and shot would keep the CR in its
    // file name.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    // A skipped line leaves a pending wait in force for the next command.
    if (first == line.size() || line[first] == '#') continue;
    std::string wrong = ParseCommand(line.substr(first), lineNumber, script, pendingGap, waited);
    if (!wrong.empty()) {
      error = {lineNumber, wrong};
      // Drops the commands parsed so far, so a failed parse never leaves a partial script.
      script = Script{};
      return false;
    }
  }
  // A wait after the last command has no line to delay, so it sets how long the run goes on: a
  // final "wait 500" gives 500 ticks instead of 10.
  script.endGapTicks = waited ? pendingGap : DefaultLineGapTicks;
  return true;
}
