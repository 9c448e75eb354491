// projectile_table.cpp - prints the 200 points of a motion as CSV.
//
// Starts from the program's defaults, lets options replace the parameters, then runs the
// program's own SetInitialState and ComputeMotion on SimState and prints every point with
// all the digits of a double, so that two runs can be compared exactly.
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "app/convergence.h"
#include "app/exact.h"
#include "app/motion.h"

namespace {

const char* const Usage =
    "usage: projectile-table [--mass M] [--damp B] [--dt DT] [--x0 X] [--v0 V]"
    " [--method N] [--model N] [--help] [--version]\n";

// An option sets either a real or a 16-bit integer of SimState.
struct Option {
  const char* name;
  double* real;
  int16_t* integer;
};

// What is printed beside or instead of the points.
bool ExactColumns = false;
bool ConvergenceTable = false;

const Option Options[] = {
    {"--mass", &SimState.Mass, nullptr},       {"--damp", &SimState.DampCoef, nullptr},
    {"--dt", &SimState.TimeStep, nullptr},     {"--x0", &SimState.X0, nullptr},
    {"--v0", &SimState.V0, nullptr},           {"--method", nullptr, &SimState.MethodCode},
    {"--model", nullptr, &SimState.ModelCode},
};

// What is wrong, then the usage, on stderr; exit code 2.
[[noreturn, gnu::format(printf, 1, 2)]] void Fail(const char* format, ...) {
  std::fputs("projectile-table: ", stderr);
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputs("\n", stderr);
  std::fputs(Usage, stderr);
  std::exit(2);
}

const Option* FindOption(const char* name) {
  for (const Option& option : Options) {
    if (std::strcmp(option.name, name) == 0) return &option;
  }
  return nullptr;
}

// The whole text must be the number; infinities and NaNs are refused.
double ParseReal(const char* option, const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (*text == '\0' || *end != '\0') Fail("%s: '%s' is not a number", option, text);
  if (!std::isfinite(value)) Fail("%s: '%s' is not a finite number", option, text);
  return value;
}

int16_t ParseInteger(const char* option, const char* text) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0') Fail("%s: '%s' is not an integer", option, text);
  if (errno == ERANGE || value < INT16_MIN || value > INT16_MAX) {
    Fail("%s: '%s' is outside -32768 to 32767", option, text);
  }
  return static_cast<int16_t>(value);
}

void ParseArguments(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    const char* name = argv[k];
    if (std::strcmp(name, "--help") == 0) {
      std::fputs(Usage, stdout);
      std::exit(0);
    }
    if (std::strcmp(name, "--version") == 0) {
      std::printf("projectile-table %s\n", PROJECT_VERSION);
      std::exit(0);
    }
    if (std::strcmp(name, "--exact") == 0 || std::strcmp(name, "--convergence") == 0) {
      (name[2] == 'e' ? ExactColumns : ConvergenceTable) = true;
      continue;
    }
    const Option* option = FindOption(name);
    if (option == nullptr) Fail("unknown option '%s'", name);
    if (k + 1 == argc) Fail("%s needs a value", name);
    const char* value = argv[++k];
    if (option->real != nullptr) {
      *option->real = ParseReal(name, value);
    } else {
      *option->integer = ParseInteger(name, value);
    }
  }
  // Another method code computes nothing, which would print point 1 of this motion above
  // points 2 to 200 of the default one.
  if (SimState.MethodCode < 1 || SimState.MethodCode > 3)
    Fail("--method: %d is not 1 (Euler), 2 (RK2) or 3 (RK4)", SimState.MethodCode);
}

// Whether the closed forms can stand beside this motion; names the value that stops them.
void RefuseIncomparable(const char* option) {
  if (SimState.Mass == 0) Fail("%s needs a mass other than 0 (--mass 0)", option);
  if (!(SimState.TimeStep > 0))
    Fail("%s needs a positive step (--dt %g)", option, SimState.TimeStep);
  const char* problem = ExactProblem();
  if (problem != nullptr)
    Fail("%s: no exact solution for --mass %g --damp %g --model %d: %s", option, SimState.Mass,
         SimState.DampCoef, SimState.ModelCode, problem);
}

// A real as the table prints it; an empty field for NaN.
void PrintReal(double value) {
  std::putchar(',');
  if (!std::isnan(value)) std::printf("%.17g", value);
}

// The points, then the exact solution at each point's time and the error numeric - exact.
void PrintExactTable() {
  ComputeExactMotion();
  std::puts("i,t,x,v,a,x_exact,v_exact,x_error,v_error");
  for (int16_t i = 1; i <= PointCount; ++i) {
    std::printf("%d", i);
    const double values[] = {SimState.Times[i],
                             SimState.Positions[i],
                             SimState.Velocities[i],
                             SimState.Accelerations[i],
                             ExactPositions[i],
                             ExactVelocities[i],
                             SimState.Positions[i] - ExactPositions[i],
                             SimState.Velocities[i] - ExactVelocities[i]};
    for (double value : values) PrintReal(value);
    std::putchar('\n');
  }
}

void PrintConvergence() {
  std::puts("method,dt,steps,x_error,v_error,x_order,v_order");
  for (int16_t method = 1; method <= 3; ++method) {
    ConvergenceRow rows[ConvergenceLevels];
    MeasureConvergence(method, rows);
    for (const ConvergenceRow& row : rows) {
      std::printf("%d", row.method);
      PrintReal(row.dt);
      std::printf(",%d", row.steps);
      for (double value : {row.xError, row.vError, row.xOrder, row.vOrder}) PrintReal(value);
      std::putchar('\n');
    }
  }
}

void PrintTable() {
  std::puts("i,t,x,v,a");
  for (int16_t i = 1; i <= PointCount; ++i) {
    std::printf("%d,%.17g,%.17g,%.17g,%.17g\n", i, SimState.Times[i], SimState.Positions[i],
                SimState.Velocities[i], SimState.Accelerations[i]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  SetDefaults();
  ParseArguments(argc, argv);
  if (ExactColumns) RefuseIncomparable("--exact");
  if (ConvergenceTable) RefuseIncomparable("--convergence");
  SetInitialState();
  ComputeMotion();
  if (ConvergenceTable)
    PrintConvergence();
  else if (ExactColumns)
    PrintExactTable();
  else
    PrintTable();
  return 0;
}
