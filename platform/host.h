// host.h - the one interface between the platform and where its pictures and input
// come from and go to. Exactly one host is linked into each program: window/ (SDL2,
// what users run), headless/ (scripted input, virtual clock, PNG shots: tests and the
// replay tool) or web/ (a canvas in a browser page).
//
// The platform calls these; a host answers by calling the "host side" functions of
// platform.h (PushKey, MouseMoved, FrameBuffer, ...).
#pragma once

#include <cstdint>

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
// A line for the text screen (standard output).
void HostWriteText(const char* line);
// F12 (numbers false) or Shift+F12 (numbers true) was pressed: the host saves the picture
// or the numbers (WriteNumbers) without changing either, in SaveFolder().
void HostSave(bool numbers);
