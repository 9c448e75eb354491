// x11_wait.cpp - see x11_wait.h.
#include "platform/hosts/window/x11_wait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <ctime>

bool WaitForX11Input(SDL_Window* window, int timeoutMs, const sigset_t& endSignals,
                     bool (*ended)()) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return false;
  Display* display = info.info.x11.display;
  sigset_t before;
  // Blocked before ended() is asked, a signal arriving after that stays pending until ppoll puts
  // the old mask back.
  pthread_sigmask(SIG_BLOCK, &endSignals, &before);
  XFlush(display);
  // Events already in Xlib's queue no longer make the socket readable, so the sleep would miss
  // them.
  if (!ended() && XPending(display) == 0) {
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    // 1500 ms gives 1 s and 500,000,000 ns.
    timespec bound = {timeoutMs / 1000, (timeoutMs % 1000) * 1'000'000L};
    ppoll(&connection, 1, timeoutMs < 0 ? nullptr : &bound, &before);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return true;
}
