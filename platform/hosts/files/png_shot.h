// png_shot.h - the screen as a PNG file, for the headless host's shots and the saves of
// F12 on every host that writes files.
//
// Depends on: host.h (FrameBuffer, PaletteRgb), libpng.
//
// Usage: call SaveScreenPng whenever the picture is to be kept; it reads the framebuffer
// as drawn and changes nothing. It allocates nothing of ours (libpng allocates its own).
#pragma once

#include <cstdio>
#include <string>

// Saves the screen as it is now: a palette PNG of DisplayWidth() x DisplayHeight(), its
// palette the display's colours by PaletteRgb (16 at four bits a pixel, or 2 at one bit),
// no mouse cursor. On failure returns false and says why; a
// regular file begun is removed, nothing else is.
bool SaveScreenPng(const char* path, std::string& why);
// The same PNG written into a file already open; "" or what went wrong.
std::string WriteScreenPng(std::FILE* file);
