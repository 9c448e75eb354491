// measurements.h - a class's own measured motion, read from the text tables that
// video-analysis and sensor programs export, for the fit (fit.h) and the graphs.
//
// The table: columns separated by commas, semicolons or tabs (the header's separator, tab
// before semicolon before comma), and with a semicolon or a tab a decimal comma allowed in
// the numbers; LF or CRLF line ends. Blank lines and lines starting with '#' are skipped
// anywhere, and title lines before the header. The header is the first line that names a
// time column: "t" or "time"; it must name a position too ("x", "y", "position" or
// "height"; y before x, the vertical axis of a video's picture), and may name a velocity
// ("v" or "velocity"). Names are read in any case, with a unit in parentheses after them
// ("Time (s)") and double quotes around them ignored; other columns are left alone. Every
// row after the header gives a number in each of those columns, the times increasing.
//
// Bounded: at most MaxMeasurementBytes of text and MaxMeasurements rows. What is wrong is
// written as one line, "NAME:LINE: what is wrong" (line 0: the file as a whole, as for a
// file that is not a regular one), and the measurements already loaded stay as they were.
//
// Usage:
//   char error[MeasurementErrorSize];
//   if (!ReadMeasurementFile(path, error, sizeof error)) ... say error ...
//   ... Measured.Count, Measured.Times[i] (from 0 s), Measured.Positions[i] ...
//
// Depends on: numbers.h. Performs no allocation: the points and the file's text are kept in
// fixed arrays; a read runs on request, never in the program's loops.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t MaxMeasurements = 20000;               // rows of a table
constexpr size_t MaxMeasurementBytes = 2 * 1024 * 1024;  // bytes of a table's text
constexpr int32_t MinMeasurements = 3;                   // rows a fit needs
constexpr int MeasurementErrorSize = 320;

struct MeasuredMotion {
  int32_t Count;                       // rows read; 0: no measurements loaded
  bool HasVelocity;                    // the table has a velocity column
  double TimeOffset;                   // s: the first row's time in the table
  double Times[MaxMeasurements];       // s, from 0 at the first row
  double Positions[MaxMeasurements];   // m
  double Velocities[MaxMeasurements];  // m/s, where HasVelocity
};

// The measurements loaded; Count 0 until a read succeeds.
extern MeasuredMotion Measured;

// Reads size bytes of text, a table called name in messages, into Measured; false leaves
// Measured as it was and writes into error what is wrong.
bool ReadMeasurementText(const char* name, const char* text, size_t size, char* error,
                         int errorSize);
// Reads the regular file at path (relative to the current folder) as ReadMeasurementText does.
bool ReadMeasurementFile(const char* path, char* error, int errorSize);
// No measurements: Measured.Count 0.
void ForgetMeasurements();
