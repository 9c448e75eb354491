// drawing_run.h - runs a piece of plotting code on the headless host, through the program
// runner, and hands back every text it drew (with its pixel place and colour); the
// framebuffer stays readable with GetPixel until the next run.
//
//   DrawingRun run = RunDrawing([] { DefineScale(1, 0, 10, 0, 4); DrawAxis(0, 0, 1, 1); });
//   run.Texts("  5")   // the places where "  5" was written
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/program_runner.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/settings.h"

using TextDrawn = DrawnText;

struct DrawingRun {
  std::vector<TextDrawn> texts;
  bool finished = false;  // the body returned, the program was not ended
  int exitCode = 0;

  std::vector<TextDrawn> Texts(const std::string& text) const {
    std::vector<TextDrawn> found;
    for (const TextDrawn& t : texts)
      if (t.text == text) found.push_back(t);
    return found;
  }
  bool Wrote(const std::string& text) const { return !Texts(text).empty(); }
};

// The graph viewport the tests draw in: 224 x 196 pixels with its corner at (415, 34).
constexpr ViewportRec GraphViewport = {415, 34, 639, 230};
constexpr int16_t InkColor = 7;

namespace drawing_run_detail {
inline std::function<void()> Body;
inline bool Finished = false;

// Graphics on, viewport 1 opened in the ink colour, then the body.
inline void Program() {
  ResetToolkit();
  StartGraphics();
  Settings.ViewportColor = 0;
  ViewportTable[1] = GraphViewport;
  SetColor(InkColor);
  OpenViewport(1);
  Body();
  Finished = true;
}

}  // namespace drawing_run_detail

// Keys the body will wait for can be pushed at its start (PushKey).
inline DrawingRun RunDrawing(std::function<void()> body) {
  namespace d = drawing_run_detail;
  d::Body = std::move(body);
  d::Finished = false;
  ScriptRunOptions options;
  options.mouse = false;
  options.endGapTicks = 1000000;
  const ScriptRun script = RunScriptText(d::Program, "", options);
  DrawingRun run;
  run.texts = DrawnTexts(script);
  run.finished = d::Finished;
  run.exitCode = script.exitCode;
  return run;
}
