// window_host.cpp - the host users run: the framebuffer shown in an SDL2 window, scaled by
// a whole factor with a letterbox, keys and the mouse fed to the platform, and the poll
// clock paced against real time by sleeping in SDL's event wait until the next picture or
// tone is due (pacing.h) or a timed wake-up comes (wake.h), so that a waiting program
// wakes about as seldom as one blocked on its input, and a key or a click wakes it at once.
//
// Depends on: SDL2 (video, and audio through speaker.cpp), host.h.
//
// Without a windowing system (SDL finds none, or only its invisible off-screen or dummy
// drivers) there is no display: InitGraph fails and the program stays on the text
// screen, standard input and output.
#include <SDL.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/host.h"
#include "platform/hosts/files/saving.h"
#include "platform/hosts/shared/pacing.h"
#include "platform/hosts/window/letterbox.h"
#include "platform/hosts/window/quiet_stderr.h"
#include "platform/hosts/window/speaker.h"
#include "platform/hosts/window/speech.h"
#include "platform/hosts/window/wake.h"
#include "platform/hosts/window/window_icon.h"
#include "platform/hosts/window/x11_errors.h"
#include "platform/hosts/window/x11_wait.h"
#include "platform/language.h"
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
  PollPace pace;           // the poll clock against real time
  int64_t lastPumpNs = 0;  // when input was last taken in
  bool redraw = false;     // the window needs the picture again (exposed, resized)
  int buttons = 0;         // mouse buttons held, bit 0 left, 1 right, 2 middle
};

WindowState Window;
// Outside WindowState, whose non-zero first values would put its zeros into the program
// file: the picture last presented.
Presented Shown;

int64_t NowNs() {
  return WakeNowNs();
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

// On a high-density screen the window's size is in points and its pixels are more: it is
// made the size at which the picture fills it at a whole number of those pixels a display
// pixel, the largest that fits the desktop.
void FitWindowToPixels(int width, int height) {
  int pointsW = 0;
  int pointsH = 0;
  int pixelsW = 0;
  int pixelsH = 0;
  SDL_GetWindowSize(Window.window, &pointsW, &pointsH);
  SDL_GetRendererOutputSize(Window.renderer, &pixelsW, &pixelsH);
  SDL_Rect usable;
  if (pointsW <= 0 || pixelsW == pointsW || SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  double density = static_cast<double>(pixelsW) / pointsW;
  int scale =
      std::max(1, static_cast<int>(std::min((usable.w - DecorationWidth) * density / width,
                                            (usable.h - DecorationHeight) * density / height)));
  SDL_SetWindowSize(Window.window, static_cast<int>(std::ceil(width * scale / density)),
                    static_cast<int>(std::ceil(height * scale / density)));
}

// The picture is small and only scaled by whole factors, so SDL's software renderer draws
// it in a millisecond or two; an OpenGL renderer would first load the GL driver (under a
// virtual X server a whole software rasteriser), which would more than double the time
// to the first picture and the memory. SDL would also load GL to choose how a software
// window is updated, unless told not to.
bool CreateWindow(int width, int height) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  int scale = WindowScale(width, height);
  Window.window =
      SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                       height * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (Window.window == nullptr) return false;
  SetProgramIcon(Window.window);
  SDL_SetWindowMinimumSize(Window.window, width, height);
  Window.renderer = SDL_CreateRenderer(Window.window, -1, SDL_RENDERER_SOFTWARE);
  if (Window.renderer == nullptr) return false;
  FitWindowToPixels(width, height);
  Window.texture = SDL_CreateTexture(Window.renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
  if (Window.texture == nullptr) return false;
  SDL_SetTextureScaleMode(Window.texture, SDL_ScaleModeNearest);
  return true;
}

void DestroyWindow() {
  if (Window.texture != nullptr) SDL_DestroyTexture(Window.texture);
  if (Window.renderer != nullptr) SDL_DestroyRenderer(Window.renderer);
  if (Window.window != nullptr) SDL_DestroyWindow(Window.window);
  Window.texture = nullptr;
  Window.renderer = nullptr;
  Window.window = nullptr;
}

// ---------------------------------------------------------------- presenting

PictureRect PictureInWindow() {
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(Window.renderer, &outW, &outH);
  return FitPicture(outW, outH, Window.width, Window.height);
}

void UploadFrame() {
  uint32_t colors[16];
  for (int i = 0; i < 16; ++i) colors[i] = 0xFF000000u | PaletteRgb(i);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(Window.texture, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < Window.height; ++y) {
    const uint8_t* from = Shown.pixels + y * Window.width;
    uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < Window.width; ++x) to[x] = colors[from[x] & 15];
  }
  SDL_UnlockTexture(Window.texture);
}

void Present() {
  PictureRect r = PictureInWindow();
  SDL_Rect target{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawColor(Window.renderer, 0, 0, 0, 255);
  SDL_RenderClear(Window.renderer);
  SDL_RenderCopy(Window.renderer, Window.texture, nullptr, &target);
  SDL_RenderPresent(Window.renderer);
  Window.redraw = false;
}

// The system cursor stands for the mouse driver's.
void UpdateCursor() {
  if (TakeCursorChange(Shown)) SDL_ShowCursor(Shown.cursorShown ? SDL_ENABLE : SDL_DISABLE);
}

bool PictureChanged() {
  return TakeFrameChanged() && PixelsChanged(Shown);
}

void PresentPicture(int64_t nowNs) {
  TakePicture(Shown);
  UploadFrame();
  Present();
  PacePresented(Window.pace, nowNs);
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
  bool full = (SDL_GetWindowFlags(Window.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(Window.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Window.redraw = true;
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
  SDL_GetWindowSize(Window.window, &winW, &winH);
  SDL_GetRendererOutputSize(Window.renderer, &outW, &outH);
  PictureRect r = FitPicture(outW, outH, Window.width, Window.height);
  int px = winW > 0 ? windowX * outW / winW : 0;
  int py = winH > 0 ? windowY * outH / winH : 0;
  MouseMoved(PictureColumn(px, r, Window.width), PictureRow(py, r, Window.height));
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
  Window.buttons = e.type == SDL_MOUSEBUTTONDOWN ? Window.buttons | bit : Window.buttons & ~bit;
  MouseButtonsChanged(Window.buttons);
}

// Closing the window ends the program at once, exit code 0, from whatever wait it is in.
[[noreturn]] void CloseWindowAndHalt() {
  HostCloseDisplay();
  Halt(0);
}

// ---------------------------------------------------------------- ends from outside

// The signal that asked the program to end; 0: none. Set by the handler, read by the host.
volatile sig_atomic_t EndSignal = 0;

void NoteEndSignal(int signal) {
  EndSignal = signal;
}

struct EndSignalAction {
  int signal;
  struct sigaction saved;  // the action before the window opened
  bool caught;             // replaced by NoteEndSignal
};

EndSignalAction EndSignals[] = {{SIGHUP, {}, false}, {SIGINT, {}, false}, {SIGTERM, {}, false}};

// The terminal closed (SIGHUP), Ctrl+C (SIGINT) and kill (SIGTERM) end the program as Quit
// does, at its next tick. A signal ignored when the window opens (nohup) stays ignored. SDL
// is kept from catching them itself, so that all three end the program the same way.
void CatchEndSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  EndSignal = 0;
  for (EndSignalAction& s : EndSignals) {
    s.caught = false;
    if (sigaction(s.signal, nullptr, &s.saved) != 0 || s.saved.sa_handler == SIG_IGN) continue;
    struct sigaction note {};
    note.sa_handler = NoteEndSignal;
    sigemptyset(&note.sa_mask);
    s.caught = sigaction(s.signal, &note, nullptr) == 0;
  }
}

void RestoreEndSignals() {
  for (EndSignalAction& s : EndSignals) {
    if (s.caught) sigaction(s.signal, &s.saved, nullptr);
    s.caught = false;
  }
}

// A signal ends the program as Quit does.
void EndIfAsked() {
  if (EndSignal != 0) CloseWindowAndHalt();
}

// The display is gone: the speaker is all that is left to close; then the program ends as
// Quit ends it, with exit code 0.
[[noreturn]] void EndOnDisplayLost() {
  CloseSpeaker();
  std::exit(0);
}

// Handles one event; true when it was input for the program.
bool HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      SayIfWaylandConnectionLost(Window.window);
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
      Window.redraw = true;
      return false;
    case SDL_SYSWMEVENT:
      if (WindowDestroyed(e)) CloseWindowAndHalt();
      return false;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      UploadFrame();
      Window.redraw = true;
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

// A sleep until input, on a driver other than X, still looks at the end signals this often.
constexpr int UnboundSleepCheckMs = 1000;

bool EndAsked() {
  return EndSignal != 0;
}

// The end signals, blocked around the check before an unbounded sleep on X.
sigset_t EndSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const EndSignalAction& s : EndSignals) sigaddset(&set, s.signal);
  return set;
}

// Sleeps in the event wait until deadlineNs (INT64_MAX: until input); input ends the sleep
// at once and brings the poll clock level with real time. Other events (the window exposed
// or resized) are answered and timed wake-ups run, and the sleep goes on.
void SleepUntil(int64_t deadlineNs) {
  bool input = false;
  for (int64_t now = NowNs(); now < deadlineNs && !input && EndSignal == 0; now = NowNs()) {
    const int64_t untilNs = std::min(deadlineNs, NextWakeNs());
    // -1: no bound of time; 0: a wake-up is due now.
    const int timeoutMs = untilNs == INT64_MAX
                              ? -1
                              : static_cast<int>(std::clamp<int64_t>(
                                    (untilNs - now + 999'999) / 1'000'000, 0, INT32_MAX));
    if (timeoutMs != 0) {
      if (WaitForX11Input(Window.window, timeoutMs, EndSignalSet(), EndAsked)) {
        input = PumpEvents();
      } else {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, timeoutMs < 0 ? UnboundSleepCheckMs : timeoutMs) != 0) {
          input = HandleEvent(e);
          input |= PumpEvents();
        }
      }
    }
    if (Window.redraw) Present();
    RunDueWakes(NowNs());
  }
  Window.lastPumpNs = NowNs();
  if (input) PaceLevel(Window.pace, Window.lastPumpNs);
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

void RestoreTitle() {
  if (Window.window != nullptr) SDL_SetWindowTitle(Window.window, WindowTitle);
}

// The title gives way to the program's own at a timed wake-up, the host asleep or not.
void ShowSavedTitle(const char* name) {
  char title[96];
  std::snprintf(title, sizeof title, Tr("Saved %s"), name);
  char utf8[3 * sizeof title];  // the windowing library reads UTF-8
  TextToUtf8(title, utf8, sizeof utf8);
  SDL_SetWindowTitle(Window.window, utf8);
  WakeAt(WakeNowNs() + SavedTitleNs, RestoreTitle);
}

// ---------------------------------------------------------------- the text mode

// SDL's probing for a display (libwayland's above all) stays off standard error.
bool InitVideoQuietly() {
  int saved = MuteStderr();
  bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
  RestoreStderr(saved);
  return started;
}

// Said once, on standard error, before the program reports its graphics error.
void ReportNoDisplay() {
  std::fputs(
      "projectile: no display was found; run it in a desktop session, or set DISPLAY (X11) "
      "or WAYLAND_DISPLAY (Wayland) to a display, or run it under xvfb-run\n",
      stderr);
}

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
  if (Window.window != nullptr) HostCloseDisplay();
  // First: SDL keeps the handlers it finds and restores them on quitting.
  KeepRunningOnXErrors(EndOnDisplayLost);
  CatchEndSignals();
  if (!InitVideoQuietly()) {
    ReportNoDisplay();
    RestoreEndSignals();
    return false;
  }
  bool display = RealVideoDriver();
  if (!display || !CreateWindow(width, height)) {
    if (!display) ReportNoDisplay();
    DestroyWindow();
    SDL_Quit();
    RestoreEndSignals();
    return false;
  }
  WatchX11Window(Window.window);
  Window.width = width;
  Window.height = height;
  Window.pace = PollPace{};
  Window.buttons = 0;
  ResetPresented(Shown, width, height);
  UploadFrame();
  Present();
  SDL_StartTextInput();
  if (Speaking() && !SpeechOpen()) OpenSpeech();
  return true;
}

void HostCloseDisplay() {
  if (Window.window == nullptr) return;
  CloseSpeech();
  CloseSpeaker();
  DestroyWindow();
  SDL_Quit();
  RestoreEndSignals();
}

// Input is taken in at every sleep, and at least once a frame while the program is busy;
// a changed picture is presented when the pacing says it is due. The audio library is
// started at the first sleep, when the first picture is up.
void HostAdvance(uint64_t tick) {
  if (Window.window == nullptr) {
    ReadTerminalKey();
    return;
  }
  EndIfAsked();
  int64_t now = NowNs();
  PaceStep step =
      PaceTick(Window.pace, tick, now, !Window.pace.held && PictureChanged(), InputOnlyWait());
  if (step.sleepNs > 0 || step.present || step.untilInput) {
    UpdateCursor();
    if (step.sleepNs > 0 || step.untilInput) {
      OpenSpeaker();
      SleepUntil(step.untilInput ? INT64_MAX : now + step.sleepNs);
    }
    if (step.present) PresentPicture(NowNs());
    EndIfAsked();
    return;
  }
  if (now - Window.lastPumpNs < FrameNs) return;
  Window.lastPumpNs = now;
  RunDueWakes(now);
  if (PumpEvents()) PaceLevel(Window.pace, now);
  if (Window.redraw) Present();
}

// A tone starts or stops at the real time of the tick at which it was asked for.
void HostSound(int freqHz) {
  if (Window.window != nullptr) {
    int64_t now = NowNs();
    int64_t holdNs = PaceHold(Window.pace, now);
    if (holdNs > 0) SleepUntil(now + holdNs);
  }
  SpeakerSound(freqHz);
}

// Saves into --save-dir, by default the user's pictures folder; the title and the message
// line say so, also in full screen.
void HostSave(bool numbers) {
  char folder[4200];
  if (SaveFolder()[0] != '\0')
    std::snprintf(folder, sizeof folder, "%s", SaveFolder());
  else
    PicturesFolder(folder, sizeof folder);
  const SaveOutcome outcome = SaveToFolder(numbers, folder, Now());
  if (Window.window == nullptr) return;
  if (outcome.saved)
    ShowSavedTitle(outcome.name);
  else
    SpeakerBeep();
  char notice[160];
  SaveNotice(outcome, notice, sizeof notice);
  ShowSaveNotice(notice);
}

void HostTextDrawn(int /*x*/, int /*y*/, int /*color*/, const char* /*text*/, bool /*vertical*/) {}

// Said only when the program was asked to speak (--speak).
void HostDescribe(const Description& description) {
  SpeakDescription(description);
}

void HostWriteText(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
