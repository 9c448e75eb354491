// Cost of showing the graphs of the default motion without a delay: frames, axes and titles,
// then 199 animation steps of two curve segments and two ellipses, on the 640 x 480 display.
// Reported per animation step (the frames and axes included); aim: at most 0.5 ms a step.
#include <benchmark/benchmark.h>

#include "app/graphs.h"
#include "app/menus.h"
#include "app/motion.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/settings.h"

namespace {

constexpr int AnimationSteps = PointCount - 1;

void ShowDefaultGraphs(benchmark::State& state) {
  ResetToolkit();
  ResetMotion();
  ResetGraphs();
  ResetMenus();
  StartGraphics();
  Settings.ViewportColor = 0;
  SetDefaults();
  SetUpGraphs();
  SimState.PlotDelay = 0;
  for (auto _ : state) {
    ReplotGraphs = 1;
    ShowGraphs();
  }
  state.counters["per_step"] = benchmark::Counter(
      AnimationSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  CloseGraphics();
}
BENCHMARK(ShowDefaultGraphs)->Unit(benchmark::kMillisecond);

}  // namespace
