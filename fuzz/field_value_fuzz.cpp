// field_value_fuzz.cpp - RealToStr on any real, width and decimals, and FieldValue on any
// text in any item of a screen.
//
// Input: 8 bytes of a real, then width and decimals (16 bits each, little end first), then
// the item number and the item's kind (16 bits each), then the item's text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/platform.h"
#include "toolkit/ui/editor.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/settings.h"
#include "toolkit/ui/templates.h"

namespace {

double Value = 0;
int16_t Width = 0;
int16_t Decimals = 0;
int16_t Item = 0;
int16_t Kind = 0;
std::string Text;
Screen Fields;

int16_t Clamped(int16_t n) {
  return n < 0 ? 0 : n > 80 ? 80 : n;
}

void CheckRealToStr() {
  ShortString<80> s = RealToStr(Value, Width, Decimals);
  int16_t width = Clamped(Width);
  int16_t decimals = Clamped(Decimals);
  Require(s.size() >= width, "the text fills the width");
  int first = 0;
  while (first < s.size() && s[first] == ' ') ++first;
  std::string number(s.c_str() + first);
  if (std::isnan(Value)) {
    Require(number == "nan", "NaN reads nan");
    return;
  }
  if (std::isinf(Value)) {
    Require(number == (Value > 0 ? "inf" : "-inf"), "an infinity reads inf or -inf");
    return;
  }
  size_t point = number.find('.');
  for (size_t i = 0; i < number.size(); ++i) {
    char c = number[i];
    Require((c >= '0' && c <= '9') || (c == '-' && i == 0) || (c == '.' && i == point),
            "a finite value reads as digits, a leading minus and one point");
  }
  if (s.size() == 80) return;  // cut: the digits are not all there
  Require((point == std::string::npos) == (decimals == 0), "a point exactly with decimals");
  if (point != std::string::npos)
    Require(number.size() - point - 1 == static_cast<size_t>(decimals),
            "exactly the decimals asked for");
  double back = std::strtod(number.c_str(), nullptr);
  Require(back != 0 || number[0] != '-', "no minus sign on a value shown as zero");
  double tolerance = 0.5000001 * std::pow(10.0, -decimals) + std::fabs(Value) * 1e-15;
  Require(std::fabs(back - Value) <= tolerance, "the text reads back as the value, rounded");
}

// The text without spaces, if it is a whole decimal number of finite size: the value; else 0.
bool DecimalValue(const ShortString<80>& text, double& value) {
  std::string packed;
  for (int i = 0; i < text.size(); ++i)
    if (text[i] != ' ') packed += text[i];
  if (packed.empty() || packed.find_first_of("xXpPnNiIaAfFtTyY\t\n\v\f\r") != std::string::npos)
    return false;
  char* end = nullptr;
  value = std::strtod(packed.c_str(), &end);
  return *end == '\0' && std::isfinite(value);
}

void CheckFieldValue() {
  ResetToolkit();
  StartGraphics();
  bool inRecord = Item >= 1 && Item <= MaxScreenItems;
  if (inRecord) {
    Fields[Item].kind = Kind;
    Fields[Item].text = Text.c_str();
  }
  double value = FieldValue(Fields, Item);
  Require(std::isfinite(value), "a field's value is finite");
  double expected = 0;
  bool converts = inRecord && DecimalValue(Fields[Item].text, expected);
  bool shown = GetPixel(5, 10) == Settings.BarColor && GetPixel(5, 10) != 0;
  if (converts) Require(value == expected, "a number field reads as its decimal number");
  if (!converts) Require(value == 0, "a text that is no number reads as 0");
  Require(shown == (!converts || Kind != NumberField), "the field error shows exactly then");
  if (inRecord) Fields[Item] = ScreenItem{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  Value = in.Real();
  Width = in.Int16();
  Decimals = in.Int16();
  Item = in.Int16();
  Kind = in.Int16();
  Text = in.Rest();
  CheckRealToStr();
  SetDisplayKind(DisplayKind::Vga);
  RunProgram(CheckFieldValue);
  return 0;
}
