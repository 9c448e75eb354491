// measurements_fuzz.cpp - the reader of measured tables on any text, and the fit on what it
// accepts.
//
// Input: the table's text. A read either fails with one line, FILE:LINE: what, and leaves
// the measurements loaded before, or gives at least 3 rows whose times increase from 0; a
// fit of a small table then gives finite values or says why it failed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/fit.h"
#include "app/measurements.h"
#include "fuzz/fuzz_input.h"

namespace {

constexpr int32_t MaxFitted = 200;  // rows fitted: larger tables only time the solver

// True when the text was read.
bool CheckRead(const char* text, size_t size) {
  Measured.Count = 7;  // a mark that a failed read must leave
  char error[MeasurementErrorSize];
  if (!ReadMeasurementText("t.csv", text, size, error, sizeof error)) {
    Require(Measured.Count == 7, "a failed read leaves the measurements");
    Require(std::strncmp(error, "t.csv:", 6) == 0, "the error names the table");
    Require(std::strchr(error, '\n') == nullptr, "the error is one line");
    return false;
  }
  Require(Measured.Count >= MinMeasurements && Measured.Count <= MaxMeasurements,
          "the rows are within their bounds");
  Require(Measured.Times[0] == 0, "the first time is 0");
  for (int32_t i = 1; i < Measured.Count; ++i)
    Require(Measured.Times[i] >= Measured.Times[i - 1], "the times do not go back");
  return true;
}

void CheckFit() {
  if (Measured.Count > MaxFitted) return;
  for (int16_t model = 1; model <= 4; ++model) {
    FitResult fit;
    if (!FitMeasurements(Measured, model, 0.14, fit)) {
      Require(fit.Problem[0] != '\0', "a failed fit says why");
      continue;
    }
    Require(std::isfinite(fit.X0) && std::isfinite(fit.V0) && std::isfinite(fit.Rms),
            "a fit gives finite values");
    Require(model == 4 || fit.B >= 0, "a fit's b is not negative");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (CheckRead(reinterpret_cast<const char*>(data), size)) CheckFit();
  return 0;
}
