// speech.h - the window's voice, when the program is asked to speak (--speak): the
// program's descriptions (description.h) said as short phrases through speech-dispatcher,
// the speech service that Linux screen readers use, by its C library (libspeechd).
//
// Depends on: description.h; libspeechd, linked in.
//
// Usage: OpenSpeech() once the program asked to speak; then SpeakDescription for every
// description; CloseSpeech() at the end says that the program has ended and closes the
// connection. Without the service OpenSpeech says so in one line on standard error, and
// the rest do nothing. The phrases are built in fixed buffers; the library allocates for
// each message it sends.
#pragma once

#include <cstddef>

struct Description;

// Connects to the service at SPEECHD_ADDRESS, or its default address (starting it if it
// can); false, with the one line on standard error, when there is none.
bool OpenSpeech();
bool SpeechOpen();
void SpeakDescription(const Description& description);
void CloseSpeech();

// The phrase for a description, or "" when it says nothing by itself (a menu's items
// gather into the menu's phrase; the record of a field's unit waits for its field). Kept
// apart from the connection, for the tests; at most size - 1 bytes.
void PhraseOf(const Description& description, char* phrase, size_t size);
// Forgets the menus, screens and fields of an earlier run.
void ResetPhrases();
