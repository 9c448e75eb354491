// editor_fuzz.cpp - the input screen editor fed with any keys, clicks, moves and pauses
// through the headless host, on the data screen, the options screen and a few screens of
// letter fields, toggles and odd layouts; then every field is read with FieldValue.
//
// Input: a byte for the screen, a byte for the display and the mouse, three 16-bit values
// for the method, model and delay the screens are built with, then two bytes an event.
#include <cstddef>
#include <cstdint>

#include "app/motion.h"
#include "app/screens.h"
#include "fuzz/fuzz_input.h"
#include "platform/hosts/headless/headless.h"
#include "platform/hosts/headless/script.h"
#include "platform/platform.h"
#include "toolkit/plot/viewports.h"
#include "toolkit/ui/editor.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/templates.h"

namespace {

constexpr const char* Mixed[] = {
    "\"Name:\" abc@@@ \"On:\" #t \"Off:\" #f",
    "\"Value\" 1.5+++ \"x\" 2++ 3+",
    "",
    "\"Toggle\" # \"letter\" q",
    "x",
};
constexpr const char* OneLine[] = {"\"a\" 1+ \"b\" 2+ #T @@"};
constexpr const char* NoField[] = {"\"just a label\"", "", "\"and another\""};
constexpr const char* FarRight[] = {
    "\"label\"",
    "                                                                          \"x\"12345",
    "                                                                               #",
};

struct Layout {
  const char* const* lines;
  int16_t count;
};

constexpr Layout Layouts[] = {{Mixed, 5}, {OneLine, 1}, {NoField, 3}, {FarRight, 3}};

uint8_t Choice = 0;
int16_t MethodValue = 0;
int16_t ModelValue = 0;
int16_t PlotDelayValue = 0;
Screen Own;
Screen* Edited = nullptr;
Screen Before;  // the screen as built, to compare the fields with

void BuildEdited() {
  SimState.MethodCode = MethodValue;
  SimState.ModelCode = ModelValue;
  SimState.PlotDelay = PlotDelayValue;
  uint8_t which = Choice % (2 + sizeof Layouts / sizeof Layouts[0]);
  if (which == 0) {
    BuildParameterScreen();
    Edited = &ParameterScreen;
  } else if (which == 1) {
    BuildOptionsScreen();
    Edited = &OptionsScreen;
  } else {
    const Layout& layout = Layouts[which - 2];
    for (int16_t i = 1; i <= MaxTemplateLines; ++i)
      SetTemplateLine(i, i <= layout.count ? layout.lines[i - 1] : "");
    ParseScreen(Own, layout.count);
    Edited = &Own;
  }
  Before = *Edited;
}

// Editing keeps every item's kind, place and width; checked every 32 ticks while the editor
// runs (events come at least a tick apart, pauses are long) and when it ends.
void CheckFields(uint64_t tick) {
  if (!Edited || tick % 32 != 0) return;
  const Screen& s = *Edited;
  for (int16_t i = 1; i <= Before[0].row; ++i)
    Require(s[i].kind == Before[i].kind && s[i].row == Before[i].row &&
                s[i].column == Before[i].column && s[i].text.size() == Before[i].text.size(),
            "an item keeps its kind, place and width");
}

void CheckLabels() {
  const Screen& s = *Edited;
  for (int16_t i = 1; i <= Before[0].row; ++i)
    if (s[i].kind == Label) Require(s[i].text == Before[i].text.c_str(), "a label is not edited");
}

bool IsExitName(const ShortString<80>& name) {
  static constexpr const char* Names[] = {"return", "escape", "F1",   "F2", "F3", "F4",
                                          "F5",     "F6",     "F7",   "F8", "F9", "F10",
                                          "PgUp",   "PgDn",   "Home", "End"};
  for (const char* n : Names)
    if (name == n) return true;
  return false;
}

void Edit() {
  ResetToolkit();
  StartGraphics();
  BuildEdited();
  DefineInputPort(0, 1, 0, 0.92);
  EditScreen(*Edited);
  CheckFields(0);
  CheckLabels();
  const ScreenItem& header = (*Edited)[0];
  Require(IsExitName(header.text), "the header names the exit key");
  Require(header.kind >= 0 && header.kind <= header.row, "the header's field is an item");
  Require(header.kind == 0 || (*Edited)[header.kind].kind != Label,
          "editing ends on a field, never on a label");
  RequirePaletteColours();
  for (int16_t i = 1; i <= header.row; ++i)
    if ((*Edited)[i].kind == NumberField) FieldValue(*Edited, i);
}

// An event from two bytes: the low three bits of the first say what, the rest how.
ScriptCommand Event(uint8_t what, uint8_t how, int16_t top, int16_t cellHeight) {
  ScriptCommand c;
  c.gapTicks = 1 + (what >> 6) * 7;
  switch (what & 7) {
    case 0:
    case 1:
    case 2:
      c.keys.push_back({how, false});
      break;
    case 3:  // F11 for a save key: another key that the program never gets
      c.keys.push_back({IsSaveKey(how) ? ScanF11 : how, true});
      break;
    case 4:  // a click on a text cell, so that fields are hit often
      c.kind = CommandKind::Click;
      c.hasPosition = true;
      c.x = (how % 80) * 8 + 3;
      c.y = top + 2 + ((what >> 3) % 25) * cellHeight + cellHeight / 2;
      c.buttons = 1;
      break;
    case 5:
      c.kind = CommandKind::Move;
      c.hasPosition = true;
      c.x = how * 3;
      c.y = (what >> 3) * 16;
      break;
    case 6:
      c.kind = how & 8 ? CommandKind::Release : CommandKind::Press;
      c.buttons = (how & 7) ? (how & 7) : 1;
      break;
    case 7:  // a pause long enough for the cursor to blink
      c.kind = CommandKind::Move;
      c.hasPosition = false;
      c.gapTicks = static_cast<uint64_t>(how) * 16;
      break;
  }
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  Choice = in.Byte();
  uint8_t device = in.Byte();
  MethodValue = in.Int16();
  ModelValue = in.Int16();
  PlotDelayValue = in.Int16();
  HeadlessOptions options;
  options.display = DisplayOf(device);
  options.mouse = (device & 4) == 0;
  options.onTick = CheckFields;
  bool lowResolution = options.display != DisplayKind::Vga;
  int16_t cellHeight = lowResolution ? 9 : 20;
  int16_t top = options.display == DisplayKind::Cga     ? 16
                : options.display == DisplayKind::Ega64 ? 28
                                                        : 38;
  Script script;
  while (!in.Empty()) {
    uint8_t what = in.Byte();
    script.commands.push_back(Event(what, in.Byte(), top, cellHeight));
  }
  script.endGapTicks = 50;
  Edited = nullptr;
  RunScript(Edit, script, options);
  Edited = nullptr;
  return 0;
}
