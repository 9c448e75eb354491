// headless.h - the host that tests and the replay tool run the program on: input from a
// replay script, a virtual poll clock that never sleeps, screen shots as PNG files, a
// transcript of every text drawn and every sound, and the framebuffer left readable
// (GetPixel) after a run until the next one starts.
//
// Depends on: platform.h, script.h, libpng.
//
// Usage:
//   Script script;  ScriptError error;
//   if (!ParseScript(text, script, error)) ...;
//   HeadlessOptions options;  options.transcript = file;
//   HeadlessOutcome outcome = RunScript(ProgramMain, script, options);
//
// RunScript blocks until the program ends; it allocates at its start (the transcript, the
// script's lines are already parsed) and for each shot, never in the program's loops, and
// it never sleeps: the clock is virtual.
//
// Timing: the lines of the script are delivered at ticks of the poll clock, each at least
// DefaultLineGapTicks (or its wait) after the one before. A release waits until a read of
// the mouse state has seen the change before it (MouseChangesPending() false), at most
// ReleaseWaitLimitTicks. The run ends endGapTicks after the last line, or when the
// program ends, whichever comes first. When no script runs, the host does nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/host.h"
#include "platform/hosts/headless/script.h"
#include "platform/platform.h"

struct HeadlessOptions {
  DisplayKind display = DisplayKind::Vga;
  bool mouse = true;  // whether a mouse driver answers the program's reset
  uint16_t year = 0;  // the date the program sees; year 0: today's
  uint16_t month = 0;
  uint16_t day = 0;
  std::FILE* transcript = nullptr;  // receives one line an event; nullptr: none
  // For tests that watch a run as it goes (invariants, a watchdog, input made on the fly with
  // the host-side functions of platform.h); nullptr: none. onTick runs at every tick before
  // the script's due lines are delivered, onText for every text drawn, with the text only.
  void (*onTick)(uint64_t tick) = nullptr;
  void (*onText)(const char* text) = nullptr;
  // A write that failed, as it fails: a shot (its script line and file) or the transcript
  // (line 0, file nullptr), and the reason. The run goes on; nullptr: only counted.
  void (*onWriteFailed)(int line, const char* file, const char* why) = nullptr;
};

enum class RunEnd {
  ScriptEnded,   // the script was delivered and its last gap passed
  ProgramEnded,  // the program halted or returned first
};

struct HeadlessOutcome {
  RunEnd end = RunEnd::ScriptEnded;
  int exitCode = 0;          // the program's, when it ended; else 0
  int undeliveredLines = 0;  // script lines not (wholly) delivered when the run stopped
  int failedWrites = 0;      // shots not written, and 1 if the transcript failed
  // Pixels written into the picture while the mouse cursor was shown (the program must hide
  // it around every drawing), and where and when the first of them was written.
  uint64_t drawnUnderCursor = 0;
  int underCursorX = 0;
  int underCursorY = 0;
  uint64_t underCursorTick = 0;
};

// Runs the program (through RunProgram) with the script as its input. Transcript lines:
//   text X Y C "TEXT"   a text drawn: its first character's top-left pixel, its colour
//   vtext X Y C "TEXT"  the same for upward text
//   sound HZ / nosound  the speaker
//   exit N              the program ended with exit code N
//   describe KIND ...   what the program shows, in words (description.h): the kind's
//                       numbers, its texts quoted (\" and \\ escaped), its reals
// Every write is checked: the first that fails ends the transcript (a transcript with a
// gap would mislead), and a shot that fails leaves no file; either is reported through
// onWriteFailed and counted.
HeadlessOutcome RunScript(void (*program)(), const Script& script, const HeadlessOptions& options);
