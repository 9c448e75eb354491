// The whole program under random input: keys of every kind (printable, control, high codes,
// extended), mouse moves, presses, releases and clicks anywhere on the screen, from a seeded
// generator, fed through the headless host. Quit is not avoided: when the program ends it is
// started again and the count of events goes on.
//
// A run fails on a crash or a sanitizer report (the sanitizer build runs this test too), on a
// hang, or on a broken invariant, watched at every tick of the poll clock:
// - the menus' choices lie within their menus, the data and options fields keep their widths
//   (6, 6, 6, 5, 5 and 1, 1, 4), and every pixel holds a colour number of the palette;
// - no fatal error report appears and every end of the program has exit code 0;
// - a watchdog thread aborts the test when the poll clock stands still for HangSeconds of
//   wall time (a loop that never polls);
// - after each chunk of random events a fixed way out (Esc, a click below the graphs, R for
//   Return, Q for Quit, in rounds, each waiting long enough for the slowest animation) must
//   end the program (a wait that input cannot end).
// Each test prints how many events it fed, how often the program was started again, which
// screens it reached and how long it took.
//
// The tests are RandomInput.Seed<N><configuration>, one for each seed: seed N runs in the
// configuration ((N - 1) mod 6) of Configs, so that seeds 1 to 6, the default, run one each.
// For longer runs the environment gives the seeds and the events of each test:
//   PROJECTILE_RANDOM_SEEDS   seeds and ranges of seeds, such as "1-6" or "7,9 12-20"
//   PROJECTILE_RANDOM_EVENTS  random events each test feeds (default 250000)
// A value that cannot be read gives one failing test, RandomInput.Environment, that says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/main.h"
#include "app/menus.h"
#include "app/motion.h"
#include "app/screens.h"
#include "platform/host.h"
#include "platform/hosts/headless/headless.h"
#include "platform/hosts/headless/script.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"

namespace {

// ---------------------------------------------------------------- the generator

// splitmix64: the same events from a seed on every machine and standard library.
struct Random {
  uint64_t state;

  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Percent(int p) { return Below(100) < p; }
};

// The scan codes the menus and the editor act on (59 to 68: F1 to F10); other extended keys
// are drawn from the whole range.
constexpr uint8_t KnownScans[] = {ScanShiftTab, 59,       60,       61,        62,      63,
                                  64,           65,       66,       67,        68,      ScanHome,
                                  ScanUp,       ScanPgUp, ScanLeft, ScanRight, ScanEnd, ScanDown,
                                  ScanPgDn,     ScanIns,  ScanDel};

ScriptKey RandomKey(Random& random) {
  int kind = random.Below(100);
  if (kind < 55) return {static_cast<uint8_t>(random.Between(32, 126)), false};
  if (kind < 70) return {static_cast<uint8_t>(random.Between(0, 31)), false};
  if (kind < 75) return {static_cast<uint8_t>(random.Between(127, 255)), false};
  if (kind < 93) return {KnownScans[random.Below(sizeof KnownScans)], true};
  return {static_cast<uint8_t>(random.Between(0, 255)), true};
}

// Mostly on the screen, now and then a little beyond its edges (the driver clamps).
void RandomPlace(Random& random, ScriptCommand& c, int width, int height) {
  c.hasPosition = true;
  c.x = random.Between(-8, width + 7);
  c.y = random.Between(-8, height + 7);
}

int RandomButtons(Random& random) {
  if (random.Percent(85)) return 1;
  return random.Between(1, 7);
}

// Ticks before an event: mostly fast typing, sometimes long enough for the cursor to blink
// or an animation to run on.
uint64_t RandomGap(Random& random) {
  int kind = random.Below(100);
  if (kind < 70) return static_cast<uint64_t>(random.Between(1, 20));
  if (kind < 95) return static_cast<uint64_t>(random.Between(21, 300));
  return static_cast<uint64_t>(random.Between(301, 3000));
}

ScriptCommand RandomEvent(Random& random, int width, int height) {
  ScriptCommand c;
  c.gapTicks = RandomGap(random);
  int kind = random.Below(100);
  if (kind < 55) {
    // Now and then a burst, as from a held key or a fist on the keyboard: more than the
    // keyboard buffer holds, so that some are dropped.
    c.kind = CommandKind::Keys;
    int count = random.Percent(4) ? random.Between(2, 24) : 1;
    for (int i = 0; i < count; ++i) c.keys.push_back(RandomKey(random));
  } else if (kind < 72) {
    c.kind = CommandKind::Move;
    RandomPlace(random, c, width, height);
  } else if (kind < 92) {
    c.kind = CommandKind::Click;
    RandomPlace(random, c, width, height);
    c.buttons = RandomButtons(random);
  } else {
    c.kind = random.Percent(50) ? CommandKind::Press : CommandKind::Release;
    c.hasPosition = random.Percent(50);
    if (c.hasPosition) RandomPlace(random, c, width, height);
    c.buttons = c.kind == CommandKind::Release && random.Percent(50) ? 7 : RandomButtons(random);
  }
  return c;
}

// ---------------------------------------------------------------- screens reached

// Which tests must reach a screen.
enum class Reach { Always, WithMouse, WithoutMouse, Maybe };

struct ScreenMark {
  const char* name;
  const char* text;  // a text drawn only there (found anywhere in a drawn text)
  Reach reach;
};

constexpr ScreenMark Marks[] = {
    {"information screen", "MOTION OF A 1D PROJECTILE WITH AIR RESISTANCE", Reach::Always},
    {"main menu", "Set data", Reach::Always},
    {"data screen", "PARAMETERS", Reach::Always},
    {"options screen", "PROJECTILE MOTION IN 1-D WITH DRAG:", Reach::Always},
    {"main help", "Press <Enter> to return to the main menu.", Reach::Always},
    {"graphs", "X vs time", Reach::Always},
    {"graph menu", "Measure", Reach::Always},
    {"graph help", "Press <Enter> to return to the graph menu.", Reach::Always},
    {"measure mode", "Click inside one of the graphs", Reach::WithMouse},
    {"a measurement", "Click outside graphs to return", Reach::WithMouse},
    {"measure without mouse", "Measuring needs a mouse", Reach::WithoutMouse},
    {"step mode", " m/s^2", Reach::Always},
    {"banner", "Vantor ver 6.01", Reach::Always},
    {"field error", "INPUT SCREEN ERROR: Letters in Numeric field", Reach::Always},
    {"tick size error", "Error in ticSize or Scale Selection", Reach::Maybe},
};
constexpr int MarkCount = static_cast<int>(sizeof Marks / sizeof Marks[0]);

bool MustReach(const ScreenMark& mark, bool mouse) {
  switch (mark.reach) {
    case Reach::Always:
      return true;
    case Reach::WithMouse:
      return mouse;
    case Reach::WithoutMouse:
      return !mouse;
    case Reach::Maybe:
      return false;
  }
  return false;
}

// The fatal error reports: none of them may appear, whatever the input.
constexpr const char* FatalTexts[] = {"Error in definition", "Error in viewport number",
                                      "Error in scale number"};

// ---------------------------------------------------------------- the watch on a run

constexpr int HangSeconds = 300;
constexpr uint64_t FrameCheckTicks = 10000;

// Rounds of the way out, and the place of its click: away from every graph and field.
constexpr int WayOutRounds = 10;
constexpr int WayOutClickX = 10;
constexpr int WayOutClickY = 470;

struct Watch {
  std::atomic<uint64_t> ticks{0};  // over all runs: the watchdog sees it move
  // The way out of the current run starts at this tick, after the last random event.
  uint64_t wayOutTick = 0;
  uint64_t nextWayOutTick = 0;
  int wayOutStep = 0;
  // Findings.
  long texts[MarkCount] = {};
  long fatalReports = 0;
  std::string failure;  // the first broken invariant
};

Watch Watched;

void Fail(const std::string& what, uint64_t tick) {
  if (Watched.failure.empty()) Watched.failure = what + " at tick " + std::to_string(tick);
}

void CheckFields(const Screen& screen, const char* name, const int* widths, int count,
                 uint64_t tick) {
  for (int i = 1; i <= count; ++i) {
    if (screen[i].kind != NumberField || screen[i].text.size() != widths[i - 1])
      Fail(std::string(name) + " field " + std::to_string(i) + " is now kind " +
               std::to_string(screen[i].kind) + " width " + std::to_string(screen[i].text.size()),
           tick);
  }
}

// The pixels hold colour numbers of the palette (a two-colour display shows all but 0 white).
void CheckFrameBuffer(uint64_t tick) {
  const uint8_t* pixels = FrameBuffer();
  size_t n = static_cast<size_t>(DisplayWidth()) * static_cast<size_t>(DisplayHeight());
  for (size_t i = 0; i < n; ++i) {
    if (pixels[i] > 15) {
      Fail("pixel " + std::to_string(i) + " holds colour " + std::to_string(pixels[i]), tick);
      return;
    }
  }
}

void CheckInvariants(uint64_t tick) {
  if (MainMenu.Choice < 1 || MainMenu.Choice > MainMenu.Count)
    Fail("main menu choice " + std::to_string(MainMenu.Choice), tick);
  if (GraphMenu.Choice < 1 || GraphMenu.Choice > GraphMenu.Count)
    Fail("graph menu choice " + std::to_string(GraphMenu.Choice), tick);
  static constexpr int DataWidths[] = {6, 6, 6, 5, 5};
  static constexpr int OptionWidths[] = {1, 1, 4};
  CheckFields(ParameterScreen, "data screen", DataWidths, 5, tick);
  CheckFields(OptionsScreen, "options screen", OptionWidths, 3, tick);
}

// Long enough for the slowest animation the current delay gives, and its drawing.
uint64_t AnimationTicks() {
  return 199ull * static_cast<uint64_t>(std::max<int>(SimState.PlotDelay, 0)) + 5000;
}

// One step of the way out: Esc, a click away from the graphs, R, Q, and again. Esc and R may
// start or resume an animation, so the next step waits for it.
void WayOutStep(uint64_t tick) {
  int step = Watched.wayOutStep % 5;
  uint64_t wait = 300;
  switch (step) {
    case 0:
      PushKey(27);
      wait = AnimationTicks();
      break;
    case 1:
      MouseMoved(WayOutClickX, WayOutClickY);
      MouseButtonsChanged(1);
      break;
    case 2:
      MouseButtonsChanged(0);
      break;
    case 3:
      PushKey('r');
      wait = AnimationTicks();
      break;
    case 4:
      PushKey('q');
      break;
  }
  ++Watched.wayOutStep;
  Watched.nextWayOutTick = tick + wait;
}

void OnTick(uint64_t tick) {
  Watched.ticks.fetch_add(1, std::memory_order_relaxed);
  CheckInvariants(tick);
  if (tick % FrameCheckTicks == 0) CheckFrameBuffer(tick);
  if (tick < Watched.wayOutTick || tick < Watched.nextWayOutTick) return;
  if (Watched.wayOutStep >= 5 * WayOutRounds) return;  // the run's end gap then decides
  WayOutStep(tick);
}

void OnText(const char* text) {
  for (int i = 0; i < MarkCount; ++i)
    if (std::strstr(text, Marks[i].text)) ++Watched.texts[i];
  for (const char* fatal : FatalTexts)
    if (std::strstr(text, fatal)) ++Watched.fatalReports;
}

// Aborts the process when the poll clock has not moved for HangSeconds: the program is in a
// loop that does not poll, and nothing else would end the test.
struct Watchdog {
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  std::string context;  // what the test was doing, for the report
  std::thread thread;

  void Start() {
    thread = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex);
      uint64_t seen = Watched.ticks.load();
      auto since = std::chrono::steady_clock::now();
      while (!stop) {
        wake.wait_for(lock, std::chrono::seconds(1));
        uint64_t now = Watched.ticks.load();
        if (now != seen) {
          seen = now;
          since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(HangSeconds)) {
          std::fprintf(stderr, "random input: no input poll for %d s (%s)\n", HangSeconds,
                       context.c_str());
          std::abort();
        }
      }
    });
  }
  // Also on the way out of a failed assertion.
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
  }
};

// ---------------------------------------------------------------- the runs

struct Config {
  const char* suffix;  // of the test's name
  const char* name;
  DisplayKind display;
  bool mouse;
};

constexpr Config Configs[] = {
    {"", "VGA with mouse", DisplayKind::Vga, true},
    {"", "VGA with mouse", DisplayKind::Vga, true},
    {"WithoutMouse", "VGA without mouse", DisplayKind::Vga, false},
    {"OnCga", "CGA with mouse", DisplayKind::Cga, true},
    {"OnMcgaWithoutMouse", "MCGA without mouse", DisplayKind::Mcga, false},
    {"OnEga64", "EGA64 with mouse", DisplayKind::Ega64, true},
};

constexpr long DefaultEvents = 250000;
constexpr int ChunkEvents = 2000;  // the way out is tried after each chunk

// Ticks the host gives the way out before the run counts as stuck: every round at the
// longest delay a field can set.
constexpr uint64_t WayOutLimitTicks = WayOutRounds * 2 * (199ull * 32767 + 5000 + 600);

// The tick by which every line of the script has been delivered: its gaps, and the most a
// release may wait for the press before it to be read.
uint64_t LastDeliveryBound(const Script& script) {
  uint64_t ticks = 1;
  for (const ScriptCommand& c : script.commands) {
    ticks += c.gapTicks;
    if (c.kind == CommandKind::Release || c.kind == CommandKind::Click)
      ticks += ReleaseWaitLimitTicks;
  }
  return ticks;
}

struct Tally {
  long events = 0;
  long runs = 0;
  long endedByRandomInput = 0;
  long endedByWayOut = 0;
  int longestWayOut = 0;  // steps of the way out a run took at most
};

int DisplayHeightOf(DisplayKind kind) {
  switch (kind) {
    case DisplayKind::Cga:
      return 200;
    case DisplayKind::Ega64:
      return 350;
    case DisplayKind::Vga:
    case DisplayKind::Mcga:
      return 480;
  }
  return 480;
}

void RunRandomInput(const Config& config, uint64_t seed, long eventsPerTest) {
  Watched.ticks = 0;
  std::fill(std::begin(Watched.texts), std::end(Watched.texts), 0);
  Watched.fatalReports = 0;
  Watched.failure.clear();

  Watchdog watchdog;
  watchdog.context = std::string(config.name) + ", seed " + std::to_string(seed);
  watchdog.Start();
  auto started = std::chrono::steady_clock::now();

  HeadlessOptions options;
  options.display = config.display;
  options.mouse = config.mouse;
  options.year = 2024;
  options.month = 3;
  options.day = 5;
  options.onTick = OnTick;
  options.onText = OnText;

  // Random extended keys include F12 and Shift+F12, whose saves go to a folder of the test's.
  const std::filesystem::path saves =
      std::filesystem::current_path() / ("random_saves_" + std::to_string(seed));
  std::filesystem::remove_all(saves);
  std::filesystem::create_directories(saves);
  SetSaveFolder(saves.c_str());

  Random random{seed};
  Tally tally;
  int width = 640;
  int height = DisplayHeightOf(config.display);

  while (tally.events < eventsPerTest && Watched.failure.empty()) {
    Script script;
    int chunk = static_cast<int>(std::min<long>(ChunkEvents, eventsPerTest - tally.events));
    for (int i = 0; i < chunk; ++i) script.commands.push_back(RandomEvent(random, width, height));
    script.endGapTicks = WayOutLimitTicks;
    // Runs on the rest of the chunk until its last event has been delivered.
    for (;;) {
      Watched.wayOutTick = LastDeliveryBound(script);
      Watched.nextWayOutTick = 0;
      Watched.wayOutStep = 0;
      HeadlessOutcome outcome = RunScript(ProgramMain, script, options);
      ++tally.runs;
      size_t delivered = script.commands.size() - static_cast<size_t>(outcome.undeliveredLines);
      tally.events += static_cast<long>(delivered);
      ASSERT_TRUE(outcome.end == RunEnd::ProgramEnded)
          << watchdog.context << ": the way out did not end the program, "
          << outcome.undeliveredLines << " events undelivered, way-out step " << Watched.wayOutStep;
      ASSERT_EQ(outcome.exitCode, 0) << watchdog.context;
      ExpectCursorHiddenAroundDrawing(outcome);
      if (Watched.wayOutStep == 0) {
        ++tally.endedByRandomInput;
      } else {
        ++tally.endedByWayOut;
        tally.longestWayOut = std::max(tally.longestWayOut, Watched.wayOutStep);
      }
      if (outcome.undeliveredLines == 0) break;
      script.commands.erase(script.commands.begin(),
                            script.commands.begin() + static_cast<long>(delivered));
      if (!Watched.failure.empty()) break;
    }
  }
  SetSaveFolder("");
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::printf(
      "random input, %s, seed %llu: %ld events, %ld restarts (%ld after the program "
      "ended on random input, %ld after the way out, which took at most %d steps), "
      "%llu ticks, %.2f s\n",
      config.name, static_cast<unsigned long long>(seed), tally.events, tally.runs - 1,
      tally.endedByRandomInput, tally.endedByWayOut, tally.longestWayOut,
      static_cast<unsigned long long>(Watched.ticks.load()), seconds);
  std::printf("  screens reached (texts drawn):");
  for (int i = 0; i < MarkCount; ++i) std::printf(" %s %ld;", Marks[i].name, Watched.texts[i]);
  std::printf("\n");

  ASSERT_EQ(Watched.failure, "") << watchdog.context;
  EXPECT_EQ(Watched.fatalReports, 0) << watchdog.context;
  EXPECT_GE(tally.events, eventsPerTest);
  for (int i = 0; i < MarkCount; ++i) {
    if (!MustReach(Marks[i], config.mouse)) continue;
    EXPECT_GT(Watched.texts[i], 0) << watchdog.context << ": never reached the " << Marks[i].name;
  }
}

// ---------------------------------------------------------------- the tests

struct Plan {
  std::vector<uint64_t> seeds;
  long events = DefaultEvents;
  std::string wrong;  // why the environment cannot be read; "": it can
};

constexpr size_t MaxSeeds = 10000;
constexpr uint64_t MaxSeed = 1'000'000'000'000;
constexpr long MaxEvents = 1'000'000'000'000;

// A whole number from 1 to max, the whole text.
bool ReadWhole(const std::string& text, uint64_t max, uint64_t& value) {
  if (text.empty() || text.size() > 13) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value >= 1 && value <= max;
}

// "7", "1-6": a seed or a range of seeds, added to the plan.
bool AddSeeds(const std::string& word, Plan& plan) {
  size_t dash = word.find('-');
  uint64_t first = 0;
  uint64_t last = 0;
  if (!ReadWhole(word.substr(0, dash), MaxSeed, first)) return false;
  if (dash == std::string::npos)
    last = first;
  else if (!ReadWhole(word.substr(dash + 1), MaxSeed, last) || last < first)
    return false;
  if (last - first >= MaxSeeds - plan.seeds.size()) return false;
  for (uint64_t seed = first; seed <= last; ++seed) plan.seeds.push_back(seed);
  return true;
}

Plan ReadPlan() {
  Plan plan;
  const char* seeds = std::getenv("PROJECTILE_RANDOM_SEEDS");
  std::string list = seeds != nullptr ? seeds : "1-6";
  std::replace(list.begin(), list.end(), ',', ' ');
  std::istringstream words(list);
  for (std::string word; words >> word;) {
    if (!AddSeeds(word, plan))
      plan.wrong = "PROJECTILE_RANDOM_SEEDS: \"" + word + "\" is not a seed from 1 to " +
                   std::to_string(MaxSeed) + " or a range of them such as 1-6 (at most " +
                   std::to_string(MaxSeeds) + " seeds)";
  }
  if (plan.seeds.empty() && plan.wrong.empty()) plan.wrong = "PROJECTILE_RANDOM_SEEDS: no seed";
  uint64_t events = 0;
  const char* count = std::getenv("PROJECTILE_RANDOM_EVENTS");
  if (count != nullptr && !ReadWhole(count, MaxEvents, events))
    plan.wrong = "PROJECTILE_RANDOM_EVENTS: \"" + std::string(count) +
                 "\" is not a number of events from 1 to " + std::to_string(MaxEvents);
  if (count != nullptr) plan.events = static_cast<long>(events);
  return plan;
}

class RandomInputTest : public ::testing::Test {
 public:
  RandomInputTest(uint64_t seed, long events) : seed_(seed), events_(events) {}
  void TestBody() override { RunRandomInput(Configs[(seed_ - 1) % 6], seed_, events_); }

 private:
  uint64_t seed_;
  long events_;
};

class EnvironmentTest : public ::testing::Test {
 public:
  explicit EnvironmentTest(std::string wrong) : wrong_(std::move(wrong)) {}
  void TestBody() override { FAIL() << wrong_; }

 private:
  std::string wrong_;
};

bool RegisterRandomInputTests() {
  Plan plan = ReadPlan();
  if (!plan.wrong.empty()) {
    ::testing::RegisterTest(
        "RandomInput", "Environment", nullptr, nullptr, __FILE__, __LINE__,
        [wrong = plan.wrong]() -> ::testing::Test* { return new EnvironmentTest(wrong); });
    return false;
  }
  for (uint64_t seed : plan.seeds) {
    std::string name = "Seed" + std::to_string(seed) + Configs[(seed - 1) % 6].suffix;
    ::testing::RegisterTest("RandomInput", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                            [seed, events = plan.events]() -> ::testing::Test* {
                              return new RandomInputTest(seed, events);
                            });
  }
  return true;
}

const bool Registered = RegisterRandomInputTests();

}  // namespace
