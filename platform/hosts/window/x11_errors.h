// x11_errors.h - keeps the program running through X protocol errors. Apart from the rest
// of the host because Xlib's macros (DisplayWidth, ...) clash with the platform's names.
#pragma once

// Xlib's own handler ends the process on any protocol error, such as one about a window
// that is already gone, met while SDL closes its connections; no such error is a reason
// to end the program. Installed before SDL starts, so that SDL chains to it and puts it
// back, not Xlib's, when it quits.
void KeepRunningOnXErrors();
