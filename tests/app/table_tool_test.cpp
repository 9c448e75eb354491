// Tests of projectile-table: its table is the motion computed here in the same way, and
// bad options end it with a message, the usage and exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "app/motion.h"

namespace {

struct ToolRun {
  std::string output;
  int exitCode;
};

// Runs the tool with the given arguments (shell words); keeps stdout, or stderr when
// errors is true.
ToolRun RunTool(const std::string& arguments, bool errors = false) {
  const std::string redirect = errors ? " 2>&1 >/dev/null" : " 2>/dev/null";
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
}

TEST(TableTool, BadOptionsExitWithUsage) {
  const struct {
    const char* arguments;
    const char* complaint;
  } cases[] = {
      {"--speed 3", "--speed"},      {"--mass abc", "abc"},         {"--mass ''", "--mass"},
      {"--mass 1e400", "1e400"},     {"--mass nan", "nan"},         {"--dt", "--dt"},
      {"--method 2.5", "2.5"},       {"--model 40000", "40000"},    {"--method -32769", "-32769"},
      {"--mass 0.2 extra", "extra"}, {"--method 7", "--method: 7"}, {"--method 0", "--method: 0"},
      {"--mass 0x10", "0x10"},       {"--dt 1e-400", "1e-400"},     {"--v0 inf", "inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool(c.arguments, true);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_NE(std::string::npos, run.output.find(c.complaint)) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("usage: projectile-table")) << run.output;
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
