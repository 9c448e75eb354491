// numbers.cpp - the one reading of numbers from outside and their shortest writing.
//
// The text is checked against the decimal grammar here, so that strtod (the program sets
// no locale, so its point is '.') only ever sees a decimal number. std::to_chars writes the
// shortest form where the standard library has it for doubles; where it does not (the web
// page's library), ShortestByPrintf gives the same text.
#include "app/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits from position i on; returns how many, and whether one of them is not 0.
size_t SkipDigits(std::string_view text, size_t& i, bool& nonzero) {
  const size_t start = i;
  for (; i < text.size() && IsDigit(text[i]); ++i) nonzero = nonzero || text[i] != '0';
  return i - start;
}

// [+-] digits [. [digits]] | [+-] . digits, then [eE [+-] digits]; the whole text.
bool IsDecimal(std::string_view text, bool& nonzeroMantissa) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = SkipDigits(text, i, nonzeroMantissa);
  if (i < text.size() && text[i] == '.') {
    ++i;
    digits += SkipDigits(text, i, nonzeroMantissa);
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool ignored = false;
    if (SkipDigits(text, i, ignored) == 0) return false;
  }
  return i == text.size();
}

}  // namespace

bool ParseReal(std::string_view text, double& value) {
  text = Trimmed(text);
  bool nonzero = false;
  if (!IsDecimal(text, nonzero) || text.size() >= 400) return false;
  char copy[400];
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  const double parsed = std::strtod(copy, nullptr);
  // Too large gives an infinity, too small a zero from digits that are not all 0.
  if (std::isinf(parsed) || (parsed == 0 && nonzero)) return false;
  value = parsed;
  return true;
}

bool ParseWhole(std::string_view text, int16_t& value) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+' && text.size() > 1 && IsDigit(text[1]))
    text.remove_prefix(1);
  int parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return false;
  if (parsed < INT16_MIN || parsed > INT16_MAX) return false;
  value = static_cast<int16_t>(parsed);
  return true;
}

// The fewest significant digits that read back to value, as printf's %e writes them, then
// the shorter of the plain and the exponent forms (the plain one on a tie), as to_chars
// chooses.
int ShortestByPrintf(double value, char* out) {
  if (!std::isfinite(value) || value == 0) {
    return std::snprintf(out, ShortestRealLength, "%g", value);
  }
  char scientific[ShortestRealLength];
  int precision = 0;
  for (; precision < 17; ++precision) {
    std::snprintf(scientific, sizeof scientific, "%.*e", precision, value);
    if (std::strtod(scientific, nullptr) == value) break;
  }
  char digits[ShortestRealLength];
  int count = 0;
  const char* p = scientific;
  const bool negative = *p == '-';
  if (negative) ++p;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits[count++] = *p;
  const int exponent = std::atoi(p + 1);
  // The plain form of a whole number shows its exact digits, as to_chars does; it is as
  // long as the shortest digits padded with zeros.
  char plain[ShortestRealLength + 330];
  int length = 0;
  if (exponent >= count - 1) {
    length = std::snprintf(plain, sizeof plain, "%.0f", value);
  } else {
    if (negative) plain[length++] = '-';
    if (exponent < 0) {
      plain[length++] = '0';
      plain[length++] = '.';
      for (int k = -1; k > exponent; --k) plain[length++] = '0';
    }
    for (int k = 0; k < count; ++k) {
      if (exponent >= 0 && k == exponent + 1) plain[length++] = '.';
      plain[length++] = digits[k];
    }
  }
  const int scientificLength = static_cast<int>(std::strlen(scientific));
  if (length <= scientificLength) {
    std::memcpy(out, plain, static_cast<size_t>(length));
    return length;
  }
  std::memcpy(out, scientific, static_cast<size_t>(scientificLength));
  return scientificLength;
}

int FormatShortest(double value, char* out) {
#if defined(__cpp_lib_to_chars)
  const auto result = std::to_chars(out, out + ShortestRealLength, value);
  return static_cast<int>(result.ptr - out);
#else
  return ShortestByPrintf(value, out);
#endif
}
