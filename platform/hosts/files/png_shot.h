// png_shot.h - the screen as a PNG file, for the headless host's shots and the saves of
// F12 on every host that writes files.
//
// Depends on: host.h (FrameBuffer, ShownPicture, PaletteRgb), libpng.
//
// Usage: call SaveScreenPng for a shot of what is shown, WriteScreenPng for a save; they
// read the picture and change nothing. It allocates nothing of ours (libpng allocates its own).
#pragma once

#include <cstdio>
#include <string>

// Saves the screen as the user sees it now (a save's notice over it while one stands): a
// palette PNG of DisplayWidth() x DisplayHeight(), its palette the display's colours by
// PaletteRgb (16 at four bits a pixel, or 2 at one bit), no mouse cursor. On failure returns false
// and says why; a regular file begun is removed, nothing else is.
bool SaveScreenPng(const char* path, std::string& why);
// The framebuffer as the program drew it, never a notice, as a PNG written into a file
// already open: what F12 saves. "" or what went wrong.
std::string WriteScreenPng(std::FILE* file);
