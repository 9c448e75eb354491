// save_bench.cpp - the cost and the size of a saved picture (F12, a shot) of the screen after
// the default animation, beside its floor: the same pixels written by a plain libpng writer
// as a palette PNG of four bits a pixel, libpng's default compression. The counter "bytes"
// is the size of the file each one writes.
#include <benchmark/benchmark.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/main.h"
#include "platform/host.h"
#include "platform/hosts/files/png_shot.h"
#include "platform/hosts/headless/headless.h"

namespace {

const char* const Path = "save_bench.png";

// The graphs after the default run, left in the framebuffer.
void DrawGraphs() {
  static bool drawn = false;
  if (drawn) return;
  Script script;
  ScriptError error;
  if (!ParseScript("key g\nwait 4000\n", script, error)) std::abort();
  HeadlessOptions options;
  options.year = 2026;
  options.month = 12;
  options.day = 22;
  RunScript(ProgramMain, script, options);
  drawn = true;
}

double FileBytes() {
  struct stat info {};
  return stat(Path, &info) == 0 ? static_cast<double>(info.st_size) : 0.0;
}

void ProgramSave(benchmark::State& state) {
  DrawGraphs();
  std::string why;
  for (auto _ : state)
    if (!SaveScreenPng(Path, why)) state.SkipWithError(why.c_str());
  state.counters["bytes"] = FileBytes();
  std::remove(Path);
}

// The floor's rows: two pixels a byte, the left one in the high nibble.
uint8_t Packed[MaxDisplayWidth / 2];

void WriteFloor(std::FILE* file) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) std::abort();
  png_init_io(png, file);
  const int width = DisplayWidth(), height = DisplayHeight();
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const uint32_t rgb = PaletteRgb(i);
    palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                  static_cast<png_byte>(rgb)};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  const uint8_t* frame = FrameBuffer();
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = frame + y * MaxDisplayWidth;
    for (int x = 0; x < width; x += 2)
      Packed[x / 2] = static_cast<uint8_t>((row[x] & 15) << 4 | (row[x + 1] & 15));
    png_write_row(png, Packed);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

void PlainPaletteSave(benchmark::State& state) {
  DrawGraphs();
  for (auto _ : state) {
    std::FILE* file = std::fopen(Path, "wb");
    if (file == nullptr) std::abort();
    WriteFloor(file);
    std::fclose(file);
  }
  state.counters["bytes"] = FileBytes();
  std::remove(Path);
}

}  // namespace

BENCHMARK(ProgramSave)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainPaletteSave)->Unit(benchmark::kMillisecond);
