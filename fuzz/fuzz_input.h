// fuzz_input.h - what the fuzz targets share: reading typed values off the fuzzer's bytes,
// stopping on a broken rule, and checking that the screen holds colours of the palette.
//
// Depends on: platform.h (the framebuffer).
//
// Usage:
//   FuzzInput in(data, size);
//   int16_t width = in.Int16();      // 0 once the bytes run out
//   Require(width == width, "what broke");
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

// F12 and Shift+F12 save files, as shots would; the targets leave them out.
inline bool IsSaveKey(uint8_t scan) {
  return scan == ScanF12 || scan == ScanShiftF12;
}

struct FuzzInput {
  const uint8_t* data;
  size_t size;
  size_t at = 0;

  FuzzInput(const uint8_t* bytes, size_t count) : data(bytes), size(count) {}

  uint8_t Byte() { return at < size ? data[at++] : 0; }
  int16_t Int16() {
    uint16_t low = Byte();
    uint16_t high = Byte();
    return static_cast<int16_t>(low | high << 8);
  }
  // Any bit pattern: NaN, infinities, denormals and negative zero included.
  double Real() {
    uint8_t bytes[sizeof(double)] = {};
    for (uint8_t& b : bytes) b = Byte();
    double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }
  bool Empty() const { return at >= size; }
  // The bytes not read yet, as text.
  std::string Rest() {
    std::string text(reinterpret_cast<const char*>(data + at), size - at);
    at = size;
    return text;
  }
};

// A broken rule is a finding: the fuzzer keeps the input that broke it.
inline void Require(bool holds, const char* rule) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", rule);
  std::abort();
}

// Every pixel holds a colour number of the 16-colour palette (a two-colour display shows
// every colour but 0 as white).
inline void RequirePaletteColours() {
  const uint8_t* pixels = FrameBuffer();
  size_t n = static_cast<size_t>(DisplayWidth()) * static_cast<size_t>(DisplayHeight());
  uint64_t high = 0;  // the high nibbles of all pixels, eight at a time
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t eight = 0;
    std::memcpy(&eight, pixels + i, sizeof eight);
    high |= eight & 0xF0F0F0F0F0F0F0F0ull;
  }
  for (; i < n; ++i) high |= pixels[i] & 0xF0u;
  Require(high == 0, "a pixel holds a colour outside the palette");
}

inline DisplayKind DisplayOf(uint8_t byte) {
  constexpr DisplayKind Kinds[] = {DisplayKind::Vga, DisplayKind::Cga, DisplayKind::Mcga,
                                   DisplayKind::Ega64};
  return Kinds[byte % 4];
}
