// main.cpp - the program's top level: start-up, the main loop, which runs the branch of
// the item chosen in the main menu, and the Graphs branch with its graph menu.
#include "app/main.h"

#include "app/energy_screen.h"
#include "app/graphs.h"
#include "app/help.h"
#include "app/lab.h"
#include "app/measure.h"
#include "app/menus.h"
#include "app/motion.h"
#include "app/options.h"
#include "app/screens.h"
#include "app/stepmode.h"
#include "platform/platform.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/menu.h"
#include "toolkit/ui/settings.h"

namespace {

// The screens share one template buffer, so they are built in this order.
void BuildScreens() {
  BuildMainHelpScreen();
  BuildGraphHelpScreen();
  BuildInfoScreen();
  BuildParameterScreen();
  BuildOptionsScreen();
  BuildLabScreen();
}

void StartUp() {
  StartGraphics();
  Settings.ViewportColor = 0;  // the graph viewports get a black background
  SetDefaults();
  ApplyPresets();
  SetNumbersWriter(WriteShownNumbers);
  BuildScreens();
  SetUpGraphs();
  ShowInformation();
  ClearScreen();
}

// The graph menu's Help leaves an empty screen, and the energy screen one without the
// graphs; if the user returns from there, the next drawing has to be a full one, so the flag
// stays true until Plot has redrawn the graphs.
void GraphsBranch() {
  ShowGraphs();
  ShowFitLine();
  ReplotGraphs = 1;
  bool screenCleared = false;
  do {
    RunMenu(GraphMenu);
    switch (GraphMenu.Choice) {
      case PlotItem:
        ClearScreen();
        EnergyShown = 0;
        ReplotGraphs = 1;
        ShowGraphs();
        screenCleared = false;
        break;
      case MeasureItem:
        MeasureMode();
        break;
      case GraphHelpItem:
        EnergyShown = 0;
        GraphHelpBranch();
        screenCleared = true;
        break;
      case StepItem:
        EnergyShown = 0;
        StepMode();
        screenCleared = false;
        break;
      case EnergyItem:
        ShowEnergyScreen();
        screenCleared = true;
        break;
      default:
        break;
    }
  } while (GraphMenu.Choice != ReturnItem);
  EnergyShown = 0;
  ReplotGraphs = screenCleared ? 1 : 0;
  MainMenu.Choice = SetDataItem;
}

// Each test sees the Choice the branch before it left: Set data and a fit of Lab data raise
// it to Graphs, so the graphs follow in the same pass.
void RunChosenBranches() {
  if (MainMenu.Choice == LabDataItem) LabDataBranch();
  if (MainMenu.Choice == SetDataItem) SetDataBranch();
  if (MainMenu.Choice == GraphsItem) GraphsBranch();
  if (MainMenu.Choice == OptionsItem) OptionsBranch();
  if (MainMenu.Choice == MainHelpItem) MainHelpBranch();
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
  ResetMenus();
  ResetLab();
  StartUp();
  for (;;) {
    RunChosenBranches();
    if (MainMenu.Choice == QuitItem) Quit();
    RunMenu(MainMenu);
    if (MainMenu.Choice == QuitItem) Quit();
  }
}
