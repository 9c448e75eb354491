// measure.cpp - measure mode of the graph menu: each click inside a graph shows its world
// coordinates with the graph's axis names and units on the message line; a click outside
// every graph ends the mode.
#include "app/measure.h"

#include <cstdint>

#include "app/energy_screen.h"
#include "app/graphs.h"
#include "platform/description.h"
#include "platform/platform.h"
#include "toolkit/plot/measure.h"
#include "toolkit/ui/settings.h"
#include "toolkit/ui/strip.h"
#include "toolkit/ui/templates.h"

namespace {

// Without a mouse no click can end the mode, so it only says why it cannot run. The key
// that returns is read whole, so that an arrow key leaves no letter for the graph menu.
void RefuseWithoutMouse() {
  ShowMessage("Measuring needs a mouse; press a key to return");
  if (ReadKey() == 0) ReadKey();
  ShowMessage("");
}

}  // namespace

void MeasureMode() {
  if (!Settings.MousePresent) {
    RefuseWithoutMouse();
    return;
  }
  ShowMessage("Click inside one of the graphs to measure coordinates, outside to EXIT");
  for (;;) {
    const ClickResult click = LocateClick();
    if (click.outside) break;
    ShowMeasurement(click);
  }
  ShowMessage("");
}

// The first graph in the order 1, 2, 3 that holds the point wins; outside all of them the
// results are those of the last graph tried.
ClickResult LocateClick() {
  ClickResult click{};
  click.outside = true;
  WaitForClick();
  for (int16_t k = 1; k <= GraphCount; ++k) {
    bool inside = false;
    const int16_t scale = ScaleShownIn(k);
    MouseToWorld(k, scale, click.wx, click.wy, inside);
    click.horizontalName = AxisNames[scale].horizontal;
    click.verticalName = AxisNames[scale].vertical;
    click.horizontalUnit = AxisUnits[scale].horizontal;
    click.verticalUnit = AxisUnits[scale].vertical;
    click.graph = k;
    if (inside) {
      click.outside = false;
      break;
    }
  }
  return click;
}

namespace {

// "name = value unit", the value with two decimals in at least four characters.
void AppendCoordinate(ShortString<80>& line, const ShortString<80>& name, double value,
                      const ShortString<80>& unit) {
  line.Append(name.c_str());
  line.Append(" = ");
  line.Append(RealToStr(value, 4, 2).c_str());
  line.Append(" ");
  line.Append(unit.c_str());
}

}  // namespace

// The line keeps its first 80 characters, so an overlong one loses the closing hint first.
void ShowMeasurement(const ClickResult& click) {
  ShortString<80> line("      ");
  AppendCoordinate(line, click.horizontalName, click.wx, click.horizontalUnit);
  line.Append("  :   ");
  AppendCoordinate(line, click.verticalName, click.wy, click.verticalUnit);
  line.Append("       Click outside graphs to return");
  ShowMessage(line.c_str());
  Description reading{DescriptionKind::Reading};
  reading.numbers[0] = click.graph;
  reading.texts[0] = click.horizontalName.c_str();
  reading.texts[1] = click.horizontalUnit.c_str();
  reading.texts[2] = click.verticalName.c_str();
  reading.texts[3] = click.verticalUnit.c_str();
  reading.reals[0] = click.wx;
  reading.reals[1] = click.wy;
  Describe(reading);
}
