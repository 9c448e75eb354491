// png_shot.cpp - screen shots: a picture's colour numbers written as a palette PNG
// through libpng, packed a row at a time as palette_rows.h packs them (sixteen colours at
// four bits a pixel, two at one bit); no full-colour copy of the picture is made.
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
#include "platform/hosts/shared/palette_rows.h"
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

// Writes the PNG into the file; false on an error of libpng (PngMessage says it). Only
// trivially destructible locals live here, as the jump back from an error requires.
bool EncodePng(std::FILE* file, const uint8_t* frame, int width, int height, int colors) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const int depth = PaletteDepth(colors);
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  uint8_t rgb[16 * 3];
  PaletteBytes(colors, rgb);
  png_color palette[16];
  for (int i = 0; i < colors; ++i) palette[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  png_set_PLTE(png, info, palette, colors);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    PackPaletteRow(frame, y, width, colors, PackedRow);
    png_write_row(png, PackedRow);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Encodes the picture into the file and flushes it; "" when all of it reached the file,
// else why not.
std::string WritePng(std::FILE* file, const uint8_t* frame, int width, int height, int colors) {
  std::strcpy(PngMessage, "libpng failed");
  errno = 0;
  const bool encoded = EncodePng(file, frame, width, height, colors);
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

// The shown picture for a shot, the framebuffer for a save.
std::string WritePicturePng(std::FILE* file, const uint8_t* frame) {
  return WritePng(file, frame, DisplayWidth(), DisplayHeight(), PaletteColors());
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
