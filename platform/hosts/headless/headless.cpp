// headless.cpp - the host of host.h for tests and the replay tool. The poll clock is
// virtual: every tick arrives as fast as the program polls, and the host only delivers
// the script's lines that are due, so a run gives the same pixels every time.
#include "platform/hosts/headless/headless.h"

#include <cstdio>
#include <string>

#include "platform/host.h"
#include "platform/hosts/files/saving.h"
#include "platform/hosts/headless/script.h"
#include "platform/platform.h"

namespace {

// Thrown from HostAdvance to leave the program when the run is over; caught in RunScript.
struct ReplayStop {
  RunEnd end;
};

struct ReplayState {
  const Script* script = nullptr;  // the script being delivered; nullptr: no run
  size_t next = 0;                 // index of the next command to deliver
  bool clickPressed = false;       // the next command is a click whose press is delivered
  uint64_t lastTick = 0;           // tick of the last delivery (of a click: its press)
  int buttons = 0;                 // buttons held down as the script left them
  std::FILE* transcript = nullptr;
  void (*onTick)(uint64_t tick) = nullptr;
  void (*onText)(const char* text) = nullptr;
  int failedLine = 0;  // a shot that failed
  std::string failure;
};

ReplayState R;

bool IsRelease(const ScriptCommand& c) {
  return c.kind == CommandKind::Release || (c.kind == CommandKind::Click && R.clickPressed);
}

// A line is due its gap after the line before; the release half of a click is due at once.
// A release also waits for the program to read the change before it, within a limit.
bool Due(const ScriptCommand& c, uint64_t tick) {
  uint64_t due = R.clickPressed ? R.lastTick : R.lastTick + c.gapTicks;
  if (tick < due) return false;
  if (IsRelease(c) && MouseChangesPending()) return tick >= due + ReleaseWaitLimitTicks;
  return true;
}

void SetButtons(int buttons) {
  R.buttons = buttons;
  MouseButtonsChanged(buttons);
}

void TakeShot(const ScriptCommand& c) {
  std::string why;
  if (SaveScreenPng(c.file.c_str(), why)) return;
  R.failedLine = c.line;
  R.failure = "cannot write " + c.file + ": " + why;
  throw ReplayStop{RunEnd::ShotFailed};
}

// Delivers the command, or the first half of a click; true when the line is done.
bool Deliver(const ScriptCommand& c) {
  if (c.hasPosition && !R.clickPressed) MouseMoved(c.x, c.y);
  switch (c.kind) {
    case CommandKind::Keys:
      for (const ScriptKey& k : c.keys) k.extended ? PushExtendedKey(k.code) : PushKey(k.code);
      return true;
    case CommandKind::Move:
      return true;
    case CommandKind::Press:
      SetButtons(R.buttons | c.buttons);
      return true;
    case CommandKind::Release:
      SetButtons(R.buttons & ~c.buttons);
      return true;
    case CommandKind::Click:
      SetButtons(R.clickPressed ? R.buttons & ~c.buttons : R.buttons | c.buttons);
      R.clickPressed = !R.clickPressed;
      return !R.clickPressed;
    case CommandKind::Shot:
      TakeShot(c);
      return true;
  }
  return true;
}

int UndeliveredLines() {
  if (!R.script) return 0;
  return static_cast<int>(R.script->commands.size() - R.next);
}

}  // namespace

bool HostOpenDisplay(int /*width*/, int /*height*/) {
  return true;
}

void HostCloseDisplay() {}

void HostAdvance(uint64_t tick) {
  if (!R.script) return;
  if (R.onTick) R.onTick(tick);
  const std::vector<ScriptCommand>& commands = R.script->commands;
  while (R.next < commands.size()) {
    const ScriptCommand& c = commands[R.next];
    if (!Due(c, tick)) return;
    R.lastTick = tick;
    if (Deliver(c)) ++R.next;
  }
  if (tick >= R.lastTick + R.script->endGapTicks) throw ReplayStop{RunEnd::ScriptEnded};
}

void HostSound(int freqHz) {
  if (!R.transcript) return;
  if (freqHz > 0)
    std::fprintf(R.transcript, "sound %d\n", freqHz);
  else
    std::fputs("nosound\n", R.transcript);
}

void HostTextDrawn(int x, int y, int color, const char* text, bool vertical) {
  if (R.onText) R.onText(text);
  if (!R.transcript) return;
  std::fprintf(R.transcript, "%s %d %d %d \"%s\"\n", vertical ? "vtext" : "text", x, y, color,
               text);
}

// The name of a save is the program's date and the poll clock's time of day, from midnight
// at the start of the run, so that a script saves under the same names every time; the
// default folder is the current one. The transcript gets "saved NAME", or "beep" where the
// window beeps for a save that failed.
void HostSave(bool numbers) {
  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t day = 0;
  uint16_t weekday = 0;
  GetDate(year, month, day, weekday);
  const uint64_t seconds = PollClock() / 2000 % 86400;
  const SaveStamp stamp{year,
                        month,
                        day,
                        static_cast<int>(seconds / 3600),
                        static_cast<int>(seconds / 60 % 60),
                        static_cast<int>(seconds % 60)};
  const SaveOutcome outcome = SaveToFolder(numbers, SaveFolder(), stamp);
  if (!R.transcript) return;
  if (outcome.saved)
    std::fprintf(R.transcript, "saved %s\n", outcome.name);
  else
    std::fputs("beep\n", R.transcript);
}

void HostWriteText(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
}

HeadlessOutcome RunScript(void (*program)(), const Script& script, const HeadlessOptions& options) {
  SetDisplayKind(options.display);
  SetMouseInstalled(options.mouse);
  SetFixedDate(options.year, options.month, options.day);
  R = ReplayState{};
  R.script = &script;
  R.transcript = options.transcript;
  R.onTick = options.onTick;
  R.onText = options.onText;
  HeadlessOutcome outcome;
  try {
    outcome.exitCode = RunProgram(program);
    outcome.end = RunEnd::ProgramEnded;
    if (R.transcript) std::fprintf(R.transcript, "exit %d\n", outcome.exitCode);
  } catch (const ReplayStop& stop) {
    outcome.end = stop.end;
  }
  outcome.undeliveredLines = UndeliveredLines();
  outcome.failedLine = R.failedLine;
  outcome.failure = R.failure;
  if (R.transcript) std::fflush(R.transcript);
  R.script = nullptr;
  R.transcript = nullptr;
  R.onTick = nullptr;
  R.onText = nullptr;
  return outcome;
}
