// main.cpp - the program's top level: start-up, the two menus and the main loop, which runs
// the branch of the item chosen in the main menu.
#include "app/main.h"

#include "app/graphs.h"
#include "app/help.h"
#include "app/motion.h"
#include "app/options.h"
#include "app/screens.h"
#include "app/table.h"
#include "platform/platform.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/menu.h"

MenuRec MainMenu;
MenuRec GraphMenu;

namespace {

// Item numbers of the main menu: the values of its Choice that the main loop tests.
constexpr int16_t SetDataItem = 1;
constexpr int16_t GraphsItem = 2;
constexpr int16_t OptionsItem = 3;
constexpr int16_t HelpItem = 4;
constexpr int16_t QuitItem = 5;

void FillMenus() {
  MainMenu = MenuRec{1, 5, {"", "Set data", "Graphs", "Options", "Help", "Quit"}};
  GraphMenu = MenuRec{1, 4, {"", "Plot", "Measure", "Help", "Return"}};
}

// The screens share one template buffer, so they are built in this order.
void BuildScreens() {
  BuildMainHelpScreen();
  BuildGraphHelpScreen();
  BuildInfoScreen();
  BuildParameterScreen();
  BuildOptionsScreen();
}

void StartUp() {
  StartGraphics();
  Settings.ViewportColor = 0;  // the graph viewports get a black background
  SetDefaults();
  ApplyPresets();
  SetNumbersWriter(WriteTable);
  FillMenus();
  BuildScreens();
  SetUpGraphs();
  ShowInformation();
  ClearScreen();
}

// Each test sees the Choice the branch before it left: Set data raises it to Graphs, so
// the graphs follow in the same pass.
void RunChosenBranches() {
  if (MainMenu.Choice == SetDataItem) SetDataBranch();
  if (MainMenu.Choice == GraphsItem) GraphsBranch();
  if (MainMenu.Choice == OptionsItem) OptionsBranch();
  if (MainMenu.Choice == HelpItem) MainHelpBranch();
}

[[noreturn]] void Quit() {
  CloseGraphics();
  Halt(0);
}

}  // namespace

void ProgramMain() {
  ResetToolkit();
  ResetMotion();
  ResetGraphs();
  StartUp();
  for (;;) {
    RunChosenBranches();
    if (MainMenu.Choice == QuitItem) Quit();
    RunMenu(MainMenu);
    if (MainMenu.Choice == QuitItem) Quit();
  }
}
