// idle_floor.cpp - the floor that bench/figures.sh sets beside the program's waits: a
// window of the program's size and title, drawn by the same SDL software renderer, that
// waits as a program blocked on its input does. figures-probe times its first picture too.
//
// Usage: idle-floor [block|blink]
//   block  sleeps in SDL_WaitEvent, drawing only when the window asks for it (the default)
//   blink  also draws a blinking cursor every 500 ms, sleeping in SDL_WaitEventTimeout
// FLOOR_PICTURE (optional): a 640 x 480 RGB file to show; black without it. Ends when the
// window is closed or at SIGTERM.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;
constexpr Uint32 BlinkMs = 500;

std::vector<uint32_t> ReadPicture() {
  std::vector<uint32_t> pixels(Width * Height, 0xFF000000u);
  const char* path = std::getenv("FLOOR_PICTURE");
  if (path == nullptr) return pixels;
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return pixels;
  for (uint32_t& p : pixels) {
    unsigned char rgb[3];
    if (std::fread(rgb, 1, 3, f) != 3) break;
    p = 0xFF000000u | static_cast<uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
  }
  std::fclose(f);
  return pixels;
}

int Scale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(std::min((usable.w - 16) / Width, (usable.h - 80) / Height), 1);
}

}  // namespace

int main(int argc, char** argv) {
  bool blink = argc > 1 && std::strcmp(argv[1], "blink") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  int scale = Scale();
  SDL_Window* window =
      SDL_CreateWindow("Projectile motion with air resistance", SDL_WINDOWPOS_CENTERED,
                       SDL_WINDOWPOS_CENTERED, Width * scale, Height * scale, 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, Width, Height);
  if (window == nullptr || renderer == nullptr || texture == nullptr) return 1;
  std::vector<uint32_t> picture = ReadPicture();
  bool cursorOn = false;
  Uint32 nextBlink = SDL_GetTicks() + BlinkMs;
  for (;;) {
    std::vector<uint32_t> shown = picture;
    if (cursorOn)
      for (int y = 100; y < 108; ++y) std::fill_n(&shown[y * Width + 100], 8, 0xFFFFFFFFu);
    SDL_UpdateTexture(texture, nullptr, shown.data(), Width * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_Event e;
    bool redraw = false;
    while (!redraw) {
      int got = 0;
      if (blink) {
        Uint32 now = SDL_GetTicks();
        got = SDL_WaitEventTimeout(&e, nextBlink > now ? static_cast<int>(nextBlink - now) : 0);
        if (SDL_GetTicks() >= nextBlink) {
          nextBlink += BlinkMs;
          cursorOn = !cursorOn;
          redraw = true;
        }
      } else {
        got = SDL_WaitEvent(&e);
      }
      if (got == 0) continue;
      if (e.type == SDL_QUIT) return 0;
      if (e.type == SDL_WINDOWEVENT) redraw = true;
    }
  }
}
