// main.h - the program's top level: start-up, the main loop and the graph menu's loop.
//
// Depends on: every other part of app/, and the toolkit's graphics mode and menu bar.
#pragma once

// Start-up and the main loop; ends the program through Halt (Quit: exit code 0).
void ProgramMain();
