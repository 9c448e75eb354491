// help.h - the information screen shown under the first main menu, the help screens of
// the main menu and the graph menu, and their Help branches.
//
// Depends on: menus.h (MainMenu, ReplotGraphs), the toolkit's templates, editor
// (DrawScreen), menu bar, ports.
#pragma once

#include "toolkit/ui/templates.h"

extern Screen InfoScreen;
extern Screen MainHelpScreen;
extern Screen GraphHelpScreen;

void BuildMainHelpScreen();
void BuildGraphHelpScreen();
void BuildInfoScreen();
void ShowInformation();
void ShowMainHelp();
void ShowGraphHelp();
// Main-menu item 4.
void MainHelpBranch();
// Graph-menu item 3: the help screen, then an empty screen under the graph menu.
void GraphHelpBranch();
