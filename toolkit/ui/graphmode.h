// graphmode.h - the graphics mode: starting it on the display found (with the settings
// adjusted to a low-resolution one), clearing the screen, and closing it again.
//
// Depends on: platform (graphics, DOS services), settings.h, ports.h (the input port and
// viewport 0 that the start defines), devices.h (the mouse reset), strip.h.
//
// Usage: ResetToolkit, then StartGraphics before any drawing of the toolkit; ClearScreen
// whenever a screen is to start afresh; CloseGraphics at the end. StartGraphics blocks only
// when the mode cannot start: it says why on the text screen, waits for a key and ends the
// program with exit code 1. Nothing here allocates.
#pragma once

// Puts every setting and table of the toolkit back to its value at program start.
void ResetToolkit();

void StartGraphics();
void CloseGraphics();
void ClearScreen();
