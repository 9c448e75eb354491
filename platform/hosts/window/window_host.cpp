// window_host.cpp - the host users run: the framebuffer shown in an SDL2 window, scaled by
// a whole factor with a letterbox, keys and the mouse fed to the platform, and the poll
// clock paced against real time by sleeping in SDL's event wait, so that a waiting
// program costs next to no CPU and a key or a click wakes it at once.
//
// Depends on: SDL2 (video, and audio through speaker.cpp), platform.h (host side).
//
// Without a windowing system (SDL finds none, or only its invisible off-screen or dummy
// drivers) there is no display: InitGraph fails and the program stays on the text
// screen, standard input and output.
#include <SDL.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/host.h"
#include "platform/hosts/files/saving.h"
#include "platform/hosts/window/letterbox.h"
#include "platform/hosts/window/pacing.h"
#include "platform/hosts/window/speaker.h"
#include "platform/hosts/window/x11_errors.h"
#include "platform/platform.h"

namespace {

constexpr const char* WindowTitle = "Projectile motion with air resistance";
constexpr int DecorationWidth = 16;   // room left beside the window for its frame
constexpr int DecorationHeight = 80;  // room left for the title bar and a panel

struct WindowState {
  SDL_Window* window = nullptr;      // nullptr: the text mode, no display
  SDL_Renderer* renderer = nullptr;  // draws the texture into the window
  SDL_Texture* texture = nullptr;    // the framebuffer as colours, width x height
  int width = 0;                     // display size in pixels
  int height = 0;
  PollPace pace;              // the poll clock against real time
  int64_t lastPumpNs = 0;     // when input was last taken in
  int64_t lastPresentNs = 0;  // when the picture was last presented
  bool redraw = false;        // the window needs the picture again (exposed, resized)
  bool cursorShown = true;    // the system cursor's state as last set
  int64_t titleUntilNs = 0;   // when "Saved NAME" gives way to the program's title; 0: it has
  int buttons = 0;            // mouse buttons held, bit 0 left, 1 right, 2 middle
  uint8_t shown[MaxDisplayWidth * MaxDisplayHeight] = {};  // colour numbers last presented
};

WindowState W;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// ---------------------------------------------------------------- opening the window

bool RealVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "dummy") != 0;
}

// The largest whole factor at which the window and its frame fit the desktop's usable area.
int WindowScale(int width, int height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int scale =
      std::min((usable.w - DecorationWidth) / width, (usable.h - DecorationHeight) / height);
  return std::max(scale, 1);
}

// The picture is small and only scaled by whole factors, so SDL's software renderer draws
// it in a millisecond or two; an OpenGL renderer would first load the GL driver (under a
// virtual X server a whole software rasteriser), which would more than double the time
// to the first picture and the memory. SDL would also load GL to choose how a software
// window is updated, unless told not to.
bool CreateWindow(int width, int height) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int scale = WindowScale(width, height);
  W.window = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              width * scale, height * scale, SDL_WINDOW_RESIZABLE);
  if (W.window == nullptr) return false;
  SDL_SetWindowMinimumSize(W.window, width, height);
  W.renderer = SDL_CreateRenderer(W.window, -1, SDL_RENDERER_SOFTWARE);
  if (W.renderer == nullptr) return false;
  W.texture = SDL_CreateTexture(W.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
  if (W.texture == nullptr) return false;
  SDL_SetTextureScaleMode(W.texture, SDL_ScaleModeNearest);
  return true;
}

void DestroyWindow() {
  if (W.texture != nullptr) SDL_DestroyTexture(W.texture);
  if (W.renderer != nullptr) SDL_DestroyRenderer(W.renderer);
  if (W.window != nullptr) SDL_DestroyWindow(W.window);
  W.texture = nullptr;
  W.renderer = nullptr;
  W.window = nullptr;
}

// ---------------------------------------------------------------- presenting

PictureRect PictureInWindow() {
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(W.renderer, &outW, &outH);
  return FitPicture(outW, outH, W.width, W.height);
}

void UploadFrame() {
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | PaletteRgb(i);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(W.texture, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < W.height; ++y) {
    const uint8_t* from = W.shown + y * W.width;
    uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < W.width; ++x) to[x] = colours[from[x] & 15];
  }
  SDL_UnlockTexture(W.texture);
}

void Present(int64_t nowNs) {
  PictureRect r = PictureInWindow();
  SDL_Rect target{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawColor(W.renderer, 0, 0, 0, 255);
  SDL_RenderClear(W.renderer);
  SDL_RenderCopy(W.renderer, W.texture, nullptr, &target);
  SDL_RenderPresent(W.renderer);
  W.lastPresentNs = nowNs;
  W.redraw = false;
}

// The system cursor stands for the mouse driver's; it is shown only while the driver's
// count says visible and is never drawn into the framebuffer.
void UpdateCursor() {
  bool visible = MouseCursorVisible();
  if (visible == W.cursorShown) return;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  W.cursorShown = visible;
}

// Drawing that left the pixels as they were shown costs no upload and no present.
void PresentIfChanged(int64_t nowNs) {
  UpdateCursor();
  if (TakeFrameChanged()) {
    size_t size = static_cast<size_t>(W.width) * static_cast<size_t>(W.height);
    if (std::memcmp(W.shown, FrameBuffer(), size) != 0) {
      std::memcpy(W.shown, FrameBuffer(), size);
      UploadFrame();
      W.redraw = true;
    }
  }
  if (W.redraw) Present(nowNs);
}

// ---------------------------------------------------------------- input

struct SpecialKey {
  SDL_Keycode key;
  uint8_t code;   // the character code, or the scan code of an extended key
  bool extended;  // arrives as 0 and then the scan code
};

constexpr SpecialKey SpecialKeys[] = {
    {SDLK_RETURN, KeyEnter, false}, {SDLK_KP_ENTER, KeyEnter, false},
    {SDLK_ESCAPE, KeyEsc, false},   {SDLK_BACKSPACE, KeyBackspace, false},
    {SDLK_F1, ScanF1, true},        {SDLK_F2, ScanF1 + 1, true},
    {SDLK_F3, ScanF1 + 2, true},    {SDLK_F4, ScanF1 + 3, true},
    {SDLK_F5, ScanF1 + 4, true},    {SDLK_F6, ScanF1 + 5, true},
    {SDLK_F7, ScanF1 + 6, true},    {SDLK_F8, ScanF1 + 7, true},
    {SDLK_F9, ScanF1 + 8, true},    {SDLK_F10, ScanF1 + 9, true},
    {SDLK_HOME, ScanHome, true},    {SDLK_UP, ScanUp, true},
    {SDLK_PAGEUP, ScanPgUp, true},  {SDLK_LEFT, ScanLeft, true},
    {SDLK_RIGHT, ScanRight, true},  {SDLK_END, ScanEnd, true},
    {SDLK_DOWN, ScanDown, true},    {SDLK_PAGEDOWN, ScanPgDn, true},
    {SDLK_INSERT, ScanIns, true},   {SDLK_DELETE, ScanDel, true},
};

// The keypad's cursor keys, when Num Lock is off (with it on, they type digits as text).
constexpr SpecialKey KeypadKeys[] = {
    {SDLK_KP_7, ScanHome, true},     {SDLK_KP_8, ScanUp, true},    {SDLK_KP_9, ScanPgUp, true},
    {SDLK_KP_4, ScanLeft, true},     {SDLK_KP_6, ScanRight, true}, {SDLK_KP_1, ScanEnd, true},
    {SDLK_KP_2, ScanDown, true},     {SDLK_KP_3, ScanPgDn, true},  {SDLK_KP_0, ScanIns, true},
    {SDLK_KP_PERIOD, ScanDel, true},
};

void ToggleFullScreen() {
  bool full = (SDL_GetWindowFlags(W.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(W.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  W.redraw = true;
}

template <size_t N>
bool PushFromTable(const SpecialKey (&table)[N], SDL_Keycode key) {
  for (const SpecialKey& k : table) {
    if (k.key != key) continue;
    if (k.extended) {
      PushExtendedKey(k.code);
    } else {
      PushKey(k.code);
    }
    return true;
  }
  return false;
}

// F11 alone switches full screen, as in most programs; F12 and its forms go to the platform,
// which saves on F12 and Shift+F12 and drops the rest. Repeats of a held key are left out,
// so that holding F12 saves once.
void EnhancedFunctionKey(SDL_Keycode key, uint16_t mod) {
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  if (key == SDLK_F11 && !alt && !ctrl && !shift) {
    ToggleFullScreen();
    return;
  }
  const uint8_t plain = key == SDLK_F11 ? ScanF11 : ScanF12;
  if (alt)
    PushExtendedKey(plain + (ScanAltF11 - ScanF11));
  else if (ctrl)
    PushExtendedKey(plain + (ScanCtrlF11 - ScanF11));
  else if (shift)
    PushExtendedKey(plain + (ScanShiftF11 - ScanF11));
  else
    PushExtendedKey(plain);
}

// Printable characters come as text input (so that Shift and the layout are right); a key
// press gives only the keys that type no text.
void KeyDown(const SDL_Keysym& keysym, bool repeat) {
  SDL_Keycode key = keysym.sym;
  uint16_t mod = keysym.mod;
  bool alt = (mod & KMOD_ALT) != 0;
  bool ctrl = (mod & KMOD_CTRL) != 0;
  if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
    if (!repeat) ToggleFullScreen();
    return;
  }
  if (key == SDLK_TAB) {
    if ((mod & KMOD_SHIFT) != 0) {
      PushExtendedKey(ScanShiftTab);
    } else {
      PushKey(KeyTab);
    }
    return;
  }
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) {
    PushKey(static_cast<uint8_t>(key - SDLK_a + 1));
    return;
  }
  if ((mod & KMOD_NUM) == 0 && PushFromTable(KeypadKeys, key)) return;
  if (key == SDLK_F11 || key == SDLK_F12) {
    if (!repeat) EnhancedFunctionKey(key, mod);
    return;
  }
  PushFromTable(SpecialKeys, key);
}

void TextInput(const char* text) {
  for (const char* c = text; *c != '\0'; ++c) {
    unsigned char code = static_cast<unsigned char>(*c);
    if (code >= 32 && code <= 126) PushKey(code);
  }
}

// Window coordinates to display pixels, through the letterbox; outside the picture the
// mouse stands at the nearest edge.
void MoveMouse(int windowX, int windowY) {
  int winW = 1;
  int winH = 1;
  int outW = 1;
  int outH = 1;
  SDL_GetWindowSize(W.window, &winW, &winH);
  SDL_GetRendererOutputSize(W.renderer, &outW, &outH);
  PictureRect r = FitPicture(outW, outH, W.width, W.height);
  int px = winW > 0 ? windowX * outW / winW : 0;
  int py = winH > 0 ? windowY * outH / winH : 0;
  MouseMoved(PictureColumn(px, r, W.width), PictureRow(py, r, W.height));
}

int ButtonBit(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

void MouseButton(const SDL_MouseButtonEvent& e) {
  MoveMouse(e.x, e.y);
  int bit = ButtonBit(e.button);
  if (bit == 0) return;
  W.buttons = e.type == SDL_MOUSEBUTTONDOWN ? W.buttons | bit : W.buttons & ~bit;
  MouseButtonsChanged(W.buttons);
}

// Closing the window ends the program at once, exit code 0, from whatever wait it is in.
[[noreturn]] void CloseWindowAndHalt() {
  HostCloseDisplay();
  Halt(0);
}

// Handles one event; true when it was input for the program.
bool HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      CloseWindowAndHalt();
    case SDL_KEYDOWN:
      KeyDown(e.key.keysym, e.key.repeat != 0);
      return true;
    case SDL_TEXTINPUT:
      TextInput(e.text.text);
      return true;
    case SDL_MOUSEMOTION:
      MoveMouse(e.motion.x, e.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      MouseButton(e.button);
      return true;
    case SDL_WINDOWEVENT:
      W.redraw = true;
      return false;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      UploadFrame();
      W.redraw = true;
      return false;
    default:
      return false;
  }
}

bool PumpEvents() {
  bool input = false;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) input |= HandleEvent(e);
  return input;
}

// Sleeps in the event wait until deadlineNs; input ends the sleep at once, other events
// (the window exposed or resized) are answered and the sleep goes on.
void SleepUntil(int64_t deadlineNs) {
  for (int64_t now = NowNs(); now < deadlineNs; now = NowNs()) {
    int timeoutMs = static_cast<int>((deadlineNs - now + 999'999) / 1'000'000);
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs) == 0) continue;
    bool input = HandleEvent(e);
    input |= PumpEvents();
    if (input) break;
    if (W.redraw) Present(NowNs());
  }
  W.lastPumpNs = NowNs();
}

// ---------------------------------------------------------------- saving

constexpr int64_t SavedTitleNs = 3'000'000'000;

SaveStamp Now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return SaveStamp{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}

void ShowSavedTitle(const char* name) {
  char title[96];
  std::snprintf(title, sizeof title, "Saved %s", name);
  SDL_SetWindowTitle(W.window, title);
  W.titleUntilNs = NowNs() + SavedTitleNs;
}

void RestoreTitleWhenDue(int64_t nowNs) {
  if (W.titleUntilNs == 0 || nowNs < W.titleUntilNs) return;
  SDL_SetWindowTitle(W.window, WindowTitle);
  W.titleUntilNs = 0;
}

// ---------------------------------------------------------------- the text mode

// With no display the program waits for a key on the text screen: a key from a terminal
// (read at once, without Enter or echo), or Enter at once when standard input is not one,
// so that the program never hangs on a pipe or a closed input.
void ReadTerminalKey() {
  if (KeyBufferCount() > 0) return;
  if (isatty(STDIN_FILENO) == 0) {
    PushKey(KeyEnter);
    return;
  }
  termios saved;
  bool raw = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (raw) {
    termios single = saved;
    single.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    single.c_cc[VMIN] = 1;
    single.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &single);
  }
  unsigned char c = KeyEnter;
  if (read(STDIN_FILENO, &c, 1) != 1) c = KeyEnter;
  if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  PushKey(c == '\n' ? KeyEnter : c);
}

}  // namespace

// ---------------------------------------------------------------- the host interface

bool HostOpenDisplay(int width, int height) {
  if (W.window != nullptr) HostCloseDisplay();
  KeepRunningOnXErrors();  // first: SDL keeps the handler it finds and restores it on quitting
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  if (!RealVideoDriver() || !CreateWindow(width, height)) {
    DestroyWindow();
    SDL_Quit();
    return false;
  }
  W.width = width;
  W.height = height;
  W.pace = PollPace{};
  W.buttons = 0;
  W.cursorShown = true;
  std::memset(W.shown, 0, sizeof W.shown);
  UploadFrame();
  Present(NowNs());
  SDL_StartTextInput();
  return true;
}

void HostCloseDisplay() {
  if (W.window == nullptr) return;
  CloseSpeaker();
  DestroyWindow();
  SDL_Quit();
}

// Input is taken in at least once a frame, also while the program is busy; a changed
// picture is presented at most once a frame while busy, and always before a sleep. The
// speaker is opened at the first sleep, when the first picture is up.
void HostAdvance(uint64_t tick) {
  if (W.window == nullptr) {
    ReadTerminalKey();
    return;
  }
  int64_t now = NowNs();
  RestoreTitleWhenDue(now);
  int64_t sleepNs = PaceTick(W.pace, tick, now);
  if (sleepNs > 0) {
    PresentIfChanged(now);
    OpenSpeaker();
    SleepUntil(now + sleepNs);
    return;
  }
  if (now - W.lastPumpNs < FrameNs) return;
  W.lastPumpNs = now;
  PumpEvents();
  if (now - W.lastPresentNs >= FrameNs) PresentIfChanged(now);
}

// Saves into --save-dir, by default the user's pictures folder.
void HostSave(bool numbers) {
  char folder[4200];
  if (SaveFolder()[0] != '\0')
    std::snprintf(folder, sizeof folder, "%s", SaveFolder());
  else
    PicturesFolder(folder, sizeof folder);
  const SaveOutcome outcome = SaveToFolder(numbers, folder, Now());
  if (W.window == nullptr) return;
  if (outcome.saved)
    ShowSavedTitle(outcome.name);
  else
    SpeakerBeep();
}

void HostTextDrawn(int /*x*/, int /*y*/, int /*color*/, const char* /*text*/, bool /*vertical*/) {}

void HostWriteText(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
