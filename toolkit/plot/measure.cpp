// measure.cpp - WaitForClick and MouseToWorld; see measure.h.
#include "toolkit/plot/measure.h"

#include "platform/platform.h"
#include "toolkit/ui/devices.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/settings.h"

namespace {

// World units from the first pixel edge to pixel `offset`, for `pixels` pixels spanning
// `range`; nothing when the edges share a pixel, which has no width to divide by.
double WorldOffset(int offset, int pixels, double range) {
  if (pixels == 0) return 0;
  return range / pixels * offset;
}

}  // namespace

void WaitForClick() {
  if (Settings.MousePresent) {
    ShowMouse();
    ClickTracker tracker;
    int16_t x = 0;
    int16_t y = 0;
    do AwaitingInput();
    while (!PollClick(tracker, x, y));
  }
  HideMouse();
}

void MouseToWorld(int16_t vNum, int16_t sNum, double& wx, double& wy, bool& inside) {
  wx = 0;
  wy = 0;
  inside = false;
  if (!Settings.MousePresent || !InTable(vNum) || !InTable(sNum)) return;
  int16_t mx = 0;
  int16_t my = 0;
  int16_t buttons = 0;
  GetMouseState(mx, my, buttons);
  const ViewportRec& v = ViewportTable[vNum];
  const ScaleRec& s = ScaleTable[sNum];
  wx = s.xMin + WorldOffset(mx - v.x1, v.x2 - v.x1, s.xMax - s.xMin);
  wy = s.yMax - WorldOffset(my - v.y1, v.y2 - v.y1, s.yMax - s.yMin);
  inside = v.x1 <= mx && mx <= v.x2 && v.y1 <= my && my <= v.y2;
}
