// figures_probe.cpp - times the program in its window from outside, for bench/figures.sh:
// from its start to the first menu on the screen, and from a key press sent by xdotool to
// the changed picture. It watches the window's pixels through the X server (shared
// memory images, polled about every half millisecond), as a user's eye would, and it
// hears each key press when the program does: it asks the server for the window's key
// presses too.
//
// It also times the default animation: from the Enter that leaves the data screen to the
// last change of the picture (the graphs drawn in full), ANIMATIONS times; and in step mode
// of the default graphs, from a press of Right to the next point's picture, STEPS times.
//
// Usage: figures-probe REFERENCE.rgb STARTS PRESSES PROGRAM [ANIMATIONS [STEPS]]
//   REFERENCE.rgb  the expected first picture, 640 x 480 RGB bytes (the replay tool's shot)
//   STARTS         how many times the program is started and timed
//   PRESSES        key presses (Right, in the main menu) timed after the first start
//   ANIMATIONS     animations timed after the presses (default 0)
//   STEPS          presses of Right timed in step mode after the animations (default 0)
// Needs DISPLAY (a virtual X server with no window manager) and xdotool on the PATH.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr const char* WindowTitle = "Projectile motion with air resistance";
constexpr int DisplayWidth = 640;
constexpr int DisplayHeight = 480;
constexpr double TimeoutMs = 10'000;
constexpr auto PollGap = std::chrono::microseconds(500);

struct Grabber {
  Display* x = nullptr;
  Window window = 0;
  XImage* image = nullptr;  // the window's pixels, 32 bits each
  XShmSegmentInfo shm{};
  int scale = 1;  // window pixels per display pixel
};

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

pid_t Program = 0;  // the program started and not yet ended; 0 for none

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "figures-probe: %s\n", what.c_str());
  if (Program != 0) kill(Program, SIGTERM);
  std::exit(1);
}

// A window that goes away between two requests is not an error here.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

pid_t Spawn(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    Fail("cannot start " + words[0]);
  return pid;
}

bool Viewable(Display* x, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(x, w, &a) != 0 && a.map_state == IsViewable;
}

// The program's window among the top-level windows, once it is mapped; 0 before.
Window FindWindow(Display* x) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(x, children[i], &name) != 0 && name != nullptr) {
      if (std::strcmp(name, WindowTitle) == 0 && Viewable(x, children[i])) found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// False when the window went away before it could be read.
bool Attach(Grabber& g, Window window) {
  XWindowAttributes a;
  if (XGetWindowAttributes(g.x, window, &a) == 0) return false;
  if (a.width % DisplayWidth != 0 || a.width / DisplayWidth * DisplayHeight != a.height)
    Fail("the window is not a whole multiple of 640 x 480");
  g.window = window;
  g.scale = a.width / DisplayWidth;
  g.image = XShmCreateImage(g.x, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr, &g.shm,
                            static_cast<unsigned>(a.width), static_cast<unsigned>(a.height));
  if (g.image == nullptr || g.image->bits_per_pixel != 32) Fail("no 32-bit shared image");
  g.shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(g.image->bytes_per_line) * a.height,
                       IPC_CREAT | 0600);
  if (g.shm.shmid < 0) Fail("no shared memory");
  g.shm.shmaddr = g.image->data = static_cast<char*>(shmat(g.shm.shmid, nullptr, 0));
  g.shm.readOnly = False;
  XShmAttach(g.x, &g.shm);
  XSync(g.x, False);
  shmctl(g.shm.shmid, IPC_RMID, nullptr);
  return true;
}

void Detach(Grabber& g) {
  if (g.image == nullptr) return;
  XShmDetach(g.x, &g.shm);
  XDestroyImage(g.image);
  shmdt(g.shm.shmaddr);
  g.image = nullptr;
  g.window = 0;
}

bool Grab(Grabber& g) {
  return XShmGetImage(g.x, g.window, g.image, 0, 0, AllPlanes) != 0;
}

size_t ImageBytes(const Grabber& g) {
  return static_cast<size_t>(g.image->bytes_per_line) * static_cast<size_t>(g.image->height);
}

// Each display pixel is read at the middle of its block of window pixels.
bool ShowsReference(const Grabber& g, const std::vector<uint8_t>& rgb) {
  for (int y = 0; y < DisplayHeight; ++y) {
    const char* row = g.image->data + static_cast<size_t>(y * g.scale + g.scale / 2) *
                                          static_cast<size_t>(g.image->bytes_per_line);
    for (int x = 0; x < DisplayWidth; ++x) {
      uint32_t pixel = 0;
      std::memcpy(&pixel, row + (x * g.scale + g.scale / 2) * 4, 4);
      const uint8_t* want = &rgb[static_cast<size_t>(y * DisplayWidth + x) * 3];
      uint32_t wanted = static_cast<uint32_t>(want[0]) << 16 | want[1] << 8 | want[2];
      if ((pixel & 0xFFFFFF) != wanted) return false;
    }
  }
  return true;
}

struct StartTimes {
  double windowMs;  // from the start to the window mapped
  double menuMs;    // from the start to the picture equal to the reference
};

// The window is looked for afresh at every poll: the windowing library may replace the
// first window it maps by another one (to suit its renderer).
StartTimes StartProgram(Grabber& g, const char* program, const std::vector<uint8_t>& reference) {
  double t0 = NowMs();
  Program = Spawn({program});
  StartTimes times{-1, -1};
  while (NowMs() - t0 < TimeoutMs) {
    Window w = FindWindow(g.x);
    if (w != 0 && times.windowMs < 0) times.windowMs = NowMs() - t0;
    if (w != g.window) {
      Detach(g);
      if (w != 0) Attach(g, w);
    }
    if (g.window != 0 && Grab(g) && ShowsReference(g, reference)) {
      times.menuMs = NowMs() - t0;
      return times;
    }
    std::this_thread::sleep_for(PollGap);
  }
  Fail("the first menu was not seen within 10 s");
}

struct PressTimes {
  double keyMs;      // from starting xdotool to the key press reaching the window
  double changedMs;  // from starting xdotool to a changed picture
};

bool KeyArrived(Display* x, Window w) {
  XEvent e;
  bool arrived = false;
  while (XCheckWindowEvent(x, w, KeyPressMask, &e) != 0) arrived = true;
  return arrived;
}

PressTimes PressKey(Grabber& g, const char* key = "Right") {
  if (!Grab(g)) Fail("cannot read the window");
  std::vector<char> before(g.image->data, g.image->data + ImageBytes(g));
  double t0 = NowMs();
  pid_t xdotool = Spawn({"xdotool", "key", key});
  PressTimes times{-1, -1};
  while (NowMs() - t0 < TimeoutMs && times.changedMs < 0) {
    if (times.keyMs < 0 && KeyArrived(g.x, g.window)) times.keyMs = NowMs() - t0;
    if (Grab(g) && std::memcmp(before.data(), g.image->data, before.size()) != 0)
      times.changedMs = NowMs() - t0;
    std::this_thread::sleep_for(PollGap);
  }
  waitpid(xdotool, nullptr, 0);
  if (times.changedMs < 0) Fail("a key press changed nothing within 10 s");
  if (times.keyMs < 0 || times.keyMs > times.changedMs) times.keyMs = times.changedMs;
  return times;
}

void SendKey(const char* key) {
  waitpid(Spawn({"xdotool", "key", key}), nullptr, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

// From the main menu: the data screen, Enter, and the graph menu when the picture has
// held still for a second; then back to the main menu. Milliseconds from the key to the
// last change.
double TimeAnimation(Grabber& g) {
  SendKey("s");
  PressTimes start = PressKey(g, "Return");
  std::vector<char> last(g.image->data, g.image->data + ImageBytes(g));
  double t0 = NowMs() - start.changedMs;
  double lastChangeMs = start.changedMs;
  while (NowMs() - t0 - lastChangeMs < 1000) {
    if (Grab(g) && std::memcmp(last.data(), g.image->data, last.size()) != 0) {
      lastChangeMs = NowMs() - t0;
      std::memcpy(last.data(), g.image->data, last.size());
    }
    std::this_thread::sleep_for(PollGap);
  }
  SendKey("r");
  return lastChangeMs - start.keyMs;
}

// From the main menu: the default graphs, then step mode, and presses of Right in it, each
// drawing the run up to the next point with its magnified view; then back to the main menu.
// Milliseconds from each key to the changed picture.
std::vector<double> TimeStepKeys(Grabber& g, int presses) {
  SendKey("g");
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  SendKey("s");
  std::vector<double> ms;
  for (int p = 0; p < presses; ++p) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PressTimes k = PressKey(g);
    ms.push_back(k.changedMs - k.keyMs);
  }
  SendKey("Escape");
  SendKey("r");
  return ms;
}

void EndProgram() {
  kill(Program, SIGTERM);
  waitpid(Program, nullptr, 0);
  Program = 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Max(const std::vector<double>& v) {
  return *std::max_element(v.begin(), v.end());
}

std::vector<uint8_t> ReadReference(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> rgb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (rgb.size() != static_cast<size_t>(DisplayWidth * DisplayHeight * 3))
    Fail(std::string(path) + " is not 640 x 480 RGB");
  return rgb;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc > 7)
    Fail("usage: figures-probe REFERENCE.rgb STARTS PRESSES PROGRAM [ANIMATIONS [STEPS]]");
  std::vector<uint8_t> reference = ReadReference(argv[1]);
  int starts = std::max(1, std::atoi(argv[2]));
  int presses = std::max(0, std::atoi(argv[3]));
  int animations = argc >= 6 ? std::max(0, std::atoi(argv[5])) : 0;
  int steps = argc == 7 ? std::max(0, std::atoi(argv[6])) : 0;
  std::vector<double> animationMs;
  std::vector<double> stepMs;
  Grabber g;
  g.x = XOpenDisplay(nullptr);
  if (g.x == nullptr) Fail("no X display");
  if (XShmQueryExtension(g.x) == 0) Fail("the X server has no shared memory images");
  XSetErrorHandler(IgnoreXError);
  std::vector<double> windowMs;
  std::vector<double> menuMs;
  std::vector<double> keyToChangeMs;
  std::vector<double> xdotoolToChangeMs;
  for (int s = 0; s < starts; ++s) {
    StartTimes t = StartProgram(g, argv[4], reference);
    windowMs.push_back(t.windowMs);
    menuMs.push_back(t.menuMs);
    if (s == 0 && presses > 0) {
      XSetInputFocus(g.x, g.window, RevertToParent, CurrentTime);
      XSelectInput(g.x, g.window, KeyPressMask);
      XSync(g.x, False);
      for (int p = 0; p < presses; ++p) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PressTimes k = PressKey(g);
        keyToChangeMs.push_back(k.changedMs - k.keyMs);
        xdotoolToChangeMs.push_back(k.changedMs);
      }
    }
    if (s == 0)
      for (int a = 0; a < animations; ++a) animationMs.push_back(TimeAnimation(g));
    if (s == 0 && steps > 0) stepMs = TimeStepKeys(g, steps);
    Detach(g);
    EndProgram();
  }
  std::printf(
      "start to the first menu drawn: median %.1f ms, max %.1f ms over %d starts"
      " (window mapped after median %.1f ms); target 100 ms\n",
      Median(menuMs), Max(menuMs), starts, Median(windowMs));
  if (!keyToChangeMs.empty())
    std::printf(
        "key press under xdotool to the changed screen: median %.1f ms, max %.1f ms over %d"
        " presses of Right in the main menu (from starting xdotool: median %.1f ms);"
        " target one frame, 16.7 ms\n",
        Median(keyToChangeMs), Max(keyToChangeMs), presses, Median(xdotoolToChangeMs));
  if (!animationMs.empty()) {
    std::printf(
        "the default animation, Enter to the graphs drawn in full: median %.1f ms over %d"
        " runs (",
        Median(animationMs), animations);
    for (size_t a = 0; a < animationMs.size(); ++a)
      std::printf("%s%.0f", a == 0 ? "" : ", ", animationMs[a]);
    std::printf(" ms)\n");
  }
  if (!stepMs.empty())
    std::printf(
        "key press to the next point's picture in step mode: median %.1f ms, max %.1f ms over"
        " %d presses of Right; target one frame, 16.7 ms\n",
        Median(stepMs), Max(stepMs), steps);
  XCloseDisplay(g.x);
  return 0;
}
