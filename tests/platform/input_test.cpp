// The key buffer and the mouse driver as the program sees them.
#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/platform.h"

namespace {

struct MouseRead {
  int buttons, x, y;
};

MouseRead ReadMouse() {
  MouseRegisters regs{3, 0, 0, 0};
  MouseInterrupt(regs);
  return {regs.bx, regs.cx, regs.dx};
}

void ResetDriver() {
  MouseRegisters regs{0, 0, 0, 0};
  MouseInterrupt(regs);
}

void ShowCursor() {
  MouseRegisters regs{1, 0, 0, 0};
  MouseInterrupt(regs);
}

void HideCursor() {
  MouseRegisters regs{2, 0, 0, 0};
  MouseInterrupt(regs);
}

void DrainKeys() {
  while (KeyBufferCount() > 0) ReadKey();
}

}  // namespace

TEST(KeyBuffer, KeepsOrderAndDropsNewKeysWhenFull) {
  DrainKeys();
  for (int i = 0; i < 20; ++i) PushKey(static_cast<uint8_t>('a' + i));
  EXPECT_EQ(KeyBufferCount(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ReadKey(), 'a' + i);
  EXPECT_FALSE(KeyPressed());
}

TEST(KeyBuffer, TwoCodeKeyIsStoredWholeOrNotAtAll) {
  DrainKeys();
  for (int i = 0; i < 15; ++i) PushKey('x');
  PushExtendedKey(ScanUp);  // one place left: dropped whole
  EXPECT_EQ(KeyBufferCount(), 15);
  ReadKey();
  PushExtendedKey(ScanUp);  // two places: kept whole
  EXPECT_EQ(KeyBufferCount(), 16);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), ScanUp);
}

TEST(PollClock, KeyboardAndMousePollOfOnePassShareATick) {
  SetMouseInstalled(true);
  uint64_t start = PollClock();
  KeyPressed();
  ReadMouse();
  EXPECT_EQ(PollClock(), start + 1);
  ReadMouse();
  EXPECT_EQ(PollClock(), start + 2);
  Delay(5);
  EXPECT_EQ(PollClock(), start + 12);
  ReadMouse();  // a delay is not a keyboard poll
  EXPECT_EQ(PollClock(), start + 13);
}

TEST(MouseDriver, ResetAnswersOnlyWhenInstalled) {
  SetMouseInstalled(false);
  MouseRegisters regs{0, 0, 0, 0};
  MouseInterrupt(regs);
  EXPECT_EQ(regs.ax, 0);
  SetMouseInstalled(true);
  MouseInterrupt(regs);
  EXPECT_EQ(regs.ax, 0xFFFF);
}

TEST(MouseDriver, CursorCountsShowsAndHides) {
  SetMouseInstalled(true);
  ResetDriver();
  EXPECT_FALSE(MouseCursorVisible());
  ShowCursor();
  EXPECT_TRUE(MouseCursorVisible());
  ShowCursor();  // never above one net show
  HideCursor();
  EXPECT_FALSE(MouseCursorVisible());
  HideCursor();
  ShowCursor();  // one hide still outstanding
  EXPECT_FALSE(MouseCursorVisible());
  ShowCursor();
  EXPECT_TRUE(MouseCursorVisible());
  ResetDriver();
  EXPECT_FALSE(MouseCursorVisible());
}

TEST(MouseDriver, PressAndReleaseBetweenTwoReadsAreBothSeen) {
  SetMouseInstalled(true);
  ReadMouse();  // the program is polling the mouse
  MouseMoved(100, 50);
  MouseButtonsChanged(1);
  MouseMoved(120, 60);
  MouseButtonsChanged(0);
  EXPECT_TRUE(MouseChangesPending());
  MouseRead press = ReadMouse();
  EXPECT_EQ(press.buttons, 1);
  EXPECT_EQ(press.x, 100);
  MouseRead release = ReadMouse();
  EXPECT_EQ(release.buttons, 0);
  EXPECT_EQ(release.x, 120);
  EXPECT_EQ(release.y, 60);
  EXPECT_FALSE(MouseChangesPending());
  MouseMoved(5000, -3);  // clamped to the screen
  MouseRead live = ReadMouse();
  EXPECT_EQ(live.x, DisplayWidth() - 1);
  EXPECT_EQ(live.y, 0);
}

TEST(MouseDriver, ButtonsOfTwoAndThreeBits) {
  SetMouseInstalled(true);
  ReadMouse();
  MouseButtonsChanged(1 | 2);
  MouseButtonsChanged(2);
  MouseButtonsChanged(0);
  EXPECT_EQ(ReadMouse().buttons, 3);
  EXPECT_EQ(ReadMouse().buttons, 2);
  EXPECT_EQ(ReadMouse().buttons, 0);
}

TEST(MouseDriver, ClicksWhileTheProgramDoesNotPollAreNotReplayed) {
  SetMouseInstalled(true);
  ReadMouse();
  Delay(20);  // 40 ticks without a read: the program is busy elsewhere
  MouseButtonsChanged(1);
  MouseButtonsChanged(0);
  EXPECT_TRUE(MouseChangesPending()) << "not yet seen by a read";
  EXPECT_EQ(ReadMouse().buttons, 0);
  EXPECT_FALSE(MouseChangesPending());

  MouseButtonsChanged(1);  // queued while polling ...
  MouseButtonsChanged(0);
  EXPECT_TRUE(MouseChangesPending());
  Delay(20);  // ... but read only after the program stopped polling for a while
  EXPECT_EQ(ReadMouse().buttons, 0);
  EXPECT_FALSE(MouseChangesPending());

  MouseButtonsChanged(1);  // a press still held when polling starts again is seen
  Delay(20);
  EXPECT_EQ(ReadMouse().buttons, 1);
  MouseButtonsChanged(0);
}

// A wait for input alone is one only while nothing is left unread: a key typed ahead or a
// release queued behind a press is due at once, and the next tick ends the wait's mark.
TEST(PollClock, AWaitForInputAloneHoldsWhileNoInputIsUnread) {
  SetMouseInstalled(true);
  ResetDriver();
  DrainKeys();
  ReadMouse();
  AwaitingInput();
  EXPECT_TRUE(InputOnlyWait());
  PushKey('a');
  EXPECT_FALSE(InputOnlyWait());
  DrainKeys();
  MouseButtonsChanged(1);
  MouseButtonsChanged(0);
  ReadMouse();  // the press, a tick of its own: the mark is gone
  AwaitingInput();
  EXPECT_FALSE(InputOnlyWait());  // the release is unread
  ReadMouse();
  AwaitingInput();
  EXPECT_TRUE(InputOnlyWait());
  KeyPressed();
  EXPECT_FALSE(InputOnlyWait());
}
