// wake.cpp - the window host's timed wake-ups: a small table, one entry a function.
#include "platform/hosts/window/wake.h"

#include <chrono>
#include <cstdint>

namespace {

constexpr int MaxWakes = 8;

struct Wake {
  WakeCall call = nullptr;  // nullptr: a free entry
  int64_t atNs = 0;
};

Wake Wakes[MaxWakes];

Wake* EntryFor(WakeCall call) {
  for (Wake& w : Wakes)
    if (w.call == call) return &w;
  return nullptr;
}

}  // namespace

int64_t WakeNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void WakeAt(int64_t atNs, WakeCall call) {
  Wake* w = EntryFor(call);
  if (w == nullptr) w = EntryFor(nullptr);
  if (w == nullptr) return;  // the table holds every function the host has
  w->call = call;
  w->atNs = atNs;
}

void CancelWake(WakeCall call) {
  Wake* w = EntryFor(call);
  if (w != nullptr) w->call = nullptr;
}

int64_t NextWakeNs() {
  int64_t next = INT64_MAX;
  for (const Wake& w : Wakes)
    if (w.call != nullptr && w.atNs < next) next = w.atNs;
  return next;
}

// An entry is freed before its function runs, which may ask for it again.
void RunDueWakes(int64_t nowNs) {
  for (Wake& w : Wakes) {
    if (w.call == nullptr || w.atNs > nowNs) continue;
    WakeCall call = w.call;
    w.call = nullptr;
    call();
  }
}
