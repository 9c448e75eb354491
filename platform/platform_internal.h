// platform_internal.h - how the platform's own services reach each other: the resets
// that RunProgram does and the ticks of the poll clock. Not for the toolkit or hosts.
//
// Usage: RunProgram calls the four resets before the program starts; every input poll
// calls one of the two ticks. None allocates; a tick may sleep in the host (HostAdvance).
#pragma once

void ResetGraphics();
void ResetKeyboard();
void ResetMouseDriver();
void ResetClock();

// One keyboard poll: one tick.
void KeyboardPollTick();
// One read of the mouse state: one tick, or none right after a keyboard poll.
void MousePollTick();
