// script_fuzz.cpp - the replay script parser on any text; a script it accepts is then
// delivered by the headless host to a small program that reads keys and the mouse for a
// while (shots and the save keys left out: they would write files).
//
// Input: the script text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/hosts/headless/headless.h"
#include "platform/hosts/headless/script.h"
#include "platform/platform.h"
#include "toolkit/ui/devices.h"
#include "toolkit/ui/graphmode.h"

namespace {

// A pass that reads no key takes one tick of 0.5 ms, so 5000 passes cover at least 2.5 s of the
// poll clock.
constexpr int PollCount = 5000;

// Runs as the program under RunScript. ReadKey is called only after KeyPressed, so the loop does
// not wait for a key the script never sends.
void ReadInput() {
  ResetToolkit();
  StartGraphics();
  for (int i = 0; i < PollCount; ++i) {
    if (KeyPressed()) ReadKey();
    int16_t x = 0;
    int16_t y = 0;
    int16_t buttons = 0;
    GetMouseState(x, y, buttons);
    Require(x >= 0 && x < DisplayWidth() && y >= 0 && y < DisplayHeight(),
            "the mouse stays on the screen");
    Require(buttons >= 0 && buttons <= 7, "only the three buttons are down");
  }
}

void CheckCommands(const Script& script, int lines) {
  int previous = 0;
  for (const ScriptCommand& c : script.commands) {
    Require(c.line > previous && c.line <= lines, "commands come from their lines, in order");
    previous = c.line;
    switch (c.kind) {
      case CommandKind::Keys:
        Require(!c.keys.empty(), "a key line holds a key");
        break;
      case CommandKind::Move:
        Require(c.hasPosition && c.buttons == 0, "a move has a place and no button");
        break;
      case CommandKind::Press:
      case CommandKind::Release:
      case CommandKind::Click:
        Require(c.buttons >= 1 && c.buttons <= 7, "a button command names a button");
        Require(c.kind != CommandKind::Click || c.hasPosition, "a click has a place");
        break;
      case CommandKind::Shot:
        Require(!c.file.empty(), "a shot names its file");
        break;
    }
    // A press or release may lack a place. A place may lie off the screen, up to the largest
    // int16_t; ReadInput then requires the mouse itself to stay on it.
    if (c.hasPosition)
      Require(c.x >= 0 && c.x <= 32767 && c.y >= 0 && c.y <= 32767, "places are pixels");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  Script script;
  ScriptError error;
  if (!ParseScript(text, script, error)) {
    Require(error.line >= 1 && error.line <= lines, "an error names a line of the script");
    Require(!error.message.empty(), "an error says what is wrong");
    return 0;
  }
  CheckCommands(script, lines);
  // Removal follows CheckCommands, so shots are checked too, and a key line left empty by the loop
  // below does not break the rule that it holds a key. The last Require relies on no shot
  // remaining.
  std::erase_if(script.commands,
                [](const ScriptCommand& c) { return c.kind == CommandKind::Shot; });
  for (ScriptCommand& c : script.commands)
    std::erase_if(c.keys, [](const ScriptKey& k) { return k.extended && IsSaveKey(k.code); });
  HeadlessOptions options;
  options.display = DisplayKind::Vga;
  HeadlessOutcome outcome = RunScript(ReadInput, script, options);
  Require(outcome.end != RunEnd::ShotFailed, "no shot is taken");
  return 0;
}
