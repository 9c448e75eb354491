// x11_errors.cpp - see x11_errors.h.
#include "platform/hosts/window/x11_errors.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

namespace {

struct X11Watch {
  Window window = 0;               // the watched window; 0 (None): none
  void (*endProgram)() = nullptr;  // called when the connection breaks
};

X11Watch Watched;

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Written with write(2): Xlib calls it inside whatever call met the break, where stdio may
// be in any state.
void SayConnectionLost() {
  constexpr char Line[] = "projectile: the connection to the display was lost\n";
  ssize_t ignored = write(STDERR_FILENO, Line, sizeof Line - 1);
  (void)ignored;
}

int EndOnConnectionLost(Display*) {
  SayConnectionLost();
  Watched.endProgram();
  return 0;
}

// wl_display_get_error from the Wayland client library that SDL loaded for its driver;
// nullptr when it is not loaded, so that the program does not depend on it.
using WaylandGetError = int (*)(void*);

WaylandGetError WaylandErrorFunction() {
  void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return nullptr;
  auto function = reinterpret_cast<WaylandGetError>(dlsym(library, "wl_display_get_error"));
  dlclose(library);
  return function;
}

}  // namespace

void KeepRunningOnXErrors(void (*endProgram)()) {
  Watched = X11Watch{};
  Watched.endProgram = endProgram;
  XSetErrorHandler(IgnoreXError);
  XSetIOErrorHandler(EndOnConnectionLost);
}

void WatchX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Watched.window = info.info.x11.window;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool WindowDestroyed(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || Watched.window == 0) return false;
  const SDL_SysWMmsg* message = event.syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = message->msg.x11.event;
  return x.type == DestroyNotify && x.xdestroywindow.window == Watched.window;
}

void SayIfWaylandConnectionLost(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_WAYLAND)
    return;
  WaylandGetError getError = WaylandErrorFunction();
  if (getError != nullptr && getError(info.info.wl.display) != 0) SayConnectionLost();
}
