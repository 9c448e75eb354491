// help.cpp - the information screen, the help screens of the two menus and their Help
// branches. Each screen is one label a line, its opening quote in the column before the
// text and only spaces in front of it; an empty line keeps its row and yields no item.
#include "app/help.h"

#include <cstdint>

#include "app/menus.h"
#include "platform/language.h"
#include "platform/platform.h"
#include "toolkit/ui/devices.h"
#include "toolkit/ui/editor.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/menu.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/shortstring.h"
#include "toolkit/ui/strip.h"
#include "toolkit/ui/templates.h"

Screen InfoScreen;
Screen MainHelpScreen;
Screen GraphHelpScreen;

namespace {

// One template line: the column in which the text begins, 0 for an empty line.
struct HelpLine {
  int16_t column;
  const char* text;
};

constexpr int16_t InfoLineCount = 20;
constexpr int16_t MainHelpLineCount = 20;
constexpr int16_t GraphHelpLineCount = 19;

constexpr HelpLine InfoLines[InfoLineCount] = {
    {3, N_("              MOTION OF A 1D PROJECTILE WITH AIR RESISTANCE")},
    {3, N_("Vantor physics teaching series: projectile motion, written by the")},
    {19, N_("Vantor toolkit team for the classroom")},
    {0, ""},
    {3, N_("This program calculates the motion of a projectile moving under")},
    {3, N_("the influence of gravity and an air resistance force. It displays the")},
    {3, N_("position and velocity as a function of time.  You may choose one of")},
    {3, N_("three different models for the resistance -- viscous (-b*v), drag ")},
    {3, N_("(-b*v*abs(v)), or friction (-b*v/abs(v)).  You may also choose one of")},
    {3, N_("three different methods for solving Newton's Law numerically --  ")},
    {3, N_("Euler or Runge-Kutta (2nd or 4th order)")},
    {0, ""},
    {4, "------------------------------------------------------------------------"},
    {0, ""},
    {3, N_("Select any menu item by using the mouse, or by typing the first letter of")},
    {3, N_("its name.  Alternatively highlight it by moving the arrow keys, and then")},
    {3, N_("activate your choice by pressing <Enter>.  ")},
    {0, ""},
    {3, N_("For information on what each menu item does, highlight Help on the menu")},
    {3, N_("and press <Enter>.")},
};

constexpr HelpLine MainHelpLines[MainHelpLineCount] = {
    {3, N_("  The menu selections on the main menu have the following meanings:")},
    {0, ""},
    {3, N_("  SET DATA: Brings up a data input screen that lets you set system  ")},
    {3, N_("         parameters.  Use cursor keys to select a field.            ")},
    {3, N_("         Overtype to change numerical fields.      ")},
    {0, ""},
    {3, N_("  GRAPHS: Performs the calculation and displays graphs of position,  ")},
    {3, N_("         and velocity.")},
    {0, ""},
    {3, N_("  OPTIONS: Displays a data input screen that allows you")},
    {3, N_("         to select the model for resistance and the method of")},
    {3, N_("         numerical solution. This resets the data screen to ")},
    {3, N_("         the default values.")},
    {0, ""},
    {3, N_("  HELP:  Displays this screen. ")},
    {0, ""},
    {3, N_("  QUIT:  Ends the program and returns to DOS or to Devshell. ")},
    {0, ""},
    {3, N_("  LAB DATA: Reads a class's measurements (times and positions) from a")},
    {3, N_("         file and fits the resistance of the chosen model to them.")},
};

constexpr HelpLine GraphHelpLines[GraphHelpLineCount] = {
    {3, N_("  The menu selections on the graph menu have the following meanings:")},
    {0, ""},
    {3, N_("  REPLOT: Redraws the graphs and reruns the animation.")},
    {0, ""},
    {3, N_("  MEASURE: When you select this you may read the values off one of  ")},
    {3, N_("         the graphs by clicking on the desired point with the mouse.")},
    {3, N_("         The coordinates will be displayed at the top of the screen.")},
    {0, ""},
    {3, N_("  HELP:  Displays this screen. ")},
    {0, ""},
    {3, N_("  RETURN: Returns to the main menu.     ")},
    {0, ""},
    {3, N_("  STEP:  Shows the run point by point: Right and Left, Home and End,")},
    {3, N_("         PgUp and PgDn, or a click on a graph. A magnified view shows")},
    {3, N_("         how the method takes the step to the next point. Esc returns.")},
    {0, ""},
    {3, N_("  ENERGY: Shows the kinetic, potential and total energy in joules.")},
    {3, N_("         Below, with the exact solution shown, the method's energy")},
    {3, N_("         error and the energy lost to resistance; else the total.")},
};

// Writes every line 1..count, so that nothing of an earlier, longer build is left over.
void FillTemplate(const HelpLine* lines, int16_t count) {
  for (int16_t n = 1; n <= count; ++n) {
    const HelpLine& line = lines[n - 1];
    TemplateLine text;
    if (line.column > 0) {
      for (int16_t c = 1; c < line.column - 1; ++c) text.Append(' ');
      text.Append('"');
      text.Append(Tr(line.text));
      text.Append('"');
    }
    SetTemplateLine(n, text.c_str());
  }
}

}  // namespace

void BuildMainHelpScreen() {
  DefineInputPort(0, 1, 0, 0.92);
  FillTemplate(MainHelpLines, MainHelpLineCount);
  ParseScreen(MainHelpScreen, MainHelpLineCount);
}

void BuildGraphHelpScreen() {
  FillTemplate(GraphHelpLines, GraphHelpLineCount);
  ParseScreen(GraphHelpScreen, GraphHelpLineCount);
}

void BuildInfoScreen() {
  DefineInputPort(0, 1, 0, 0.92);
  FillTemplate(InfoLines, InfoLineCount);
  ParseScreen(InfoScreen, InfoLineCount);
}

// Drawn in the port that BuildInfoScreen left; the first choice stays in MainMenu.
void ShowInformation() {
  ClearScreen();
  DrawScreen(InfoScreen);
  RunMenu(MainMenu);
  ShowMessage("");
}

// Drawn in the port its branch has just defined.
void ShowMainHelp() {
  ClearScreen();
  ShowMessage(Tr("Press <Enter> to return to the main menu."));
  DrawScreen(MainHelpScreen);
  WaitKey();
  ShowMessage("");
}

// Any key returns. A cursor or function key leaves its scan code for the graph menu to read
// as a letter (Down leaves the P of Plot), but Del is read whole: its 83 is the S of Step.
namespace {

void WaitGraphHelpKey() {
  if (ReadKey() == 0 && PeekKey() == ScanDel) ReadKey();
}

}  // namespace

void ShowGraphHelp() {
  ClearScreen();
  DefineInputPort(0, 1, 0, 0.92);
  ShowMessage(Tr("Press <Enter> to return to the graph menu."));
  DrawScreen(GraphHelpScreen);
  WaitGraphHelpKey();
  ShowMessage("");
}

// The main menu's Choice stays on Help; the graphs are gone, so the next ones start afresh.
void MainHelpBranch() {
  DefineInputPort(0, 1, 0, 0.93);
  ShowMainHelp();
  ClearScreen();
  ReplotGraphs = 1;
}

void GraphHelpBranch() {
  ShowGraphHelp();
  ClearScreen();
}
