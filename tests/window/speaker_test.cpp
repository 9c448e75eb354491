// The window host's speaker against SDL's dummy audio driver (no sound card needed): the
// device is open while a tone sounds, closes a moment after the speaker went silent, and
// opens again at the next tone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/hosts/window/speaker.h"
#include "platform/hosts/window/wake.h"

// The program's --verbose, which the speaker reads when it finds no device.
bool Verbose() {
  return false;
}

namespace {

class WindowSpeaker : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
    OpenSpeaker();
  }
  void TearDown() override {
    CloseSpeaker();
    SDL_Quit();
  }
};

TEST_F(WindowSpeaker, DeviceClosesAfterTheSilenceAndOpensAgainAtTheNextTone) {
  EXPECT_FALSE(SpeakerDeviceOpen());  // silent from the start: nothing streams
  SpeakerSound(220);
  EXPECT_TRUE(SpeakerDeviceOpen());
  SpeakerSound(0);
  EXPECT_TRUE(SpeakerDeviceOpen());  // the silence is still on its way to the card
  int64_t silentAt = WakeNowNs();
  ASSERT_LT(NextWakeNs(), INT64_MAX);
  RunDueWakes(silentAt);
  EXPECT_TRUE(SpeakerDeviceOpen());
  RunDueWakes(NextWakeNs());
  EXPECT_FALSE(SpeakerDeviceOpen());
  EXPECT_EQ(NextWakeNs(), INT64_MAX);  // nothing more to wake for

  SpeakerSound(440);
  EXPECT_TRUE(SpeakerDeviceOpen());
}

TEST_F(WindowSpeaker, ToneSoonAfterSilenceKeepsTheDeviceOpen) {
  SpeakerSound(220);
  SpeakerSound(0);
  int64_t closeAt = NextWakeNs();
  SpeakerSound(330);  // a run of tones: no close, no reopening between them
  EXPECT_EQ(NextWakeNs(), INT64_MAX);
  RunDueWakes(closeAt);
  EXPECT_TRUE(SpeakerDeviceOpen());
  CloseSpeaker();  // the window closed
  EXPECT_FALSE(SpeakerDeviceOpen());
  SpeakerSound(0);
  EXPECT_EQ(NextWakeNs(), INT64_MAX);
}

// The host's own beep (a save that failed) sounds while the program is silent, and the
// device closes once the beep and its silence have been played.
TEST_F(WindowSpeaker, BeepOpensTheDeviceUntilItAndItsSilenceArePlayed) {
  int64_t before = WakeNowNs();
  SpeakerBeep();
  EXPECT_TRUE(SpeakerDeviceOpen());
  ASSERT_LT(NextWakeNs(), INT64_MAX);
  EXPECT_GT(NextWakeNs(), before + 125'000'000);
  RunDueWakes(NextWakeNs());
  EXPECT_FALSE(SpeakerDeviceOpen());
}

}  // namespace
