// The replay script's parser, and the headless host's timing rules, shot and transcript,
// checked with small programs of the tests' own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/hosts/headless/headless.h"
#include "platform/hosts/headless/script.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"

namespace {

// ---------------------------------------------------------------- parser

Script Parsed(const std::string& text) {
  // A failed parse is recorded but does not stop the caller, which still gets a script back. That
  // is why the tests assert the number of commands before they index into them.
  Script script;
  ScriptError error;
  EXPECT_TRUE(ParseScript(text, script, error)) << text << ": " << error.message;
  return script;
}

// For an extended key, code is the second of the two codes the program reads, the one after a 0.
// F1, for example, arrives as 0 and then 59.
struct KeyCase {
  const char* line;
  uint8_t code;
  bool extended;
};

TEST(ReplayScript, KeyNamesGiveTheirCodes) {
  // Named keys and modifiers match in either case, while a single character stands for itself.
  // Ctrl with a letter gives the letter's place in the alphabet, so Ctrl+A is 1 and Ctrl+Z is 26.
  // F11 and F12 do not continue the run of F1 to F10: 59 to 68, then 133 and 134. Ctrl+F is here
  // because it must be taken as a letter, not as an unfinished function key.
  const KeyCase cases[] = {
      {"key a", 'a', false},       {"key #", '#', false},        {"key ~", '~', false},
      {"key Enter", 13, false},    {"key esc", 27, false},       {"key Tab", 9, false},
      {"key Backspace", 8, false}, {"key Space", ' ', false},    {"key Up", 72, true},
      {"key Down", 80, true},      {"key Left", 75, true},       {"key Right", 77, true},
      {"key Home", 71, true},      {"key End", 79, true},        {"key PgUp", 73, true},
      {"key PgDn", 81, true},      {"key Ins", 82, true},        {"key Del", 83, true},
      {"key ShiftTab", 15, true},  {"key F1", 59, true},         {"key F10", 68, true},
      {"key Ctrl+A", 1, false},    {"key ctrl+z", 26, false},    {"  key  F5  ", 63, true},
      {"key F11", 133, true},      {"key F12", 134, true},       {"key Shift+F1", 84, true},
      {"key shift+f10", 93, true}, {"key Shift+F12", 136, true}, {"key Ctrl+F1", 94, true},
      {"key Ctrl+F11", 137, true}, {"key Alt+F10", 113, true},   {"key Alt+F12", 140, true},
      {"key Ctrl+F", 6, false},
  };
  for (const KeyCase& c : cases) {
    Script script = Parsed(c.line);
    ASSERT_EQ(script.commands.size(), 1u) << c.line;
    ASSERT_EQ(script.commands[0].keys.size(), 1u) << c.line;
    EXPECT_EQ(script.commands[0].keys[0].code, c.code) << c.line;
    EXPECT_EQ(script.commands[0].keys[0].extended, c.extended) << c.line;
  }
}

TEST(ReplayScript, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
  Script script = Parsed("# a comment\n\n   \t\n  # indented comment\r\nkey x\r\ntype a b  \r\n");
  ASSERT_EQ(script.commands.size(), 2u);
  EXPECT_EQ(script.commands[0].line, 5);
  EXPECT_EQ(script.commands[1].line, 6);
  std::string typed;
  for (const ScriptKey& k : script.commands[1].keys) typed += static_cast<char>(k.code);
  EXPECT_EQ(typed, "a b  ");  // trailing spaces are keys too, the line end is not
}

TEST(ReplayScript, WaitsSetTheGapOfTheNextLineAndOfTheEnd) {
  // A line without a wait before it gets the default gap of 10. A wait replaces that default
  // instead of adding to it, so "wait 0" gives 0, and "wait 3" then "wait 4" give 7, not 17.
  Script script = Parsed("key a\nwait 25\nkey b\nwait 0\nkey c\nwait 3\nwait 4\nkey d\nwait 99\n");
  ASSERT_EQ(script.commands.size(), 4u);
  EXPECT_EQ(script.commands[0].gapTicks, 10u);
  EXPECT_EQ(script.commands[1].gapTicks, 25u);
  EXPECT_EQ(script.commands[2].gapTicks, 0u);
  EXPECT_EQ(script.commands[3].gapTicks, 7u);  // waits in a row add up
  EXPECT_EQ(script.endGapTicks, 99u);
  EXPECT_EQ(Parsed("key a\n").endGapTicks, 10u);
}

TEST(ReplayScript, MouseCommandsTakeOptionalPositionsAndButtons) {
  // Buttons are a bit mask: 1 left, 2 right, 4 middle. Without a button named, press and click
  // take the left one, but release takes all three, 1 + 2 + 4 = 7. A shot's file name loses the
  // blanks around it and keeps those inside.
  Script script = Parsed(
      "press\npress 3 4 right\nrelease\nrelease 1 2\nrelease middle\nclick 639 479\nmove 7 8\n"
      "shot  out dir/a.png  \n");
  const std::vector<ScriptCommand>& c = script.commands;
  ASSERT_EQ(c.size(), 8u);
  EXPECT_EQ(c[0].kind, CommandKind::Press);
  EXPECT_FALSE(c[0].hasPosition);
  EXPECT_EQ(c[0].buttons, 1);
  EXPECT_TRUE(c[1].hasPosition);
  EXPECT_EQ(c[1].x, 3);
  EXPECT_EQ(c[1].y, 4);
  EXPECT_EQ(c[1].buttons, 2);
  EXPECT_EQ(c[2].kind, CommandKind::Release);
  EXPECT_EQ(c[2].buttons, 7);
  EXPECT_TRUE(c[3].hasPosition);
  EXPECT_EQ(c[3].buttons, 7);
  EXPECT_EQ(c[4].buttons, 4);
  EXPECT_EQ(c[5].kind, CommandKind::Click);
  EXPECT_EQ(c[5].x, 639);
  EXPECT_EQ(c[5].buttons, 1);
  EXPECT_EQ(c[6].kind, CommandKind::Move);
  EXPECT_EQ(c[7].file, "out dir/a.png");
}

TEST(ReplayScript, BadLinesAreReportedWithTheirNumber) {
  // Many of these are near misses of valid lines: commands are case sensitive though key names are
  // not, function keys run from F1 to F12 with no leading zero, a position needs both numbers, and
  // 32768 is one past the largest coordinate. "all" is a choice for release but not for press.
  const char* bad[] = {
      "jump",
      "Key a",
      "key",
      "key ab",
      "key Foo",
      "key F0",
      "key F13",
      "key F01",
      "key Shift+F0",
      "key Shift+F",
      "key Alt+a",
      "key Meta+F1",
      "key Ctrl+1",
      "key a b",
      "type",
      "type a\tb",
      "type caf\xc3\xa9",
      "move 1",
      "move -1 2",
      "move 1 2 3",
      "move 32768 0",
      "click a b",
      "press left right",
      "press 1",
      "press 1 2 all",
      "release 1 2 all x",
      "release up",
      "wait",
      "wait -5",
      "wait 1000000001",
      "wait 5 6",
      "shot",
      "shot   ",
  };
  for (const char* line : bad) {
    Script script;
    ScriptError error;
    // The bad line is the fourth, after a command, a comment and a blank line, so the reported
    // number must count the skipped lines too.
    std::string text = "key a\n# comment\n\n" + std::string(line) + "\nkey b\n";
    EXPECT_FALSE(ParseScript(text, script, error)) << line;
    EXPECT_EQ(error.line, 4) << line;
    EXPECT_FALSE(error.message.empty()) << line;
    // The valid "key a" before the bad line must not survive: a failed parse leaves no partial
    // script to run.
    EXPECT_TRUE(script.commands.empty()) << line;
  }
}

struct QuoteCase {
  std::string line;
  std::string message;
};

// A message shows at most 60 characters of its line, and no byte that a terminal would act
// on or hide: controls, invisible format characters and what is not UTF-8 come as \xNN.
TEST(ReplayScript, MessagesQuoteLittleOfTheLineAndNoHiddenBytes) {
  const std::string sixty(60, 'x');
  std::string accents;
  // Each é is two bytes, so this is 60 characters in 120 bytes. It shows that the limit counts
  // characters, not bytes.
  for (int i = 0; i < 60; ++i) accents += "\xC3\xA9";
  // Exactly 60 characters are quoted whole, and one more brings the dots. The bytes that are not
  // UTF-8 include a stray FF, an overlong form (C0 AF), a surrogate (ED A0 80) and a sequence cut
  // short (E2 82). The byte order mark is quoted here because it stands on the second line; it is
  // skipped at the start of the text alone.
  const QuoteCase cases[] = {
      {"key " + std::string(1 << 20, 'x'), "unknown key \"" + sixty + "...\""},
      {"key " + sixty, "unknown key \"" + sixty + "\""},
      {"key " + accents, "unknown key \"" + accents + "\""},
      {"key " + accents + "e", "unknown key \"" + accents + "...\""},
      {"key \x1B[2J\x07", "unknown key \"\\x1B[2J\\x07\""},
      {"key a\x7F\xC2\x9B", "unknown key \"a\\x7F\\xC2\\x9B\""},
      {"key caf\xC3\xA9", "unknown key \"caf\xC3\xA9\""},
      {"key \xFF\xC0\xAF\xED\xA0\x80\xE2\x82",
       "unknown key \"\\xFF\\xC0\\xAF\\xED\\xA0\\x80\\xE2\\x82\""},
      {"key \xE2\x80\xAE"
       "ab\xE2\x80\x8B",
       "unknown key \"\\xE2\\x80\\xAEab\\xE2\\x80\\x8B\""},
      {"\xEF\xBB\xBFkey a", "unknown command \"\\xEF\\xBB\\xBFkey\""},
      {"move 1 " + std::string(100, '9'),
       "\"" + std::string(60, '9') + "...\" is not a pixel row (a whole number from 0 to 32767)"},
  };
  for (const QuoteCase& c : cases) {
    Script script;
    ScriptError error;
    EXPECT_FALSE(ParseScript("key a\n" + c.line + "\n", script, error));
    EXPECT_EQ(error.line, 2);
    // The trace is cut to 80 bytes because one of the lines is over a megabyte long.
    EXPECT_EQ(error.message, c.message) << c.line.substr(0, 80);
  }
}

// The first and the last of each run of hidden characters come as bytes; their visible
// neighbours as themselves.
TEST(ReplayScript, EveryHiddenCharacterIsQuotedAsBytes) {
  // Encodes code points up to U+FFFF, which covers both tables below. U+200B, for example, becomes
  // E2 80 8B.
  auto utf8 = [](uint32_t c) {
    std::string s;
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
  };
  const uint32_t hidden[] = {0x00,   0x1F,   0x7F,   0x80,   0x9F,   0x200B, 0x200F,
                             0x202A, 0x202E, 0x2060, 0x2064, 0x2066, 0x2069, 0xFEFF};
  // These sit just outside the hidden runs. U+2065 is the single visible place between the runs
  // ending at U+2064 and starting at U+2066.
  const uint32_t shown[] = {0x20,   0x7E,   0xA0,   0x200A, 0x2010, 0x2029,
                            0x202F, 0x205F, 0x2065, 0x206A, 0xFEFE, 0xFF00};
  for (uint32_t c : hidden) {
    SCOPED_TRACE(c);
    std::string bytes;
    for (char b : utf8(c)) {
      char code[8];
      // Without the cast, a byte from 0x80 up could be sign-extended where char is signed and
      // print as FFFFFFE2 instead of E2.
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(b));
      bytes += code;
    }
    EXPECT_EQ(QuoteForMessage("a" + utf8(c) + "b"), "\"a" + bytes + "b\"");
  }
  for (uint32_t c : shown) {
    SCOPED_TRACE(c);
    EXPECT_EQ(QuoteForMessage("a" + utf8(c) + "b"), "\"a" + utf8(c) + "b\"");
  }
}

TEST(ReplayScript, AByteOrderMarkAtTheStartIsSkipped) {
  Script script = Parsed("\xEF\xBB\xBFkey a\nkey b\n");
  ASSERT_EQ(script.commands.size(), 2u);
  EXPECT_EQ(script.commands[0].line, 1);
  EXPECT_EQ(script.commands[0].keys[0].code, 'a');
}

// ---------------------------------------------------------------- timing

struct Seen {
  uint64_t tick;
  int value;
};

// The programs are plain functions without arguments or results, so they report through this
// global. RunLogged empties it before a run.
std::vector<Seen> Events;  // what the test programs saw, and when

void RecordKeys() {
  // The loop has no exit of its own; the run ends when the script does. Each pass costs one tick
  // through KeyPressed and takes at most one code, so codes that arrive together are recorded on
  // successive ticks.
  for (;;) {
    if (!KeyPressed()) continue;
    uint8_t code = ReadKey();
    Events.push_back({PollClock(), code});
  }
}

int ReadButtons() {
  // Function 3 of the mouse driver answers with the button mask in BX and the position in CX and
  // DX.
  MouseRegisters regs{3, 0, 0, 0};
  MouseInterrupt(regs);
  return regs.bx;
}

// Reads the mouse at every tick and records each change of the buttons.
void RecordButtonsEveryTick() {
  // Starting from 0 means that the released state before the first press is not recorded as a
  // change.
  int last = 0;
  for (;;) {
    int buttons = ReadButtons();
    if (buttons != last) Events.push_back({PollClock(), buttons});
    last = buttons;
  }
}

// Reads the mouse only every 51 ticks: a program busy between its reads.
void RecordButtonsSlowly() {
  for (;;) {
    // A delay of 25 is 50 ticks, two for each millisecond, and the mouse read after it adds the
    // 51st.
    Delay(25);
    int buttons = ReadButtons();
    Events.push_back({PollClock(), buttons});
  }
}

void PollKeyboardOnly() {
  // Leaves the mouse unread, so a press stays pending for the whole run, and takes no key out of
  // the buffer.
  for (;;) KeyPressed();
}

void DelayOnly() {
  for (;;) Delay(1);
}

ScriptRun RunLogged(void (*program)(), const std::string& text,
                    const ScriptRunOptions& options = {}) {
  // Events must be emptied here, or a second run in the same test would add to the first one's
  // list. PollClock needs no such step: it starts again from 0 with a run and keeps the final tick
  // afterwards for the tests to check.
  Events.clear();
  ScriptRun run = RunScriptText(program, text, options);
  EXPECT_TRUE(run.parsed) << run.error;
  return run;
}

TEST(ReplayTiming, LinesComeTenTicksApartOrAfterTheirWait) {
  // The keys are due at 10, 20 and 20 + 25 = 45, and the end at 45 + 7 = 52.
  ScriptRun run = RunLogged(RecordKeys, "key a\nkey F1\nwait 25\ntype bc\nwait 7\n");
  EXPECT_EQ(run.end, RunEnd::ScriptEnded);
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(Events.size(), 5u);
  EXPECT_EQ(Events[0].tick, 10u);
  EXPECT_EQ(Events[0].value, 'a');
  EXPECT_EQ(Events[1].tick, 20u);  // an extended key: 0, then its scan code
  EXPECT_EQ(Events[1].value, 0);
  EXPECT_EQ(Events[2].value, 59);
  EXPECT_EQ(Events[3].tick, 45u);  // a type line's keys arrive together
  EXPECT_EQ(Events[4].tick, 46u);  // and wait for the next poll to be read
  EXPECT_EQ(PollClock(), 52u);     // the run ends the last gap after the last line
}

TEST(ReplayTiming, AnEmptyScriptEndsAfterTenTicks) {
  RunLogged(PollKeyboardOnly, "# nothing\n");
  EXPECT_EQ(PollClock(), 10u);
}

TEST(ReplayTiming, KeysWaitInTheBufferWhenTheProgramDoesNotRead) {
  RunLogged(DelayOnly, "type abc\nkey Up\n");
  // Three typed letters take one place each and the extended Up key takes two, 3 + 2 = 5. The
  // script goes on delivering although the program never polls the keyboard.
  EXPECT_EQ(KeyBufferCount(), 5);
}

TEST(ReplayTiming, TheReleaseOfAClickFollowsTheReadOfItsPress) {
  // The two halves of a click are not ten ticks apart: the release comes on the tick after the
  // press is read. The end gap then counts from the release, 11 + 10 = 21.
  RunLogged(RecordButtonsEveryTick, "click 100 50\n");
  ASSERT_EQ(Events.size(), 2u);
  EXPECT_EQ(Events[0].tick, 10u);
  EXPECT_EQ(Events[0].value, 1);
  EXPECT_EQ(Events[1].tick, 11u);
  EXPECT_EQ(Events[1].value, 0);
  EXPECT_EQ(PollClock(), 21u);
}

TEST(ReplayTiming, AReleaseWaitsUntilThePressHasBeenRead) {
  // Press at 10, read at 51; the release, due at 20, comes at 52 and is read at 102.
  RunLogged(RecordButtonsSlowly, "press 5 5\nrelease\nwait 100\n");
  ASSERT_GE(Events.size(), 2u);
  EXPECT_EQ(Events[0].tick, 51u);
  EXPECT_EQ(Events[0].value, 1);
  EXPECT_EQ(Events[1].tick, 102u);
  EXPECT_EQ(Events[1].value, 0);
  // The last gap counts from the tick when the release really came, 52 + 100, not from the 20 at
  // which it was due.
  EXPECT_EQ(PollClock(), 152u);
}

TEST(ReplayTiming, AReleaseWaitsAtMostAHundredTicks) {
  RunLogged(PollKeyboardOnly, "press\nrelease\n");
  EXPECT_EQ(PollClock(), 130u);  // released at 20 + 100, ended 10 later
  // A click has no gap between its halves, so the hundred ticks count from the press at 10, not
  // from a release due at 20.
  RunLogged(PollKeyboardOnly, "click 3 3\n");
  EXPECT_EQ(PollClock(), 120u);  // press at 10, release at 110
}

TEST(ReplayTiming, AReleaseWithNoPressPendingComesAtOnce) {
  RunLogged(PollKeyboardOnly, "release\n");
  EXPECT_EQ(PollClock(), 20u);
  // The three lines come at 10, 20 and 30. The release at 20 leaves the right button down, so the
  // program sees no change and records two events, not three.
  RunLogged(RecordButtonsEveryTick, "press right\nrelease left\nrelease 1 1 all\n");
  ASSERT_EQ(Events.size(), 2u);
  EXPECT_EQ(Events[0].value, 2);  // releasing another button changes nothing
  EXPECT_EQ(Events[1].tick, 30u);
  EXPECT_EQ(Events[1].value, 0);
}

// ---------------------------------------------------------------- program end

void ReadOneKeyAndHalt() {
  // Waits for the script's first key, so exactly one line has been delivered when the program
  // halts.
  ReadKey();
  Halt(7);
}

void ReturnAtOnce() {}

TEST(ReplayEnd, TheProgramEndingFirstCountsTheLinesNotDelivered) {
  ScriptRun run = RunLogged(ReadOneKeyAndHalt, "key x\n# comment\nkey y\nclick 1 1\n");
  EXPECT_EQ(run.end, RunEnd::ProgramEnded);
  EXPECT_EQ(run.exitCode, 7);
  // "key y" and the click are left over. The comment line does not count, and a click counts as
  // one line although it is a press and a release.
  EXPECT_EQ(run.undeliveredLines, 2);
  ASSERT_FALSE(run.transcript.empty());
  EXPECT_EQ(run.transcript.back(), "exit 7");

  run = RunLogged(ReturnAtOnce, "key x\n");
  EXPECT_EQ(run.end, RunEnd::ProgramEnded);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.undeliveredLines, 1);
  EXPECT_EQ(run.transcript, std::vector<std::string>{"exit 0"});
}

// ---------------------------------------------------------------- output

void OpenGraphics() {
  int16_t driver = DetectDriver;
  int16_t mode = 0;
  InitGraph(driver, mode, "");
}

void DrawAndSound() {
  OpenGraphics();
  SetColor(14);
  OutTextXY(100, 50, "Hi \"there\"");
  SetTextStyle(DefaultFont, VertDir, 1);
  OutTextXY(200, 100, "Up");
  Sound(440);
  NoSound();
  PollKeyboardOnly();
}

TEST(ReplayOutput, TheTranscriptHasEveryTextAndSoundInOrder) {
  ScriptRun run = RunLogged(DrawAndSound, "");
  // A text entry holds x, y, color and the text, whose own quotes are not escaped, so DrawnTexts
  // has to cope with quotes inside the text. The vertical text is logged 8 pixels below the y the
  // program passed. No exit entry follows, because the script ended the run and not the program.
  std::vector<std::string> expected = {"text 100 50 14 \"Hi \"there\"\"", "vtext 200 108 14 \"Up\"",
                                       "sound 440", "nosound"};
  EXPECT_EQ(run.transcript, expected);
  std::vector<DrawnText> texts = DrawnTexts(run);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Hi \"there\"");
  EXPECT_EQ(texts[0].x, 100);
  EXPECT_FALSE(texts[0].vertical);
  EXPECT_TRUE(texts[1].vertical);
  EXPECT_EQ(texts[1].y, 108);
}

void DrawRedBar() {
  OpenGraphics();
  SetFillStyle(SolidFill, 4);
  // Both corners belong to the bar, so it covers columns 10 to 29 and rows 20 to 39.
  Bar(10, 20, 29, 39);
  PollKeyboardOnly();
}

struct DisplayCase {
  DisplayKind kind;
  int height;
  uint32_t barRgb;
};

TEST(ReplayOutput, AShotSavesTheScreenInTheDisplaysSizeAndColors) {
  // On the two displays with white bars, color 4 shows as white in the picture, while the
  // framebuffer still holds the number 4, as GetPixel confirms below.
  const DisplayCase cases[] = {{DisplayKind::Vga, 480, 0xAA0000},
                               {DisplayKind::Cga, 200, 0xFFFFFF},
                               {DisplayKind::Mcga, 480, 0xFFFFFF},
                               {DisplayKind::Ega64, 350, 0xAA0000}};
  for (const DisplayCase& c : cases) {
    std::string path = "headless_shot_" + std::to_string(c.height) + ".png";
    // A picture left by an earlier run would otherwise pass for this one's. The 480-line displays
    // also share a file name.
    std::remove(path.c_str());
    ScriptRunOptions options;
    options.display = c.kind;
    ScriptRun run = RunLogged(DrawRedBar, "shot " + path + "\n", options);
    EXPECT_EQ(run.end, RunEnd::ScriptEnded);
    PngPicture picture;
    std::string why;
    ASSERT_TRUE(LoadPng(path, picture, why)) << why;
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, c.height);
    // Pixels are stored row by row, 640 to a row.
    auto at = [&](int x, int y) { return picture.rgb[static_cast<size_t>(y) * 640 + x]; };
    EXPECT_EQ(at(10, 20), c.barRgb);
    EXPECT_EQ(at(29, 39), c.barRgb);
    EXPECT_EQ(at(9, 20), 0u);
    EXPECT_EQ(at(30, 39), 0u);
    EXPECT_EQ(picture.rgb, ScreenPicture().rgb);
    EXPECT_EQ(GetPixel(10, 20), 4);  // the framebuffer stays readable after the run
    std::remove(path.c_str());
  }
}

TEST(ReplayOutput, ColorNumbersComeBackFromAPicture) {
  RunLogged(DrawRedBar, "");
  std::vector<int> numbers = ColorNumbers(ScreenPicture());
  // The index is row 20, column 10. A color that belongs to no color number comes back as -1, as
  // the one-pixel picture below shows.
  EXPECT_EQ(numbers[20 * 640 + 10], 4);
  EXPECT_EQ(numbers[0], 0);
  PngPicture odd{1, 1, {0x123456}};
  EXPECT_EQ(ColorNumbers(odd), std::vector<int>{-1});
}

TEST(ReplayOutput, AShotThatCannotBeWrittenIsCountedAndTheRunGoesOn) {
  std::remove("headless_after_failed.png");
  // The second shot proves that the run goes on after the failed one. A shot that fails still
  // counts as delivered, so it appears in failedWrites and not in undeliveredLines.
  ScriptRun run = RunLogged(
      DrawRedBar, "key a\nshot no-such-dir/x.png\nkey b\nshot headless_after_failed.png\n");
  EXPECT_EQ(run.end, RunEnd::ScriptEnded);
  EXPECT_EQ(run.undeliveredLines, 0);
  EXPECT_EQ(run.failedWrites, 1);
  PngPicture picture;
  std::string why;
  EXPECT_TRUE(LoadPng("headless_after_failed.png", picture, why)) << why;
  std::remove("headless_after_failed.png");
}

// ---------------------------------------------------------------- options

int MouseAnswer = 0;
uint16_t Date[3] = {};

void ResetMouseAndReadDate() {
  // Function 0 resets the driver, which answers in AX: 0xFFFF with a mouse installed, 0 without
  // one.
  MouseRegisters regs{0, 0, 0, 0};
  MouseInterrupt(regs);
  MouseAnswer = regs.ax;
  uint16_t weekday = 0;
  GetDate(Date[0], Date[1], Date[2], weekday);
  PollKeyboardOnly();
}

TEST(ReplayOptions, MouseAndDateAreSetForEachRun) {
  ScriptRunOptions options;
  options.mouse = false;
  options.year = 2000;
  options.month = 1;
  options.day = 1;
  RunLogged(ResetMouseAndReadDate, "", options);
  EXPECT_EQ(MouseAnswer, 0);
  EXPECT_EQ(Date[0], 2000);
  EXPECT_EQ(Date[1], 1);
  EXPECT_EQ(Date[2], 1);
  // Running again with default options shows that the missing mouse and the date of the first run
  // do not carry over.
  RunLogged(ResetMouseAndReadDate, "");
  EXPECT_EQ(MouseAnswer, 0xFFFF);
  EXPECT_EQ(Date[0], 2024);
}

// ---------------------------------------------------------------- cursor discipline

void Mouse(uint16_t function) {
  // The registers are dropped after the call, so this suits functions whose answer is not needed.
  MouseRegisters regs{function, 0, 0, 0};
  MouseInterrupt(regs);
}

// Each program opens the graphics mode, resets the mouse, then shows (1) and hides (2) its
// cursor and draws (0: a pixel at (5, 6) of a viewport at (10, 20); 9: ClearViewPort of it).
struct CursorCase {
  const char* name;
  std::vector<int> steps;
  uint64_t drawn;  // pixels written over the shown cursor
  int x, y;        // the first of them
};

// Must be set before the run and point to a list that outlives it, since the program takes no
// arguments.
const std::vector<int>* Steps = nullptr;

void DrawAroundTheCursor() {
  OpenGraphics();
  // The viewport is 20 by 10 pixels, so clearing it writes 200. Its pixel (5, 6) is (15, 26) on
  // the screen, the place the cases expect.
  SetViewPort(10, 20, 29, 29, true);
  Mouse(0);
  for (int step : *Steps) {
    if (step == 1 || step == 2) Mouse(static_cast<uint16_t>(step));
    if (step == 0) {
      SetColor(15);
      Line(5, 6, 5, 6);
    }
    if (step == 9) ClearViewPort();
  }
  PollKeyboardOnly();
}

TEST(ReplayOutput, CountsWhatIsDrawnWhileTheMouseCursorIsShown) {
  // After the reset the cursor is one show away from visible. With {1, 1, 2, 0} the second show
  // adds nothing, so one hide is enough to hide it; with {2, 1, 0} the show merely undoes the
  // extra hide. In {1, 0, 9} the pixel and the clear add up to 1 + 200 = 201, and the reported
  // place stays that of the pixel.
  const CursorCase cases[] = {
      {"drawn while hidden", {0, 1, 2, 0}, 0, 0, 0},
      {"drawn while shown", {1, 0}, 1, 15, 26},
      {"the first pixel is kept", {1, 0, 9}, 201, 15, 26},
      {"a clear while shown", {1, 9}, 200, 10, 20},
      {"shows do not count above one", {1, 1, 2, 0}, 0, 0, 0},
      {"hides do count below zero", {2, 1, 0}, 0, 0, 0},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.name);
    Steps = &c.steps;
    // The script stays empty, so nothing but the program's own steps affects the cursor.
    Script script;
    HeadlessOutcome outcome = RunScript(DrawAroundTheCursor, script, HeadlessOptions{});
    EXPECT_EQ(outcome.drawnUnderCursor, c.drawn);
    // With nothing drawn under the cursor there is no first pixel to compare.
    if (c.drawn == 0) continue;
    EXPECT_EQ(outcome.underCursorX, c.x);
    EXPECT_EQ(outcome.underCursorY, c.y);
  }
}

}  // namespace
