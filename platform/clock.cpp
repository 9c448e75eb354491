// clock.cpp - the poll clock, sound and delay. Every input poll is one tick of 0.5 ms;
// a mouse read directly after a keyboard poll shares that poll's tick, so one pass of a
// loop that polls both is one tick. The host sees every tick and paces it (window) or
// runs its script on it (headless).
#include <cstdint>

#include "platform/host.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

struct ClockState {
  uint64_t ticks = 0;              // ticks since the program started
  bool afterKeyboardPoll = false;  // the last tick was a keyboard poll's
  bool inputOnly = false;          // the next tick is a poll of a wait for input alone
};

ClockState Clock;

void Tick() {
  ++Clock.ticks;
  NoticeTick(Clock.ticks);
  HostAdvance(Clock.ticks);
  Clock.inputOnly = false;
}

}  // namespace

void ResetClock() {
  Clock = ClockState{};
}

uint64_t PollClock() {
  return Clock.ticks;
}

void AwaitingInput() {
  Clock.inputOnly = true;
}

// Input the program has not read yet (a release queued behind a press, a key typed ahead)
// is due at once; a save's notice still standing goes at its tick, so the clock runs on.
bool InputOnlyWait() {
  return Clock.inputOnly && KeyBufferCount() == 0 && !MouseChangesPending() && !NoticeStanding();
}

void KeyboardPollTick() {
  Tick();
  Clock.afterKeyboardPoll = true;
}

void MousePollTick() {
  if (!Clock.afterKeyboardPoll) Tick();
  Clock.afterKeyboardPoll = false;
}

void Sound(int freqHz) {
  HostSound(freqHz);
}

void NoSound() {
  HostSound(0);
}

void Delay(int delayMs) {
  for (long i = 0; i < 2L * delayMs; ++i) Tick();
  Clock.afterKeyboardPoll = false;
}
