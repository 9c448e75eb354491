// host.h - the platform's other face: the one interface between the platform and where its
// pictures and input come from and go to. Exactly one host is linked into each program:
// window/ (SDL2, what users run), headless/ (scripted input, virtual clock, PNG shots: tests
// and the replay tool) or web/ (a canvas in a browser page). The program and the toolkit
// never include this file; they call platform.h.
//
// Usage: the platform calls the Host* functions, which each host implements; inside
// HostAdvance, the host answers by calling the functions of the first half: it feeds keys
// and the mouse (PushKey, MouseMoved, ...) and, when TakeFrameChanged says so, presents
// FrameBuffer() through PaletteRgb. Tests that play a host include this file too.
// None of these allocates or blocks, except HostAdvance, where a host may sleep.
#pragma once

#include <cstdint>
#include <cstdio>

struct Description;  // description.h

// ---------------------------------------------------------------- what a host calls
uint64_t PollClock();        // ticks since the program started
bool InputOnlyWait();        // the tick being advanced is a poll of AwaitingInput, no input unread
void PushKey(uint8_t code);  // dropped when the buffer is full
void PushExtendedKey(uint8_t scan);  // both codes kept, or both dropped
int KeyBufferCount();
void SetMouseInstalled(bool installed);
void MouseMoved(int x, int y);          // display pixels, clamped to the screen
void MouseButtonsChanged(int buttons);  // bit 0 left, bit 1 right, bit 2 middle
bool MouseChangesPending();             // a button change not yet read by the program
bool MouseCursorVisible();
bool GraphicsModeOn();
int16_t DisplayWidth();
int16_t DisplayHeight();
const uint8_t* FrameBuffer();  // DisplayWidth() x DisplayHeight() colour numbers, rows
bool TakeFrameChanged();       // whether drawing happened since the last call
// Pixels written while the mouse cursor was shown, since the last call; (x, y) the first.
uint64_t TakeDrawnUnderCursor(int& x, int& y);
uint32_t PaletteRgb(int colorNumber);  // 0xRRGGBB as presented (two colours: white)
void SetFixedDate(uint16_t year, uint16_t month, uint16_t day);  // year 0: today
bool HasNumbersWriter();
bool WriteNumbers(std::FILE* out);  // the program's writer; false without one or on failure
const char* SaveFolder();           // as set; "" for the host's default

// The notice of a save over the picture for 3 seconds (platform.h), when the program draws
// one; the host calls it after HostSave's outcome is known.
void ShowSaveNotice(const char* text);
// The picture as the user is to see it: FrameBuffer(), or, while a notice stands, a copy
// with the notice over it. Hosts present and shoot this; saves write FrameBuffer().
const uint8_t* ShownPicture();

// ---------------------------------------------------------------- what a host implements
// Opens the display for a framebuffer of width x height; false when there is none
// (no windowing system). Called by InitGraph.
bool HostOpenDisplay(int width, int height);
// Back to the text mode: the picture is no longer shown.
void HostCloseDisplay();
// Called at every tick of the poll clock, tick counting from 1. Here the host takes in
// input, presents the picture and paces the clock against real time. It may end the
// program (window closed) by calling Halt.
void HostAdvance(uint64_t tick);
// The speaker: a square wave of freqHz, 0 for silence.
void HostSound(int freqHz);
// Every text drawn: the absolute pixel of the first character's top-left corner after
// justification, its colour, whether it reads upwards.
void HostTextDrawn(int x, int y, int color, const char* text, bool vertical);
// What the program shows, in words (description.h); a host with no use for it ignores it.
void HostDescribe(const Description& description);
// A line for the text screen (standard output).
void HostWriteText(const char* line);
// F12 (numbers false) or Shift+F12 (numbers true) was pressed: the host saves the picture
// or the numbers (WriteNumbers) without changing either, in SaveFolder().
void HostSave(bool numbers);
