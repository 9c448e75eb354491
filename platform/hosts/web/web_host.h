// web_host.h - the host of the web page: the framebuffer drawn into the page's canvas,
// keys and the mouse taken from the page's events, the speaker played through Web Audio,
// and the poll clock paced against real time by sleeping in the browser's event loop, so
// that the program's code stays what it is on the other hosts.
//
// Depends on: host.h; web_library.js, the page side, linked in with
// --js-library; ASYNCIFY, which keeps the program's stack while the browser runs.
//
// Usage (the page's main):
//   for (;;) { RunNamedProgram<ProgramMain>(); WebProgramEnded(); WebWaitForRestart(); }
// Performs no allocation after start-up.
#pragma once

// The text mode again, and the page's line saying that the program has ended and how to
// start it again.
void WebProgramEnded();
// Sleeps in the browser until the user asks for the program again.
void WebWaitForRestart();
// A line of text above the canvas, such as what was wrong with the page's address.
void WebShowNotice(const char* text);

// Kinds of input event that the page queues for the host (WebQueueEvent).
enum WebEventKind : int {
  WebKeyEvent = 0,      // a: character code or scan code, b: 1 for an extended key
  WebMoveEvent = 1,     // a, b: the mouse at display pixels
  WebButtonsEvent = 2,  // a: buttons held, bit 0 left, 1 right, 2 middle
};

// Called by the page for every input event; the host hands the queue to the platform at
// the next tick. An event that finds the queue full is dropped.
extern "C" void WebQueueEvent(int kind, int a, int b);
