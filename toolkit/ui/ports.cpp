// ports.cpp - the tables of viewports, scales and the input port, and their definitions.
#include "toolkit/ui/ports.h"

#include <cstdio>

#include "platform/language.h"
#include "platform/platform.h"
#include "toolkit/ui/round.h"
#include "toolkit/ui/settings.h"
#include "toolkit/ui/strip.h"

// Entries hold pixel positions computed from GetMaxX and GetMaxY when they are defined, so a
// change of graphics mode calls for defining them again.
ViewportRec ViewportTable[TableSize];
ScaleRec ScaleTable[TableSize];
InputPortRec InputPort;

namespace {

int16_t Column(double fraction) {
  return Round(fraction * GetMaxX());
}
// Fractions count up from the bottom while pixel rows count down from the top, hence the flip:
// with GetMaxY 479, 0.9 gives 47.9, row 48.
int16_t Row(double fraction) {
  return Round((1 - fraction) * GetMaxY());
}

}  // namespace

void ResetPorts() {
  for (ViewportRec& v : ViewportTable) v = {};
  for (ScaleRec& s : ScaleTable) s = {};
  InputPort = {};
}

// Needs the graphics mode already running, as StartGraphics arranges, because the fractions are
// scaled by the screen size.
void DefineInputPort(double left, double right, double bottom, double top) {
  if (left == right || bottom == top) FatalError(Tr("Error in definition of InputPort"));
  InputPort.left = Column(left);
  InputPort.right = Column(right);
  InputPort.bottom = Row(bottom);
  InputPort.top = Row(top);
}

void OpenInputPort() {
  SetViewPort(InputPort.left, InputPort.top, InputPort.right, InputPort.bottom, true);
  int width = InputPort.right - InputPort.left;
  int height = InputPort.bottom - InputPort.top;
  SetFillStyle(SolidFill, Settings.InputPortColor);
  // SetViewPort has moved the origin to the port's corner, so the box starts at 0, 0 and not at
  // the port's screen position.
  Bar(0, 0, width, height);
  Rectangle(0, 0, width, height);
}

void DefineViewport(int16_t vNum, double left, double right, double bottom, double top) {
  if (left == right || bottom == top)
    DefinitionError(Tr("Error in definition of bounds of viewport "), vNum, "");
  if (!InTable(vNum))
    DefinitionError(Tr("Error in viewport number "), vNum, Tr(".  vNum must be less than 20."));
  ViewportRec& v = ViewportTable[vNum];
  v.x1 = Column(left);
  v.x2 = Column(right);
  v.y1 = Row(top);
  v.y2 = Row(bottom);
}

// The number takes at least two columns, so 5 prints as " 5"; text beyond 95 characters is cut.
void DefinitionError(const char* before, int16_t number, const char* after) {
  char message[96];
  std::snprintf(message, sizeof message, "%s%2d%s", before, number, after);
  FatalError(message);
}
