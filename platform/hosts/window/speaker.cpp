// speaker.cpp - the window host's speaker: an SDL audio callback that plays a square
// wave of the asked frequency at a low volume. The device is open only while there is
// something to play: a paused SDL device still streams silence to the sound card, which
// keeps a thread and the card awake through a whole silent lesson. It is closed a moment
// after the speaker went silent, once the silence has reached the card (so the tone's end
// is never cut into a click, and a run of tones keeps it open), and opened again at the
// next tone, which takes a few milliseconds. The audio library is started when first
// wanted, and the device opened once to see whether there is one: that can take a tenth of
// a second (longest when there is no sound card to find), which the program's start
// should not wait for. Without a device the library is stopped and the speaker stays
// silent, quietly: the sound libraries' complaints go nowhere, and a missing device is one
// line, only when the program runs verbose. SDL's ALSA driver watches for new devices with
// a thread that wakes ten times a second, so with it the library too runs only while the
// device is open.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/hosts/window/quiet_stderr.h"
#include "platform/hosts/window/speaker.h"
#include "platform/hosts/window/wake.h"
#include "platform/platform.h"

namespace {

constexpr int SampleRateHz = 22050;
constexpr int16_t Amplitude = 2500;        // about a thirteenth of full scale: a quiet beep
constexpr int64_t LingerNs = 250'000'000;  // silence played before the device closes
constexpr int BeepHz = 880;
constexpr int BeepSamples = SampleRateHz / 8;  // an eighth of a second
constexpr int64_t BeepNs = 125'000'000;

struct SpeakerState {
  bool tried = false;             // the audio library has been asked for since the window opened
  bool audio = false;             // there is a device; false: the speaker is silent
  bool started = false;           // the audio library runs
  bool stopWhenClosed = false;    // its driver wakes while the device is closed
  SDL_AudioDeviceID device = 0;   // 0: closed
  std::atomic<int> freqHz = 0;    // tone asked for; read by the audio thread
  std::atomic<int> beepLeft = 0;  // samples of the host's beep still to play
  int phase = 0;                  // position in the wave, in Hz-samples (0 to SampleRateHz)
};

SpeakerState Speaker;

// Runs on SDL's audio thread: the wave is high for the first half of each period.
void FillAudio(void* /*userdata*/, Uint8* stream, int length) {
  int16_t* samples = reinterpret_cast<int16_t*>(stream);
  int count = length / static_cast<int>(sizeof(int16_t));
  int freqHz = Speaker.freqHz.load();
  int beepLeft = Speaker.beepLeft.load();
  if (beepLeft > 0) {
    freqHz = BeepHz;
    Speaker.beepLeft = beepLeft > count ? beepLeft - count : 0;
  }
  for (int i = 0; i < count; ++i) {
    samples[i] = freqHz > 0 ? (Speaker.phase < SampleRateHz / 2 ? Amplitude : -Amplitude) : 0;
    Speaker.phase = (Speaker.phase + freqHz) % SampleRateHz;
  }
}

bool StartLibrary() {
  if (!Speaker.started) Speaker.started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  return Speaker.started;
}

void StopLibrary() {
  if (!Speaker.started) return;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  Speaker.started = false;
}

bool OpenDevice() {
  int saved = MuteStderr();
  bool opened = false;
  if (StartLibrary()) {
    SDL_AudioSpec want{};
    want.freq = SampleRateHz;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = FillAudio;
    Speaker.phase = 0;
    Speaker.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    opened = Speaker.device != 0;
    if (opened) SDL_PauseAudioDevice(Speaker.device, 0);
  }
  RestoreStderr(saved);
  return opened;
}

void CloseDevice() {
  CancelWake(CloseDevice);
  if (Speaker.device != 0) SDL_CloseAudioDevice(Speaker.device);
  Speaker.device = 0;
  if (Speaker.stopWhenClosed) StopLibrary();
}

}  // namespace

void OpenSpeaker() {
  if (Speaker.tried) return;
  Speaker.tried = true;
  Speaker.audio = OpenDevice();
  if (!Speaker.audio && Verbose())
    std::fprintf(stderr, "projectile: no sound device (%s); the program runs silently\n",
                 SDL_GetError());
  const char* driver = SDL_GetCurrentAudioDriver();
  Speaker.stopWhenClosed =
      !Speaker.audio || (driver != nullptr && std::strcmp(driver, "alsa") == 0);
  if (Speaker.freqHz == 0) CloseDevice();
}

void CloseSpeaker() {
  Speaker.tried = false;
  Speaker.audio = false;
  Speaker.freqHz = 0;
  Speaker.beepLeft = 0;
  CloseDevice();
  StopLibrary();
}

bool SpeakerDeviceOpen() {
  return Speaker.device != 0;
}

// Frequencies above half the sample rate cannot be played; they are held at that limit.
void SpeakerSound(int freqHz) {
  int clamped = freqHz < 0 ? 0 : (freqHz > SampleRateHz / 2 ? SampleRateHz / 2 : freqHz);
  Speaker.freqHz = clamped;
  if (clamped > 0) OpenSpeaker();
  if (!Speaker.audio) return;
  if (clamped == 0) {
    if (Speaker.device != 0)
      WakeAt(WakeNowNs() + (Speaker.beepLeft > 0 ? BeepNs : 0) + LingerNs, CloseDevice);
    return;
  }
  CancelWake(CloseDevice);
  if (Speaker.device == 0) Speaker.audio = OpenDevice();
}

// A beep over whatever the program plays; without a tone of the program's the device
// closes once the beep and its silence have been played.
void SpeakerBeep() {
  OpenSpeaker();
  if (!Speaker.audio) return;
  if (Speaker.device == 0) Speaker.audio = OpenDevice();
  if (Speaker.device == 0) return;
  Speaker.beepLeft = BeepSamples;
  if (Speaker.freqHz == 0) WakeAt(WakeNowNs() + BeepNs + LingerNs, CloseDevice);
}
