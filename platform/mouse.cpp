// mouse.cpp - the mouse driver behind interrupt 33h, functions 0 to 3. The host moves
// the mouse and changes its buttons; while the program is polling the mouse, button
// changes wait in a queue, so every press and every release is seen by at least one read
// of the state, however fast they come. A program that has not read the mouse for a frame
// is not polling it: changes then only set the live state, as on a PC, so that a click
// made during the animation or a message is not replayed to the next menu.
// The cursor counts shows and hides the way a PC driver does: visible only while shows
// exceed hides, never above one net show; a reset hides it.
#include <algorithm>
#include <cstdint>

#include "platform/host.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr int ChangeQueueSize = 64;
constexpr uint64_t PollingGapTicks = 32;  // one frame; a polling loop reads every tick

struct ButtonChange {
  uint16_t buttons;
  int16_t x;
  int16_t y;
};

struct MouseState {
  int16_t x = 0;  // live position, display pixels
  int16_t y = 0;
  uint16_t buttons = 0;        // live buttons
  uint16_t queuedButtons = 0;  // buttons after the last queued change
  ButtonChange changes[ChangeQueueSize] = {};
  int first = 0;
  int count = 0;
  int netShows = 0;       // shows minus hides, at most 1
  bool unread = false;    // a button change has come that no read has seen yet
  bool read = false;      // the program has read the state at least once
  uint64_t lastRead = 0;  // tick of the last read
};

MouseState M;
bool Installed = true;  // configuration: survives program restarts

bool Polling() {
  return M.read && PollClock() - M.lastRead <= PollingGapTicks;
}

}  // namespace

void ResetMouseDriver() {
  M = MouseState{};
}

void SetMouseInstalled(bool installed) {
  Installed = installed;
}

void MouseMoved(int x, int y) {
  M.x = static_cast<int16_t>(std::clamp(x, 0, std::max(0, DisplayWidth() - 1)));
  M.y = static_cast<int16_t>(std::clamp(y, 0, std::max(0, DisplayHeight() - 1)));
}

// A change that does not fit the queue replaces its last entry, so the state that
// reads settle on is always the live one.
void MouseButtonsChanged(int buttons) {
  uint16_t b = static_cast<uint16_t>(buttons & 7);
  if (b != M.buttons) M.unread = true;
  M.buttons = b;
  if (!Polling()) {
    M.count = 0;
    M.queuedButtons = b;
    return;
  }
  if (b == M.queuedButtons) return;
  M.queuedButtons = b;
  int slot = M.count < ChangeQueueSize ? M.count++ : M.count - 1;
  M.changes[(M.first + slot) % ChangeQueueSize] = {b, M.x, M.y};
}

bool MouseChangesPending() {
  return M.count > 0 || M.unread;
}

bool MouseCursorVisible() {
  return Installed && M.netShows > 0;
}

void MouseInterrupt(MouseRegisters& regs) {
  if (!Installed) return;  // a reset then leaves AX 0: no driver
  switch (regs.ax) {
    case 0:
      regs.ax = 0xFFFF;
      regs.bx = 3;
      M.netShows = 0;
      break;
    case 1:
      M.netShows = std::min(M.netShows + 1, 1);
      break;
    case 2:
      --M.netShows;
      break;
    case 3: {
      if (!Polling()) M.count = 0;  // changes from before the program polled are stale
      MousePollTick();
      M.read = true;
      M.lastRead = PollClock();
      ButtonChange state{M.buttons, M.x, M.y};
      if (M.count > 0) {
        state = M.changes[M.first];
        M.first = (M.first + 1) % ChangeQueueSize;
        --M.count;
      }
      M.unread = M.count > 0;
      regs.bx = state.buttons;
      regs.cx = static_cast<uint16_t>(state.x);
      regs.dx = static_cast<uint16_t>(state.y);
      break;
    }
    default:
      break;
  }
}
