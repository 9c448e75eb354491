// platform_internal.h - how the platform's own services reach each other: the resets
// that RunProgram does and the ticks of the poll clock. Not for the toolkit or hosts.
//
// Usage: RunProgram calls the four resets before the program starts; every input poll
// calls one of the two ticks. None allocates; a tick may sleep in the host (HostAdvance).
#pragma once

#include <cstdint>

void ResetGraphics();
void ResetKeyboard();
void ResetMouseDriver();
void ResetClock();
void ResetNotice();

// One keyboard poll: one tick.
void KeyboardPollTick();
// One read of the mouse state: one tick, or none right after a keyboard poll.
void MousePollTick();

// Runs draw(text) on the framebuffer, then copies what it drew into picture (MaxDisplayWidth
// x MaxDisplayHeight) and puts the framebuffer and the drawing state back as they were; no
// text it draws reaches the host. Returns what draw returned.
bool DrawAside(bool (*draw)(const char* text), const char* text, uint8_t* picture);
// The picture the host presents has changed, with nothing drawn.
void MarkFrameChanged();
// The notice of a save ends at its tick.
void NoticeTick(uint64_t tick);
// Whether a save's notice stands, to go at a tick still to come.
bool NoticeStanding();
