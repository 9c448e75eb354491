// wake.h - timed wake-ups of the window host: a real time at which the host, asleep in
// its event wait or not, calls a function (the speaker closing once its tone is over, a
// window title put back after a while). The poll clock's own sleeps never end later
// than the earliest wake-up asked for.
//
// Usage: WakeAt(when, call) to ask, CancelWake(call) to take it back; the host sleeps no
// later than NextWakeNs() and calls RunDueWakes(now) when it wakes. One slot per call in a
// fixed table: nothing allocates or blocks; a call runs on the host's own thread.
#pragma once

#include <cstdint>

using WakeCall = void (*)();

// Real time, in nanoseconds of the steady clock: the time base of every wake-up.
int64_t WakeNowNs();
// Calls call at atNs or soon after; a later WakeAt for the same call moves its time.
void WakeAt(int64_t atNs, WakeCall call);
void CancelWake(WakeCall call);
// The earliest time asked for, INT64_MAX when none.
int64_t NextWakeNs();
// Calls, once each, the functions whose time has come.
void RunDueWakes(int64_t nowNs);
