// menus.h - what the program's screens hand each other: the main menu and the graph menu
// with their item numbers, and whether the next graphs start afresh. A branch (Set data,
// Options, Help, ...) leaves in a menu's Choice the item that runs next, and the main loop
// (main.cpp) runs it; no screen calls another's branch.
//
// Depends on: the toolkit's menu bar.
//
// Usage: ResetMenus once at program start; RunMenu(MainMenu) or RunMenu(GraphMenu) to
// choose; a branch sets MainMenu.Choice to the item that follows it. Plain data and one
// reset: nothing here draws, allocates or blocks.
#pragma once

#include <cstdint>

#include "toolkit/ui/menu.h"

extern MenuRec MainMenu;   // Set data, Graphs, Options, Help, Quit, Lab data
extern MenuRec GraphMenu;  // Plot, Measure, Help, Return, Step, Energy

// Item numbers of the main menu: the values of its Choice that the main loop tests.
constexpr int16_t SetDataItem = 1;
constexpr int16_t GraphsItem = 2;
constexpr int16_t OptionsItem = 3;
constexpr int16_t MainHelpItem = 4;
constexpr int16_t QuitItem = 5;
constexpr int16_t LabDataItem = 6;

// Item numbers of the graph menu.
constexpr int16_t PlotItem = 1;
constexpr int16_t MeasureItem = 2;
constexpr int16_t GraphHelpItem = 3;
constexpr int16_t ReturnItem = 4;
constexpr int16_t StepItem = 5;
constexpr int16_t EnergyItem = 6;

// 1: the next drawing of the graphs clears them, rescales and draws the axes; 0: it draws
// over the graphs left on the screen.
extern int16_t ReplotGraphs;
// 1 while the graph viewports show the energy screen (its scales, its numbers on Shift+F12);
// whatever replaces it sets 0.
extern int16_t EnergyShown;

// Both menus filled, their first items chosen; the first graphs start afresh.
void ResetMenus();
