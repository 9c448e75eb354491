// quiet_stderr.h - standard error sent to /dev/null for a moment: around the calls into
// SDL that probe for devices (a display, a sound card), whose libraries (libwayland,
// ALSA) write their complaints there when there is none. The program then reports what is
// missing in a line of its own.
//
// Usage: int saved = MuteStderr(); ...probe...; RestoreStderr(saved); never nested.
// Two dup calls each way: no allocation, no waiting.
#pragma once

// Returns what RestoreStderr needs; -1 when standard error could not be muted.
int MuteStderr();
void RestoreStderr(int saved);
