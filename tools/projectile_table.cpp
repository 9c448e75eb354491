// projectile_table.cpp - prints the 200 points of a motion as CSV.
//
// Starts from the program's defaults, lets the presets of the command line replace the
// parameters as the program itself does, computes the motion with the program's own
// SetInitialState and ComputeMotion on SimState and prints every point in the shortest form
// that reads back to the same double, so that two runs can be compared exactly.
//
// On request it sets the exact solution beside the points (--exact) and the energies after
// them (--energy: kinetic, potential and total, with --exact also the exact total and the
// method's energy error), prints instead how the error of each method shrinks with the step
// (--convergence), and draws the program's screen after the run into a PNG (--plot), by
// running the program itself on the headless host. With --fit it reads a table of
// measurements instead and prints, for one model or all four, the resistance coefficient,
// initial position and velocity that fit them best, with their standard errors.
//
// Exit codes: 0 the table was written (also when its values are not finite: they are the
// motion of the values as typed, and a line on standard error names the first such point);
// 1 standard output could not be written; 2 a wrong command line, a --plot picture that
// cannot be written, or measurements that cannot be read (one line, FILE:LINE: what).
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/convergence.h"
#include "app/energy.h"
#include "app/exact.h"
#include "app/fit.h"
#include "app/main.h"
#include "app/measurements.h"
#include "app/motion.h"
#include "app/numbers.h"
#include "app/options.h"
#include "app/screens.h"
#include "app/table.h"
#include "platform/hosts/headless/headless.h"
#include "platform/hosts/headless/script.h"
#include "platform/quoted.h"

namespace {

const char* const Usage =
    "usage: projectile-table [--mass M] [--damp B] [--dt DT] [--x0 X] [--v0 V]"
    " [--method N] [--model N]\n"
    "                        [--exact] [--energy] [--convergence] [--plot FILE.png] [--help]\n"
    "                        [--version]\n"
    "       projectile-table --fit FILE [--model N|all] [--mass M]\n";

enum : int {
  HelpOption = 1,
  VersionOption,
  ExactOption,
  ConvergenceOption,
  PlotOption,
  EnergyOption,
  FitOption
};

// What is printed beside or instead of the points, and where the picture goes.
bool ConvergenceTable = false;
bool EnergyColumns = false;  // added after the exact ones, whatever the options' order
const char* PlotPath = nullptr;
const char* FitPath = nullptr;  // the measurements to fit
bool FitAllModels = false;      // --model all
// Options that mean nothing beside a fit, which finds the coefficient, X0, V0 and the step
// itself, or draws nothing: the first one given, by its name without "--".
const char* NotWithFit = nullptr;

// The replay tool's script that leaves the program's screen after a run; its shot's file
// is set in the parsed script, so that no file name can add a line to it.
constexpr const char* PlotScript = "key s\nkey Enter\nwait 3000\nshot plot.png\n";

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

// The tool's own options; the presets follow them.
constexpr CommandOption ToolOptions[] = {
    {"help", false, HelpOption},   {"version", false, VersionOption},
    {"exact", false, ExactOption}, {"convergence", false, ConvergenceOption},
    {"plot", true, PlotOption},    {"energy", false, EnergyOption},
    {"fit", true, FitOption},
};
constexpr int ToolOptionCount = sizeof ToolOptions / sizeof ToolOptions[0];

void TakeOption(int c, const char* value) {
  if (c == HelpOption) {
    std::fputs(Usage, stdout);
    std::exit(0);
  }
  if (c == VersionOption) {
    std::printf("projectile-table %s\n", PROJECT_VERSION);
    std::exit(0);
  }
  if (c == ExactOption) {
    ShowExactSolution();
    if (NotWithFit == nullptr) NotWithFit = "exact";
    return;
  }
  if (c == ConvergenceOption) {
    ConvergenceTable = true;
    if (NotWithFit == nullptr) NotWithFit = "convergence";
    return;
  }
  if (c == EnergyOption) {
    EnergyColumns = true;
    if (NotWithFit == nullptr) NotWithFit = "energy";
    return;
  }
  if (c == PlotOption) {
    if (*value == '\0') Fail("--plot needs a file name");
    PlotPath = value;
    if (NotWithFit == nullptr) NotWithFit = "plot";
    return;
  }
  if (c == FitOption) {
    if (*value == '\0') Fail("--fit needs a file name");
    FitPath = value;
    return;
  }
  // Of --model all and --model N, the last one given counts, as of every preset.
  if (c == PresetOptionCode + ModelPreset) {
    FitAllModels = std::strcmp(value, "all") == 0;
    if (FitAllModels) return;
  }
  for (PresetIndex k : {DampPreset, TimeStepPreset, X0Preset, V0Preset, MethodPreset})
    if (c == PresetOptionCode + k && NotWithFit == nullptr) NotWithFit = PresetName(k);
  char message[200];
  if (!TakePresetOption(c, value, message, sizeof message)) Fail("%s", message);
}

void ParseArguments(int argc, char** argv) {
  CommandOption options[ToolOptionCount + PresetCount];
  std::copy(ToolOptions, ToolOptions + ToolOptionCount, options);
  const int count = ToolOptionCount + PresetOptions(options + ToolOptionCount, false);
  CommandLine line{argc, argv};
  char message[320];
  for (int c; (c = NextOption(line, options, count, message, sizeof message)) != EndOfOptions;) {
    if (c == OptionRefused) Fail("%s", message);
    if (c == OperandWord) Fail("unexpected argument %s", QuoteForMessage(line.value, '\'').c_str());
    TakeOption(c, line.value);
  }
  if (FitAllModels && FitPath == nullptr) Fail("--model all needs --fit FILE");
  if (FitPath != nullptr && NotWithFit != nullptr)
    Fail("--fit cannot go with --%s: the fit finds b, X0, V0 and the step itself", NotWithFit);
  // The picture shows the data screen's fields, which the presets must fit.
  if (PlotPath != nullptr && !PresetsFitTheirFields(message, sizeof message)) Fail("%s", message);
  if (EnergyColumns && ConvergenceTable)
    Fail("--energy adds columns to the points, which --convergence does not print");
  if (EnergyColumns) ShowEnergyColumns();
}

// Another method code computes nothing, which would print point 1 of this motion above
// points 2 to 200 of the default one.
void CheckMethod() {
  if (SimState.MethodCode < 1 || SimState.MethodCode > 3)
    Fail("--method: %d is not 1 (Euler), 2 (RK2) or 3 (RK4)", SimState.MethodCode);
}

// The first point at which a column of the table leaves the finite doubles (a mass of 0, a
// time step so large that the time overflows, an exact solution that cannot be computed),
// named on standard error with every column's value; the table stays as computed.
void WarnOfFirstPointNotFinite() {
  const int columns = TableColumnCount();
  for (int16_t i = 1; i <= PointCount; ++i) {
    bool finite = true;
    for (int c = 0; c < columns; ++c) finite = finite && std::isfinite(TableColumnValue(c, i));
    if (finite) continue;
    std::fprintf(stderr, "projectile-table: the motion is not finite from point %d on (", i);
    for (int c = 0; c < columns; ++c)
      std::fprintf(stderr, "%s%s %g", c > 0 ? ", " : "", TableColumnName(c),
                   TableColumnValue(c, i));
    std::fputs(")\n", stderr);
    return;
  }
}

int OutputError = 0;  // errno of the first write to standard output that failed

// At every exit: standard output flushed and closed, so that a table or a help text cut
// short by a full disk or a closed pipe is said, not passed off as written.
void CloseStandardOutput() {
  bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (!flushed && OutputError == 0) OutputError = errno;
  if (std::fclose(stdout) != 0 && OutputError == 0) OutputError = errno;
  if (flushed && OutputError == 0) return;
  std::fprintf(stderr, "projectile-table: cannot write standard output: %s\n",
               std::strerror(OutputError));
  _exit(1);
}

// Names the value that makes the comparison mean nothing; --plot alone needs no closed form.
void RefuseIncomparable() {
  const char* option = ConvergenceTable ? "--convergence" : ExactCurves ? "--exact" : "--plot";
  char message[200];
  if (ComparisonRefused(ExactCurves || ConvergenceTable, message, sizeof message))
    Fail("%s %s", option, message);
}

std::string PlotFailure;  // why the picture could not be written, its file's name quoted

void NotePlotFailure(int /*line*/, const char* file, const char* why) {
  PlotFailure = "cannot write " + QuoteName(file) + ": " + why;
}

// The program's screen after the run, with the exact curves when --exact has set them. The
// program starts from the same presets; SimState is the tool's again afterwards.
void Plot() {
  static SimulationState wanted;
  wanted = SimState;
  Script script;
  ScriptError error;
  ParseScript(PlotScript, script, error);
  script.commands.back().file = PlotPath;
  HeadlessOptions options;
  options.onWriteFailed = NotePlotFailure;
  const HeadlessOutcome outcome = RunScript(ProgramMain, script, options);
  SimState = wanted;
  if (outcome.failedWrites > 0) Fail("--plot: %s", PlotFailure.c_str());
  if (outcome.end == RunEnd::ProgramEnded)
    Fail("--plot: the program ended (exit code %d) before the picture", outcome.exitCode);
}

// A real of the convergence table, after its comma, as the points are written; NaN: empty.
void PrintReal(double value) {
  char text[ShortestRealLength + 1];
  std::putchar(',');
  if (!std::isnan(value)) std::fwrite(text, 1, FormatShortest(value, text), stdout);
}

// Which quantities of each method have an order left empty, and why; the first row's
// orders are empty by the table's shape and count for nothing here.
constexpr OrderGap GapsSaid[] = {OrderGap::Exact, OrderGap::RoundingLevel, OrderGap::NotFinite};
constexpr const char* GapReasons[] = {
    "exact for this motion",
    "at rounding level (a larger --dt shows the orders; a smaller one, for a shorter run, where "
    "the motion settles)",
    "not finite numbers (the motion leaves the doubles)"};
constexpr const char* MethodNames[] = {"Euler", "RK2", "RK4"};
bool GapSeen[3][3][2];  // [reason][method - 1][0 x, 1 v]

void NoteGaps(const ConvergenceRow& row) {
  for (int r = 0; r < 3; ++r) {
    GapSeen[r][row.method - 1][0] |= row.xGap == GapsSaid[r];
    GapSeen[r][row.method - 1][1] |= row.vGap == GapsSaid[r];
  }
}

// One line on standard error that says why orders are empty ("Euler v, RK2 x and v exact
// for this motion; RK4 x at rounding level ..."); nothing when every order is there.
void SayGaps() {
  bool any = false;
  for (int r = 0; r < 3; ++r) {
    bool listed = false;
    for (int m = 0; m < 3; ++m) {
      const bool x = GapSeen[r][m][0], v = GapSeen[r][m][1];
      if (!x && !v) continue;
      std::fprintf(stderr, "%s%s %s",
                   !any     ? "projectile-table: empty orders: "
                   : listed ? ", "
                            : "; ",
                   MethodNames[m],
                   x && v ? "x and v"
                   : x    ? "x"
                          : "v");
      any = listed = true;
    }
    if (listed) std::fprintf(stderr, " %s", GapReasons[r]);
  }
  if (any) std::fputc('\n', stderr);
}

// Returns false when a write failed.
bool PrintConvergence() {
  std::puts("method,dt,steps,x_error,v_error,x_order,v_order");
  for (int16_t method = 1; method <= 3; ++method) {
    ConvergenceRow rows[ConvergenceLevels];
    MeasureConvergence(method, rows);
    for (const ConvergenceRow& row : rows) {
      NoteGaps(row);
      std::printf("%d", row.method);
      PrintReal(row.dt);
      std::printf(",%d", row.steps);
      for (double value : {row.xError, row.vError, row.xOrder, row.vOrder}) PrintReal(value);
      std::putchar('\n');
    }
  }
  SayGaps();
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

// One row of the fit table, NaN (model 4's b, an error that the points cannot give) empty; a failed
// fit keeps its model and points, the values empty.
void PrintFitRow(const FitResult& fit, bool fitted) {
  std::printf("%d", fit.ModelCode);
  for (double value : {fit.B, fit.BError, fit.X0, fit.X0Error, fit.V0, fit.V0Error, fit.Rms})
    PrintReal(fitted ? value : std::nan(""));
  std::printf(",%d\n", fit.Points);
}

// The fit of one model, or of all four ranked by rms, best first (failed fits last, in
// the order of their models). Returns false when a write failed.
bool PrintFits() {
  char error[MeasurementErrorSize];
  if (!ReadMeasurementFile(FitPath, error, sizeof error)) {
    std::fprintf(stderr, "%s\n", error);
    std::exit(2);
  }
  static FitResult fits[4];
  bool fitted[4] = {};
  int order[4] = {0, 1, 2, 3};
  const int count = FitAllModels ? 4 : 1;
  for (int m = 0; m < count; ++m) {
    const int16_t model = FitAllModels ? static_cast<int16_t>(m + 1) : SimState.ModelCode;
    fitted[m] = FitMeasurements(Measured, model, SimState.Mass, fits[m]);
    if (!fitted[m])
      std::fprintf(stderr, "projectile-table: model %d: %s\n", model, fits[m].Problem);
  }
  std::stable_sort(order, order + count, [&](int a, int b) {
    return fitted[a] && (!fitted[b] || fits[a].Rms < fits[b].Rms);
  });
  std::puts("model,b,b_se,x0,x0_se,v0,v0_se,rms,points");
  for (int m = 0; m < count; ++m) PrintFitRow(fits[order[m]], fitted[order[m]]);
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe (projectile-table | head -1) is a failed write, said at the exit.
  signal(SIGPIPE, SIG_IGN);
  std::atexit(CloseStandardOutput);
  ParseArguments(argc, argv);
  SetDefaults();
  ApplyPresets();
  if (FitPath != nullptr) {
    if (!FitAllModels && (SimState.ModelCode < 1 || SimState.ModelCode > 4))
      Fail("--model: %d is not 1 to 4 or all", SimState.ModelCode);
    if (!(SimState.Mass > 0)) Fail("--mass: the fit needs a mass above 0");
    if (!PrintFits() && OutputError == 0) OutputError = errno;
    return 0;
  }
  CheckMethod();
  if (ExactCurves || ConvergenceTable || PlotPath != nullptr) RefuseIncomparable();
  if (PlotPath != nullptr) Plot();
  if (!ConvergenceTable) WarnOfFirstPointNotFinite();
  // A failed write is said when standard output is closed at the exit.
  if (!(ConvergenceTable ? PrintConvergence() : WriteTable(stdout)) && OutputError == 0)
    OutputError = errno;
  return 0;
}
