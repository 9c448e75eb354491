// program_runner.h - whole-program tests in the test process: run a program on the
// headless host from a replay script, get back how it ended and its transcript, then
// look at the screen it left with GetPixel (valid until the next run). Also PNG helpers
// for pictures: save the screen of a failing test, load a picture to compare.
//
// Depends on: the headless host, app/main.h (RunProgramScript only).
//
// Usage:
//   ScriptRun run = RunProgramScript("key G\nwait 2500\n");
//   ASSERT_TRUE(run.parsed) << run.error;
//   EXPECT_EQ(GetPixel(415, 34), 15);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/main.h"
#include "platform/hosts/headless/headless.h"

struct ScriptRunOptions {
  DisplayKind display = DisplayKind::Vga;
  bool mouse = true;
  uint16_t year = 2024;  // a fixed date, so that pictures repeat; year 0: today's
  uint16_t month = 3;
  uint16_t day = 5;
  void (*onTick)(uint64_t tick) = nullptr;  // as in HeadlessOptions
  uint64_t endGapTicks = 0;  // ticks from the last line to the end of the run; 0: the script's
};

struct ScriptRun {
  bool parsed = false;  // false: the script was bad and nothing ran
  std::string error;    // the parse error, "line N: what"
  RunEnd end = RunEnd::ScriptEnded;
  int exitCode = 0;
  int undeliveredLines = 0;
  int failedWrites = 0;                 // shots (and the transcript) not written
  std::vector<std::string> transcript;  // the lines of RunScript's transcript
};

// Runs the program with the script text as its input.
ScriptRun RunScriptText(void (*program)(), const std::string& scriptText,
                        const ScriptRunOptions& options = {});

// The same for the projectile program itself.
inline ScriptRun RunProgramScript(const std::string& scriptText,
                                  const ScriptRunOptions& options = {}) {
  return RunScriptText(ProgramMain, scriptText, options);
}

// Fails the running test when the run drew into the picture while the mouse cursor was
// shown; RunScriptText checks every run with it.
void ExpectCursorHiddenAroundDrawing(const HeadlessOutcome& outcome);

// A text the transcript recorded: "text X Y C \"TEXT\"" or "vtext ...".
struct DrawnText {
  int x = 0;
  int y = 0;
  int color = 0;
  bool vertical = false;
  std::string text;
};

// Every text line of the transcript, in order.
std::vector<DrawnText> DrawnTexts(const ScriptRun& run);
// The transcript's lines other than descriptions: what was drawn and sounded.
std::vector<std::string> WithoutDescriptions(const ScriptRun& run);
// The descriptions' lines, each without its leading "describe ".
std::vector<std::string> Descriptions(const ScriptRun& run);
// The transcript as one text, a line each, for searching it and for a failure's message.
std::string TranscriptText(const ScriptRun& run);

// Saves the current screen as NAME.actual.png in the working directory and returns the
// path, for the message of a failing test.
std::string SaveActualScreen(const std::string& name);

struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, rows top to bottom
};

// Loads any PNG as 8-bit RGB; false (and why) when it cannot.
bool LoadPng(const std::string& path, PngPicture& picture, std::string& why);

// The colour numbers of the standard 16-colour palette for the picture's colours, -1 for
// a colour not in it. Two-colour pictures give 0 and 15.
std::vector<int> ColorNumbers(const PngPicture& picture);

// The current screen as presented: PaletteRgb of every framebuffer pixel.
PngPicture ScreenPicture();
