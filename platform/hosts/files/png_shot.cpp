// png_shot.cpp - screen shots: the framebuffer's colour numbers turned into colours the
// way the display presents them, written as an 8-bit RGB PNG through libpng.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/host.h"
#include "platform/hosts/files/png_shot.h"
#include "platform/platform.h"

namespace {

constexpr int BytesPerPixel = 3;

// The picture being written; kept here so that a shot allocates nothing of ours.
uint8_t Rgb[MaxDisplayHeight * MaxDisplayWidth * BytesPerPixel];

// Rows of the framebuffer are MaxDisplayWidth apart, whatever the display's width.
void FillRgb(int width, int height) {
  const uint8_t* frame = FrameBuffer();
  uint8_t* out = Rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t rgb = PaletteRgb(frame[y * MaxDisplayWidth + x]);
      *out++ = static_cast<uint8_t>(rgb >> 16);
      *out++ = static_cast<uint8_t>(rgb >> 8);
      *out++ = static_cast<uint8_t>(rgb);
    }
  }
}

}  // namespace

bool SaveScreenPng(const char* path, std::string& why) {
  int width = DisplayWidth();
  int height = DisplayHeight();
  FillRgb(width, height);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  bool ok = png_image_write_to_file(&image, path, 0, Rgb, width * BytesPerPixel, nullptr) != 0;
  if (!ok) why = image.message[0] ? image.message : "libpng failed";
  png_image_free(&image);
  return ok;
}
