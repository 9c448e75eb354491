// headless.cpp - the host of host.h for tests and the replay tool. The poll clock is
// virtual: every tick arrives as fast as the program polls, and the host only delivers
// the script's lines that are due, so a run gives the same pixels every time.
#include "platform/hosts/headless/headless.h"

#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/description.h"
#include "platform/host.h"
#include "platform/hosts/files/png_shot.h"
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
  void (*onWriteFailed)(int line, const char* file, const char* why) = nullptr;
  int failedWrites = 0;
  HeadlessOutcome underCursor;  // drawnUnderCursor and the first such pixel's place
};

ReplayState Replay;

bool IsRelease(const ScriptCommand& c) {
  return c.kind == CommandKind::Release || (c.kind == CommandKind::Click && Replay.clickPressed);
}

// A line is due its gap after the line before; the release half of a click is due at once.
// A release also waits for the program to read the change before it, within a limit.
bool Due(const ScriptCommand& c, uint64_t tick) {
  uint64_t due = Replay.clickPressed ? Replay.lastTick : Replay.lastTick + c.gapTicks;
  if (tick < due) return false;
  if (IsRelease(c) && MouseChangesPending()) return tick >= due + ReleaseWaitLimitTicks;
  return true;
}

void SetButtons(int buttons) {
  Replay.buttons = buttons;
  MouseButtonsChanged(buttons);
}

void ReportFailedWrite(int line, const char* file, const char* why) {
  ++Replay.failedWrites;
  if (Replay.onWriteFailed) Replay.onWriteFailed(line, file, why);
}

void TakeShot(const ScriptCommand& c) {
  std::string why;
  if (!SaveScreenPng(c.file.c_str(), why)) ReportFailedWrite(c.line, c.file.c_str(), why.c_str());
}

// Every line of the transcript goes through here.
[[gnu::format(printf, 1, 2)]] void Transcribe(const char* format, ...) {
  if (!Replay.transcript) return;
  va_list arguments;
  va_start(arguments, format);
  int written = std::vfprintf(Replay.transcript, format, arguments);
  va_end(arguments);
  if (written >= 0 && !std::ferror(Replay.transcript)) return;
  Replay.transcript = nullptr;
  ReportFailedWrite(0, nullptr, std::strerror(errno));
}

// Delivers the command, or the first half of a click; true when the line is done.
bool Deliver(const ScriptCommand& c) {
  if (c.hasPosition && !Replay.clickPressed) MouseMoved(c.x, c.y);
  switch (c.kind) {
    case CommandKind::Keys:
      for (const ScriptKey& k : c.keys) k.extended ? PushExtendedKey(k.code) : PushKey(k.code);
      return true;
    case CommandKind::Move:
      return true;
    case CommandKind::Press:
      SetButtons(Replay.buttons | c.buttons);
      return true;
    case CommandKind::Release:
      SetButtons(Replay.buttons & ~c.buttons);
      return true;
    case CommandKind::Click:
      SetButtons(Replay.clickPressed ? Replay.buttons & ~c.buttons : Replay.buttons | c.buttons);
      Replay.clickPressed = !Replay.clickPressed;
      return !Replay.clickPressed;
    case CommandKind::Shot:
      TakeShot(c);
      return true;
  }
  return true;
}

// Counts what was drawn over the shown mouse cursor since the last look.
void CheckCursorDiscipline(uint64_t tick) {
  int x = 0;
  int y = 0;
  uint64_t count = TakeDrawnUnderCursor(x, y);
  if (count == 0) return;
  if (Replay.underCursor.drawnUnderCursor == 0) {
    Replay.underCursor.underCursorX = x;
    Replay.underCursor.underCursorY = y;
    Replay.underCursor.underCursorTick = tick;
  }
  Replay.underCursor.drawnUnderCursor += count;
}

int UndeliveredLines() {
  if (!Replay.script) return 0;
  return static_cast<int>(Replay.script->commands.size() - Replay.next);
}

}  // namespace

bool HostOpenDisplay(int /*width*/, int /*height*/) {
  return true;
}

void HostCloseDisplay() {}

void HostAdvance(uint64_t tick) {
  if (!Replay.script) return;
  CheckCursorDiscipline(tick);
  if (Replay.onTick) Replay.onTick(tick);
  const std::vector<ScriptCommand>& commands = Replay.script->commands;
  while (Replay.next < commands.size()) {
    const ScriptCommand& c = commands[Replay.next];
    if (!Due(c, tick)) return;
    Replay.lastTick = tick;
    if (Deliver(c)) ++Replay.next;
  }
  if (tick >= Replay.lastTick + Replay.script->endGapTicks) throw ReplayStop{RunEnd::ScriptEnded};
}

void HostSound(int freqHz) {
  if (freqHz > 0)
    Transcribe("sound %d\n", freqHz);
  else
    Transcribe("nosound\n");
}

void HostTextDrawn(int x, int y, int color, const char* text, bool vertical) {
  if (Replay.onText) Replay.onText(text);
  Transcribe("%s %d %d %d \"%s\"\n", vertical ? "vtext" : "text", x, y, color, text);
}

// The name of a save is the program's date and the poll clock's time of day, from midnight
// at the start of the run, so that a script saves under the same names every time; the
// default folder is the current one. The transcript gets "saved NAME", or "beep" where the
// window beeps for a save that failed; the message line says it, as in the window.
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
  if (outcome.saved)
    Transcribe("saved %s\n", outcome.name);
  else
    Transcribe("beep\n");
  char notice[160];
  SaveNotice(outcome, notice, sizeof notice);
  ShowSaveNotice(notice);
}

namespace {

// A description's text in quotes, with a quote or a backslash in it escaped by a backslash;
// longer texts than the screen's 80 characters are cut.
void TranscribeQuoted(const char* text) {
  char quoted[2 * 80 + 1];
  int n = 0;
  for (const char* c = text ? text : ""; *c != '\0' && n < 2 * 80 - 1; ++c) {
    if (*c == '"' || *c == '\\') quoted[n++] = '\\';
    quoted[n++] = *c;
  }
  quoted[n] = '\0';
  Transcribe(" \"%s\"", quoted);
}

// The shortest form that reads back to the same double.
void TranscribeReal(double value) {
  char number[32];
  std::to_chars_result written = std::to_chars(number, number + sizeof number - 1, value);
  *written.ptr = '\0';
  Transcribe(" %s", number);
}

}  // namespace

// "describe KIND", then the kind's numbers, texts and reals.
void HostDescribe(const Description& d) {
  const DescriptionFormat& format = FormatOf(d.kind);
  Transcribe("describe %s", format.name);
  for (int i = 0; i < format.numbers; ++i) Transcribe(" %d", d.numbers[i]);
  for (int i = 0; i < format.texts; ++i) TranscribeQuoted(d.texts[i]);
  for (int i = 0; i < format.reals; ++i) TranscribeReal(d.reals[i]);
  Transcribe("\n");
}

void HostWriteText(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
}

HeadlessOutcome RunScript(void (*program)(), const Script& script, const HeadlessOptions& options) {
  SetDisplayKind(options.display);
  SetMouseInstalled(options.mouse);
  SetFixedDate(options.year, options.month, options.day);
  Replay = ReplayState{};
  Replay.script = &script;
  Replay.transcript = options.transcript;
  Replay.onTick = options.onTick;
  Replay.onText = options.onText;
  Replay.onWriteFailed = options.onWriteFailed;
  HeadlessOutcome outcome;
  try {
    outcome.exitCode = RunProgram(program);
    outcome.end = RunEnd::ProgramEnded;
    Transcribe("exit %d\n", outcome.exitCode);
  } catch (const ReplayStop& stop) {
    outcome.end = stop.end;
  }
  CheckCursorDiscipline(PollClock());
  outcome.drawnUnderCursor = Replay.underCursor.drawnUnderCursor;
  outcome.underCursorX = Replay.underCursor.underCursorX;
  outcome.underCursorY = Replay.underCursor.underCursorY;
  outcome.underCursorTick = Replay.underCursor.underCursorTick;
  outcome.undeliveredLines = UndeliveredLines();
  if (Replay.transcript && std::fflush(Replay.transcript) != 0)
    ReportFailedWrite(0, nullptr, std::strerror(errno));
  outcome.failedWrites = Replay.failedWrites;
  Replay = ReplayState{};
  return outcome;
}
