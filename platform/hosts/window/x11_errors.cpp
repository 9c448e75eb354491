// x11_errors.cpp - see x11_errors.h.
#include "platform/hosts/window/x11_errors.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

namespace {

struct X11Watch {
  Display* display = nullptr;      // the connection of the watched window; nullptr: none
  Window window = 0;               // the watched window
  void (*endProgram)() = nullptr;  // called when the connection breaks
};

X11Watch X;

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Called by Xlib, inside whatever call met the break; written with write(2), since stdio
// may be in any state there.
int EndOnConnectionLost(Display*) {
  constexpr char Line[] = "projectile: the connection to the display was lost\n";
  ssize_t ignored = write(STDERR_FILENO, Line, sizeof Line - 1);
  (void)ignored;
  X.endProgram();
  return 0;
}

}  // namespace

void KeepRunningOnXErrors(void (*endProgram)()) {
  X = X11Watch{};
  X.endProgram = endProgram;
  XSetErrorHandler(IgnoreXError);
  XSetIOErrorHandler(EndOnConnectionLost);
}

void WatchX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  X.display = info.info.x11.display;
  X.window = info.info.x11.window;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool WindowDestroyed(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || X.display == nullptr) return false;
  const SDL_SysWMmsg* message = event.syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = message->msg.x11.event;
  return x.type == DestroyNotify && x.xdestroywindow.window == X.window;
}
