// window_icon.h - the program's icon on its window (the title bar, the task bar): the
// package's icon, packaging/projectile.svg rendered at 256 x 256, built into the program.
//
// Depends on: SDL2, libpng (the icon is decoded when the window opens).
//
// Usage: SetProgramIcon(window) once, after the window is created. The picture is decoded
// into a fixed buffer of ours; libpng and SDL allocate their own for that moment only.
#pragma once

#include <SDL.h>

// Gives the window the icon; a window without one keeps the system's.
void SetProgramIcon(SDL_Window* window);
