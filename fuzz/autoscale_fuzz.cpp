// autoscale_fuzz.cpp - AutoScale on any two series (NaN, infinities, denormals, huge values,
// any count), then DrawAxis with any tick sizes, PlotLine and WorldToPixel with any reals in
// the scale it formed. Keys wait in the buffer for the messages that wait for one (a tick
// size error, a fatal error report).
//
// Input: the scale number and the count (16 bits each), a byte for the graph viewport, a byte
// for a title's position, eight reals for DrawAxis and PlotLine, then the points: x and y of
// point 1, of point 2, and so on (missing reals are 0).
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "app/graphs.h"
#include "app/menus.h"
#include "app/motion.h"
#include "fuzz/fuzz_input.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "toolkit/plot/autoscale.h"
#include "toolkit/plot/axes.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/settings.h"

namespace {

int16_t ScaleNumber = 0;
int16_t Count = 0;
int16_t GraphViewport = 1;
uint8_t TitlePosition = 0;
double Reals[8] = {};
Series Xs = {};
Series Ys = {};

void CheckScaleFormed() {
  Require(Settings.CurrentScale == ScaleNumber, "the scale formed is current");
  const ScaleRec& s = ScaleTable[ScaleNumber];
  Require(std::isfinite(s.xMin) && std::isfinite(s.xMax) && std::isfinite(s.yMin) &&
              std::isfinite(s.yMax),
          "the scale's bounds are finite");
  Require(s.xMin < s.xMax && s.yMin < s.yMax, "the scale's bounds are in order");
}

void CheckPixelsInViewport() {
  const ViewportRec& v = ViewportTable[Settings.CurrentViewport];
  for (int i = 0; i + 1 < 8; i += 2) {
    int16_t px = 0;
    int16_t py = 0;
    WorldToPixel(Reals[i], Reals[i + 1], px, py);
    Require(px >= 0 && px <= v.x2 - v.x1 && py >= 0 && py <= v.y2 - v.y1,
            "a point maps into the viewport");
  }
}

void ScaleAndDraw() {
  ResetToolkit();
  ResetGraphs();
  ResetMenus();
  StartGraphics();
  SetUpGraphs();
  for (int i = 0; i < 4; ++i) PushKey(' ');
  SetColor(7);
  OpenViewport(GraphViewport);
  AutoScale(ScaleNumber, Xs, Ys, Count);
  CheckScaleFormed();
  CheckPixelsInViewport();
  // The origin lies in the scale or a little beyond it (NaN when the real is not finite);
  // from far outside, every tick on the way in would be drawn, pinned to the edge, which the
  // axes tests cover and which only slows fuzzing down.
  const ScaleRec& s = ScaleTable[ScaleNumber];
  double x0 = s.xMin + (std::fmod(Reals[0], 2.0) - 0.5) * (s.xMax - s.xMin);
  double y0 = s.yMin + (std::fmod(Reals[1], 2.0) - 0.5) * (s.yMax - s.yMin);
  DrawAxis(x0, y0, Reals[2], Reals[3]);
  SelectViewport(GraphViewport);
  PlotLine(Reals[4], Reals[5], Reals[6], Reals[7]);
  PutLabel(TitlePosition, "X vs time");
  RequirePaletteColors();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  ScaleNumber = in.Int16();
  Count = in.Int16();
  if (Count > SeriesCapacity) Count = SeriesCapacity;  // the caller's part: no more than it holds
  GraphViewport = static_cast<int16_t>(1 + in.Byte() % 3);
  TitlePosition = in.Byte();
  for (double& r : Reals) r = in.Real();
  for (int i = 1; i <= SeriesCapacity; ++i) {
    Xs[i] = in.Real();
    Ys[i] = in.Real();
  }
  SetDisplayKind(DisplayKind::Vga);
  RunProgram(ScaleAndDraw);
  return 0;
}
