// The fit of measurements: how long one takes for 50, 500 and 20000 points of a noisy
// Newton-drag fall, for each model, and how far it lands from the truth on made-up noisy
// motions of each model (counters: the mean and largest |fit - truth| of b, in units of its
// standard error and relative to b, and the share within two standard errors, over 200
// seeds; for model 4, which has no b, of v0, its relative error then in m/s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "app/exact.h"
#include "app/fit.h"
#include "app/measurements.h"

namespace {

struct Truth {
  int16_t model;
  double mass, b, x0, v0, span;
};

// A ball thrown up under each law, and a coffee filter's fall for Newton drag.
const Truth Motions[] = {
    {1, 0.14, 0.05, 1.0, 12.0, 2.5},   {2, 0.14, 0.3, 0.0, 8.0, 1.8},
    {3, 0.0011, 0.009, 1.6, 0.0, 1.2}, {3, 0.057, 0.0012, 0.3, 15.0, 2.8},
    {4, 0.14, 0.0, 2.0, 0.5, 0.6},
};

double Position(const Truth& truth, double t) {
  return ModelExact(truth.model, truth.b / truth.mass, truth.x0, truth.v0, t).x;
}

void Measure(const Truth& truth, int32_t count, double sigma, uint32_t seed) {
  std::mt19937 generator(seed);
  std::normal_distribution<double> noise(0.0, sigma);
  Measured.Count = count;
  for (int32_t i = 0; i < count; ++i) {
    const double t = truth.span * i / (count - 1);
    Measured.Times[i] = t;
    Measured.Positions[i] = Position(truth, t) + noise(generator);
  }
}

// Fits model range(1) to range(0) points of the coffee filter's fall.
void BM_Fit(benchmark::State& state) {
  Measure(Motions[2], static_cast<int32_t>(state.range(0)), 0.003, 1);
  FitResult fit;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        FitMeasurements(Measured, static_cast<int16_t>(state.range(1)), 0.0011, fit));
  }
}
BENCHMARK(BM_Fit)->ArgsProduct({{50, 500, 20000}, {1, 2, 3, 4}})->Unit(benchmark::kMillisecond);

// Motion range(0) of Motions, 200 points with 4 mm of noise, over 200 seeds.
void BM_FitAccuracy(benchmark::State& state) {
  const Truth& truth = Motions[state.range(0)];
  double sumZ = 0, maxZ = 0, sumRelative = 0, maxRelative = 0;
  int within = 0, fits = 0;
  for (auto _ : state) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      Measure(truth, 200, 0.004, seed);
      FitResult fit;
      if (!FitMeasurements(Measured, truth.model, truth.mass, fit)) continue;
      ++fits;
      const double error = truth.model == 4 ? fit.V0 - truth.v0 : fit.B - truth.b;
      const double se = truth.model == 4 ? fit.V0Error : fit.BError;
      const double z = std::fabs(error) / se;
      const double relative = std::fabs(error) / (truth.model == 4 ? 1.0 : truth.b);
      sumZ += z;
      maxZ = std::fmax(maxZ, z);
      sumRelative += relative;
      maxRelative = std::fmax(maxRelative, relative);
      within += z < 2;
    }
  }
  state.counters["fits"] = fits;
  state.counters["mean_z"] = sumZ / fits;
  state.counters["max_z"] = maxZ;
  state.counters["mean_rel"] = sumRelative / fits;
  state.counters["max_rel"] = maxRelative;
  state.counters["within_2se"] = static_cast<double>(within) / fits;
}
BENCHMARK(BM_FitAccuracy)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
