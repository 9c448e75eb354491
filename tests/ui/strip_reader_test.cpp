// The web page's strip reader on the toolkit's own menu buttons and message line: each
// small program draws on the top strip, hands the reader the texts that the headless
// host's transcript shows were drawn (as the web host hands it those of HostTextDrawn), and
// notes what the reader would say.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/hosts/headless/headless.h"
#include "platform/hosts/web/strip_reader.h"
#include "platform/platform.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/settings.h"
#include "toolkit/ui/strip.h"

namespace {

std::FILE* Log = nullptr;
long LogRead = 0;               // how much of the transcript the reader has been given
std::vector<std::string> Said;  // what TakeStripLine gave, "-" where it gave nothing

// The texts drawn since the last call, from their transcript lines: kind x y colour "text".
void FeedTexts() {
  std::fflush(Log);
  std::fseek(Log, LogRead, SEEK_SET);
  char line[256];
  while (std::fgets(line, sizeof line, Log) != nullptr) {
    char kind[8] = {};
    int x = 0, y = 0, color = 0, used = 0;
    if (std::sscanf(line, "%7s %d %d %d %n", kind, &x, &y, &color, &used) < 4) continue;
    if (std::strcmp(kind, "text") != 0 && std::strcmp(kind, "vtext") != 0) continue;
    std::string text(line + used + 1);
    text.erase(text.rfind('"'));
    NoteTextDrawn(x, y, color, text.c_str(), kind[0] == 'v');
  }
  LogRead = std::ftell(Log);
  std::fseek(Log, 0, SEEK_END);
}

void Take() {
  FeedTexts();
  const char* line = nullptr;
  Said.push_back(TakeStripLine(line) ? std::string(line) : std::string("-"));
}

void Bar(int highlighted) {
  ShowDate();
  const char* items[] = {"Set data", "Graphs", "Options"};
  for (int i = 1; i <= 3; ++i)
    DrawButton(static_cast<int16_t>(90 * i - 50), BarRow(), i == highlighted ? 1 : 0, items[i - 1]);
}

void StripTour() {
  ResetToolkit();
  StartGraphics();
  ResetStripReader();
  Bar(1);
  Take();  // the highlighted item
  Bar(1);
  Take();  // the same bar again: nothing new
  Bar(2);
  Take();  // the highlight moved
  ShowMessage(" INPUT SCREEN ERROR: Letters in Numeric field  1");
  Take();  // a message over the bar
  ShowMessage(" INPUT SCREEN ERROR: Letters in Numeric field  1");
  Take();  // the same message again is said again
  ShowMessage("Press <ENTER> to accept data");
  ShowDate();
  Take();  // a message and the date beside it, left to right
  SetFullViewport();
  OutTextXY(100, 200, "Below the strip");
  Take();  // texts of the screens are not the strip's
  DrawBox(0, 0, GetMaxX(), StripBottom(), Settings.BackgroundColor, Settings.BackgroundColor);
  Take();  // the strip erased: it says nothing
  Bar(3);
  Take();
  ShowMessage((std::string(79, 'n') + "Z!").c_str());
  Take();  // the longest message, cut to 80 characters, whose last two run off the screen
}

TEST(StripReader, SaysTheHighlightedItemOrTheMessageLine) {
  Script script;
  ScriptError error;
  ASSERT_TRUE(ParseScript("", script, error)) << error.message;
  Log = std::tmpfile();
  LogRead = 0;
  Said.clear();
  HeadlessOptions options;
  options.year = 2026;
  options.month = 12;
  options.day = 22;
  options.transcript = Log;
  RunScript(StripTour, script, options);
  std::fclose(Log);
  std::vector<std::string> expected = {
      "Set data",
      "-",
      "Graphs",
      "INPUT SCREEN ERROR: Letters in Numeric field  1",
      "INPUT SCREEN ERROR: Letters in Numeric field  1",
      "Press <ENTER> to accept data 12/22/26",
      "-",
      "",
      "Options",
      std::string(79, 'n') + "Z",
  };
  EXPECT_EQ(Said, expected);
}

}  // namespace
