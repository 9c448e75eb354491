// keyboard.cpp - the key buffer: 16 codes, filled by the host, read by the program. An
// extended key is the code 0 followed by its scan code and is stored whole or not at
// all; when the buffer is full, new keys are dropped and the waiting ones keep their
// order.
#include <cstdint>

#include "platform/host.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr int KeyBufferSize = 16;

struct KeyboardState {
  uint8_t codes[KeyBufferSize] = {};  // ring buffer of waiting codes
  int first = 0;                      // index of the oldest code
  int count = 0;                      // codes waiting
};

KeyboardState Keyboard;

void Store(uint8_t code) {
  Keyboard.codes[(Keyboard.first + Keyboard.count) % KeyBufferSize] = code;
  ++Keyboard.count;
}

}  // namespace

void ResetKeyboard() {
  Keyboard = KeyboardState{};
}

void PushKey(uint8_t code) {
  if (Keyboard.count < KeyBufferSize) Store(code);
}

// F11 and F12 never reach the buffer, however full it is.
void PushExtendedKey(uint8_t scan) {
  if (scan >= ScanF11 && scan <= ScanAltF12) {
    if (scan == ScanF12 || scan == ScanShiftF12) HostSave(scan == ScanShiftF12);
    return;
  }
  if (Keyboard.count > KeyBufferSize - 2) return;
  Store(0);
  Store(scan);
}

int KeyBufferCount() {
  return Keyboard.count;
}

bool KeyPressed() {
  KeyboardPollTick();
  return Keyboard.count > 0;
}

uint8_t ReadKey() {
  while (Keyboard.count == 0) {
    AwaitingInput();
    KeyboardPollTick();
  }
  uint8_t code = Keyboard.codes[Keyboard.first];
  Keyboard.first = (Keyboard.first + 1) % KeyBufferSize;
  --Keyboard.count;
  return code;
}

int16_t PeekKey() {
  if (Keyboard.count == 0) {
    KeyboardPollTick();
    return -1;
  }
  return Keyboard.codes[Keyboard.first];
}

// The text screen of this platform is the host's standard output, which keeps no colours.
void TextColor(int /*color*/) {}
void TextBackground(int /*color*/) {}
