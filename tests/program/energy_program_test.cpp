// The graph menu's energy screen in the whole program: its titles and legends, its curves
// in their colours on their own scales, measuring in t and E, and Return as from the graphs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/colors.h"
#include "app/energy.h"
#include "app/energy_screen.h"
#include "app/exact.h"
#include "app/motion.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/templates.h"

namespace {

// Euler under Newton drag, then the energy screen; the graph menu is open at the end.
const std::string EulerDrag =
    "key o\nwait 50\ntype 1\nkey Enter\nwait 50\nkey s\nwait 50\nkey Down\ntype 0.01\n"
    "key Enter\nwait 3000\nkey e\nwait 3000\n";

ScriptRun RunWithExact(const std::string& script, int16_t exact) {
  ExactCurves = exact;
  ScriptRun run = RunProgramScript(script);
  ExactCurves = 0;
  EXPECT_TRUE(run.parsed) << run.error;
  return run;
}

struct Expected {
  const char* text;
  int color;  // -1: any
  int viewport;
};

bool Inside(const DrawnText& d, int viewport) {
  const ViewportRec& v = ViewportTable[viewport];
  return d.x >= v.x1 && d.x <= v.x2 && d.y >= v.y1 && d.y <= v.y2;
}

TEST(EnergyScreen, TitlesAndLegendsFromTheTranscript) {
  const struct {
    int16_t exact;
    std::vector<Expected> texts;
  } cases[] = {
      {0,
       {{"Energy (J) vs time (s)", 15, 0},
        {"Total (J) vs time (s)", 15, 0},
        {"kinetic", CurveStyles[KineticCurve].color, 1},
        {"potential", CurveStyles[PotentialCurve].color, 1},
        {"total", CurveStyles[TotalCurve].color, 1},
        {"total", CurveStyles[TotalCurve].color, 2}}},
      {1,
       {{"Energy (J) vs time (s)", 15, 0},
        {"Error, loss (J) vs time (s)", 15, 0},
        {"kinetic", CurveStyles[KineticCurve].color, 1},
        {"E - E exact", CurveStyles[EnergyErrorCurve].color, 2},
        {"lost (exact)", CurveStyles[EnergyLossCurve].color, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exact);
    const ScriptRun run = RunWithExact(EulerDrag, c.exact);
    const std::vector<DrawnText> texts = DrawnTexts(run);
    for (const Expected& e : c.texts) {
      SCOPED_TRACE(e.text);
      bool found = false;
      for (const DrawnText& d : texts)
        found = found || (d.text == e.text && d.color == e.color &&
                          (e.viewport == 0 || Inside(d, e.viewport)));
      EXPECT_TRUE(found) << TranscriptText(run);
    }
    // Each energy graph is described as the graphs are, with its title, axes and ranges.
    const std::string transcript = TranscriptText(run);
    EXPECT_NE(std::string::npos,
              transcript.find(
                  "describe graph 1 \"Energy (J) vs time (s)\" \"t\" \"s\" \"E\" \"J\" 0 10 "))
        << transcript;
    EXPECT_NE(std::string::npos, transcript.find(std::string("describe graph 2 \"") +
                                                 (c.exact ? "Error, loss" : "Total") +
                                                 " (J) vs time (s)\" \"t\" \"s\" \"E\" \"J\""));
    bool otherTitle = false;
    for (const DrawnText& d : texts)
      otherTitle = otherTitle || d.text == (c.exact ? "Total (J) vs time (s)" : "E - E exact");
    EXPECT_FALSE(otherTitle);
  }
}

// The share of a curve's points whose pixel, through its graph's scale, or one beside it
// holds the curve's colour; later curves may cover a few.
double ShareOnCurve(int16_t viewport, int16_t scale, const double* series, int color) {
  SelectViewport(viewport);
  SelectScale(scale);
  const ViewportRec& v = ViewportTable[viewport];
  int on = 0;
  for (int16_t i = 1; i <= PointCount; ++i) {
    int16_t px, py;
    WorldToPixel(SimState.Times[i], series[i], px, py);
    bool hit = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        hit = hit || GetPixel(v.x1 + px + dx, v.y1 + py + dy) == color;
    on += hit;
  }
  return on / double(PointCount);
}

int PixelsOf(int color, int16_t viewport) {
  const ViewportRec& v = ViewportTable[viewport];
  int n = 0;
  for (int y = v.y1; y <= v.y2; ++y)
    for (int x = v.x1; x <= v.x2; ++x) n += GetPixel(x, y) == color;
  return n;
}

// Each curve in its colour along its energies on the screen's own scale; nothing of the
// position and velocity curves is left.
TEST(EnergyScreen, CurvesInTheirColoursOnTheirScales) {
  RunWithExact(EulerDrag, 1);
  ASSERT_TRUE(ComputeEnergies());
  const struct {
    int16_t viewport, scale;
    const double* series;
    CurveKind kind;
  } curves[] = {
      {1, UpperEnergyScale, KineticEnergies, KineticCurve},
      {1, UpperEnergyScale, PotentialEnergies, PotentialCurve},
      {1, UpperEnergyScale, TotalEnergies, TotalCurve},
      {2, LowerEnergyScale, EnergyErrors, EnergyErrorCurve},
      {2, LowerEnergyScale, EnergyLosses, EnergyLossCurve},
  };
  for (const auto& c : curves) {
    SCOPED_TRACE(c.kind);
    EXPECT_GT(ShareOnCurve(c.viewport, c.scale, c.series, CurveStyles[c.kind].color), 0.8)
        << SaveActualScreen("energy_curves");
  }
  // The upper scale holds every energy: the potential one reaches below -60 J.
  const ScaleRec& upper = ScaleTable[UpperEnergyScale];
  EXPECT_LE(upper.yMin, -60);
  EXPECT_GE(upper.yMax, 100);
  EXPECT_EQ(0, PixelsOf(10, 1));
  EXPECT_EQ(0, PixelsOf(12, 2));
  // The graphs' own scales are left as they were: position in metres, not joules.
  EXPECT_NE(upper.yMin, ScaleTable[1].yMin);
}

std::vector<std::string> Messages(const ScriptRun& run) {
  std::vector<std::string> messages;
  for (const DrawnText& t : DrawnTexts(run))
    if (t.x == 11 && t.y == 8) messages.push_back(t.text);
  return messages;
}

// A click reads t in s and E in J on both energy graphs; after Plot the same click reads x.
TEST(EnergyScreen, MeasureReadsTimeAndEnergy) {
  const ScriptRun run = RunProgramScript(EulerDrag +
                                         "key m\nwait 50\nclick 527 80\nwait 50\nclick 527 300\n"
                                         "wait 50\nclick 100 300\nwait 50\nkey p\nwait 3000\n"
                                         "key m\nwait 50\nclick 527 80\nwait 50\n");
  ASSERT_TRUE(run.parsed) << run.error;
  const std::vector<std::string> messages = Messages(run);
  std::vector<std::string> readings;
  for (const std::string& m : messages)
    if (m.find("Click outside graphs") != std::string::npos) readings.push_back(m);
  ASSERT_EQ(3u, readings.size()) << TranscriptText(run);
  for (int k = 0; k < 2; ++k) {
    const ScaleRec& s = ScaleTable[k == 0 ? UpperEnergyScale : LowerEnergyScale];
    const ViewportRec& v = ViewportTable[k + 1];
    const int y = k == 0 ? 80 : 300;
    const double e = s.yMax - (y - v.y1) * (s.yMax - s.yMin) / (v.y2 - v.y1);
    SCOPED_TRACE(readings[k]);
    EXPECT_EQ(0u, readings[k].find("      t = "));
    const std::string reading = " s  :   E = " + std::string(RealToStr(e, 4, 2).c_str()) + " J ";
    EXPECT_NE(std::string::npos, readings[k].find(reading)) << reading;
  }
  EXPECT_NE(std::string::npos, readings[2].find(" m ")) << readings[2];
  EXPECT_NE(std::string::npos, readings[2].find("x = ")) << readings[2];
}

// Return leaves the energy screen under the main menu; the next graphs are drawn afresh,
// frames, axes and all, with nothing of the energies left.
TEST(EnergyScreen, ReturnLeavesItAndTheNextGraphsStartAfresh) {
  const ScriptRun run = RunProgramScript(EulerDrag + "key r\nwait 50\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_GT(PixelsOf(CurveStyles[KineticCurve].color, 1), 100);
  RunProgramScript(EulerDrag + "key r\nwait 50\nkey g\nwait 3000\n");
  for (CurveKind kind : {KineticCurve, PotentialCurve, TotalCurve}) {
    EXPECT_EQ(0, PixelsOf(CurveStyles[kind].color, 1)) << kind;
    EXPECT_EQ(0, PixelsOf(CurveStyles[kind].color, 2)) << kind;
  }
  EXPECT_GT(PixelsOf(10, 1), 100);
  EXPECT_EQ(7, GetPixel(500, 34));  // the position graph's frame
}

// An error or a loss that only the rounding makes (RK4 in free fall, about 1e-13 J), and the
// energies of a mass of a microgram, still get scales with ticks: no tick error waits for a
// key, and the graph menu follows.
TEST(EnergyScreen, EnergiesOfRoundingOnlyStillGetTheirAxes) {
  const struct {
    const char* mass;
    int16_t exact;
  } cases[] = {{"0.14", 1}, {"1e-9", 0}, {"1e-9", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mass << " " << c.exact);
    const ScriptRun run = RunWithExact(std::string("key s\nwait 50\ntype ") + c.mass +
                                           "\nkey Enter\nwait 3000\nkey e\nwait 3000\n",
                                       c.exact);
    const std::string transcript = TranscriptText(run);
    EXPECT_EQ(std::string::npos, transcript.find("Error in ticSize")) << transcript;
    EXPECT_NE(std::string::npos,
              transcript.find(c.exact ? "Error, loss (J) vs time (s)" : "Total (J)"));
    EXPECT_EQ(7, GetPixel(500, 455)) << SaveActualScreen("energy_rounding");  // the frame
  }
}

}  // namespace
