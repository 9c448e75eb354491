// window_icon.cpp - the icon's PNG bytes, decoded with libpng into a fixed buffer and handed
// to SDL as an RGBA surface.
#include "platform/hosts/window/window_icon.h"

#include <png.h>

#include <cstdint>

namespace {

// packaging/projectile.svg rendered at 256 x 256, as embed_bytes.cmake writes it.
constexpr unsigned char IconPng[] = {
#include "window_icon_png.inc"
};

constexpr int MaxIconSide = 256;
uint32_t IconPixels[MaxIconSide * MaxIconSide];

}  // namespace

void SetProgramIcon(SDL_Window* window) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, IconPng, sizeof IconPng) == 0) return;
  image.format = PNG_FORMAT_RGBA;
  if (image.width > MaxIconSide || image.height > MaxIconSide ||
      png_image_finish_read(&image, nullptr, IconPixels, 0, nullptr) == 0) {
    png_image_free(&image);
    return;
  }
  int width = static_cast<int>(image.width);
  int height = static_cast<int>(image.height);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(IconPixels, width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
