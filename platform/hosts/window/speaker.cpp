// speaker.cpp - HostSound for the window host: an SDL audio callback that plays a square
// wave of the asked frequency at a low volume. The device is paused while silent, so a
// silent program costs no audio work. It is opened once, when first wanted: opening can
// take a tenth of a second (longest when there is no sound card to find), which the
// program's start should not wait for.
#include <SDL.h>

#include <atomic>
#include <cstdint>

#include "platform/host.h"
#include "platform/hosts/window/speaker.h"

namespace {

constexpr int SampleRateHz = 22050;
constexpr int16_t Amplitude = 2500;  // about a thirteenth of full scale: a quiet beep
constexpr int BeepHz = 880;
constexpr int BeepSamples = SampleRateHz / 8;  // an eighth of a second

struct SpeakerState {
  bool tried = false;             // the device has been asked for since the window opened
  SDL_AudioDeviceID device = 0;   // 0: no audio device, the speaker is silent
  std::atomic<int> freqHz = 0;    // tone asked for; read by the audio thread
  std::atomic<int> beepLeft = 0;  // samples of the host's beep still to play
  int phase = 0;                  // position in the wave, in Hz-samples (0 to SampleRateHz)
};

SpeakerState S;

// Runs on SDL's audio thread: the wave is high for the first half of each period.
void FillAudio(void* /*userdata*/, Uint8* stream, int length) {
  int16_t* samples = reinterpret_cast<int16_t*>(stream);
  int count = length / static_cast<int>(sizeof(int16_t));
  int freqHz = S.freqHz.load();
  int beepLeft = S.beepLeft.load();
  if (beepLeft > 0) {
    freqHz = BeepHz;
    S.beepLeft = beepLeft > count ? beepLeft - count : 0;
  }
  for (int i = 0; i < count; ++i) {
    samples[i] = freqHz > 0 ? (S.phase < SampleRateHz / 2 ? Amplitude : -Amplitude) : 0;
    S.phase = (S.phase + freqHz) % SampleRateHz;
  }
}

}  // namespace

void OpenSpeaker() {
  if (S.tried) return;
  S.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = SampleRateHz;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = FillAudio;
  S.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (S.device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void CloseSpeaker() {
  S.tried = false;
  if (S.device == 0) return;
  SDL_CloseAudioDevice(S.device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  S.device = 0;
  S.freqHz = 0;
}

// Frequencies above half the sample rate cannot be played; they are held at that limit.
void HostSound(int freqHz) {
  if (freqHz > 0) OpenSpeaker();
  if (S.device == 0) return;
  int clamped = freqHz < 0 ? 0 : (freqHz > SampleRateHz / 2 ? SampleRateHz / 2 : freqHz);
  S.freqHz = clamped;
  SDL_PauseAudioDevice(S.device, clamped == 0 ? 1 : 0);
}

// The device stays running after the beep until the program's next HostSound, playing
// silence if the program's tone is off.
void SpeakerBeep() {
  OpenSpeaker();
  if (S.device == 0) return;
  S.beepLeft = BeepSamples;
  SDL_PauseAudioDevice(S.device, 0);
}
