// devices.h - the toolkit's thin layer over the keyboard, the speaker and the mouse
// driver. Every mouse operation does nothing when no driver answered the reset, so
// callers need not test for a mouse.
//
// Depends on: platform (ReadKey, Sound, Delay, MouseInterrupt), settings.h.
//
// A click is found by polling: a read with buttons down marks a press; the first later
// read with no button down while the mark is set is the click, at that read's position.
// ClickTracker keeps the mark for a polling loop.
//
// Usage: ResetMouse once (StartGraphics does it) before the other mouse operations; then
// HideMouse before drawing where the cursor may stand and ShowMouse after; in a polling
// loop, PollClick(tracker, x, y) once a pass. WaitKey and Beep block (for a key, for the
// beep's 200 ms); nothing here draws or allocates.
#pragma once

#include <cstdint>

void WaitKey();
void Beep();
void SetTextModeColors();
bool ResetMouse();
void ShowMouse();
void HideMouse();
// Position and buttons; left unchanged without a mouse.
void GetMouseState(int16_t& x, int16_t& y, int16_t& buttons);

struct ClickTracker {
  bool pressed = false;  // a press has been seen and not yet released
};
// Reads the mouse state once; true when this read ends a click, with its position.
bool PollClick(ClickTracker& tracker, int16_t& x, int16_t& y);
