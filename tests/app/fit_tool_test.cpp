// Tests of projectile-table --fit: the CSV of the fitted values, the four models ranked by
// rms with the law that made the data first, failed fits as empty rows, and the command
// lines and files it refuses with exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/exact.h"

namespace {

struct ToolRun {
  std::string out, err;
  int exitCode;
};

ToolRun RunFit(const std::string& arguments) {
  // one file a test process: ctest runs the tests side by side
  const std::string errors = testing::TempDir() + "fit-tool-stderr-" + std::to_string(getpid());
  const std::string command = std::string(TABLE_TOOL) + " " + arguments + " 2>" + errors;
  ToolRun run{"", "", -1};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  FILE* file = std::fopen(errors.c_str(), "r");
  if (file == nullptr) return run;
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) run.err.append(buffer, n);
  std::fclose(file);
  return run;
}

std::vector<std::vector<std::string>> Rows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    rows.emplace_back();
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) rows.back().push_back(cell);
    if (!line.empty() && line.back() == ',') rows.back().push_back("");
  }
  return rows;
}

// A table of 80 noisy positions of a motion under the model, b 0.05 for a 0.14 kg ball.
std::string WriteMotion(int16_t model) {
  const std::string path = testing::TempDir() + "fit-motion-" + std::to_string(model) + "-" +
                           std::to_string(getpid()) + ".csv";
  FILE* file = std::fopen(path.c_str(), "w");
  std::fputs("t,x\n", file);
  std::mt19937 generator(5);
  std::normal_distribution<double> noise(0, 0.003);
  for (int i = 0; i < 80; ++i) {
    const double t = 2.4 * i / 79, k = model == 1 ? 0.05 / 0.14 : 0.01 / 0.14;
    const double x = (model == 1 ? ViscousExact(k, 1, 12, t) : NewtonDragExact(k, 1, 12, t)).x;
    std::fprintf(file, "%.17g,%.17g\n", t, x + noise(generator));
  }
  std::fclose(file);
  return path;
}

TEST(FitTool, AllModelsRankedByRmsWithTheMakingLawFirst) {
  for (int16_t model : {1, 3}) {
    SCOPED_TRACE(model);
    const ToolRun run = RunFit("--fit " + WriteMotion(model) + " --model all --mass 0.14");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto rows = Rows(run.out);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "model,b,b_se,x0,x0_se,v0,v0_se,rms,points");
    EXPECT_EQ(rows[1][0], std::to_string(model));
    double previous = 0;
    for (size_t r = 1; r < rows.size(); ++r) {
      ASSERT_EQ(rows[r].size(), 9u);
      EXPECT_EQ(rows[r][8], "80");
      if (rows[r][7].empty()) continue;  // a failed fit, last
      const double rms = std::stod(rows[r][7]);
      EXPECT_GE(rms, previous);
      previous = rms;
      EXPECT_EQ(rows[r][1].empty(), rows[r][0] == "4");
    }
    EXPECT_NEAR(std::stod(rows[1][1]), model == 1 ? 0.05 : 0.01, model == 1 ? 0.003 : 0.001);
  }
}

// The numbers read back to the doubles of the fit: the table with them as presets runs the
// fitted motion, whose first point is the fitted X0 as printed.
TEST(FitTool, OneModelAndItsNumbersInTheShortestForm) {
  const ToolRun run = RunFit("--fit " + WriteMotion(1) + " --model 1 --mass=0.14");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto rows = Rows(run.out);
  ASSERT_EQ(rows.size(), 2u);
  const std::string& x0 = rows[1][3];
  const ToolRun table =
      RunFit("--model 1 --mass 0.14 --damp " + rows[1][1] + " --x0 " + x0 + " --v0 " + rows[1][5]);
  EXPECT_EQ(Rows(table.out)[1][2], x0);
  EXPECT_EQ(Rows(RunFit("--fit " + WriteMotion(1) + " --mass 0.14").out)[1][0], "3");
  // Of --model all and --model N, the last one given counts.
  const auto last = Rows(RunFit("--fit " + WriteMotion(1) + " --model all --model=1").out);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[1][0], "1");
  EXPECT_EQ(Rows(RunFit("--fit " + WriteMotion(1) + " --model 1 --model all").out).size(), 5u);
}

TEST(FitTool, FailedFitsAreEmptyRowsWithOneLineEach) {
  const ToolRun run =
      RunFit("--fit " + std::string(SOURCE_DIR) + "/tests/app/measurements/plain.csv --model all");
  ASSERT_EQ(run.exitCode, 0);
  const auto rows = Rows(run.out);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1][0], "4");
  EXPECT_FALSE(rows[1][3].empty());
  for (size_t r = 2; r < 5; ++r) {
    EXPECT_EQ(rows[r][0], std::to_string(r - 1));
    for (size_t c = 1; c < 8; ++c) EXPECT_EQ(rows[r][c], "");
    EXPECT_EQ(rows[r][8], "21");
  }
  EXPECT_EQ(run.err,
            "projectile-table: model 1: the fit gives a negative b (-0.00110449)\n"
            "projectile-table: model 2: the fit gives a negative b (-0.00366084)\n"
            "projectile-table: model 3: the fit gives a negative b (-0.0115481)\n");
}

TEST(FitTool, RefusedCommandLinesAndFilesExitWith2) {
  const std::string sample = std::string(SOURCE_DIR) + "/tests/app/measurements/plain.csv";
  const struct {
    std::string arguments;
    std::string message;  // the start of standard error; all of it when it ends a line
  } cases[] = {
      {"--fit " + sample + " --exact", "projectile-table: --fit cannot go with --exact"},
      {"--convergence --fit " + sample, "projectile-table: --fit cannot go with --convergence"},
      {"--fit " + sample + " --plot a.png", "projectile-table: --fit cannot go with --plot"},
      {"--fit " + sample + " --method=2", "projectile-table: --fit cannot go with --method"},
      {"--fit " + sample + " --damp 0.1", "projectile-table: --fit cannot go with --damp"},
      {"--model all", "projectile-table: --model all needs --fit FILE"},
      {"--fit " + sample + " --model 5", "projectile-table: --model: 5 is not 1 to 4 or all"},
      {"--fit " + sample + " --mass 0", "projectile-table: --mass: the fit needs a mass above 0"},
      {"--fit /no/such.csv", "/no/such.csv:0: cannot open: No such file or directory\n"},
      {"--fit " + std::string(SOURCE_DIR), std::string(SOURCE_DIR) + ":0: not a regular file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunFit(c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    if (c.message.back() == '\n') {
      EXPECT_EQ(run.err, c.message);  // a bad file: one line
    }
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
