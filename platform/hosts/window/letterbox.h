// letterbox.h - where the display's picture stands in a window of any size, and which
// display pixel a point of the window falls on. Plain integer arithmetic, no SDL, so the
// rules can be checked without a window.
//
// Usage: PictureRect r = FitPicture(outW, outH, 640, 480); draw the picture into r;
// a mouse at window pixel (px, py) is over display pixel
// (PictureColumn(px, r, 640), PictureRow(py, r, 480)). Pure functions: nothing is drawn,
// allocated or waited for.
#pragma once

#include <algorithm>

// The picture's place in the window, in output pixels.
struct PictureRect {
  int x;
  int y;
  int w;
  int h;
};

// The largest whole multiple of the display that fits, centred with black bars around it.
// A window smaller than the display itself gets the picture shrunk to fit, aspect kept.
inline PictureRect FitPicture(int outW, int outH, int width, int height) {
  int scale = std::min(outW / width, outH / height);
  int w = width * scale;
  int h = height * scale;
  if (scale < 1) {
    bool widthBinds = static_cast<long>(outW) * height <= static_cast<long>(outH) * width;
    w = widthBinds ? outW : outH * width / height;
    h = widthBinds ? outW * height / width : outH;
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

// The display pixel under output pixel pos along one axis; the letterbox bars map to the
// nearest edge pixel.
inline int PicturePixel(int pos, int start, int extent, int pixels) {
  if (pos < start) return 0;
  return std::min((pos - start) * pixels / extent, pixels - 1);
}

inline int PictureColumn(int px, const PictureRect& r, int width) {
  return PicturePixel(px, r.x, r.w, width);
}

inline int PictureRow(int py, const PictureRect& r, int height) {
  return PicturePixel(py, r.y, r.h, height);
}
