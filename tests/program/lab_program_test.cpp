// The Lab data item in the whole program: a fit sets the run that projectile-table computes
// from the fitted values and says b on the message line; the measured points are marks on
// the graphs (hollow on two-colour displays); a file that cannot be read or a fit that fails
// is said on the message line and changes nothing; --data refuses a bad file with one line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/colors.h"
#include "app/lab.h"
#include "app/measurements.h"
#include "app/motion.h"
#include "app/numbers.h"
#include "app/options.h"
#include "app/table.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/ports.h"

namespace {

const std::string Samples = std::string(SOURCE_DIR) + "/tests/app/measurements/";
const int16_t MarkColor = CurveStyles[MeasuredPoints].color;

// The program started with --data path (and --mass mass, when given).
struct LabStart {
  LabStart(const std::string& path, const char* mass = nullptr) {
    char error[MeasurementErrorSize];
    EXPECT_TRUE(SetDataFile(path.c_str(), error, sizeof error)) << error;
    if (mass != nullptr) SetPreset(MassPreset, mass);
  }
  ~LabStart() {
    ClearPresets();
    SetDataFile(nullptr, nullptr, 0);
    ForgetMeasurements();
  }
};

std::string Output(const std::string& command, int& exitCode) {
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

std::string Shortest(double value) {
  char text[ShortestRealLength + 1];
  return std::string(text, FormatShortest(value, text));
}

std::string LastMessage(const ScriptRun& run) {
  std::string message;
  for (const DrawnText& text : DrawnTexts(run))
    if (text.x == 11 && text.y == 8) message = text.text;
  return message;
}

int CountColor(int16_t viewport, int16_t color) {
  const ViewportRec& v = ViewportTable[viewport];
  int count = 0;
  for (int y = v.y1; y <= v.y2; ++y)
    for (int x = v.x1; x <= v.x2; ++x) count += GetPixel(x, y) == color;
  return count;
}

const std::string FitScript = "key L\nwait 100\nkey Enter\nwait 3000\n";

// The fitted run is the table tool's motion for the values --fit prints, the step spreading
// the 200 points over the span of the measurements (1.7 s - 0.4 s); its line stands on the
// message line. The data screen keeps the fitted doubles: accepted unchanged, it runs the same.
TEST(LabProgram, FitSetsTheRunOfTheFittedValuesAndSaysB) {
  const std::string file = Samples + "video-tracker.txt";
  LabStart start(file, "0.0011");
  const ScriptRun run = RunProgramScript(FitScript);
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(LastMessage(run), "b = 0.00888 +/- 2.3e-05  rms 0.00275 m");
  EXPECT_EQ(SimState.ModelCode, 3);
  const std::string again = "key R\nkey S\nwait 50\nkey Enter\nwait 3000\n";
  ASSERT_TRUE(RunProgramScript(FitScript + again).parsed);
  int exitCode = 0;
  const std::string fit =
      Output(std::string(TABLE_TOOL) + " --fit " + file + " --model 3 --mass 0.0011", exitCode);
  ASSERT_EQ(exitCode, 0);
  std::string values = fit.substr(fit.find('\n') + 1);  // 3,b,b_se,x0,x0_se,v0,v0_se,...
  std::string cells[9];
  for (std::string& cell : cells) {
    cell = values.substr(0, values.find_first_of(",\n"));
    values.erase(0, cell.size() + 1);
  }
  const std::string table =
      Output(std::string(TABLE_TOOL) + " --model 3 --mass 0.0011 --damp " + cells[1] + " --x0 " +
                 cells[3] + " --v0 " + cells[5] + " --dt " +
                 Shortest(Measured.Times[Measured.Count - 1] / 199),
             exitCode);
  std::FILE* out = std::tmpfile();
  ASSERT_TRUE(WriteTable(out));
  std::rewind(out);
  std::string program;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) program.append(buffer, n);
  std::fclose(out);
  EXPECT_EQ(program, table);
}

// Marks in light cyan in the position graph, and in the velocity graph only where the table
// has velocities; none at all without measurements.
TEST(LabProgram, MeasuredPointsAreMarksOnTheGraphs) {
  const struct {
    const char* file;
    const char* mass;
    bool velocities;
  } cases[] = {{"video-tracker.txt", "0.0011", false}, {"sensor-semicolon.csv", "0.057", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    LabStart start(Samples + c.file, c.mass);
    ASSERT_TRUE(RunProgramScript(FitScript).parsed);
    EXPECT_GT(CountColor(1, MarkColor), 9 * 10) << SaveActualScreen("lab_marks");
    EXPECT_EQ(CountColor(2, MarkColor) > 0, c.velocities);
  }
  ASSERT_TRUE(RunProgramScript("key G\nwait 3000\n").parsed);
  for (int16_t v = 1; v <= 3; ++v) EXPECT_EQ(CountColor(v, MarkColor), 0);
}

// Three points far below the default run, which falls to -87 m in 10 s, the last after its
// end (at 0, 7 and 19.5 s once shifted): its scales reach them, and each is a filled 3 x 3
// mark on a colour display, a 5 x 5 ring with a cleared inside on a two-colour one.
TEST(LabProgram, MarksAreOnTheScalesAndHollowOnTwoColourDisplays) {
  const std::string path = testing::TempDir() + "lab-far-" + std::to_string(getpid()) + ".csv";
  std::FILE* file = std::fopen(path.c_str(), "w");
  std::fputs("t,x\n1,-310\n8,-480\n20.5,-650\n", file);
  std::fclose(file);
  LabStart start(path);
  for (DisplayKind display : {DisplayKind::Vga, DisplayKind::Cga}) {
    ScriptRunOptions options;
    options.display = display;
    ASSERT_TRUE(RunProgramScript("key G\nwait 3000\n", options).parsed);
    EXPECT_LE(ScaleTable[1].yMin, -650);
    EXPECT_GE(ScaleTable[1].xMax, 19.5);
    SelectViewport(1);
    SelectScale(1);
    for (int32_t i = 1; i < Measured.Count; ++i) {  // the first, at t = 0, is on the axis
      int16_t px, py;
      WorldToPixel(Measured.Times[i], Measured.Positions[i], px, py);
      const int x = ViewportTable[1].x1 + px, y = ViewportTable[1].y1 + py;
      const bool hollow = display == DisplayKind::Cga;
      EXPECT_EQ(GetPixel(x, y), hollow ? 0 : MarkColor) << SaveActualScreen("lab_far");
      EXPECT_EQ(GetPixel(x + 1, y + 1), hollow ? 0 : MarkColor);
      EXPECT_EQ(GetPixel(x - 2, y), hollow ? MarkColor : 0);
      EXPECT_EQ(GetPixel(x + 2, y + 2), hollow ? MarkColor : 0);
    }
  }
}

// The lines that type text into the field under the cursor, 15 characters at a time, each
// taken in before the next comes (the key buffer holds 16).
std::string TypeSlowly(const std::string& text) {
  std::string lines;
  for (size_t at = 0; at < text.size(); at += 15)
    lines += "type " + text.substr(at, 15) + "\nwait 50\n";
  return lines;
}

void Copy(const std::string& from, const std::string& to) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  std::FILE* out = std::fopen(to.c_str(), "wb");
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, in)) > 0;) fwrite(buffer, 1, n, out);
  std::fclose(in);
  std::fclose(out);
}

// A file that cannot be read and a fit that fails, typed over the --data file's name, each
// leave the run and the loaded measurements as they were, with the reason on the message
// line.
TEST(LabProgram, AFileOrFitThatFailsChangesNothing) {
  const std::string id = std::to_string(getpid());
  const std::string loaded = testing::TempDir() + "lab-v-" + id + ".txt";
  const std::string failing = testing::TempDir() + "lab-no-resistance-to-fit-" + id + ".csv";
  Copy(Samples + "video-tracker.txt", loaded);
  Copy(Samples + "plain.csv", failing);
  LabStart start(loaded);
  SetDefaults();
  const SimulationState defaults = SimState;
  const struct {
    std::string typed;  // over the name, then the keys after it
    std::string message;
  } cases[] = {
      {loaded + "x", loaded + "x:0: cannot open: No such"},
      {"/" + std::string(loaded.size() - 1, ' '), "/:0: not a regular file"},
      {failing + "\t1", "Model 1: the fit gives a negative b (-0.0011"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string keys = c.typed.substr(0, c.typed.find('\t'));
    const std::string after = keys.size() < c.typed.size() ? "key Tab\ntype 1\n" : "";
    const ScriptRun run =
        RunProgramScript("key L\nwait 100\n" + TypeSlowly(keys) + after + "key Enter\nwait 100\n");
    ASSERT_TRUE(run.parsed) << run.error;
    EXPECT_EQ(LastMessage(run).rfind(c.message, 0), 0u) << LastMessage(run);
    EXPECT_EQ(Measured.Count, 40);
    EXPECT_EQ(SimState.DampCoef, defaults.DampCoef);
    EXPECT_EQ(SimState.X0, defaults.X0);
    EXPECT_EQ(SimState.V0, defaults.V0);
    EXPECT_EQ(SimState.TimeStep, defaults.TimeStep);
    EXPECT_EQ(SimState.ModelCode, defaults.ModelCode);
  }
}

// A model other than 1 to 4 is refused on the message line, and a field that is no number
// keeps the field's own error there.
TEST(LabProgram, TheModelIsOneToFour) {
  LabStart start(Samples + "video-tracker.txt");
  const struct {
    const char* typed;
    const char* message;
  } cases[] = {{"7", "The model is 1, 2, 3 or 4"},
               {"x", " INPUT SCREEN ERROR: Letters in Numeric field  2 "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const ScriptRun run = RunProgramScript("key L\nwait 100\nkey Tab\ntype " +
                                           std::string(c.typed) + "\nkey Enter\nwait 100\n");
    EXPECT_EQ(LastMessage(run), c.message);
    EXPECT_EQ(SimState.ModelCode, 3);
  }
}

// A --data file whose name is longer than the field: the field shows its end after "...",
// and Enter, the field unchanged, reads and fits the whole name.
TEST(LabProgram, ALongFileNameIsShownByItsEndAndReadWhole) {
  const std::string name = std::string(90, 'f') + ".txt";
  const std::string path = testing::TempDir() + name;
  Copy(Samples + "video-tracker.txt", path);
  LabStart start(path, "0.0011");
  const ScriptRun run = RunProgramScript(FitScript);
  EXPECT_EQ(LastMessage(run), "b = 0.00888 +/- 2.3e-05  rms 0.00275 m");
  EXPECT_NE(TranscriptText(run).find("\"..." + name.substr(name.size() - 61) + "\""),
            std::string::npos)
      << TranscriptText(run);
}

// projectile-replay --data: a table that cannot be read ends it at once with exit code 2 and
// the reader's one line.
TEST(LabProgram, DataOptionRefusesABadFileWithOneLine) {
  int exitCode = 0;
  const std::string out =
      Output(std::string(REPLAY_TOOL) + " --data " + Samples + " /dev/null 2>&1", exitCode);
  EXPECT_EQ(exitCode, 2);
  EXPECT_EQ(out, Samples + ":0: not a regular file\n");
}

}  // namespace
