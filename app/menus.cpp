// menus.cpp - the two menus and the flag that the screens share.
#include "app/menus.h"

#include "platform/language.h"

MenuRec MainMenu;
MenuRec GraphMenu;
int16_t ReplotGraphs;
int16_t EnergyShown;

void ResetMenus() {
  MainMenu = MenuRec{
      1,
      6,
      {"", Tr("Set data"), Tr("Graphs"), Tr("Options"), Tr("Help"), Tr("Quit"), Tr("Lab data")}};
  GraphMenu = MenuRec{
      1, 6, {"", Tr("Plot"), Tr("Measure"), Tr("Help"), Tr("Return"), Tr("Step"), Tr("Energy")}};
  ReplotGraphs = 1;
  EnergyShown = 0;
}
