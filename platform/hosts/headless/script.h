// script.h - the replay script: the keys, mouse actions and screen shots that the
// headless host feeds to a program, one command a line.
//
// Depends on: quoted.h.
//
// Usage: ParseScript(text, script, error) once, before the program starts (it allocates);
// the host then delivers script.commands in order at ticks of the poll clock.
//
// Lines, one command each; blank lines and lines whose first non-blank character is '#'
// are skipped:
//   key NAME                  one key: a printable character, a key name, Ctrl+A..Ctrl+Z,
//                             F1..F12, Shift+F1..Shift+F12, Ctrl+F1.., Alt+F1..
//   type TEXT                 every character after "type " (trailing spaces too) as a key
//   move X Y                  the mouse, in display pixels
//   press [X Y] [left|right|middle]          default left
//   release [X Y] [left|right|middle|all]    default all
//   click X Y                 move, press the left button, release it
//   wait N                    the next line comes N ticks later instead of 10
//   shot FILE                 the screen as a PNG
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/quoted.h"  // QuoteForMessage, which its messages use

constexpr uint64_t DefaultLineGapTicks = 10;     // between two lines without a wait
constexpr uint64_t ReleaseWaitLimitTicks = 100;  // longest a release waits for its press to be read

enum class CommandKind : uint8_t { Keys, Move, Press, Release, Click, Shot };

// A key as the keyboard delivers it: a character code, or the scan code of an extended key.
struct ScriptKey {
  uint8_t code;
  bool extended;
};

struct ScriptCommand {
  CommandKind kind = CommandKind::Keys;
  int line = 0;                             // line number in the script, from 1
  uint64_t gapTicks = DefaultLineGapTicks;  // ticks after the line before is delivered
  std::vector<ScriptKey> keys;              // Keys: one for key, several for type
  bool hasPosition = false;                 // Move and Click always; Press, Release if given
  int x = 0;                                // display pixels
  int y = 0;
  int buttons = 0;   // Press, Release, Click: the buttons, bit 0 left, 1 right, 2 middle
  std::string file;  // Shot: the PNG to write
};

struct Script {
  std::vector<ScriptCommand> commands;
  uint64_t endGapTicks = DefaultLineGapTicks;  // from the last line to the end of the run
};

struct ScriptError {
  int line = 0;         // the line that is wrong, from 1
  std::string message;  // what is wrong with it
};

// Parses the whole text; on the first bad line returns false with that line's error. A
// UTF-8 byte-order mark at the start is skipped. Messages quote pieces of the line through
// QuoteForMessage.
bool ParseScript(std::string_view text, Script& script, ScriptError& error);
