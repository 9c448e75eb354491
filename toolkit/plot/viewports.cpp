// viewports.cpp - viewports opened and selected, scales, and world coordinates in pixels.
#include "toolkit/plot/viewports.h"

#include "platform/language.h"
#include "platform/platform.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/round.h"
#include "toolkit/ui/settings.h"

namespace {

// Pins a coordinate into [lo, hi], the upper bound tested first; a reversed range pins
// everything to lo.
double Pin(double value, double lo, double hi) {
  if (hi < value) value = hi;
  if (lo > value) value = lo;
  return value;
}

// Pixels per world unit; zero for a range of zero, which maps everything to pixel 0.
double PixelsPerUnit(int16_t pixels, double range) {
  return range == 0 ? 0 : pixels / range;
}

}  // namespace

void SelectViewport(int16_t vNum) {
  if (!InTable(vNum)) return;
  Settings.CurrentViewport = vNum;
  const ViewportRec& v = ViewportTable[vNum];
  SetViewPort(v.x1, v.y1, v.x2, v.y2, true);
}

// The interior takes ViewportColor and the outline the drawing colour the caller set.
void OpenViewport(int16_t vNum) {
  if (!InTable(vNum)) return;
  SelectViewport(vNum);
  const ViewportRec& v = ViewportTable[vNum];
  int16_t w = static_cast<int16_t>(v.x2 - v.x1);
  int16_t h = static_cast<int16_t>(v.y2 - v.y1);
  SetFillStyle(SolidFill, Settings.ViewportColor);
  const PointType corners[4] = {{0, 0}, {0, h}, {w, h}, {w, 0}};
  FillPoly(4, corners);
}

void DefineScale(int16_t sNum, double xMin, double xMax, double yMin, double yMax) {
  if (xMin == xMax || yMin == yMax)
    DefinitionError(Tr("Error in definition of scale values for scale "), sNum, "");
  if (!InTable(sNum))
    DefinitionError(Tr("Error in scale number "), sNum, Tr(".  sNum must be less than 20."));
  ScaleTable[sNum] = {xMin, yMin, xMax, yMax};
  Settings.CurrentScale = sNum;
}

void SelectScale(int16_t sNum) {
  if (InTable(sNum)) Settings.CurrentScale = sNum;
}

void WorldToPixel(double x, double y, int16_t& px, int16_t& py) {
  px = 0;
  py = 0;
  if (!InTable(Settings.CurrentViewport) || !InTable(Settings.CurrentScale)) return;
  const ViewportRec& v = ViewportTable[Settings.CurrentViewport];
  const ScaleRec& s = ScaleTable[Settings.CurrentScale];
  double sx = PixelsPerUnit(static_cast<int16_t>(v.x2 - v.x1), s.xMax - s.xMin);
  px = Round(sx * (Pin(x, s.xMin, s.xMax) - s.xMin));
  double sy = PixelsPerUnit(static_cast<int16_t>(v.y2 - v.y1), s.yMax - s.yMin);
  py = Round(sy * (s.yMax - Pin(y, s.yMin, s.yMax)));
}
