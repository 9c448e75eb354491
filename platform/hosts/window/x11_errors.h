// x11_errors.h - what the window host does when the display goes wrong under it: an X
// protocol error, the connection to the X server or the Wayland compositor lost, the window
// destroyed by another client. Apart from the rest of the host because Xlib's macros
// (DisplayWidth, ...) clash with the platform's names.
//
// Usage: KeepRunningOnXErrors before SDL starts; WatchX11Window and, at SDL_QUIT,
// SayIfWaylandConnectionLost for the window once it is open; WindowDestroyed on each
// SDL_SYSWMEVENT. Nothing here draws, allocates or blocks.
#pragma once

#include <SDL.h>

// Xlib's own handler ends the process on any protocol error, such as one about a window
// that is already gone, met while SDL closes its connections; no such error is a reason
// to end the program. When the connection to the X server breaks, Xlib would end the
// process with exit code 1; instead the break is written as one line on standard error and
// endProgram is called, which must not return: no X call can be made any more, and nothing
// of the display is left to release. Installed before SDL starts, so that SDL chains to
// these handlers and puts them back, not Xlib's, when it quits.
void KeepRunningOnXErrors(void (*endProgram)());

// For a window on X (nothing on other video drivers): its destruction by another client
// arrives from now on as an SDL_SYSWMEVENT that WindowDestroyed recognises.
void WatchX11Window(SDL_Window* window);

// The event tells that the watched window no longer exists.
bool WindowDestroyed(const SDL_Event& event);

// For a window on Wayland: its connection to the compositor has failed, which SDL answers
// with SDL_QUIT. If so, says it as the lost X connection is said.
void SayIfWaylandConnectionLost(SDL_Window* window);
