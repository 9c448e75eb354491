// measure.h - reading world coordinates off a plot with the mouse: wait for a whole click,
// then express the mouse position in the world coordinates of a viewport and its scale.
//
//   WaitForClick();
//   double wx, wy;  bool inside;
//   MouseToWorld(1, 1, wx, wy, inside);   // once for each candidate viewport
//
// Neither operation draws or changes the current viewport or scale. Without a mouse
// WaitForClick returns at once and MouseToWorld gives (0, 0), outside.
//
// Depends on: devices.h (the mouse), ports.h (ViewportTable, ScaleTable), settings.h.
// Performs no allocation.
#pragma once

#include <cstdint>

// Returns when a press of any button has been followed by all buttons up; a button already
// down on entry counts as the press. The mouse cursor shows while it waits.
void WaitForClick();

// The mouse position in the world coordinates of scale sNum laid over viewport vNum: the
// left and top pixel edges are xMin and yMax, the right and bottom ones xMax and yMin, and
// beyond them the mapping runs on linearly. inside: the position lies in the viewport, its
// edge pixels included. A viewport one pixel wide or high gives xMin or yMax for that axis.
// A vNum or sNum outside 0..19 gives (0, 0), outside.
void MouseToWorld(int16_t vNum, int16_t sNum, double& wx, double& wy, bool& inside);
