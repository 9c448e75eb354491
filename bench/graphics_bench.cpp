// Cost of the framebuffer operations the screens are made of: a full-screen Bar and
// runs of 1,000 Lines in every direction, on the 640 x 480 display.
#include <benchmark/benchmark.h>

#include "platform/platform.h"

namespace {

void FullScreenBar(benchmark::State& state) {
  SetViewPort(0, 0, 639, 479, true);
  int color = 0;
  for (auto _ : state) {
    SetFillStyle(SolidFill, color++ & 15);
    Bar(0, 0, 639, 479);
  }
  benchmark::DoNotOptimize(GetPixel(320, 240));
}
BENCHMARK(FullScreenBar);

void ThousandLines(benchmark::State& state) {
  SetViewPort(0, 0, 639, 479, state.range(0) != 0);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      SetColor(i & 15);
      Line(i % 640, 0, 639 - (i * 7) % 640, 479);
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  benchmark::DoNotOptimize(GetPixel(320, 240));
}
BENCHMARK(ThousandLines)->Arg(0)->Arg(1);

}  // namespace
