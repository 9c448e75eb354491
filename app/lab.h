// lab.h - the Lab data item of the main menu: a class's measurements beside the model. Its
// screen takes the file of measurements (read relative to the current folder) and the
// resistance model; Enter reads the file and fits the model (fit.h) with the data screen's
// mass. A fit sets the run to the fitted values, through the data screen's fields, which keep
// the full doubles; the graphs follow, and the message line then shows the fitted
// coefficient with its standard error and the rms of the residuals until the next key or
// click. A file that cannot be read, or a fit that fails, is said on the message line and
// changes nothing.
//
// Usage:
//   SetDataFile(path, error, size);  // --data FILE, before the program runs
//   BuildLabScreen();                // at start, after the other screens
//   LabDataBranch();                 // main-menu item 6
//   ShowFitLine();                   // after the graphs of a fitted run
//
// Depends on: measurements.h, fit.h, motion.h, screens.h (the data and options screens),
// menus.h, the toolkit's templates, editor and message line. The file is read and the fit
// made on request, never in a loop.
#pragma once

#include <cstddef>

// The measurements every run of the program starts with: the file read now, for --data;
// false, with the reader's line in error, when it cannot be read. nullptr: none again.
bool SetDataFile(const char* path, char* error, int errorSize);
// Measurements given as text (the web page's file, drop or paste), called name; the Lab
// data screen then shows the name and fits them. False, with the reader's line in error,
// leaves the measurements as they were.
bool LoadMeasurementText(const char* name, const char* text, size_t size, char* error,
                         int errorSize);
// Puts the measurements of SetDataFile back (none without it): the program's start.
void ResetLab();
void BuildLabScreen();
// Main-menu item 6: the screen until a fit succeeds (then Graphs follows) or Esc.
void LabDataBranch();
// The line of the fit just made, on the message line until a key is waiting or the mouse is
// clicked; nothing when no fit is waiting to be shown.
void ShowFitLine();
