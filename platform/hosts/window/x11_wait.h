// x11_wait.h - the window host's sleep until input on X: blocked on the connection to the
// X server itself, so that the sleep has no bound of time and still ends at once on an end
// signal (SDL's own event wait without a bound restarts after a signal). Apart from the
// rest of the host because Xlib's macros (DisplayWidth, ...) clash with the platform's
// names.
//
// Usage: after SDL has taken in every event (SDL_PollEvent until none),
// WaitForX11Input(window, timeoutMs, endSignals, ended); then take in the events again.
// Nothing here draws or allocates.
#pragma once

#include <SDL.h>
#include <signal.h>

// Blocks until the X server has sent something, timeoutMs has passed (-1: no bound) or one
// of endSignals arrives; ended() is asked with those signals blocked, so that one arriving
// just before the wait still ends it. False at once when the window is not on X.
bool WaitForX11Input(SDL_Window* window, int timeoutMs, const sigset_t& endSignals,
                     bool (*ended)());
