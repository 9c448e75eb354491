// template_fuzz.cpp - ParseScreen on any template lines, then the parsed screen drawn in the
// input port, and each field drawn once more in its cursor form.
//
// Input: a byte for the display, a signed byte for the line count handed to ParseScreen,
// then the template lines, separated by '\n' (a NUL ends a line's text early).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/platform.h"
#include "toolkit/ui/editor.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/templates.h"

namespace {

int16_t LineCount = 0;
std::string Lines[MaxTemplateLines + 1];
int16_t ExtraKind = 0;  // drawn for every item besides its own kind
Screen Parsed;

void CheckParsed() {
  const ScreenItem& header = Parsed[0];
  int16_t n = header.row;
  Require(n >= 0 && n <= MaxScreenItems, "the item count lies within the record");
  Require(header.column == 0 && header.kind == 0 && header.text == " ",
          "the header holds column 0, kind 0 and a space");
  int16_t lastRow = LineCount < MaxTemplateLines ? LineCount : MaxTemplateLines;
  bool labelsBegun = false;
  for (int16_t i = 1; i <= n; ++i) {
    const ScreenItem& item = Parsed[i];
    Require(item.row >= 1 && item.row <= lastRow, "an item's row is one of the lines read");
    Require(item.column >= 1 && item.column <= 81, "an item starts within its line");
    Require(item.kind >= Label && item.kind <= ToggleField, "an item has a template kind");
    Require(item.column - 1 + item.text.size() <= 80, "an item's text lies within its line");
    if (item.kind == Label) labelsBegun = true;
    Require(item.kind == Label || !labelsBegun, "fields come before labels");
    for (int c = 0; c < item.text.size(); ++c) {
      Require(item.kind != NumberField || item.text[c] != '+', "a number field shows no +");
      Require(item.kind != LetterField || item.text[c] != '@', "a letter field shows no @");
    }
    if (item.kind == ToggleField) {
      Require(item.text.size() <= 1, "a toggle holds one character at most");
      Require(item.text.size() == 0 || item.text[0] < 'a' || item.text[0] > 'z',
              "a toggle's character is upper case");
    }
  }
  for (int16_t i = n + 1; i <= MaxScreenItems; ++i)
    Require(Parsed[i].row == 0 && Parsed[i].text.size() == 0, "slots past the items are empty");
}

void ParseAndDraw() {
  ResetToolkit();
  StartGraphics();
  for (int16_t i = 1; i <= MaxTemplateLines; ++i) SetTemplateLine(i, Lines[i].c_str());
  ParseScreen(Parsed, LineCount);
  CheckParsed();
  DefineInputPort(0, 1, 0, 0.92);
  DrawScreen(Parsed);
  for (int16_t i = 1; i <= Parsed[0].row; ++i) {
    const ScreenItem& item = Parsed[i];
    if (item.kind != Label)
      DrawItem(item.column, item.row, static_cast<int16_t>(item.kind + 3), item.text.c_str());
    DrawItem(item.column, item.row, ExtraKind, item.text.c_str());
  }
  RequirePaletteColors();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  SetDisplayKind(DisplayOf(in.Byte()));
  LineCount = static_cast<int8_t>(in.Byte());
  ExtraKind = static_cast<int8_t>(in.Byte());
  std::string text = in.Rest();
  size_t start = 0;
  for (int16_t i = 1; i <= MaxTemplateLines; ++i) {
    size_t stop = start < text.size() ? text.find('\n', start) : std::string::npos;
    if (start >= text.size()) {
      Lines[i].clear();
    } else {
      if (stop == std::string::npos) stop = text.size();
      Lines[i] = text.substr(start, stop - start);
      start = stop + 1;
    }
  }
  RunProgram(ParseAndDraw);
  return 0;
}
