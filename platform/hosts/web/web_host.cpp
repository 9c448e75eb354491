// web_host.cpp - the host interface for the web page. The picture is turned into colours
// here and handed to the page (web_library.js) only when it has changed and is due; input
// waits in a queue filled by the page's event handlers and reaches the platform at the
// next tick. The poll clock follows the rule it shares with the window host (pacing.h):
// the program sleeps in the browser's event loop, on a timer, until the next changed
// picture or tone is due or, while nothing changes, until the clock is no longer far ahead
// of real time; an input event ends the sleep at once. So a page whose picture holds still
// wakes about once a second and at each blink of the cursor, never at every frame.
#include "platform/hosts/web/web_host.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "platform/description.h"
#include "platform/host.h"
#include "platform/hosts/shared/pacing.h"
#include "platform/hosts/shared/palette_rows.h"
#include "platform/hosts/web/strip_reader.h"
#include "platform/language.h"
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
void web_say(const char* line);  // the live region for screen readers
void web_program_ended();
void web_wait_for_restart();  // suspends the program until the user starts it again
void web_download(const char* name, const char* type, const uint8_t* bytes, int length);
// The picture as a palette PNG: rows of packed colour numbers at depth bits a pixel, and the
// palette's colours, three bytes each.
void web_download_palette_png(const char* name, const uint8_t* rows, int width, int height,
                              int depth, const uint8_t* palette, int colors);
void web_show_notice(const char* text);
// The program's descriptions, presented in the page (web_described.js).
void web_describe(int kind, const int16_t* numbers, const char* const* texts, const double* reals);
void web_described_ended();
}

namespace {

constexpr int QueueSize = 256;
constexpr int KeyBufferCodes = 16;  // the platform's key buffer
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
  WebEvent queue[QueueSize] = {};  // input not yet handed to the platform
  int first = 0;                   // oldest queued event
  int count = 0;                   // events queued
};

WebState Page;
// Outside WebState, whose non-zero first values would put their zeros into the program
// file: the picture last presented, and the same as colours in the canvas's byte order.
Presented Shown;
uint32_t Rgba[PixelCount];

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

// Whether there was any. A key that the key buffer has no room for waits in the queue for a
// later tick, so that the keys the page's buttons and fields send at once (a field's whole
// new text) all arrive, in order.
bool TakeInput() {
  bool input = Page.count > 0;
  for (; Page.count > 0; --Page.count) {
    const WebEvent& e = Page.queue[Page.first];
    if (e.kind == WebKeyEvent && KeyBufferCount() + 2 > KeyBufferCodes) break;
    HandEvent(e);
    Page.first = (Page.first + 1) % QueueSize;
  }
  return input;
}

// ---------------------------------------------------------------- presenting

// A little-endian word whose bytes read R, G, B, A, as the canvas's image data wants them.
uint32_t CanvasColor(int colorNumber) {
  const uint32_t rgb = PaletteRgb(colorNumber);
  return 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
}

// Colour numbers, width x height of them, into the canvas's colours' buffer.
void ConvertFrame(const uint8_t* pixels) {
  uint32_t colors[16];
  for (int i = 0; i < 16; ++i) colors[i] = CanvasColor(i);
  int size = Page.width * Page.height;
  for (int i = 0; i < size; ++i) Rgba[i] = colors[pixels[i] & 15];
}

// The canvas's cursor stands for the mouse driver's.
void UpdateCursor() {
  if (TakeCursorChange(Shown)) web_show_cursor(Shown.cursorShown ? 1 : 0);
}

// The strip's line is said as the picture that shows it is drawn.
void SayStripLine() {
  const char* line = nullptr;
  if (TakeStripLine(line)) web_say(line);
}

// A message drawn anew over the same pixels is still said again.
bool PictureChanged() {
  if (!Page.open || !TakeFrameChanged()) return false;
  SayStripLine();
  return PixelsChanged(Shown);
}

// The held picture, with whatever was drawn while it waited. The browser shows it at the
// program's next sleep.
void PresentPicture() {
  PacePresented(Page.pace, NowNs());
  if (!Page.open) return;
  SayStripLine();
  TakePicture(Shown);
  ConvertFrame(Shown.pixels);
  web_present(reinterpret_cast<const uint8_t*>(Rgba));
}

// The browser runs the page's events only while the program sleeps; a sleep of -1 lasts
// until the next input event.
void SleepFor(int64_t sleepNs) {
  if (Page.open) UpdateCursor();
  web_sleep(sleepNs < 0 ? -1 : static_cast<int>((sleepNs + 999'999) / 1'000'000));
  if (TakeInput()) PaceLevel(Page.pace, NowNs());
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

// The picture saved (the framebuffer as drawn, never a notice), packed as its PNG stores it, and
// its palette.
uint8_t SavedRows[MaxDisplayHeight * MaxDisplayWidth / 2];
uint8_t SavedPalette[16 * 3];

void SavePicture(const char* name) {
  const int colors = PaletteColors();
  const int depth = PaletteDepth(colors);
  const int rowBytes = PackedRowBytes(Page.width, depth);
  for (int y = 0; y < Page.height; ++y)
    PackPaletteRow(FrameBuffer(), y, Page.width, colors, SavedRows + y * rowBytes);
  PaletteBytes(colors, SavedPalette);
  web_download_palette_png(name, SavedRows, Page.width, Page.height, depth, SavedPalette, colors);
}

bool SaveNumbers(const char* name) {
  std::FILE* out = fmemopen(SavedNumbers, sizeof SavedNumbers, "w");
  if (out == nullptr) return false;
  const bool written = WriteNumbers(out);
  const long length = std::ftell(out);
  std::fclose(out);
  if (!written || length <= 0) {
    web_show_notice(Tr("The numbers could not be saved."));
    return false;
  }
  web_download(name, "text/csv", reinterpret_cast<const uint8_t*>(SavedNumbers),
               static_cast<int>(length));
  return true;
}

}  // namespace

// ---------------------------------------------------------------- the page's calls

void WebShowNotice(const char* text) {
  web_show_notice(text);
}

extern "C" EMSCRIPTEN_KEEPALIVE void WebQueueEvent(int kind, int a, int b) {
  if (Page.count == QueueSize) return;
  Page.queue[(Page.first + Page.count) % QueueSize] = {kind, a, b};
  ++Page.count;
}

void WebProgramEnded() {
  HostSound(0);
  HostCloseDisplay();
  Page.count = 0;
  web_program_ended();
  web_described_ended();
}

void WebWaitForRestart() {
  web_wait_for_restart();
}

// ---------------------------------------------------------------- the host interface

bool HostOpenDisplay(int width, int height) {
  Page.open = true;
  Page.width = width;
  Page.height = height;
  Page.pace = PollPace{};
  ResetPresented(Shown, width, height);
  ResetStripReader();
  web_open_display(width, height);
  web_show_cursor(1);
  return true;
}

void HostCloseDisplay() {
  if (!Page.open) return;
  Page.open = false;
  web_close_display();
}

// The text mode waits the same way, for keys typed into the page.
void HostAdvance(uint64_t tick) {
  TakeInput();
  PaceStep step =
      PaceTick(Page.pace, tick, NowNs(), !Page.pace.held && PictureChanged(), InputOnlyWait());
  if (step.untilInput)
    SleepFor(-1);
  else if (step.sleepNs > 0)
    SleepFor(step.sleepNs);
  if (step.present) PresentPicture();
}

// A tone starts or stops at the real time of the tick at which it was asked for.
void HostSound(int freqHz) {
  int64_t holdNs = PaceHold(Page.pace, NowNs());
  if (holdNs > 0) SleepFor(holdNs);
  web_sound(freqHz);
}

void HostTextDrawn(int x, int y, int color, const char* text, bool vertical) {
  NoteTextDrawn(x, y, color, text, vertical);
}

void HostDescribe(const Description& d) {
  web_describe(static_cast<int>(d.kind), d.numbers, d.texts, d.reals);
}

void HostWriteText(const char* line) {
  web_write_text(line);
}

// The page downloads the file; the buttons under the canvas ask for it as F12 and Shift+F12.
// The message line says so, as in the window.
void HostSave(bool numbers) {
  if (numbers ? !HasNumbersWriter() : !Page.open) return;
  char name[64];
  SaveName(numbers, name, sizeof name);
  bool saved = true;
  if (numbers)
    saved = SaveNumbers(name);
  else
    SavePicture(name);
  char notice[96];
  if (saved)
    std::snprintf(notice, sizeof notice, Tr("Saved %s"), name);
  else
    std::snprintf(notice, sizeof notice, Tr("Not saved: %s"),
                  Tr("the numbers could not be written"));
  ShowSaveNotice(notice);
}
