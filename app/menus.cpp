// menus.cpp - the two menus and the flag that the screens share.
#include "app/menus.h"

MenuRec MainMenu;
MenuRec GraphMenu;
int16_t ReplotGraphs;
int16_t EnergyShown;

void ResetMenus() {
  MainMenu = MenuRec{1, 6, {"", "Set data", "Graphs", "Options", "Help", "Quit", "Lab data"}};
  GraphMenu = MenuRec{1, 6, {"", "Plot", "Measure", "Help", "Return", "Step", "Energy"}};
  ReplotGraphs = 1;
  EnergyShown = 0;
}
