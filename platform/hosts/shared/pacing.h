// pacing.h - what the hosts that show the picture to a person (window, web) share: the
// poll clock (0.5 ms a tick) kept in step with real time, while a waiting program sleeps
// like one blocked on its input; the picture presented only when its pixels changed; and
// the host's cursor following the mouse driver's.
//
// While nothing it draws changes, the program runs ahead of real time, up to RunAheadNs;
// beyond that the host sleeps until real time has caught up. A changed picture is held
// until the real time of its tick (and never comes sooner than a frame after the last
// one, so that quick changes are shown together); the host sleeps until then and
// presents it. A start or stop of a tone is held until its real time the same way. Input
// brings a clock that is far ahead level with real time, so that the answer to a key is
// shown at once. When the program has been busy (drawing, computing) and real time is
// ahead of the clock, the clock's origin moves so that the lag is never more than a frame.
// In a wait for input alone (AwaitingInput: a menu, a key awaited) nothing is due at any
// time: once its picture is shown, the host sleeps until input comes (or one of its own
// timed wake-ups), and the input brings the clock level.
//
// Usage: at the display's opening, ResetPresented. At every tick: PaceStep s =
// PaceTick(pace, tick, nowNs, !pace.held && TakeFrameChanged() && PixelsChanged(shown),
// InputOnlyWait()); sleep s.sleepNs, or until input when s.untilInput (first setting the
// host's cursor when TakeCursorChange says so), then if s.present, TakePicture, present it
// and call PacePresented. No SDL and no browser: the
// rule can be checked with made-up times. Nothing here allocates, blocks or draws.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/host.h"
#include "platform/platform.h"

constexpr int64_t TickNs = 500'000;            // one tick of the poll clock
constexpr int64_t FrameNs = 16'000'000;        // one frame: the least time between pictures
constexpr int64_t RunAheadNs = 1'000'000'000;  // the most the clock runs ahead unseen

struct PollPace {
  bool started = false;     // the origin has been taken from the first tick
  int64_t originNs = 0;     // real time at which tick 0 stands
  uint64_t tick = 0;        // the tick paced last
  bool held = false;        // a changed picture waits for its time
  uint64_t heldTick = 0;    // the tick at which it changed
  int64_t presentedNs = 0;  // when a picture was last presented
  bool presented = false;   // whether one was
};

struct PaceStep {
  int64_t sleepNs;  // how long to sleep first; 0 to go on at once
  bool present;     // then present the picture
  bool untilInput;  // in place of sleepNs: sleep until input comes
};

// The real time at which a tick stands.
inline int64_t PaceTickNs(const PollPace& pace, uint64_t tick) {
  return pace.originNs + static_cast<int64_t>(tick) * TickNs;
}

// changed: the picture drawn differs from the one presented (asked only while none is held);
// inputOnly: the tick is a poll of a wait for input alone.
inline PaceStep PaceTick(PollPace& pace, uint64_t tick, int64_t nowNs, bool changed,
                         bool inputOnly) {
  if (!pace.started) {
    pace.started = true;
    pace.originNs = nowNs - static_cast<int64_t>(tick) * TickNs;
  }
  pace.tick = tick;
  if (PaceTickNs(pace, tick) < nowNs - FrameNs)
    pace.originNs += nowNs - FrameNs - PaceTickNs(pace, tick);
  int64_t aheadNs = PaceTickNs(pace, tick) - nowNs;
  if (changed && !pace.held) {
    pace.held = true;
    pace.heldTick = tick;
  }
  if (!pace.held) {
    if (inputOnly) return {0, false, true};
    return {aheadNs > RunAheadNs ? aheadNs : 0, false, false};
  }
  int64_t dueNs = PaceTickNs(pace, pace.heldTick);
  if (pace.presented) dueNs = std::max(dueNs, pace.presentedNs + FrameNs);
  if (std::max(PaceTickNs(pace, tick), nowNs) < dueNs) return {0, false, false};
  return {std::max<int64_t>(aheadNs, 0), true, false};
}

inline void PacePresented(PollPace& pace, int64_t nowNs) {
  pace.held = false;
  pace.presented = true;
  pace.presentedNs = nowNs;
}

// How long a start or stop of a tone asked for now waits for its real time.
inline int64_t PaceHold(const PollPace& pace, int64_t nowNs) {
  return pace.started ? std::max<int64_t>(PaceTickNs(pace, pace.tick) - nowNs, 0) : 0;
}

// Input arrived: a clock more than a frame ahead comes back level with real time. One
// that is at most a frame ahead stays (its picture is shown within that frame), so that
// moving the mouse never hurries the animation.
inline void PaceLevel(PollPace& pace, int64_t nowNs) {
  if (pace.started && PaceTickNs(pace, pace.tick) - nowNs > FrameNs)
    pace.originNs = nowNs - static_cast<int64_t>(pace.tick) * TickNs;
}

// ---------------------------------------------------------------- presenting

// What a host presented last.
struct Presented {
  uint8_t pixels[MaxDisplayWidth * MaxDisplayHeight];  // colour numbers, width x height
  size_t size;                                         // how many of them the display has
  bool cursorShown;                                    // the host's cursor as last set
};

// A display just opened shows colour 0 and the host's cursor.
inline void ResetPresented(Presented& shown, int width, int height) {
  shown.size = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::memset(shown.pixels, 0, sizeof shown.pixels);
  shown.cursorShown = true;
}

// Drawing that left the pixels as they were presented is no change: it costs no
// conversion, no present and no wake-up.
inline bool PixelsChanged(const Presented& shown) {
  return std::memcmp(shown.pixels, ShownPicture(), shown.size) != 0;
}

// The framebuffer, with a save's notice over it while one stands, becomes the picture
// presented, with whatever was drawn while it was held.
inline void TakePicture(Presented& shown) {
  TakeFrameChanged();
  std::memcpy(shown.pixels, ShownPicture(), shown.size);
}

// Whether the host's cursor must be shown or hidden (cursorShown then says which): it
// stands for the mouse driver's, visible only while the driver's count says so, and is
// never drawn into the picture.
inline bool TakeCursorChange(Presented& shown) {
  const bool visible = MouseCursorVisible();
  if (visible == shown.cursorShown) return false;
  shown.cursorShown = visible;
  return true;
}
