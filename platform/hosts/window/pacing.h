// pacing.h - keeps the poll clock (0.5 ms a tick) in step with real time. The clock may
// run ahead of real time by up to one frame; beyond that the host sleeps until real time
// has caught up. When the program has been busy and real time is ahead, the clock's
// origin moves so that the lag is never more than one frame: a wait that follows a busy
// spell is never run unpaced for longer than that.
//
// Usage: int64_t sleepNs = PaceTick(pace, tick, nowNs); if (sleepNs > 0) sleep that long.
// No SDL: the rule can be checked with made-up times.
#pragma once

#include <cstdint>

constexpr int64_t TickNs = 500'000;      // one tick of the poll clock
constexpr int64_t FrameNs = 16'000'000;  // one frame: the most the clock may run ahead

struct PollPace {
  bool started = false;  // the origin has been taken from the first tick
  int64_t originNs = 0;  // real time at which tick 0 stands
};

// How long to sleep at this tick, in nanoseconds; 0 to go on at once.
inline int64_t PaceTick(PollPace& pace, uint64_t tick, int64_t nowNs) {
  int64_t clockNs = static_cast<int64_t>(tick) * TickNs;
  if (!pace.started) {
    pace.started = true;
    pace.originNs = nowNs - clockNs;
  }
  int64_t aheadNs = pace.originNs + clockNs - nowNs;
  if (aheadNs < -FrameNs) pace.originNs = nowNs - FrameNs - clockNs;
  return aheadNs > FrameNs ? aheadNs : 0;
}
