// measure.h - measure mode: clicks on the graphs show their world coordinates on the
// message line until a click outside the graphs.
//
// Depends on: graphs.h (AxisNames, AxisUnits), the toolkit's mouse measuring and templates.
#pragma once

#include <cstdint>

#include "toolkit/ui/shortstring.h"

struct ClickResult {
  double wx;
  double wy;
  ShortString<80> horizontalName;
  ShortString<80> verticalName;
  ShortString<80> horizontalUnit;
  ShortString<80> verticalUnit;
  bool outside;
  int16_t graph = 0;  // the graph that holds the point, or the last one tried
};

void MeasureMode();
ClickResult LocateClick();
void ShowMeasurement(const ClickResult& click);
