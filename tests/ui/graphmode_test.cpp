// The graphics mode, the message line, buttons, the date and the fatal error report,
// run as small programs on the headless host.
#include <gtest/gtest.h>

#include <string>

#include "platform/host.h"
#include "platform/hosts/headless/headless.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/settings.h"
#include "toolkit/ui/strip.h"

namespace {

// The date is fixed, so that the date button reads 12/22/26.
ScriptRun RunWith(void (*program)(), const char* scriptText,
                  DisplayKind display = DisplayKind::Vga) {
  ScriptRunOptions options;
  options.display = display;
  options.year = 2026;
  options.month = 12;
  options.day = 22;
  ScriptRun run = RunScriptText(program, scriptText, options);
  EXPECT_TRUE(run.parsed) << run.error;
  return run;
}

// Each small program starts as the real one does: settings as at start, then the mode.
void Begin() {
  ResetToolkit();
  StartGraphics();
}

void ExpectStrip(int bottom, int fill, int border) {
  for (int x = 1; x < GetMaxX() - 1; x += 37) {
    EXPECT_EQ(GetPixel(x, 0), border) << x;
    EXPECT_EQ(GetPixel(x, bottom), border) << x;
    EXPECT_EQ(GetPixel(x, 3), fill) << x;
  }
  EXPECT_EQ(GetPixel(0, 10 * bottom / 20), border);
  EXPECT_EQ(GetPixel(GetMaxX() - 1, 10 * bottom / 20), border);
}

void ShowHello() {
  Begin();
  ShowMessage("Hello");
}

void ShowAndEraseMessage() {
  Begin();
  ShowMessage("Hello");
  ShowMessage("");
}

void ShowLongMessage() {
  Begin();
  ShowMessage(std::string(100, 'm').append("!").c_str());
}

}  // namespace

TEST(MessageLine, BoxAndTextAtElevenEight) {
  ScriptRun run = RunWith(ShowHello, "");
  EXPECT_EQ(run.end, RunEnd::ProgramEnded);
  ExpectStrip(20, Settings.BarColor, 15);
  EXPECT_EQ(GetPixel(GetMaxX(), 10), 0);  // the box stops one short of the right edge
  EXPECT_EQ(GetPixel(300, 21), 0);
  EXPECT_NE(TranscriptText(run).find("text 11 8 15 \"Hello\""), std::string::npos)
      << TranscriptText(run);
}

TEST(MessageLine, EmptyTextErasesTheWholeStrip) {
  RunWith(ShowAndEraseMessage, "");
  for (int y = 0; y <= 20; ++y)
    for (int x = 0; x <= GetMaxX(); ++x) ASSERT_EQ(GetPixel(x, y), 0) << x << "," << y;
}

TEST(MessageLine, LongTextShowsItsFirstEightyCharacters) {
  ScriptRun run = RunWith(ShowLongMessage, "");
  // The text drawn, not only the message described.
  EXPECT_NE(TranscriptText(run).find("text 11 8 15 \"" + std::string(80, 'm') + "\""),
            std::string::npos);
}

TEST(MessageLine, LowResolutionDisplayHasNineRowCells) {
  ScriptRun run = RunWith(ShowHello, "", DisplayKind::Cga);
  EXPECT_EQ(GetMaxY(), 199);
  EXPECT_EQ(Settings.CellHeight, 9);
  EXPECT_EQ(Settings.BlinkDelay, 500);
  EXPECT_EQ(Settings.ViewportColor, 0);
  EXPECT_EQ(Settings.InputPortColor, 0);  // white labels stay readable
  ExpectStrip(14, 0, 15);                 // strip to row 9 div 2 + 10, filled black, framed white
  EXPECT_NE(TranscriptText(run).find("text 11 4 15 \"Hello\""), std::string::npos)
      << TranscriptText(run);
}

namespace {

void DrawTwoButtons() {
  Begin();
  DrawButton(40, 12, 1, "Set data");
  DrawButton(130, 12, 0, "A caption too long");
  ShowDate();
}

}  // namespace

TEST(Buttons, HighlightedPlainAndDate) {
  ScriptRun run = RunWith(DrawTwoButtons, "");
  // Highlighted: white box from 0 to 80 and 4 to 20, caption in the bar colour.
  EXPECT_EQ(GetPixel(0, 12), 15);
  EXPECT_EQ(GetPixel(80, 12), 15);
  EXPECT_EQ(GetPixel(3, 6), 15);
  EXPECT_EQ(GetPixel(40, 4), 15);
  EXPECT_EQ(GetPixel(40, 20), 15);
  EXPECT_EQ(GetPixel(40, 21), 0);
  EXPECT_NE(TranscriptText(run).find("text 8 8 1 \"Set data\""), std::string::npos);
  // Plain: blue box with a white frame, caption cut to ten characters, in white.
  EXPECT_EQ(GetPixel(90, 12), 15);
  EXPECT_EQ(GetPixel(93, 6), 1);
  EXPECT_NE(TranscriptText(run).find("text 90 8 15 \"A caption \""), std::string::npos);
  // The date: month/day/year without leading zeros, centred at GetMaxX - 60.
  EXPECT_NE(TranscriptText(run).find("text 547 8 15 \"12/22/26\""), std::string::npos);
  EXPECT_EQ(GetPixel(579 - 40, 12), 15);
  EXPECT_EQ(GetPixel(579 + 40, 12), 15);
}

TEST(DateText, HasNoLeadingZeros) {
  SetFixedDate(2000, 1, 1);
  EXPECT_EQ(DateText(), "1/1/00");
  SetFixedDate(2024, 3, 5);
  EXPECT_EQ(DateText(), "3/5/24");
  SetFixedDate(0, 0, 0);
}

namespace {

int FaultCase = 0;

void DefineBadly() {
  Begin();
  switch (FaultCase) {
    case 0:
      DefineInputPort(0.5, 0.5, 0, 1);
      break;
    case 1:
      DefineViewport(25, 0.5, 0.5, 0, 1);
      break;
    case 2:
      DefineViewport(1, 0.1, 0.2, 0.3, 0.3);
      break;
    case 3:
      DefineViewport(20, 0, 1, 0, 1);
      break;
    case 4:
      DefineViewport(-1, 0, 1, 0, 1);
      break;
    case 5:
      DefineScale(3, 1, 1, 0, 1);
      break;
    case 6:
      DefineScale(20, 0, 1, 0, 1);
      break;
    case 7:
      DefineScale(11, 0, 1, 0, 1);
      break;  // accepted: the tables hold 0 to 19
  }
  ShowMessage("accepted");
}

}  // namespace

TEST(FatalError, EachBadDefinitionShowsItsMessageWaitsForAKeyAndEnds) {
  const char* messages[] = {
      "Error in definition of InputPort",
      "Error in definition of bounds of viewport 25",
      "Error in definition of bounds of viewport  1",
      "Error in viewport number 20.  vNum must be less than 20.",
      "Error in viewport number -1.  vNum must be less than 20.",
      "Error in definition of scale values for scale  3",
      "Error in scale number 20.  sNum must be less than 20.",
      "accepted",
  };
  for (FaultCase = 0; FaultCase < 8; ++FaultCase) {
    ScriptRun waiting = RunWith(DefineBadly, "wait 500\nmove 1 1");
    std::string line = std::string("text 11 8 15 \"") + messages[FaultCase] + "\"";
    EXPECT_NE(TranscriptText(waiting).find(line), std::string::npos) << TranscriptText(waiting);
    if (FaultCase == 7) continue;
    EXPECT_EQ(waiting.end, RunEnd::ScriptEnded) << "ends only after a key";
    ScriptRun ended = RunWith(DefineBadly, "key x\nwait 500\nmove 1 1");
    EXPECT_EQ(ended.end, RunEnd::ProgramEnded);
    EXPECT_EQ(ended.exitCode, 1);
    EXPECT_TRUE(GraphicsModeOn()) << "the graphics mode stays on";
  }
}

namespace {

void StartOnAnUnknownDriver() {
  ResetToolkit();
  Settings.GraphDriver = 7;
  StartGraphics();
}

}  // namespace

// A program that cannot enter its graphics mode has failed, and says so in its exit code.
TEST(GraphicsMode, AModeThatCannotStartEndsWithExitCode1AfterAKey) {
  ScriptRun waiting = RunWith(StartOnAnUnknownDriver, "wait 500\nmove 1 1");
  EXPECT_EQ(waiting.end, RunEnd::ScriptEnded) << "ends only after a key";
  ScriptRun ended = RunWith(StartOnAnUnknownDriver, "key x\nwait 500\nmove 1 1");
  EXPECT_EQ(ended.end, RunEnd::ProgramEnded);
  EXPECT_EQ(ended.exitCode, 1);
  EXPECT_FALSE(GraphicsModeOn());
  EXPECT_TRUE(DrawnTexts(ended).empty()) << "nothing is drawn";
}

namespace {

void StartAndClose() {
  Begin();
  CloseGraphics();
}

}  // namespace

TEST(GraphicsMode, StartsCleanAndClosesToTheTextMode) {
  ScriptRun run = RunWith(StartAndClose, "");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(GraphicsModeOn());
  EXPECT_FALSE(Settings.GraphicsOpen);
  EXPECT_TRUE(Settings.MousePresent);
  EXPECT_EQ(ViewportTable[0].x1, 64);  // viewport 0: the middle 80 % of the screen
  EXPECT_EQ(ViewportTable[0].y2, 431);
  EXPECT_EQ(InputPort.right, 639);
}
