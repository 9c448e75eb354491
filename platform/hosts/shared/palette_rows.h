// palette_rows.h - the picture as a palette PNG stores it, for the hosts that save it (the
// files' PNG writer, the web page's download): the display's colours as the palette,
// sixteen at four bits a pixel or two at one bit, and the framebuffer's rows packed so.
//
// Usage: colors = PaletteColors(); depth = PaletteDepth(colors); PaletteBytes(colors, rgb);
// then PackPaletteRow(frame, y, width, colors, row) for each row y, PackedRowBytes(width, depth)
// bytes each. Nothing here allocates or blocks.
#pragma once

#include <cstdint>

#include "platform/host.h"
#include "platform/platform.h"

inline int PaletteColors() {
  return GetMaxColor() + 1;
}

inline int PaletteDepth(int colors) {
  return colors == 2 ? 1 : 4;
}

inline int PackedRowBytes(int width, int depth) {
  return (width * depth + 7) / 8;
}

// The palette as red, green and blue bytes, three a colour.
inline void PaletteBytes(int colors, uint8_t* rgb) {
  for (int i = 0; i < colors; ++i) {
    const uint32_t c = PaletteRgb(i);
    rgb[3 * i] = static_cast<uint8_t>(c >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(c >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(c);
  }
}

// Row y of a picture laid out as the framebuffer (FrameBuffer(), ShownPicture()) packed,
// the leftmost pixel in the highest bits of a byte: two pixels a byte for sixteen colours;
// for two, eight a byte, every non-zero colour number the second colour.
inline void PackPaletteRow(const uint8_t* frame, int y, int width, int colors, uint8_t* out) {
  const uint8_t* row = frame + y * MaxDisplayWidth;
  if (colors == 2) {
    for (int x = 0; x < width; x += 8) {
      uint8_t bits = 0;
      for (int i = 0; i < 8; ++i)
        bits = static_cast<uint8_t>(bits << 1 | (x + i < width && row[x + i] != 0 ? 1 : 0));
      out[x / 8] = bits;
    }
    return;
  }
  for (int x = 0; x < width; x += 2) {
    const uint8_t right = x + 1 < width ? row[x + 1] & 15 : 0;
    out[x / 2] = static_cast<uint8_t>((row[x] & 15) << 4 | right);
  }
}
