// mouse.cpp - the mouse driver behind interrupt 33h, functions 0 to 3. The host moves
// the mouse and changes its buttons; button changes wait in a queue, so every press and
// every release is seen by at least one read of the state, however fast they come.
// The cursor counts shows and hides the way a PC driver does: visible only while shows
// exceed hides, never above one net show; a reset hides it.
#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr int ChangeQueueSize = 64;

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
  int netShows = 0;  // shows minus hides, at most 1
};

MouseState M;
bool Installed = true;  // configuration: survives program restarts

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
  M.buttons = b;
  if (b == M.queuedButtons) return;
  M.queuedButtons = b;
  int slot = M.count < ChangeQueueSize ? M.count++ : M.count - 1;
  M.changes[(M.first + slot) % ChangeQueueSize] = {b, M.x, M.y};
}

bool MouseChangesPending() {
  return M.count > 0;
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
      MousePollTick();
      ButtonChange state{M.buttons, M.x, M.y};
      if (M.count > 0) {
        state = M.changes[M.first];
        M.first = (M.first + 1) % ChangeQueueSize;
        --M.count;
      }
      regs.bx = state.buttons;
      regs.cx = static_cast<uint16_t>(state.x);
      regs.dx = static_cast<uint16_t>(state.y);
      break;
    }
    default:
      break;
  }
}
