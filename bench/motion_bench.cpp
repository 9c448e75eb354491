// motion_bench.cpp - the cost of one computation of the motion (the default parameters,
// fourth-order Runge-Kutta with Newton drag, 199 steps) beside its floor: a plain loop of
// the same formulas over arrays of its own, with the parameters held in locals.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/motion.h"

namespace {

constexpr double StepsPerMotion = PointCount - 1;

void CountPerStep(benchmark::State& state) {
  state.counters["time_per_step"] = benchmark::Counter(
      StepsPerMotion, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ComputeMotionRungeKutta4(benchmark::State& state) {
  SetDefaults();
  SimState.DampCoef = 0.01;
  SetInitialState();
  for (auto _ : state) {
    ComputeMotion();
    benchmark::DoNotOptimize(SimState.Positions);
    benchmark::ClobberMemory();
  }
  CountPerStep(state);
}

// The floor: the formulas of the program's fourth-order step written out once, in the same
// order of evaluation, so that its results are the program's to the bit. Newton drag
// depends on the velocity alone, so the floor leaves out what no force reads.
double FloorX[PointCount + 1], FloorV[PointCount + 1], FloorT[PointCount + 1],
    FloorA[PointCount + 1];

double FloorForce(double m, double b, double v) {
  const double gravity = (-m) * Gravity;
  return gravity + ((-b) * v) * std::fabs(v);
}

void FloorRungeKutta4(double m, double b, double dt) {
  for (int i = 2; i <= PointCount; ++i) {
    const double x = FloorX[i - 1], v = FloorV[i - 1], t = FloorT[i - 1];
    const double k1x = dt * v, k1v = dt * (FloorForce(m, b, v) / m);
    const double v2 = v + k1v / 2;
    const double k2x = dt * v2, k2v = dt * (FloorForce(m, b, v2) / m);
    const double v3 = v + k2v / 2;
    const double k3x = dt * v3, k3v = dt * (FloorForce(m, b, v3) / m);
    const double v4 = v + k3v;
    const double k4x = dt * v4, k4v = dt * (FloorForce(m, b, v4) / m);
    FloorX[i] = (((x + k1x / 6) + k2x / 3) + k3x / 3) + k4x / 6;
    FloorV[i] = (((v + k1v / 6) + k2v / 3) + k3v / 3) + k4v / 6;
    FloorT[i] = t + dt;
    FloorA[i] = FloorForce(m, b, FloorV[i]) / m;
  }
}

void PlainLoopRungeKutta4(benchmark::State& state) {
  SetDefaults();
  SimState.DampCoef = 0.01;
  SetInitialState();
  ComputeMotion();
  FloorX[1] = SimState.X0;
  FloorV[1] = SimState.V0;
  FloorT[1] = 0.0;
  FloorA[1] = SimState.Accelerations[1];
  for (auto _ : state) {
    FloorRungeKutta4(SimState.Mass, SimState.DampCoef, SimState.TimeStep);
    benchmark::DoNotOptimize(FloorX);
    benchmark::ClobberMemory();
  }
  CountPerStep(state);
  if (FloorX[PointCount] != SimState.Positions[PointCount] ||
      FloorV[PointCount] != SimState.Velocities[PointCount])
    state.SkipWithError("the floor's motion differs from the program's");
}

}  // namespace

BENCHMARK(ComputeMotionRungeKutta4);
BENCHMARK(PlainLoopRungeKutta4);
