// main.h - the program's top level: start-up, the two menus and the main loop.
//
// Depends on: every other part of app/, and the toolkit's graphics mode and menu bar.
#pragma once

#include "toolkit/ui/menu.h"

extern MenuRec MainMenu;   // Set data, Graphs, Options, Help, Quit
extern MenuRec GraphMenu;  // Plot, Measure, Help, Return

// Start-up and the main loop; ends the program through Halt (Quit: exit code 0).
void ProgramMain();
