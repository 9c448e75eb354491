// graphics.cpp - the graphics operations on an indexed framebuffer: one byte a pixel,
// holding the colour number as drawn; colours are looked up only when a host presents
// or saves the picture. Every drawing is relative to the viewport and cut at the
// viewport (clipping on) or at the screen (clipping off), pixel by pixel, so no write
// ever leaves the framebuffer whatever the coordinates.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/font.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

struct DisplayMode {
  int16_t driver;
  int16_t mode;
  int16_t width;
  int16_t height;
  bool twoColor;
  int16_t xAspect;  // GetAspectRatio: the pixel's width against its height (10000)
};

// The displays this platform can show, one mode each.
constexpr DisplayMode DisplayModes[] = {
    {VGA, VGAHi, 640, 480, false, 10000},  {CGA, CGAHi, 640, 200, true, 4167},
    {MCGA, MCGAHi, 640, 480, true, 10000}, {EGA64, EGA64Hi, 640, 350, false, 7750},
    {EGA, EGAHi, 640, 350, false, 7750},
};

struct GraphicsState {
  bool open = false;      // the graphics mode is on
  int16_t result = grOk;  // what GraphResult reports next
  DisplayMode mode = DisplayModes[0];
  int vx1 = 0, vy1 = 0;  // viewport corners, absolute pixels
  int vx2 = 639, vy2 = 479;
  bool clip = true;                  // cut drawing at the viewport
  int color = 15;                    // drawing colour of lines, outlines and text
  int fillPattern = SolidFill;       // EmptyFill fills with colour 0
  int fillColor = 15;                // colour of Bar, FillPoly and FillEllipse interiors
  uint16_t linePattern = SolidLine;  // the pixels of Line that are drawn, bit 15 first
  int direction = HorizDir;
  int size = 1;               // text magnification, 1 to 10
  int horizontal = LeftText;  // text justification
  int vertical = TopText;
  bool changed = false;                    // a pixel was drawn since the host last looked
  bool aside = false;                      // drawing for DrawAside: no text reported
  uint64_t underCursor = 0;                // pixels written while the mouse cursor was shown
  int underCursorX = 0, underCursorY = 0;  // the first of them since the host last looked
};

GraphicsState Graphics;
// The framebuffer stays out of GraphicsState: the state's non-zero first values put the
// whole struct, zeros and all, into the program file, where this is left to start zeroed.
uint8_t Pixels[MaxDisplayHeight][MaxDisplayWidth];
uint8_t PixelsAside[MaxDisplayHeight][MaxDisplayWidth];  // the framebuffer while DrawAside draws
DisplayKind Kind = DisplayKind::Vga;                     // configuration: survives program restarts

const DisplayMode& ModeOfKind(DisplayKind kind) {
  switch (kind) {
    case DisplayKind::Cga:
      return DisplayModes[1];
    case DisplayKind::Mcga:
      return DisplayModes[2];
    case DisplayKind::Ega64:
      return DisplayModes[3];
    case DisplayKind::Vga:
      break;
  }
  return DisplayModes[0];
}

struct ClipRect {
  int x1, y1, x2, y2;
  bool cursorShown;  // the mouse cursor is shown: asked once a drawing, not once a pixel
};

// The part of the viewport that lies on the screen.
ClipRect ViewportOnScreen() {
  return {std::max(0, Graphics.vx1), std::max(0, Graphics.vy1),
          std::min(Graphics.mode.width - 1, Graphics.vx2),
          std::min(Graphics.mode.height - 1, Graphics.vy2), MouseCursorVisible()};
}

ClipRect CurrentClip() {
  if (Graphics.clip) return ViewportOnScreen();
  return {0, 0, Graphics.mode.width - 1, Graphics.mode.height - 1, MouseCursorVisible()};
}

// Notes pixels written from the absolute (x, y) on: the host presents them, and a test can
// tell when they were written over the mouse cursor's picture.
void Drawn(const ClipRect& clip, long x, long y, long count) {
  Graphics.changed = true;
  if (!clip.cursorShown) return;
  if (Graphics.underCursor == 0) {
    Graphics.underCursorX = static_cast<int>(x);
    Graphics.underCursorY = static_cast<int>(y);
  }
  Graphics.underCursor += static_cast<uint64_t>(count);
}

// A pixel at viewport-relative (x, y); dropped outside the clip rectangle.
void Plot(const ClipRect& clip, long x, long y, int color) {
  long ax = x + Graphics.vx1;
  long ay = y + Graphics.vy1;
  if (ax < clip.x1 || ax > clip.x2 || ay < clip.y1 || ay > clip.y2) return;
  Pixels[ay][ax] = static_cast<uint8_t>(color);
  Drawn(clip, ax, ay, 1);
}

// A row of pixels from x1 to x2 (both included) at viewport-relative y.
void Span(const ClipRect& clip, long x1, long x2, long y, int color) {
  long ay = y + Graphics.vy1;
  if (ay < clip.y1 || ay > clip.y2) return;
  long a = std::max<long>(std::min(x1, x2) + Graphics.vx1, clip.x1);
  long b = std::min<long>(std::max(x1, x2) + Graphics.vx1, clip.x2);
  if (a > b) return;
  std::memset(&Pixels[ay][a], color & 0xFF, static_cast<size_t>(b - a + 1));
  Drawn(clip, a, ay, b - a + 1);
}

// Whether the pattern draws the pixel at viewport-relative n (x, or y for a steep line).
bool PatternHas(uint16_t pattern, long n) {
  return (pattern & (0x8000u >> ((n % 16 + 16) % 16))) != 0;
}

// Bresenham's line; both end points are drawn, where the pattern has them: bit 15 - x mod 16
// of a line no steeper than 45 degrees, bit 15 - y mod 16 of a steeper one.
void DrawLine(const ClipRect& clip, long x1, long y1, long x2, long y2, int color,
              uint16_t pattern = SolidLine) {
  long dx = x2 > x1 ? x2 - x1 : x1 - x2;
  long dy = y2 > y1 ? y1 - y2 : y2 - y1;
  long sx = x1 < x2 ? 1 : -1;
  long sy = y1 < y2 ? 1 : -1;
  long err = dx + dy;
  const bool steep = -dy > dx;
  for (;;) {
    if (PatternHas(pattern, steep ? y1 : x1)) Plot(clip, x1, y1, color);
    if (x1 == x2 && y1 == y2) return;
    long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

int FillColor() {
  return Graphics.fillPattern == EmptyFill ? 0 : Graphics.fillColor;
}

// Draws one glyph with its top-left cell corner at (left, top) in the viewport; upright or
// turned a quarter turn to read upwards (the glyph's top row faces left).
void DrawGlyph(const ClipRect& clip, long left, long top, uint8_t code, bool upward, int color) {
  int s = Graphics.size;
  for (int gy = 0; gy < GlyphHeight; ++gy) {
    uint8_t bits = GlyphRow(code, gy);
    for (int gx = 0; gx < GlyphWidth; ++gx) {
      if (!(bits & (0x80 >> gx))) continue;
      long px = upward ? gy : gx;
      long py = upward ? GlyphWidth - 1 - gx : gy;
      for (int i = 0; i < s; ++i)
        for (int j = 0; j < s; ++j) Plot(clip, left + px * s + j, top + py * s + i, color);
    }
  }
}

}  // namespace

void SetDisplayKind(DisplayKind kind) {
  Kind = kind;
}

void ResetGraphics() {
  Graphics.open = false;
  Graphics.result = grOk;
  Graphics.mode = ModeOfKind(Kind);
  GraphDefaults();
  std::memset(Pixels, 0, sizeof Pixels);
  Graphics.changed = true;
  Graphics.underCursor = 0;
}

void DetectGraph(int16_t& driver, int16_t& mode) {
  const DisplayMode& m = ModeOfKind(Kind);
  driver = m.driver;
  mode = m.mode;
}

// Accepts the driver and mode of the display that is there; the driver path is not
// read, since this platform needs no driver files.
void InitGraph(int16_t& driver, int16_t& mode, const char* /*driverPath*/) {
  if (driver == DetectDriver) DetectGraph(driver, mode);
  const DisplayMode* found = nullptr;
  for (const DisplayMode& m : DisplayModes)
    if (m.driver == driver && m.mode == mode) found = &m;
  if (driver < 0) {
    Graphics.result = grNotDetected;
    return;
  }
  if (!found) {
    bool knownDriver = false;
    for (const DisplayMode& m : DisplayModes) knownDriver |= m.driver == driver;
    Graphics.result = knownDriver ? grInvalidMode : grInvalidDriver;
    return;
  }
  if (!HostOpenDisplay(found->width, found->height)) {
    Graphics.result = grNotDetected;
    driver = grNotDetected;
    return;
  }
  Graphics.mode = *found;
  Graphics.open = true;
  Graphics.result = grOk;
  std::memset(Pixels, 0, sizeof Pixels);
  GraphDefaults();
}

int16_t GraphResult() {
  int16_t r = Graphics.result;
  Graphics.result = grOk;
  return r;
}

const char* GraphErrorMsg(int16_t code) {
  switch (code) {
    case grOk:
      return "No error";
    case grNoInitGraph:
      return "Graphics not initialized";
    case grNotDetected:
      return "Graphics hardware not detected";
    case grInvalidDriver:
      return "Invalid graphics driver";
    case grInvalidMode:
      return "Invalid graphics mode for the selected driver";
    default:
      return "Graphics error";
  }
}

int16_t GetMaxX() {
  return static_cast<int16_t>(Graphics.mode.width - 1);
}
int16_t GetMaxY() {
  return static_cast<int16_t>(Graphics.mode.height - 1);
}
int16_t GetMaxColor() {
  return Graphics.mode.twoColor ? 1 : 15;
}

void RestoreCrtMode() {
  if (Graphics.open) HostCloseDisplay();
  Graphics.open = false;
}

// Viewport: the whole screen with clipping on; colours, fill and text as at start.
void GraphDefaults() {
  Graphics.vx1 = 0;
  Graphics.vy1 = 0;
  Graphics.vx2 = Graphics.mode.width - 1;
  Graphics.vy2 = Graphics.mode.height - 1;
  Graphics.clip = true;
  Graphics.color = GetMaxColor();
  Graphics.fillPattern = SolidFill;
  Graphics.fillColor = GetMaxColor();
  SetLineStyle(SolidLine);
  Graphics.direction = HorizDir;
  Graphics.size = 1;
  Graphics.horizontal = LeftText;
  Graphics.vertical = TopText;
}

// Corners in absolute pixels, in either order; nothing is checked, drawing is cut anyway.
void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  Graphics.vx1 = std::min(x1, x2);
  Graphics.vy1 = std::min(y1, y2);
  Graphics.vx2 = std::max(x1, x2);
  Graphics.vy2 = std::max(y1, y2);
  Graphics.clip = clip;
}

// The viewport's rectangle (the part on the screen) becomes colour 0.
void ClearViewPort() {
  ClipRect r = ViewportOnScreen();
  if (r.x1 > r.x2 || r.y1 > r.y2) return;
  for (int y = r.y1; y <= r.y2; ++y)
    std::memset(&Pixels[y][r.x1], 0, static_cast<size_t>(r.x2 - r.x1 + 1));
  Drawn(r, r.x1, r.y1, static_cast<long>(r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1));
}

void SetColor(int color) {
  Graphics.color = color;
}

void SetFillStyle(int pattern, int color) {
  Graphics.fillPattern = pattern;
  Graphics.fillColor = color;
}

int GetPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= Graphics.mode.width || y >= Graphics.mode.height) return 0;
  return Pixels[y][x];
}

// The pattern is laid by position, not counted from each line's start, so that a curve drawn
// in segments of a pixel or two is dashed along its length as one long line would be.
void Line(int x1, int y1, int x2, int y2) {
  DrawLine(CurrentClip(), x1, y1, x2, y2, Graphics.color, Graphics.linePattern);
}

void SetLineStyle(uint16_t pattern) {
  Graphics.linePattern = pattern;
}

// The four edges through both corners, in the drawing colour.
void Rectangle(int x1, int y1, int x2, int y2) {
  ClipRect c = CurrentClip();
  DrawLine(c, x1, y1, x2, y1, Graphics.color);
  DrawLine(c, x2, y1, x2, y2, Graphics.color);
  DrawLine(c, x2, y2, x1, y2, Graphics.color);
  DrawLine(c, x1, y2, x1, y1, Graphics.color);
}

// Every pixel from corner to corner, both included, in the fill colour; no outline.
void Bar(int x1, int y1, int x2, int y2) {
  ClipRect c = CurrentClip();
  int fill = FillColor();
  for (long y = std::min(y1, y2); y <= std::max(y1, y2); ++y) Span(c, x1, x2, y, fill);
}

// A Bar with its outline in the drawing colour, and a 3-D edge of the given depth
// going right and up: lines from the bottom-right corner and, with the top, from the
// top-left and top-right corners, depth pixels to the right and depth up, joined.
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
  Bar(x1, y1, x2, y2);
  Rectangle(x1, y1, x2, y2);
  if (depth <= 0) return;
  int left = std::min(x1, x2), right = std::max(x1, x2);
  int upper = std::min(y1, y2), lower = std::max(y1, y2);
  ClipRect c = CurrentClip();
  DrawLine(c, right, lower, right + depth, lower - depth, Graphics.color);
  DrawLine(c, right + depth, lower - depth, right + depth, upper - depth, Graphics.color);
  if (!top) return;
  DrawLine(c, left, upper, left + depth, upper - depth, Graphics.color);
  DrawLine(c, left + depth, upper - depth, right + depth, upper - depth, Graphics.color);
  DrawLine(c, right, upper, right + depth, upper - depth, Graphics.color);
}

// Lines from each point to the next, in the drawing colour; not closed.
void DrawPoly(int count, const PointType* points) {
  ClipRect c = CurrentClip();
  for (int i = 1; i < count; ++i)
    DrawLine(c, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, Graphics.color);
}

// Interior: on each pixel row, the pixels whose centres lie between two crossings of the
// polygon's edges (even-odd rule, an edge counting from its upper end, exclusive of its
// lower end; the first 64 crossings of a row count). Then the closed outline in the
// drawing colour.
void FillPoly(int count, const PointType* points) {
  if (count < 2) return;
  ClipRect c = CurrentClip();
  int fill = FillColor();
  int yMin = points[0].y, yMax = points[0].y;
  for (int i = 1; i < count; ++i) {
    yMin = std::min<int>(yMin, points[i].y);
    yMax = std::max<int>(yMax, points[i].y);
  }
  yMin = std::max(yMin, c.y1 - Graphics.vy1);
  yMax = std::min(yMax, c.y2 - Graphics.vy1);
  constexpr int MaxCrossings = 64;
  double xs[MaxCrossings];
  for (int y = yMin; y <= yMax; ++y) {
    int n = 0;
    for (int i = 0; i < count && n < MaxCrossings; ++i) {
      const PointType& a = points[i];
      const PointType& b = points[(i + 1) % count];
      if (a.y == b.y) continue;
      int lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
      if (y < lo || y >= hi) continue;
      xs[n++] = a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y);
    }
    std::sort(xs, xs + n);
    for (int i = 0; i + 1 < n; i += 2)
      Span(c, static_cast<long>(std::ceil(xs[i])), static_cast<long>(std::floor(xs[i + 1])), y,
           fill);
  }
  DrawPoly(count, points);
  if (count > 2)
    DrawLine(c, points[count - 1].x, points[count - 1].y, points[0].x, points[0].y, Graphics.color);
}

// The pixels (x + dx, y + dy) with (dx / rx)^2 + (dy / ry)^2 <= 1 in the fill colour, and
// those of them on the border of that set (an end of their row, or without a neighbour
// in the row above or below) in the drawing colour. A vertical radius 0 draws a
// horizontal dash of 2 rx + 1 pixels, a horizontal radius 0 a vertical one.
void FillEllipse(int x, int y, int xRadius, int yRadius) {
  int64_t rx = std::abs(int64_t{std::clamp(xRadius, -4096, 4096)});
  int64_t ry = std::abs(int64_t{std::clamp(yRadius, -4096, 4096)});
  ClipRect c = CurrentClip();
  auto halfWidth = [&](int64_t dy) -> int64_t {
    if (dy < -ry || dy > ry) return -1;
    if (ry == 0) return rx;
    int64_t hw = 0;
    while (hw < rx && (hw + 1) * (hw + 1) * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry) ++hw;
    return hw;
  };
  int fill = FillColor();
  int64_t above = -1;  // half-width of the row above; -1: no row
  int64_t row = halfWidth(-ry);
  for (int64_t dy = -ry; dy <= ry; ++dy) {
    int64_t below = halfWidth(dy + 1);
    Span(c, x - row, x + row, y + dy, fill);
    int64_t inner = std::min(above, below);
    for (int64_t dx = -row; dx <= row; ++dx)
      if (dx == -row || dx == row || std::abs(dx) > inner) Plot(c, x + dx, y + dy, Graphics.color);
    above = row;
    row = below;
  }
}

void GetAspectRatio(int16_t& xAsp, int16_t& yAsp) {
  xAsp = Graphics.mode.xAspect;
  yAsp = 10000;
}

// The one font is the built-in 8 x 8 one, whichever is asked for.
void SetTextStyle(int /*font*/, int direction, int size) {
  Graphics.direction = direction == VertDir ? VertDir : HorizDir;
  Graphics.size = std::clamp(size, 1, 10);
}

void SetTextJustify(int horizontal, int vertical) {
  Graphics.horizontal = std::clamp(horizontal, 0, 2);
  Graphics.vertical = std::clamp(vertical, 0, 2);
}

// The text's box is 8 x size pixels a character along the reading direction and 8 x size
// across it. Horizontal justification puts the box's left edge at x (left), its middle
// (centre: x minus half the box's width, rounded down) or its right edge just left of x
// (right: x minus the width); vertical justification likewise puts the top at y, the
// middle, or the bottom just above y. Upward text reads from the box's bottom to its top.
void OutTextXY(int x, int y, const char* text) {
  long len = static_cast<long>(std::strlen(text));
  long cell = GlyphWidth * Graphics.size;
  bool upward = Graphics.direction == VertDir;
  long boxW = upward ? cell : cell * len;
  long boxH = upward ? cell * len : cell;
  long left = x - (Graphics.horizontal == CenterText  ? boxW / 2
                   : Graphics.horizontal == RightText ? boxW
                                                      : 0);
  long top = y - (Graphics.vertical == CenterText   ? boxH / 2
                  : Graphics.vertical == BottomText ? boxH
                                                    : 0);
  ClipRect c = CurrentClip();
  for (long i = 0; i < len; ++i) {
    uint8_t code = static_cast<uint8_t>(text[i]);
    if (upward)
      DrawGlyph(c, left, top + boxH - (i + 1) * cell, code, true, Graphics.color);
    else
      DrawGlyph(c, left + i * cell, top, code, false, Graphics.color);
  }
  long firstTop = upward ? top + boxH - cell : top;
  if (!Graphics.aside)
    HostTextDrawn(static_cast<int>(Graphics.vx1 + left), static_cast<int>(Graphics.vy1 + firstTop),
                  Graphics.color, text, upward);
}

bool GraphicsModeOn() {
  return Graphics.open;
}
int16_t DisplayWidth() {
  return Graphics.mode.width;
}
int16_t DisplayHeight() {
  return Graphics.mode.height;
}

const uint8_t* FrameBuffer() {
  // Rows of the framebuffer are MaxDisplayWidth apart; the displays are all that wide.
  return &Pixels[0][0];
}

// Everything draw does is undone: the pixels, and the drawing state with the counts of what
// was drawn under the cursor; only the host's "changed" is raised.
bool DrawAside(bool (*draw)(const char* text), const char* text, uint8_t* picture) {
  const GraphicsState saved = Graphics;
  std::memcpy(PixelsAside, Pixels, sizeof Pixels);
  Graphics.aside = true;
  const bool drawn = draw(text);
  std::memcpy(picture, Pixels, sizeof Pixels);
  std::memcpy(Pixels, PixelsAside, sizeof Pixels);
  Graphics = saved;
  Graphics.changed = true;
  return drawn;
}

void MarkFrameChanged() {
  Graphics.changed = true;
}

bool TakeFrameChanged() {
  bool c = Graphics.changed;
  Graphics.changed = false;
  return c;
}

uint64_t TakeDrawnUnderCursor(int& x, int& y) {
  uint64_t count = Graphics.underCursor;
  x = Graphics.underCursorX;
  y = Graphics.underCursorY;
  Graphics.underCursor = 0;
  return count;
}

uint32_t PaletteRgb(int colorNumber) {
  static constexpr uint32_t Standard[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  if (Graphics.mode.twoColor) return colorNumber != 0 ? 0xFFFFFF : 0x000000;
  return Standard[colorNumber & 15];
}
