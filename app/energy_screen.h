// energy_screen.h - the graph menu's energy screen: the kinetic, potential and total energy
// against time in the position graph's viewport; below, in the velocity graph's, the
// method's energy error and the energy that resistance took from the exact motion (with the
// exact curves on), or else the total alone on a scale of its own. Each graph has a title
// and a legend; the curves grow with the ball as the graphs do.
//
// The two graphs have scales of their own (4 and 5, with the axis texts "t" in s and "E" in
// J), so that the graphs' scales 1 and 2 stay as they were.
//
// Usage:
//   ShowEnergyScreen();          // clears the screen and draws it; EnergyShown (menus.h) 1
//   ScaleShownIn(k)              // the scale that viewport k shows, for measuring
//   SetNumbersWriter(WriteShownNumbers);  // Shift+F12: the energy columns on this screen
//
// Depends on: energy.h, graphs.h (the ball, the axis texts), menus.h, colors.h, table.h,
// the plotting toolkit. Performs no allocation.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int16_t UpperEnergyScale = 4;
constexpr int16_t LowerEnergyScale = 5;

void ShowEnergyScreen();
int16_t ScaleShownIn(int16_t viewport);
// The table of the numbers shown: with the energy columns while EnergyShown.
bool WriteShownNumbers(std::FILE* out);
