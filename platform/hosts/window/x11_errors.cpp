// x11_errors.cpp - see x11_errors.h.
#include "platform/hosts/window/x11_errors.h"

#include <X11/Xlib.h>

namespace {

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

void KeepRunningOnXErrors() {
  XSetErrorHandler(IgnoreXError);
}
