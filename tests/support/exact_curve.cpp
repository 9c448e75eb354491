// exact_curve.cpp - see exact_curve.h.
#include "tests/support/exact_curve.h"

#include <cmath>
#include <cstdlib>

#include "app/exact.h"
#include "app/graphs.h"
#include "app/motion.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/ports.h"

namespace {

constexpr int Yellow = 14;
constexpr double Reach = 1.5;  // pixels from the ideal segment that its line may cover

struct PixelPoint {
  double x, y;
};

// The world point in absolute pixels of graph k, unrounded and unpinned.
PixelPoint ToPixel(int k, double t, double value) {
  const ViewportRec& v = ViewportTable[k];
  const ScaleRec& s = ScaleTable[k];
  return {v.x1 + (v.x2 - v.x1) * (t - s.xMin) / (s.xMax - s.xMin),
          v.y1 + (v.y2 - v.y1) * (s.yMax - value) / (s.yMax - s.yMin)};
}

double DistanceToSegment(PixelPoint p, PixelPoint a, PixelPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double u = length2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
  u = std::fmax(0.0, std::fmin(1.0, u));
  return std::hypot(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
}

bool OnExactCurve(int x, int y) {
  for (int k = 1; k <= 2; ++k) {
    const ViewportRec& v = ViewportTable[k];
    if (x < v.x1 || x > v.x2 || y < v.y1 || y > v.y2) continue;
    const double* s = k == 2 ? ExactVelocities : ExactPositions;
    for (int i = 2; i <= PointCount; ++i) {
      const PixelPoint a = ToPixel(k, SimState.Times[i - 1], s[i - 1]);
      const PixelPoint b = ToPixel(k, SimState.Times[i], s[i]);
      if (DistanceToSegment({double(x), double(y)}, a, b) <= Reach) return true;
    }
  }
  return false;
}

// The legend's two lines under the animation column's title, centred on the title's anchor
// (MaxX div 30 below the column), 10 and 20 pixels lower, at most 7 characters wide.
bool InExactLegend(int x, int y) {
  const ViewportRec& v = ViewportTable[3];
  const int cx = (v.x1 + v.x2) / 2;
  const int cy = v.y2 + GetMaxX() / 30;
  return std::abs(x - cx) <= 29 && y >= cy + 5 && y <= cy + 25;
}

// Whether the pixel nearest to the exact point shows it: yellow, or the numeric curve of its
// graph drawn over it, within a pixel.
bool Shows(const PngPicture& with, int k, int x, int y) {
  const uint32_t yellow = PaletteRgb(Yellow), curve = PaletteRgb(GraphColors[k]);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (x + dx < 0 || x + dx >= with.width || y + dy < 0 || y + dy >= with.height) continue;
      const uint32_t c = with.rgb[static_cast<size_t>(y + dy) * with.width + x + dx];
      if (c == yellow || c == curve) return true;
    }
  }
  return false;
}

// The first exact point inside the scale of graph 1 or 2 that the picture does not show.
std::string MissingPoint(const PngPicture& with) {
  for (int k = 1; k <= 2; ++k) {
    const ScaleRec& s = ScaleTable[k];
    const double* series = k == 2 ? ExactVelocities : ExactPositions;
    for (int i = 1; i <= PointCount; ++i) {
      const double t = SimState.Times[i], value = series[i];
      if (!(t >= s.xMin && t <= s.xMax && value >= s.yMin && value <= s.yMax)) continue;
      const PixelPoint p = ToPixel(k, t, value);
      if (!Shows(with, k, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))))
        return "exact point " + std::to_string(i) + " of graph " + std::to_string(k) +
               " is not drawn";
    }
  }
  return "";
}

// A pixel that the numeric curve of its graph covers without the exact curves.
bool OnNumericCurve(const PngPicture& without, size_t n, int x, int y) {
  for (int k = 1; k <= 2; ++k) {
    const ViewportRec& v = ViewportTable[k];
    if (x >= v.x1 && x <= v.x2 && y >= v.y1 && y <= v.y2)
      return without.rgb[n] == PaletteRgb(GraphColors[k]);
  }
  return false;
}

}  // namespace

std::string ExactCurveFault(const PngPicture& with, const PngPicture& without, int& differing) {
  differing = 0;
  if (with.width != without.width || with.height != without.height) return "sizes differ";
  ComputeExactMotion();
  const uint32_t yellow = PaletteRgb(Yellow);
  for (int y = 0; y < with.height; ++y) {
    for (int x = 0; x < with.width; ++x) {
      const size_t n = static_cast<size_t>(y) * with.width + x;
      if (with.rgb[n] == without.rgb[n]) continue;
      ++differing;
      const std::string at = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      if (with.rgb[n] != yellow) return "pixel " + at + " differs and is not yellow";
      if (OnNumericCurve(without, n, x, y)) return "yellow pixel " + at + " over the numeric curve";
      if (!OnExactCurve(x, y) && !InExactLegend(x, y))
        return "yellow pixel " + at + " off the exact curve and its legend";
    }
  }
  return MissingPoint(with);
}
