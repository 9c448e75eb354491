// description.h - what the program shows, said in words: the menu that is open, the
// screen and its fields, the message line, the text screens, the graphs, a run's summary,
// a reading, a point of step mode. The toolkit and the program describe what they draw, as
// they draw it; the host presents it (the headless host writes it into the transcript, the
// web page builds buttons, inputs and live regions, the window speaks it when asked) or
// ignores it.
//
// Depends on: nothing but the standard integer types.
//
// Usage: fill a record and hand it over; the texts need to live only during the call.
//   Description d{DescriptionKind::Message};
//   d.numbers[0] = 1;  d.texts[0] = " INPUT SCREEN ERROR: ...";
//   Describe(d);
// A description is a call, never a drawing: nothing on the screen changes. Performs no
// allocation and never blocks.
#pragma once

#include <cstdint>

// The kinds, and what their numbers, texts and reals hold, in that order (the table
// DescriptionFormats below gives each kind's name and counts, for the hosts' writers).
enum class DescriptionKind : int16_t {
  Menu,          // items, highlighted item
  MenuItem,      // item, highlighted (1 or 0); caption
  Highlight,     // item; caption: the highlight moved
  MenuClosed,    // chosen item
  Screen,        // fields, lines: a text screen is drawn; its lines and fields follow
  Line,          // row; the row's text as shown, trailing spaces cut
  Field,         // field, row, column, width; label (the text left of it on its row), text
  Unit,          // field; unit: what a field's number counts (told before its screen opens)
  Cursor,        // field, place (from 1)
  ScreenClosed,  // field; key that ended editing ("return", "escape", ...)
  Cleared,       // the whole screen was cleared
  Message,       // error (1 or 0); text ("": the line is erased)
  Graph,         // graph; title, horizontal name, its unit, vertical name, its unit;
                 // horizontal minimum, maximum, vertical minimum, maximum
  Summary,       // highest point's time, its position, last point's time, position, speed
  Reading,       // graph; horizontal name, its unit, vertical name, its unit; the two values
  StepPoint,     // point, points; its time, position, velocity, acceleration (step mode)
  Count,
};

constexpr int MaxDescriptionNumbers = 4;
constexpr int MaxDescriptionTexts = 5;
constexpr int MaxDescriptionReals = 5;

struct Description {
  DescriptionKind kind;
  int16_t numbers[MaxDescriptionNumbers] = {};
  const char* texts[MaxDescriptionTexts] = {};  // nullptr reads as ""
  double reals[MaxDescriptionReals] = {};
};

struct DescriptionFormat {
  const char* name;  // as the transcript writes it
  int numbers;       // how many of each a record of the kind uses, from the first
  int texts;
  int reals;
};

extern const DescriptionFormat DescriptionFormats[static_cast<int>(DescriptionKind::Count)];

const DescriptionFormat& FormatOf(DescriptionKind kind);
// Hands the record to the host.
void Describe(const Description& description);
