// help.cpp - the information screen, the help screens of the two menus and their Help
// branches. Each screen is one label a line, its opening quote in the column before the
// text and only spaces in front of it; an empty line keeps its row and yields no item.
#include "app/help.h"

#include <cstdint>

#include "app/menus.h"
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
    {3, "              MOTION OF A 1D PROJECTILE WITH AIR RESISTANCE"},
    {3, "Vantor physics teaching series: projectile motion, written by the"},
    {19, "Vantor toolkit team for the classroom"},
    {0, ""},
    {3, "This program calculates the motion of a projectile moving under"},
    {3, "the influence of gravity and an air resistance force. It displays the"},
    {3, "position and velocity as a function of time.  You may choose one of"},
    {3, "three different models for the resistance -- viscous (-b*v), drag "},
    {3, "(-b*v*abs(v)), or friction (-b*v/abs(v)).  You may also choose one of"},
    {3, "three different methods for solving Newton's Law numerically --  "},
    {3, "Euler or Runge-Kutta (2nd or 4th order)"},
    {0, ""},
    {4, "------------------------------------------------------------------------"},
    {0, ""},
    {3, "Select any menu item by using the mouse, or by typing the first letter of"},
    {3, "its name.  Alternatively highlight it by moving the arrow keys, and then"},
    {3, "activate your choice by pressing <Enter>.  "},
    {0, ""},
    {3, "For information on what each menu item does, highlight Help on the menu"},
    {3, "and press <Enter>."},
};

constexpr HelpLine MainHelpLines[MainHelpLineCount] = {
    {3, "  The menu selections on the main menu have the following meanings:"},
    {0, ""},
    {3, "  SET DATA: Brings up a data input screen that lets you set system  "},
    {3, "         parameters.  Use cursor keys to select a field.            "},
    {3, "         Overtype to change numerical fields.      "},
    {0, ""},
    {3, "  GRAPHS: Performs the calculation and displays graphs of position,  "},
    {3, "         and velocity."},
    {0, ""},
    {3, "  OPTIONS: Displays a data input screen that allows you"},
    {3, "         to select the model for resistance and the method of"},
    {3, "         numerical solution. This resets the data screen to "},
    {3, "         the default values."},
    {0, ""},
    {3, "  HELP:  Displays this screen. "},
    {0, ""},
    {3, "  QUIT:  Ends the program and returns to DOS or to Devshell. "},
    {0, ""},
    {3, "  LAB DATA: Reads a class's measurements (times and positions) from a"},
    {3, "         file and fits the resistance of the chosen model to them."},
};

constexpr HelpLine GraphHelpLines[GraphHelpLineCount] = {
    {3, "  The menu selections on the graph menu have the following meanings:"},
    {0, ""},
    {3, "  REPLOT: Redraws the graphs and reruns the animation."},
    {0, ""},
    {3, "  MEASURE: When you select this you may read the values off one of  "},
    {3, "         the graphs by clicking on the desired point with the mouse."},
    {3, "         The coordinates will be displayed at the top of the screen."},
    {0, ""},
    {3, "  HELP:  Displays this screen. "},
    {0, ""},
    {3, "  RETURN: Returns to the main menu.     "},
    {0, ""},
    {3, "  STEP:  Shows the run point by point: Right and Left, Home and End,"},
    {3, "         PgUp and PgDn, or a click on a graph. A magnified view shows"},
    {3, "         how the method takes the step to the next point. Esc returns."},
    {0, ""},
    {3, "  ENERGY: Shows the kinetic, potential and total energy in joules."},
    {3, "         Below, with the exact solution shown, the method's energy"},
    {3, "         error and the energy lost to resistance; else the total."},
};

// Writes every line 1..count, so that nothing of an earlier, longer build is left over.
void FillTemplate(const HelpLine* lines, int16_t count) {
  for (int16_t n = 1; n <= count; ++n) {
    const HelpLine& line = lines[n - 1];
    TemplateLine text;
    if (line.column > 0) {
      for (int16_t c = 1; c < line.column - 1; ++c) text.Append(' ');
      text.Append('"');
      text.Append(line.text);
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
  ShowMessage("Press <Enter> to return to the main menu.");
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
  ShowMessage("Press <Enter> to return to the graph menu.");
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
