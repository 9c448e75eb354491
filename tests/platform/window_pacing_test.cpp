// The window host's arithmetic: where the picture stands in a window of any size, which
// display pixel the mouse is over, and how the poll clock is held against real time.
#include <gtest/gtest.h>

#include "platform/hosts/window/letterbox.h"
#include "platform/hosts/window/pacing.h"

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

TEST(WindowPacing, ClockMayRunOneFrameAheadThenSleepsUntilRealTimeCatchesUp) {
  PollPace pace;
  const int64_t start = 5'000 * Ms;
  EXPECT_EQ(PaceTick(pace, 1, start), 0);
  EXPECT_EQ(PaceTick(pace, 33, start), 0);  // 16 ms ahead: not yet
  EXPECT_EQ(PaceTick(pace, 34, start), 16 * Ms + TickNs);
  EXPECT_EQ(PaceTick(pace, 34, start + 16 * Ms + TickNs), 0);  // slept: in step again
  // Behind by less than a frame: the lag is kept, and made up by the polls that follow.
  EXPECT_EQ(PaceTick(pace, 40, start + 30 * Ms), 0);
  EXPECT_EQ(PaceTick(pace, 93, start + 30 * Ms), 0);
  EXPECT_EQ(PaceTick(pace, 94, start + 30 * Ms), 16 * Ms + TickNs);
}

TEST(WindowPacing, BusySpellCapsTheLagAtOneFrame) {
  PollPace pace;
  const int64_t start = 5'000 * Ms;
  EXPECT_EQ(PaceTick(pace, 1, start), 0);
  const int64_t late = start + 500 * Ms;  // the program drew for half a second
  EXPECT_EQ(PaceTick(pace, 2, late), 0);
  // From now on at most one frame of ticks runs without sleeping, then one frame ahead.
  EXPECT_EQ(PaceTick(pace, 2 + 64, late), 0);
  EXPECT_EQ(PaceTick(pace, 2 + 65, late), 16 * Ms + TickNs);
}

}  // namespace
