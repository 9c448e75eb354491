// png_shot.cpp - screen shots: the framebuffer's colour numbers turned into colours the
// way the display presents them, written as an 8-bit RGB PNG through libpng.
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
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
void FillRgb(const uint8_t* frame, int width, int height) {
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

// Encodes the picture into the file and flushes it; "" when all of it reached the file,
// else why not.
std::string WritePng(std::FILE* file, int width, int height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  bool encoded =
      png_image_write_to_stdio(&image, file, 0, Rgb, width * BytesPerPixel, nullptr) != 0;
  int error = errno;
  std::string why = encoded ? "" : image.message[0] ? image.message : "libpng failed";
  png_image_free(&image);
  if (std::ferror(file)) return std::strerror(error);
  if (!why.empty()) return why;
  if (std::fflush(file) != 0) return std::strerror(errno);
  return "";
}

bool IsRegularFile(std::FILE* file) {
  struct stat info {};
  return fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

// The shown picture for a shot, the framebuffer for a save.
std::string WritePicturePng(std::FILE* file, const uint8_t* frame) {
  FillRgb(frame, DisplayWidth(), DisplayHeight());
  return WritePng(file, DisplayWidth(), DisplayHeight());
}

}  // namespace

// libpng's own file writer removes whatever path it failed on, a device included; here the
// file is opened, checked up to its close, and removed only when it is a regular file.
std::string WriteScreenPng(std::FILE* file) {
  return WritePicturePng(file, FrameBuffer());
}

bool SaveScreenPng(const char* path, std::string& why) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  bool regular = IsRegularFile(file);
  why = WritePicturePng(file, ShownPicture());
  if (std::fclose(file) != 0 && why.empty()) why = std::strerror(errno);
  if (why.empty()) return true;
  if (regular) std::remove(path);
  return false;
}
