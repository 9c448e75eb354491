// web_host.cpp - the host interface for the web page. The picture is turned into colours
// here and handed to the page (web_library.js) only when it has changed and the program is
// about to sleep; input waits in a queue filled by the page's event handlers and reaches
// the platform at the next tick. The poll clock follows the window host's rule: when it is
// more than a frame ahead of real time the program sleeps in the browser's event loop until
// real time has caught up, and an input event ends the sleep at once.
#include "platform/hosts/web/web_host.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/host.h"
#include "platform/hosts/window/pacing.h"
#include "platform/platform.h"

// The page side (web_library.js).
extern "C" {
void web_open_display(int width, int height);
void web_close_display();
void web_present(const uint8_t* rgba);  // width x height pixels, 4 bytes each: R G B A
void web_show_cursor(int visible);
void web_sound(int freqHz);
void web_sleep(int delayMs);  // suspends the program (ASYNCIFY); input ends it early
void web_write_text(const char* line);
void web_program_ended();
void web_wait_for_restart();  // suspends the program until the user starts it again
void web_download(const char* name, const char* type, const uint8_t* bytes, int length);
void web_download_picture(const char* name, const uint8_t* rgba, int width, int height);
void web_show_notice(const char* text);
}

namespace {

constexpr int QueueSize = 256;
constexpr int PixelCount = MaxDisplayWidth * MaxDisplayHeight;

struct WebEvent {
  int kind;
  int a;
  int b;
};

struct WebState {
  bool open = false;  // the canvas shows the display; false: the text mode
  int width = 0;      // display size in pixels
  int height = 0;
  PollPace pace;                   // the poll clock against real time
  bool cursorShown = true;         // the canvas's cursor as last set
  WebEvent queue[QueueSize] = {};  // input not yet handed to the platform
  int first = 0;                   // oldest queued event
  int count = 0;                   // events queued
  uint8_t shown[PixelCount] = {};  // colour numbers last presented
  uint32_t rgba[PixelCount] = {};  // the same as colours, in the canvas's byte order
};

WebState W;

int64_t NowNs() {
  return static_cast<int64_t>(emscripten_get_now() * 1e6);
}

// ---------------------------------------------------------------- input

void HandEvent(const WebEvent& e) {
  switch (e.kind) {
    case WebKeyEvent:
      if (e.b != 0) {
        PushExtendedKey(static_cast<uint8_t>(e.a));
      } else {
        PushKey(static_cast<uint8_t>(e.a));
      }
      break;
    case WebMoveEvent:
      MouseMoved(e.a, e.b);
      break;
    case WebButtonsEvent:
      MouseButtonsChanged(e.a);
      break;
    default:
      break;
  }
}

void TakeInput() {
  for (; W.count > 0; --W.count) {
    HandEvent(W.queue[W.first]);
    W.first = (W.first + 1) % QueueSize;
  }
}

// ---------------------------------------------------------------- presenting

// A little-endian word whose bytes read R, G, B, A, as the canvas's image data wants them.
uint32_t CanvasColour(int colourNumber) {
  const uint32_t rgb = PaletteRgb(colourNumber);
  return 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
}

void ConvertFrame() {
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = CanvasColour(i);
  int size = W.width * W.height;
  for (int i = 0; i < size; ++i) W.rgba[i] = colours[W.shown[i] & 15];
}

// The cursor stands for the mouse driver's: shown only while the driver's count says
// visible, never drawn into the picture.
void UpdateCursor() {
  bool visible = MouseCursorVisible();
  if (visible == W.cursorShown) return;
  web_show_cursor(visible ? 1 : 0);
  W.cursorShown = visible;
}

// Drawing that left the pixels as they were shown costs no conversion and no present.
void PresentIfChanged() {
  UpdateCursor();
  if (!TakeFrameChanged()) return;
  size_t size = static_cast<size_t>(W.width) * static_cast<size_t>(W.height);
  if (std::memcmp(W.shown, FrameBuffer(), size) == 0) return;
  std::memcpy(W.shown, FrameBuffer(), size);
  ConvertFrame();
  web_present(reinterpret_cast<const uint8_t*>(W.rgba));
}

// The browser shows the picture and runs the page's events only while the program sleeps.
void SleepFor(int64_t sleepNs) {
  if (W.open) PresentIfChanged();
  web_sleep(static_cast<int>((sleepNs + 999'999) / 1'000'000));
  TakeInput();
}

// ---------------------------------------------------------------- saving

// The table as the page downloads it, with room for columns added to the five.
char SavedNumbers[128 * 1024];

// projectile-YYYYMMDD-HHMMSS.png or .csv in the user's time; the browser numbers repeats.
void SaveName(bool numbers, char* out, int size) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::snprintf(out, static_cast<size_t>(size), "projectile-%04d%02d%02d-%02d%02d%02d.%s",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, numbers ? "csv" : "png");
}

// The picture as drawn now, in the presented colours' buffer: the canvas has its own copy,
// and the next present converts the whole buffer again from what was presented.
void SavePicture(const char* name) {
  const uint8_t* frame = FrameBuffer();
  for (int y = 0; y < W.height; ++y) {
    for (int x = 0; x < W.width; ++x)
      W.rgba[y * W.width + x] = CanvasColour(frame[y * MaxDisplayWidth + x]);
  }
  web_download_picture(name, reinterpret_cast<const uint8_t*>(W.rgba), W.width, W.height);
}

void SaveNumbers(const char* name) {
  std::FILE* out = fmemopen(SavedNumbers, sizeof SavedNumbers, "w");
  if (out == nullptr) return;
  const bool written = WriteNumbers(out);
  const long length = std::ftell(out);
  std::fclose(out);
  if (!written || length <= 0) {
    web_show_notice("The numbers could not be saved.");
    return;
  }
  web_download(name, "text/csv", reinterpret_cast<const uint8_t*>(SavedNumbers),
               static_cast<int>(length));
}

}  // namespace

// ---------------------------------------------------------------- the page's calls

void WebShowNotice(const char* text) {
  web_show_notice(text);
}

extern "C" EMSCRIPTEN_KEEPALIVE void WebQueueEvent(int kind, int a, int b) {
  if (W.count == QueueSize) return;
  W.queue[(W.first + W.count) % QueueSize] = {kind, a, b};
  ++W.count;
}

void WebProgramEnded() {
  HostSound(0);
  HostCloseDisplay();
  W.count = 0;
  web_program_ended();
}

void WebWaitForRestart() {
  web_wait_for_restart();
}

// ---------------------------------------------------------------- the host interface

bool HostOpenDisplay(int width, int height) {
  W.open = true;
  W.width = width;
  W.height = height;
  W.pace = PollPace{};
  W.cursorShown = true;
  std::memset(W.shown, 0, sizeof W.shown);
  web_open_display(width, height);
  web_show_cursor(1);
  return true;
}

void HostCloseDisplay() {
  if (!W.open) return;
  W.open = false;
  web_close_display();
}

// The text mode waits the same way, for keys typed into the page.
void HostAdvance(uint64_t tick) {
  TakeInput();
  int64_t sleepNs = PaceTick(W.pace, tick, NowNs());
  if (sleepNs > 0) SleepFor(sleepNs);
}

void HostSound(int freqHz) {
  web_sound(freqHz);
}

void HostTextDrawn(int /*x*/, int /*y*/, int /*color*/, const char* /*text*/, bool /*vertical*/) {}

void HostWriteText(const char* line) {
  web_write_text(line);
}

// The page downloads the file; the buttons under the canvas ask for it as F12 and Shift+F12.
void HostSave(bool numbers) {
  if (numbers ? !HasNumbersWriter() : !W.open) return;
  char name[64];
  SaveName(numbers, name, sizeof name);
  if (numbers)
    SaveNumbers(name);
  else
    SavePicture(name);
}
