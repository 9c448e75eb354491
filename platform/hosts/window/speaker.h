// speaker.h - the window host's speaker: a square wave on the first audio device.
// Without an audio device the speaker stays silent and nothing is reported.
#pragma once

// Opens the audio device, silent until HostSound asks for a tone; only the first call after
// the window opened (or the first tone, if sooner) does anything. Needs SDL initialised.
void OpenSpeaker();
void CloseSpeaker();
// A short beep over whatever the program plays, for a host's own message (a save that
// failed); it does not change the program's tone.
void SpeakerBeep();
