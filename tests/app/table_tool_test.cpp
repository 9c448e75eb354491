// Tests of projectile-table: its table is the motion computed here in the same way, and
// bad options end it with a message, the usage and exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/convergence.h"
#include "app/exact.h"
#include "app/motion.h"
#include "app/options.h"
#include "tests/support/exact_curve.h"
#include "tests/support/program_runner.h"

namespace {

struct ToolRun {
  std::string output;
  int exitCode;
};

// Runs the tool with the given arguments (shell words); keeps stdout, or stderr when
// errors is true, with stdout sent where output (shell words) says.
ToolRun RunTool(const std::string& arguments, bool errors = false,
                const std::string& output = ">/dev/null") {
  const std::string redirect = errors ? " 2>&1 " + output : " 2>/dev/null";
  const std::string command = std::string(TABLE_TOOL) + " " + arguments + redirect;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {"", -1};
  ToolRun run{"", -1};
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

// Every real in the shortest form that reads back to it, as std::to_chars writes it.
std::string ExpectedTable() {
  std::string table = "i,t,x,v,a\n";
  for (int16_t i = 1; i <= PointCount; ++i) {
    table += std::to_string(i);
    for (double value : {SimState.Times[i], SimState.Positions[i], SimState.Velocities[i],
                         SimState.Accelerations[i]}) {
      char text[32];
      table += ',';
      table.append(text, std::to_chars(text, text + sizeof text, value).ptr);
    }
    table += '\n';
  }
  return table;
}

TEST(TableTool, DefaultsGiveTheProgramsMotion) {
  ResetMotion();
  SetDefaults();
  const ToolRun run = RunTool("");
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ(ExpectedTable(), run.output);
}

TEST(TableTool, OptionsReplaceTheParameters) {
  ResetMotion();
  SetDefaults();
  SimState.Mass = 0.2;
  SimState.DampCoef = 0.1;
  SimState.TimeStep = 0.02;
  SimState.X0 = 5.0;
  SimState.V0 = -3.0;
  SimState.MethodCode = 2;
  SimState.ModelCode = 1;
  SetInitialState();
  ComputeMotion();
  const ToolRun run =
      RunTool("--mass 0.2 --damp 0.1 --dt 0.02 --x0 5 --v0 -3 --method 2 --model 1");
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ(ExpectedTable(), run.output);
  // Values joined to their option by '=', with spaces around them, give the same table.
  const ToolRun joined =
      RunTool("--mass=0.2 --damp=' 0.1' --dt='0.02 ' --x0=+5 --v0=-3 --method=2 --model=1");
  EXPECT_EQ(0, joined.exitCode);
  EXPECT_EQ(run.output, joined.output);
  const ToolRun spaced = RunTool(
      "--mass ' 0.2' --damp '0.1 ' --dt 0.02 --x0 ' 5 ' --v0 -3 --method ' 2' --model '1 '");
  EXPECT_EQ(0, spaced.exitCode);
  EXPECT_EQ(run.output, spaced.output);
}

TEST(TableTool, BadOptionsExitWithUsage) {
  const struct {
    const char* arguments;
    const char* complaint;
  } cases[] = {
      {"--speed 3", "--speed"},      {"--mass abc", "abc"},
      {"--mass ''", "--mass"},       {"--mass 1e400", "1e400"},
      {"--mass nan", "nan"},         {"--dt", "--dt"},
      {"--method 2.5", "2.5"},       {"--model 40000", "40000"},
      {"--method -32769", "-32769"}, {"--mass 0.2 extra", "extra"},
      {"--method 7", "--method: 7"}, {"--method 0", "--method: 0"},
      {"--mass 0x10", "0x10"},       {"--dt 1e-400", "1e-400"},
      {"--v0 inf", "inf"},           {"--x0 -1e-400", "-1e-400"},
      {"--v0 -1e400", "-1e400"},     {"--energy --convergence", "--energy adds columns"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool(c.arguments, true);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_NE(std::string::npos, run.output.find(c.complaint)) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("usage: projectile-table")) << run.output;
  }
}

// Each refusal names its own option and the value given; options of the other programs
// (the animation's delay, the saves' folder, the replay's log, the window's --verbose) and
// values given to options without one are refused by name.
TEST(TableTool, EachRefusalNamesItsOption) {
  const struct {
    const char* arguments;
    const char* option;
    const char* value;
  } cases[] = {
      {"--mass 1x", "--mass", "1x"},     {"--damp 1x", "--damp", "1x"},
      {"--dt 1x", "--dt", "1x"},         {"--x0 1x", "--x0", "1x"},
      {"--v0 1x", "--v0", "1x"},         {"--method 1.5", "--method", "1.5"},
      {"--model 1.5", "--model", "1.5"}, {"--mass 1 --damp 0.5 --dt 0.1e", "--dt", "0.1e"},
      {"--delay 5", "--delay", ""},      {"--save-dir .", "--save-dir", ""},
      {"--log x.txt", "--log", ""},      {"--verbose", "--verbose", ""},
      {"--exact=1", "--exact=1", ""},    {"--convergence=yes", "--convergence=yes", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool(c.arguments, true);
    EXPECT_EQ(2, run.exitCode);
    const std::string line = run.output.substr(0, run.output.find('\n'));
    EXPECT_NE(std::string::npos, line.find(c.option)) << line;
    EXPECT_NE(std::string::npos, line.find(c.value)) << line;
    for (const char* other : {"--mass", "--damp", "--dt", "--x0", "--v0", "--method", "--model"}) {
      if (std::string(other) == c.option) continue;
      EXPECT_EQ(std::string::npos, line.find(other)) << line;
    }
  }
}

// Each kind of refusal says its own thing: an unknown option, a value given to an option
// that takes none, an option without its value.
TEST(TableTool, EachKindOfRefusalSaysItsOwnThing) {
  auto said = [](const std::string& arguments) {
    std::string line = RunTool(arguments, true).output;
    line = line.substr(0, line.find('\n'));
    const size_t at = line.find(arguments);
    if (at != std::string::npos) line.erase(at, arguments.size());
    return line;
  };
  const std::string unknown = said("--bogus"), valued = said("--exact=1"), bare = said("--dt");
  EXPECT_NE(unknown, valued);
  EXPECT_NE(unknown, bare);
  EXPECT_NE(valued, bare);
}

// A table or a help text that does not reach standard output is said, with exit code 1.
TEST(TableTool, AFailedWriteIsSaidWithExitCode1) {
  const struct {
    const char* arguments;
    const char* output;
    const char* complaint;
  } cases[] = {
      {"", ">/dev/full", "No space left on device"},
      {"--help", ">/dev/full", "No space left on device"},
      {"--dt 0.02", ">&-", "Bad file descriptor"},
      {"--version", ">/dev/full", "No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.arguments) + " " + c.output);
    const ToolRun run = RunTool(c.arguments, true, c.output);
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ("projectile-table: cannot write standard output: " + std::string(c.complaint) + "\n",
              run.output);
  }
}

// A pipe whose reader has gone (projectile-table | head -1) is a failed write too, said with
// exit code 1 rather than ended by SIGPIPE; the replay tool's --help alike.
TEST(TableTool, AClosedPipeIsAFailedWrite) {
  for (const std::string& tool :
       {std::string(TABLE_TOOL) + " --exact", std::string(REPLAY_TOOL) + " --help"}) {
    SCOPED_TRACE(tool);
    // The reader ends at once; the tool writes a moment later, into a pipe without reader.
    const std::string command =
        "{ { sleep 0.3; " + tool + " 2>&3; echo \"exit $?\" >&3; } | true; } 3>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string said;
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) said.append(buffer, n);
    pclose(pipe);
    const std::string name = tool.substr(tool.rfind('/') + 1, tool.find(' ') - tool.rfind('/') - 1);
    EXPECT_EQ(name + ": cannot write standard output: Broken pipe\nexit 1\n", said);
  }
}

// A file name in a message is quoted, its control characters shown as codes, and the
// reason is whole.
TEST(TableTool, PlotNamesItsFileQuoted) {
  const ToolRun run = RunTool("--plot \"$(printf 'no/such/\\033[31m\\nred.png')\"", true);
  EXPECT_EQ(2, run.exitCode);
  EXPECT_EQ(0u, run.output.find("projectile-table: --plot: cannot write "
                                "\"no/such/\\x1B[31m\\x0Ared.png\": No such file or directory\n"))
      << run.output;
}

// Values as typed may give a motion beyond the doubles: the table is printed as computed,
// the exit code stays 0, and one line names the first point that is not finite.
TEST(TableTool, AMotionBeyondTheDoublesIsNamedAtItsFirstPoint) {
  const struct {
    const char* arguments;
    const char* warning;  // "": none
  } cases[] = {
      {"--mass 0",
       "projectile-table: the motion is not finite from point 1 on (t 0, x 0, v 40, a "},
      {"--dt 1e308", "projectile-table: the motion is not finite from point 2 on (t 1e+308, x "},
      {"--damp 1 --v0 1e200",
       "projectile-table: the motion is not finite from point 1 on (t 0, x 0, v 1e+200, a -inf)\n"},
      {"--dt 1e-300 --v0 -1e300", ""},
      // The exact columns count too: here they overflow before the numbers do.
      {"--exact --model 1 --damp -1e3 --mass 1",
       "projectile-table: the motion is not finite from point 16 on (t 0.75, x 2.33564e+80, v "
       "2.33564e+83, a 2.33564e+86, x_exact "},
      // Newton drag too small to change a digit is gravity alone, not 0 and NaN.
      {"--exact --model 3 --damp 1e-306 --mass 40", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun warning = RunTool(c.arguments, true);
    EXPECT_EQ(0, warning.exitCode);
    if (*c.warning == '\0') {
      EXPECT_EQ("", warning.output);
    } else {
      EXPECT_EQ(0u, warning.output.find(c.warning)) << warning.output;
      EXPECT_EQ(1, std::count(warning.output.begin(), warning.output.end(), '\n'));
    }
    const ToolRun table = RunTool(c.arguments);
    EXPECT_EQ(0, table.exitCode);
    EXPECT_EQ(PointCount + 1, std::count(table.output.begin(), table.output.end(), '\n'));
  }
}

TEST(TableTool, IntegerOptionsTakeTheWhole16BitRange) {
  EXPECT_EQ(0, RunTool("--method 1 --model 32767").exitCode);
  EXPECT_EQ(0, RunTool("--method 3 --model -32768").exitCode);
}

TEST(TableTool, HelpAndVersion) {
  ToolRun run = RunTool("--help");
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ(0u, run.output.find("usage: projectile-table"));

  run = RunTool("--version");
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ(0u, run.output.find("projectile-table "));
  EXPECT_GT(run.output.size(), std::string("projectile-table \n").size());
}

}  // namespace

namespace {

// The fields of each line of a CSV text; empty fields stay empty strings.
std::vector<std::vector<std::string>> CsvLines(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    std::vector<std::string>& fields = lines.emplace_back();
    size_t from = 0;
    for (size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
      fields.push_back(line.substr(from, comma - from));
    fields.push_back(line.substr(from));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

double Real(const std::string& field) {
  return std::strtod(field.c_str(), nullptr);
}

// The same motion in this process as the tool computes from the arguments below.
void ViscousEuler() {
  ResetMotion();
  SetDefaults();
  SimState.ModelCode = 1;
  SimState.DampCoef = 0.1;
  SimState.MethodCode = 1;
  SetInitialState();
  ComputeMotion();
}

TEST(TableTool, ExactColumnsBesideThePoints) {
  const ToolRun run = RunTool("--model 1 --damp 0.1 --method 1 --exact");
  ASSERT_EQ(0, run.exitCode);
  const auto lines = CsvLines(run.output);
  ASSERT_EQ(PointCount + 1u, lines.size());
  EXPECT_EQ((std::vector<std::string>{"i", "t", "x", "v", "a", "x_exact", "v_exact", "x_error",
                                      "v_error"}),
            lines[0]);
  ViscousEuler();
  for (int16_t i = 1; i <= PointCount; ++i) {
    SCOPED_TRACE(i);
    const auto& f = lines[i];
    ASSERT_EQ(9u, f.size());
    EXPECT_EQ(SimState.Positions[i], Real(f[2]));
    const ExactPoint e = ExactState(SimState.Times[i]);
    EXPECT_EQ(e.x, Real(f[5]));
    EXPECT_EQ(e.v, Real(f[6]));
    EXPECT_EQ(SimState.Positions[i] - e.x, Real(f[7]));
    EXPECT_EQ(SimState.Velocities[i] - e.v, Real(f[8]));
  }
}

// Newton drag that leaves only gravity: every method's order comes out as for gravity.
TEST(TableTool, ConvergenceWithANegligibleDrag) {
  const ToolRun run = RunTool("--model 3 --damp 1e-306 --mass 40 --convergence");
  ASSERT_EQ(0, run.exitCode);
  const auto lines = CsvLines(run.output);
  ASSERT_EQ(1u + 3 * ConvergenceLevels, lines.size());
  for (int level = 1; level < ConvergenceLevels; ++level) {
    SCOPED_TRACE(level);
    EXPECT_NEAR(1.0, Real(lines[1 + level][5]), 0.01);  // Euler's x; the others are exact
  }
}

TEST(TableTool, ConvergenceRowsOfEachMethod) {
  const ToolRun run = RunTool("--model 1 --damp 0.1 --method 1 --convergence");
  ASSERT_EQ(0, run.exitCode);
  const auto lines = CsvLines(run.output);
  ASSERT_EQ(1u + 3 * ConvergenceLevels, lines.size());
  EXPECT_EQ((std::vector<std::string>{"method", "dt", "steps", "x_error", "v_error", "x_order",
                                      "v_order"}),
            lines[0]);
  ViscousEuler();
  for (int16_t method = 1; method <= 3; ++method) {
    ConvergenceRow rows[ConvergenceLevels];
    MeasureConvergence(method, rows);
    for (int level = 0; level < ConvergenceLevels; ++level) {
      SCOPED_TRACE(testing::Message() << method << " " << level);
      const auto& f = lines[1 + (method - 1) * ConvergenceLevels + level];
      ASSERT_EQ(7u, f.size());
      EXPECT_EQ(std::to_string(method), f[0]);
      EXPECT_EQ(rows[level].dt, Real(f[1]));
      EXPECT_EQ(std::to_string(rows[level].steps), f[2]);
      EXPECT_EQ(rows[level].xError, Real(f[3]));
      EXPECT_EQ(rows[level].vError, Real(f[4]));
      for (int q = 0; q < 2; ++q) {
        const double order = q == 0 ? rows[level].xOrder : rows[level].vOrder;
        if (std::isnan(order))
          EXPECT_EQ("", f[5 + q]);
        else
          EXPECT_EQ(order, Real(f[5 + q]));
      }
    }
  }
}

// An empty order is explained by one true line on standard error: the methods that are
// exact for the motion, those whose errors sink to rounding against the scale of the run
// (here v passes through 0 at the end, which the last value alone would take for the
// scale), and errors beyond the doubles. Every order shown is near the method's own.
TEST(TableTool, ConvergenceSaysWhyAnOrderIsEmpty) {
  const std::string exact = "Euler v, RK2 x and v, RK4 x and v exact for this motion";
  const std::string rounding =
      " at rounding level (a larger --dt shows the orders; a smaller one, for a shorter run, where "
      "the motion settles)";
  const struct {
    const char* arguments;
    std::string said;  // after "projectile-table: empty orders: "; "": nothing said
    bool settled;      // every order shown is within 0.05 of 1, 2 and 4
  } cases[] = {
      {"--model 4 --v0 97.51", exact, true},
      {"--model 4 --v0 1e12", exact + "; Euler x" + rounding, true},
      {"--model 1 --damp 0.1 --dt 0.01 --v0 43.12", "RK4 x and v" + rounding, true},
      {"--model 1 --damp -0.05 --dt 0.2 --v0 -1", "RK4 x and v" + rounding, false},
      {"--model 3 --damp 1 --v0 1e200",
       "Euler x and v, RK2 x and v, RK4 x and v not finite numbers (the motion leaves the "
       "doubles)",
       false},
      {"--model 3 --damp 0.05 --dt 0.05 --v0 10", "Euler v, RK2 v, RK4 v" + rounding, false},
      {"--model 2 --damp 0.1", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string arguments = std::string(c.arguments) + " --convergence";
    const ToolRun said = RunTool(arguments, true);
    EXPECT_EQ(0, said.exitCode);
    EXPECT_EQ(c.said.empty() ? "" : "projectile-table: empty orders: " + c.said + "\n",
              said.output);
    const ToolRun table = RunTool(arguments);
    const auto lines = CsvLines(table.output);
    ASSERT_EQ(1u + 3 * ConvergenceLevels, lines.size());
    int empty = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
      SCOPED_TRACE(i);
      const double order = lines[i][0] == "3" ? 4 : Real(lines[i][0]);
      for (int q = 5; q < 7; ++q) {
        if (lines[i][q].empty()) {
          empty += (i - 1) % ConvergenceLevels != 0;
          continue;
        }
        if (c.settled) {
          EXPECT_NEAR(order, Real(lines[i][q]), 0.05) << lines[i][q];
        }
      }
    }
    EXPECT_EQ(c.said.empty(), empty == 0);
  }
}

// A repeated option counts once, its last value winning; --exact twice adds its columns
// once, and --convergence prints its own table whatever else is asked.
TEST(TableTool, RepeatedOptionsCountOnce) {
  EXPECT_EQ(RunTool("--mass 0.2 --v0 3").output,
            RunTool("--mass 1 --v0 7 --mass 0.2 --v0 3").output);
  const auto twice = CsvLines(RunTool("--exact --exact --model 1 --damp 0.1").output);
  ASSERT_FALSE(twice.empty());
  EXPECT_EQ(9u, twice[0].size());
  EXPECT_EQ(RunTool("--convergence --model 1 --damp 0.1").output,
            RunTool("--exact --convergence --exact --model 1 --damp 0.1").output);
}

// The convergence table's rows: methods 1 to 3, each with the step halved five times from
// --dt over 199, 398, ... 6368 steps.
TEST(TableTool, ConvergenceTableShape) {
  const auto lines = CsvLines(RunTool("--dt 0.08 --convergence").output);
  ASSERT_EQ(1u + 3 * ConvergenceLevels, lines.size());
  for (size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    const int level = static_cast<int>((i - 1) % ConvergenceLevels);
    ASSERT_EQ(7u, lines[i].size());
    EXPECT_EQ(std::to_string(1 + (i - 1) / ConvergenceLevels), lines[i][0]);
    EXPECT_EQ(0.08 / (1 << level), Real(lines[i][1]));
    EXPECT_EQ(std::to_string(199 << level), lines[i][2]);
  }
}

// Where the comparison means nothing the tool names the value; without the comparison it
// computes what it is given.
TEST(TableTool, ComparisonRefusesValuesWithoutMeaning) {
  const struct {
    const char* arguments;
    const char* complaint;
  } cases[] = {
      {"--exact --mass 0", "--mass 0"},
      {"--convergence --dt 0", "--dt 0"},
      {"--exact --dt -0.05", "--dt -0.05"},
      {"--convergence --model 3 --damp -0.01", "--damp -0.01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool(c.arguments, true);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_NE(std::string::npos, run.output.find(c.complaint)) << run.output;
  }
  EXPECT_EQ(0, RunTool("--mass 0").exitCode);
  EXPECT_EQ(0, RunTool("--dt -0.05").exitCode);
  // The replay tool (and the program, which shares the check) refuses the same presets.
  const struct {
    const char* presets;
    const char* named;
  } refused[] = {
      {"--mass 0", "--exact needs a mass other than 0 (--mass 0)"},
      {"--dt 0", "--exact needs a step above 0 (--dt 0)"},
      {"--model 3 --damp -1", "--exact has no exact solution for --mass 0.14 --damp -1 --model 3"},
  };
  for (const auto& [presets, named] : refused) {
    SCOPED_TRACE(presets);
    const std::string command =
        std::string(REPLAY_TOOL) + " --exact " + presets + " /dev/null 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string errors;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) errors.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(2, WEXITSTATUS(status));
    EXPECT_EQ(0u, errors.find(std::string("projectile-replay: ") + named)) << errors;
  }
}

}  // namespace

namespace {

bool Load(const std::string& path, PngPicture& picture) {
  std::string why;
  const bool ok = LoadPng(path, picture, why);
  EXPECT_TRUE(ok) << path << ": " << why;
  return ok;
}

// --plot draws what the replay tool shoots after "key s", "key Enter", "wait 3000" with the
// same presets (both with today's date); --exact adds yellow on the exact curve only, which
// the same run in this process maps through its scales. The replay tool's --exact gives
// the same picture.
TEST(TableTool, PlotIsTheReplayShotWithTheExactCurveInYellow) {
  const std::string presets = "--method 1 --model 1 --damp 0.02 --dt 0.1";
  const std::string dir = "table_plot";
  ASSERT_EQ(0, std::system(("mkdir -p " + dir).c_str()));
  {
    FILE* script = std::fopen((dir + "/after_run.txt").c_str(), "w");
    ASSERT_NE(nullptr, script);
    std::fprintf(script, "key s\nkey Enter\nwait 3000\nshot %s/replay.png\n", dir.c_str());
    std::fclose(script);
  }
  const std::string replay = std::string(REPLAY_TOOL) + " " + presets;
  const std::string script = " " + dir + "/after_run.txt >/dev/null";
  ASSERT_EQ(0, std::system((replay + " --exact" + script).c_str()));
  ASSERT_EQ(0, std::rename((dir + "/replay.png").c_str(), (dir + "/replay-exact.png").c_str()));
  ASSERT_EQ(0, std::system((replay + script).c_str()));
  ASSERT_EQ(0, RunTool(presets + " --plot " + dir + "/plain.png").exitCode);
  ASSERT_EQ(0, RunTool(presets + " --exact --plot " + dir + "/exact.png").exitCode);
  PngPicture shot, shotExact, plain, exact;
  ASSERT_TRUE(Load(dir + "/replay.png", shot) && Load(dir + "/plain.png", plain) &&
              Load(dir + "/exact.png", exact) && Load(dir + "/replay-exact.png", shotExact));
  EXPECT_TRUE(plain.rgb == shot.rgb);
  EXPECT_TRUE(exact.rgb == shotExact.rgb);  // the replay tool's --exact draws the same

  ClearPresets();
  for (const auto& [preset, text] : {std::pair{MethodPreset, "1"},
                                     {ModelPreset, "1"},
                                     {DampPreset, "0.02"},
                                     {TimeStepPreset, "0.1"}})
    ASSERT_TRUE(SetPreset(preset, text));
  const ScriptRun run = RunProgramScript("key s\nkey Enter\nwait 3000\n");
  ClearPresets();
  ASSERT_TRUE(run.parsed) << run.error;
  int differing = 0;
  EXPECT_EQ("", ExactCurveFault(exact, shot, differing));
  EXPECT_GT(differing, 100);
}

// --plot draws any motion that has a mass and a step, with or without a closed form; with
// --exact the closed form is needed, and the refusal names --exact, not --plot.
TEST(TableTool, PlotRefusesOnlyWhatItCannotDraw) {
  const std::string dir = "table_plot_refusals";
  ASSERT_EQ(0, std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()));
  const std::string png = " --plot " + dir + "/p.png";
  EXPECT_EQ(0, RunTool("--model 3 --damp -0.01" + png).exitCode);
  EXPECT_EQ(0, std::system(("test -s " + dir + "/p.png").c_str()));
  const struct {
    std::string arguments;
    const char* said;
  } refused[] = {
      {"--mass 0" + png, "--plot needs a mass other than 0 (--mass 0)"},
      {"--dt -1" + png, "--plot needs a step above 0 (--dt -1)"},
      {"--exact --model 3 --damp -0.01" + png, "--exact has no exact solution"},
      {"--exact --model 2 --damp -0.5" + png, "--damp -0.5 --model 2"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool(c.arguments, true);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_NE(std::string::npos, run.output.find(c.said)) << run.output;
  }
}

TEST(TableTool, PlotNeedsAWritableFileName) {
  for (const char* arguments : {"--plot", "--plot=", "--plot no_such_folder/x.png"}) {
    SCOPED_TRACE(arguments);
    const ToolRun run = RunTool(arguments, true);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_NE(std::string::npos, run.output.find("--plot")) << run.output;
  }
}

}  // namespace

namespace {

// Shift+F12 under --exact saves the exact columns too, byte for byte as the table tool
// prints them for the same values.
TEST(TableTool, ShiftF12UnderExactSavesTheExactColumns) {
  const std::string presets = "--method 1 --model 3 --damp 0.01";
  const std::string dir = "table_shift_f12";
  ASSERT_EQ(0, std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()));
  {
    FILE* script = std::fopen((dir + "/save.txt").c_str(), "w");
    ASSERT_NE(nullptr, script);
    std::fputs("key s\nkey Enter\nwait 3000\nkey Shift+F12\n", script);
    std::fclose(script);
  }
  const std::string replay = std::string(REPLAY_TOOL) + " --exact --save-dir " + dir + " " +
                             presets + " " + dir + "/save.txt >/dev/null";
  ASSERT_EQ(0, std::system(replay.c_str()));
  FILE* list = popen(("ls " + dir + "/*.csv").c_str(), "r");
  ASSERT_NE(nullptr, list);
  char name[512] = "";
  ASSERT_NE(nullptr, std::fgets(name, sizeof name, list));
  pclose(list);
  std::string path = name;
  path.erase(path.find_last_not_of('\n') + 1);
  std::string saved;
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(nullptr, file);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) saved.append(buffer, n);
  std::fclose(file);
  const ToolRun table = RunTool(presets + " --exact");
  ASSERT_EQ(0, table.exitCode);
  EXPECT_EQ(0u, saved.find("i,t,x,v,a,x_exact,v_exact,x_error,v_error\n"));
  EXPECT_EQ(table.output, saved);
}

}  // namespace

namespace {

// The energy columns come after the exact ones in either order of the options: each is its
// formula of the row's own numbers, and the exact total that of the closed form.
TEST(TableTool, EnergyColumnsFollowTheirFormulas) {
  const std::string presets = "--model 1 --damp 0.1 --method 1";
  const ToolRun run = RunTool(presets + " --energy --exact");
  ASSERT_EQ(0, run.exitCode);
  EXPECT_EQ(run.output, RunTool(presets + " --exact --energy").output);
  const auto lines = CsvLines(run.output);
  ASSERT_EQ(PointCount + 1u, lines.size());
  EXPECT_EQ(
      (std::vector<std::string>{"i", "t", "x", "v", "a", "x_exact", "v_exact", "x_error", "v_error",
                                "e_kin", "e_pot", "e_total", "e_total_exact", "e_error"}),
      lines[0]);
  const double m = 0.14;
  for (int16_t i = 1; i <= PointCount; ++i) {
    SCOPED_TRACE(i);
    const auto& f = lines[i];
    ASSERT_EQ(14u, f.size());
    const double x = Real(f[2]), v = Real(f[3]);
    EXPECT_DOUBLE_EQ(m * v * v / 2, Real(f[9]));
    EXPECT_DOUBLE_EQ(m * 9.8 * x, Real(f[10]));
    EXPECT_EQ(Real(f[9]) + Real(f[10]), Real(f[11]));
    const ExactPoint e = ViscousExact(0.1 / m, 0, 40, Real(f[1]));
    EXPECT_NEAR(m * e.v * e.v / 2 + m * 9.8 * e.x, Real(f[12]), 1e-12 * 112);
    EXPECT_EQ(Real(f[11]) - Real(f[12]), Real(f[13]));
  }
  // Without --exact only the three numeric ones, the first columns as without --energy.
  const ToolRun plain = RunTool(presets + " --energy");
  const auto plainLines = CsvLines(plain.output);
  ASSERT_EQ(PointCount + 1u, plainLines.size());
  EXPECT_EQ((std::vector<std::string>{"i", "t", "x", "v", "a", "e_kin", "e_pot", "e_total"}),
            plainLines[0]);
  const auto numbers = CsvLines(RunTool(presets).output);
  for (int16_t i = 1; i <= PointCount; ++i) {
    ASSERT_EQ(8u, plainLines[i].size());
    EXPECT_EQ(std::vector<std::string>(numbers[i].begin(), numbers[i].end()),
              std::vector<std::string>(plainLines[i].begin(), plainLines[i].begin() + 5));
    EXPECT_EQ(lines[i][11], plainLines[i][7]);
  }
}

// Resistance only takes energy away: the exact total starts at E0 and never grows, and
// without resistance it stays E0.
TEST(TableTool, TheExactEnergyNeverGrows) {
  const char* cases[] = {"--model 4", "--model 1 --damp 0.1", "--model 2 --damp 0.5",
                         "--model 3 --damp 0.01", "--model 3 --damp 0"};
  for (const char* presets : cases) {
    SCOPED_TRACE(presets);
    const auto lines = CsvLines(RunTool(std::string(presets) + " --exact --energy").output);
    ASSERT_EQ(PointCount + 1u, lines.size());
    const double start = Real(lines[1][12]);
    EXPECT_DOUBLE_EQ(112, start);
    const bool resisted = std::string(presets).find("--damp 0.") != std::string::npos;
    for (int16_t i = 2; i <= PointCount; ++i) {
      SCOPED_TRACE(i);
      const double e = Real(lines[i][12]);
      EXPECT_LE(e, Real(lines[i - 1][12]) + 1e-9 * start);
      if (!resisted) {
        EXPECT_NEAR(start, e, 1e-9 * start);
      }
    }
    if (resisted) {
      EXPECT_LT(Real(lines[PointCount][12]), 0.9 * start);
    }
  }
}

}  // namespace
