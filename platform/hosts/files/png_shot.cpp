// png_shot.cpp - screen shots: the framebuffer's colour numbers written as a palette PNG
// through libpng, the palette holding the colours the display presents them in. Sixteen
// colours take four bits a pixel, two colours one bit; no full-colour copy of the picture is
// made.
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/host.h"
#include "platform/hosts/files/png_shot.h"
#include "platform/platform.h"

namespace {

// One row of the picture packed as the PNG stores it, and what libpng said on failure; kept
// here so that a shot allocates nothing of ours.
uint8_t PackedRow[MaxDisplayWidth];
char PngMessage[200];

// libpng's errors end in a jump back to EncodePng's setjmp; its warnings are not said.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  std::snprintf(PngMessage, sizeof PngMessage, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Row y packed as the PNG stores it, the leftmost pixel in the highest bits of a byte: two
// pixels a byte for sixteen colours; for two, eight a byte, every non-zero colour number
// the second colour.
void PackRow(int y, int width, int colors) {
  const uint8_t* row = FrameBuffer() + y * MaxDisplayWidth;
  if (colors == 2) {
    for (int x = 0; x < width; x += 8) {
      uint8_t bits = 0;
      for (int i = 0; i < 8; ++i)
        bits = static_cast<uint8_t>(bits << 1 | (x + i < width && row[x + i] != 0 ? 1 : 0));
      PackedRow[x / 8] = bits;
    }
    return;
  }
  for (int x = 0; x < width; x += 2) {
    const uint8_t right = x + 1 < width ? row[x + 1] & 15 : 0;
    PackedRow[x / 2] = static_cast<uint8_t>((row[x] & 15) << 4 | right);
  }
}

// Writes the PNG into the file; false on an error of libpng (PngMessage says it). Only
// trivially destructible locals live here, as the jump back from an error requires.
bool EncodePng(std::FILE* file, int width, int height, int colors) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const int depth = colors == 2 ? 1 : 4;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < colors; ++i) {
    const uint32_t rgb = PaletteRgb(i);
    palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                  static_cast<png_byte>(rgb)};
  }
  png_set_PLTE(png, info, palette, colors);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    PackRow(y, width, colors);
    png_write_row(png, PackedRow);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Encodes the picture into the file and flushes it; "" when all of it reached the file,
// else why not.
std::string WritePng(std::FILE* file, int width, int height, int colors) {
  std::strcpy(PngMessage, "libpng failed");
  errno = 0;
  const bool encoded = EncodePng(file, width, height, colors);
  const int error = errno;
  if (std::ferror(file)) return std::strerror(error != 0 ? error : EIO);
  if (!encoded) return PngMessage;
  if (std::fflush(file) != 0) return std::strerror(errno);
  return "";
}

bool IsRegularFile(std::FILE* file) {
  struct stat info {};
  return fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// libpng's own file writer removes whatever path it failed on, a device included; here the
// file is opened, checked up to its close, and removed only when it is a regular file.
std::string WriteScreenPng(std::FILE* file) {
  return WritePng(file, DisplayWidth(), DisplayHeight(), GetMaxColor() + 1);
}

bool SaveScreenPng(const char* path, std::string& why) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  bool regular = IsRegularFile(file);
  why = WriteScreenPng(file);
  if (std::fclose(file) != 0 && why.empty()) why = std::strerror(errno);
  if (why.empty()) return true;
  if (regular) std::remove(path);
  return false;
}
