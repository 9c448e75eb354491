// devices.cpp - keyboard, sound and mouse for the toolkit.
#include "toolkit/ui/devices.h"

#include "platform/platform.h"
#include "toolkit/ui/settings.h"

void WaitKey() {
  ReadKey();
}

// The tone started by Sound lasts until NoSound, so the delay between them sets its length.
void Beep() {
  Sound(220);
  Delay(200);
  NoSound();
}

void SetTextModeColors() {
  TextColor(Settings.LabelBoxColor);
  TextBackground(Settings.LabelTextColor);
}

bool ResetMouse() {
  MouseRegisters regs{0, 0, 0, 0};
  MouseInterrupt(regs);
  // The reset call goes in with ax at 0; if ax is still 0 afterwards, no driver answered. The flag
  // kept here gates the other mouse calls.
  Settings.MousePresent = regs.ax != 0;
  return Settings.MousePresent;
}

void ShowMouse() {
  if (!Settings.MousePresent) return;
  MouseRegisters regs{1, 0, 0, 0};
  MouseInterrupt(regs);
}

void HideMouse() {
  if (!Settings.MousePresent) return;
  MouseRegisters regs{2, 0, 0, 0};
  MouseInterrupt(regs);
}

void GetMouseState(int16_t& x, int16_t& y, int16_t& buttons) {
  if (!Settings.MousePresent) return;
  MouseRegisters regs{3, 0, 0, 0};
  MouseInterrupt(regs);
  x = static_cast<int16_t>(regs.cx);
  y = static_cast<int16_t>(regs.dx);
  buttons = static_cast<int16_t>(regs.bx);
}

bool PollClick(ClickTracker& tracker, int16_t& x, int16_t& y) {
  // Starts at 0 because GetMouseState leaves it alone without a mouse, so no press is marked then.
  int16_t buttons = 0;
  GetMouseState(x, y, buttons);
  if (buttons != 0) {
    tracker.pressed = true;
    return false;
  }
  if (!tracker.pressed) return false;
  // Clearing the mark makes one press give one click, however often the loop polls afterwards.
  tracker.pressed = false;
  return true;
}
