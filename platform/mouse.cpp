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

MouseState Mouse;
bool Installed = true;  // configuration: survives program restarts

bool Polling() {
  return Mouse.read && PollClock() - Mouse.lastRead <= PollingGapTicks;
}

}  // namespace

void ResetMouseDriver() {
  Mouse = MouseState{};
}

void SetMouseInstalled(bool installed) {
  Installed = installed;
}

void MouseMoved(int x, int y) {
  Mouse.x = static_cast<int16_t>(std::clamp(x, 0, std::max(0, DisplayWidth() - 1)));
  Mouse.y = static_cast<int16_t>(std::clamp(y, 0, std::max(0, DisplayHeight() - 1)));
}

// A change that does not fit the queue replaces its last entry, so the state that
// reads settle on is always the live one.
void MouseButtonsChanged(int buttons) {
  uint16_t b = static_cast<uint16_t>(buttons & 7);
  if (b != Mouse.buttons) Mouse.unread = true;
  Mouse.buttons = b;
  if (!Polling()) {
    Mouse.count = 0;
    Mouse.queuedButtons = b;
    return;
  }
  if (b == Mouse.queuedButtons) return;
  Mouse.queuedButtons = b;
  int slot = Mouse.count < ChangeQueueSize ? Mouse.count++ : Mouse.count - 1;
  Mouse.changes[(Mouse.first + slot) % ChangeQueueSize] = {b, Mouse.x, Mouse.y};
}

bool MouseChangesPending() {
  return Mouse.count > 0 || Mouse.unread;
}

bool MouseCursorVisible() {
  return Installed && Mouse.netShows > 0;
}

void MouseInterrupt(MouseRegisters& regs) {
  if (!Installed) return;  // a reset then leaves AX 0: no driver
  switch (regs.ax) {
    case 0:
      regs.ax = 0xFFFF;
      regs.bx = 3;
      Mouse.netShows = 0;
      break;
    case 1:
      Mouse.netShows = std::min(Mouse.netShows + 1, 1);
      break;
    case 2:
      --Mouse.netShows;
      break;
    case 3: {
      if (!Polling()) Mouse.count = 0;  // changes from before the program polled are stale
      MousePollTick();
      Mouse.read = true;
      Mouse.lastRead = PollClock();
      ButtonChange state{Mouse.buttons, Mouse.x, Mouse.y};
      if (Mouse.count > 0) {
        state = Mouse.changes[Mouse.first];
        Mouse.first = (Mouse.first + 1) % ChangeQueueSize;
        --Mouse.count;
      }
      Mouse.unread = Mouse.count > 0;
      regs.bx = state.buttons;
      regs.cx = static_cast<uint16_t>(state.x);
      regs.dx = static_cast<uint16_t>(state.y);
      break;
    }
    default:
      break;
  }
}
