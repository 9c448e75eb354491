// speaker.h - the window host's speaker: a square wave on the first audio device.
// Without an audio device the speaker stays silent and nothing is reported.
//
// Depends on: SDL2 (audio), wake.h (the device closed a moment after the last tone).
//
// Usage: OpenSpeaker once the window is up (at the first sleep); SpeakerSound for every
// HostSound; CloseSpeaker when the display closes. The wave is computed in SDL's audio
// thread; none of these allocates, and only the opening and closing of the device (which
// SDL does at a tone and a moment after it) wait for the sound card.
#pragma once

// Starts the audio library, so that the first tone need not wait for it to find the sound
// card; only the first call after the window opened (or the first tone, if sooner) does
// anything. Needs SDL initialised. The device itself is open only while the speaker sounds.
void OpenSpeaker();
void CloseSpeaker();
// A square wave of freqHz at once, 0 for silence.
void SpeakerSound(int freqHz);
// Whether the audio device is open: from a tone until a moment after the speaker went silent.
bool SpeakerDeviceOpen();
// A short beep over whatever the program plays, for a host's own message (a save that
// failed); it does not change the program's tone.
void SpeakerBeep();
