// screens.h - the data screen (mass, damping, time step, initial state) and the options
// screen (method, model, delay), and the Set data and Options branches of the main loop.
//
// Depends on: motion.h (SimState), menus.h (MainMenu, ReplotGraphs), the toolkit's
// templates and editor, ports.
#pragma once

#include "toolkit/ui/templates.h"

extern Screen ParameterScreen;
extern Screen OptionsScreen;

// Whether every real preset's text fits its field on the data screen: false, with the
// preset and the most characters its field holds in message, for one that would run past
// the screen's frame ("--mass: '-1.2345678901234567e-300' is wider than its field on the
// data screen, which holds 18 characters").
bool PresetsFitTheirFields(char* message, int size);

void BuildParameterScreen();
void RunParameterScreen();
void BuildOptionsScreen();
void RunOptionsScreen();
// Main-menu item 1: the data screen, the motion from the new initial state; Graphs follows.
void SetDataBranch();
// Main-menu item 3: the options screen, the motion recomputed from the same initial state.
void OptionsBranch();
