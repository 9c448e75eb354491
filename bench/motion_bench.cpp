// motion_bench.cpp - the cost of one computation of the motion: the default parameters,
// fourth-order Runge-Kutta with Newton drag, 199 steps.
#include <benchmark/benchmark.h>

#include "app/motion.h"

namespace {

constexpr double StepsPerMotion = PointCount - 1;

void ComputeMotionRungeKutta4(benchmark::State& state) {
  SetDefaults();
  SimState.DampCoef = 0.01;
  SetInitialState();
  const uint64_t evaluationsBefore = ForceEvaluations;
  for (auto _ : state) {
    ComputeMotion();
    benchmark::DoNotOptimize(SimState.Positions[PointCount]);
    benchmark::ClobberMemory();
  }
  const double steps = StepsPerMotion * static_cast<double>(state.iterations());
  state.counters["time_per_step"] = benchmark::Counter(
      StepsPerMotion, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["forces_per_step"] =
      static_cast<double>(ForceEvaluations - evaluationsBefore) / steps;
}

}  // namespace

BENCHMARK(ComputeMotionRungeKutta4);
