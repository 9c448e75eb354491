// The window host's arithmetic: where the picture stands in a window of any size, which
// display pixel the mouse is over, and how the poll clock is held against real time.
#include <gtest/gtest.h>

#include <iterator>

#include "platform/hosts/shared/pacing.h"
#include "platform/hosts/window/letterbox.h"

namespace {

struct FitCase {
  int outW, outH, width, height;
  PictureRect expected;
};

TEST(WindowLetterbox, PictureIsTheLargestWholeMultipleCentred) {
  const FitCase cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},        // exact fit
      {1300, 1000, 640, 480, {10, 20, 1280, 960}},   // scale 2, bars on all sides
      {1920, 1080, 640, 480, {320, 60, 1280, 960}},  // full screen: height binds
      {1279, 2000, 640, 480, {319, 760, 640, 480}},  // one pixel short of scale 2
      {1280, 1024, 640, 200, {0, 312, 1280, 400}},   // two-colour display, width binds
      {320, 480, 640, 480, {0, 120, 320, 240}},      // smaller than the display: shrunk
      {640, 100, 640, 480, {253, 0, 133, 100}},
  };
  for (const FitCase& c : cases) {
    PictureRect r = FitPicture(c.outW, c.outH, c.width, c.height);
    EXPECT_EQ(r.x, c.expected.x) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.y, c.expected.y) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.w, c.expected.w) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.h, c.expected.h) << c.outW << "x" << c.outH;
  }
}

TEST(WindowLetterbox, MouseMapsToDisplayPixelsAndClampsInTheBars) {
  PictureRect r = FitPicture(1300, 1000, 640, 480);  // {10, 20, 1280, 960}
  EXPECT_EQ(PictureColumn(0, r, 640), 0);            // left bar
  EXPECT_EQ(PictureColumn(10, r, 640), 0);
  EXPECT_EQ(PictureColumn(11, r, 640), 0);  // both output pixels of display pixel 0
  EXPECT_EQ(PictureColumn(12, r, 640), 1);
  EXPECT_EQ(PictureColumn(10 + 1279, r, 640), 639);
  EXPECT_EQ(PictureColumn(1299, r, 640), 639);  // right bar
  EXPECT_EQ(PictureRow(19, r, 480), 0);
  EXPECT_EQ(PictureRow(20 + 2 * 240, r, 480), 240);
  EXPECT_EQ(PictureRow(20 + 959, r, 480), 479);
  EXPECT_EQ(PictureRow(999, r, 480), 479);
}

constexpr int64_t Ms = 1'000'000;
constexpr int64_t Start = 5'000 * Ms;

struct StepCase {
  uint64_t tick;
  int64_t nowNs;
  bool changed;
  int64_t sleepNs;          // expected
  bool present;             // expected
  bool inputOnly = false;   // the tick is a poll of a wait for input alone
  bool untilInput = false;  // expected
};

// Runs the steps in order; a step that presents is followed by its present, at the time
// the host wakes.
void RunSteps(PollPace& pace, const StepCase* steps, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const StepCase& c = steps[i];
    PaceStep s = PaceTick(pace, c.tick, c.nowNs, c.changed, c.inputOnly);
    EXPECT_EQ(s.sleepNs, c.sleepNs) << "step " << i << ", tick " << c.tick;
    EXPECT_EQ(s.present, c.present) << "step " << i << ", tick " << c.tick;
    EXPECT_EQ(s.untilInput, c.untilInput) << "step " << i << ", tick " << c.tick;
    if (s.present) PacePresented(pace, c.nowNs + s.sleepNs);
  }
}

TEST(WindowPacing, RunsAheadWhileNothingChangesUpToTheBound) {
  PollPace pace;
  const StepCase steps[] = {
      {1, Start, false, 0, false},
      {34, Start, false, 0, false},    // a frame ahead: no longer a reason to sleep
      {2001, Start, false, 0, false},  // one second ahead: still not
      {2002, Start, false, RunAheadNs + TickNs, false},  // beyond: sleep until level
      {2002, Start + RunAheadNs + TickNs, false, 0, false},
      {2100, Start + RunAheadNs + TickNs, false, 0, false},
  };
  RunSteps(pace, steps, std::size(steps));
}

TEST(WindowPacing, HoldsAChangedPictureUntilItsTimeAndGathersQuickChanges) {
  PollPace pace;
  const StepCase steps[] = {
      {1, Start, true, 0, true},                       // the first picture at once
      {1001, Start, true, 500 * Ms, true},             // drawn half a second ahead: held that long
      {1011, Start + 501 * Ms, true, 0, false},        // 5 ms later: not before a frame has passed
      {1020, Start + 502 * Ms, true, 0, false},        // changed again, while held
      {1033, Start + 503 * Ms, false, 13 * Ms, true},  // a frame after the last: shown
      // Busy: the picture is late, and shown at once, though no sooner than a frame apart.
      {1040, Start + 535 * Ms, true, 0, true},
      {1041, Start + 540 * Ms, true, 0, false},
      {1042, Start + 552 * Ms, false, 0, true},
  };
  RunSteps(pace, steps, std::size(steps));
}

TEST(WindowPacing, InputBringsAClockFarAheadLevelWithRealTime) {
  PollPace pace;
  const StepCase ahead[] = {
      {1, Start, true, 0, true},
      {1500, Start + 20 * Ms, false, 0, false},
  };
  RunSteps(pace, ahead, std::size(ahead));
  PaceLevel(pace, Start + 100 * Ms);  // a key, 650 ms before tick 1500's time
  const StepCase answer[] = {
      {1501, Start + 101 * Ms, true, 0, true},  // the answer to the key: at once
      {1502, Start + 101 * Ms, false, 0, false},
  };
  RunSteps(pace, answer, std::size(answer));
  EXPECT_EQ(PaceHold(pace, Start + 101 * Ms), 0);
}

TEST(WindowPacing, InputLeavesAClockAtMostAFrameAheadAsItIs) {
  PollPace pace;
  const StepCase steps[] = {
      {1, Start, true, 0, true},
      {41, Start + 8 * Ms, true, 12 * Ms, true},  // an animation's step, a frame on
  };
  RunSteps(pace, steps, std::size(steps));
  PaceLevel(pace, Start + 10 * Ms);  // the mouse moved: the animation keeps its pace
  EXPECT_EQ(PaceHold(pace, Start + 10 * Ms), 10 * Ms);
}

TEST(WindowPacing, ToneWaitsForTheRealTimeOfItsTick) {
  PollPace pace;
  EXPECT_EQ(PaceHold(pace, Start), 0);  // before the first tick
  PaceTick(pace, 1, Start, false, false);
  PaceTick(pace, 401, Start + 1 * Ms, false, false);  // 200 ms of a delay, run ahead
  EXPECT_EQ(PaceHold(pace, Start + 1 * Ms), 199 * Ms);
  EXPECT_EQ(PaceHold(pace, Start + 300 * Ms), 0);  // late: at once
}

TEST(WindowPacing, BusySpellCapsTheLagAtOneFrame) {
  PollPace pace;
  const int64_t late = Start + 500 * Ms;  // the program drew for half a second
  const StepCase steps[] = {
      {1, Start, false, 0, false},
      {2, late, true, 0, true},  // shown at once
      // The clock now stands a frame behind: a frame of ticks later it is level, and the
      // next picture is held until its time.
      {2 + 32, late, false, 0, false},
      {2 + 64, late, true, 16 * Ms, true},
  };
  RunSteps(pace, steps, std::size(steps));
}

// A wait for input alone shows its picture at its time as any other, then sleeps until
// input at once, without running ahead first; the input afterwards finds the clock behind
// and the lag capped, so the answer comes at once.
TEST(WindowPacing, AWaitForInputAloneSleepsUntilInputOnceItsPictureIsShown) {
  PollPace pace;
  const StepCase menu[] = {
      {1, Start, true, 0, true, true, false},                     // the menu's picture at once
      {2, Start, false, 0, false, true, true},                    // then nothing is due
      {1001, Start + 1 * Ms, true, 499 * Ms, true, true, false},  // drawn ahead: at its time
      {1002, Start + 500 * Ms, false, 0, false, true, true},
  };
  RunSteps(pace, menu, std::size(menu));
  const int64_t key = Start + 60'000 * Ms;  // a key a minute later
  PaceLevel(pace, key);
  const StepCase answer[] = {
      {1003, key, true, 0, true, false, false},
      {1004, key, false, 0, false, false, false},  // a frame behind: no sleep
  };
  RunSteps(pace, answer, std::size(answer));
}

}  // namespace
