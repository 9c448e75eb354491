// numbers.h - numbers read from and written for the outside world: command-line values and
// the CSV tables. One rule everywhere: spaces and tabs around the number are allowed, the
// number is decimal (no hex, no inf or nan, an optional sign), and a number too small or
// too large for a double is refused rather than read as 0 or infinity.
//
// Depends on the standard library only. Performs no allocation.
#pragma once

#include <cstdint>
#include <string_view>

// A decimal real such as "0.14", "-3", "+2.5e-3", ".5"; false for anything else, and for
// a nonzero value that a double cannot hold (1e400, 1e-400), and for a text of 400
// characters or more. value changes only on true.
bool ParseReal(std::string_view text, double& value);

// A whole decimal number from -32768 to 32767; false for anything else ("2.5", "1e3").
bool ParseWhole(std::string_view text, int16_t& value);

// The shortest text that reads back to the same double ("0.05", "1e+300", "-0"); out must
// hold ShortestRealLength characters. Returns the length written, without a terminator.
constexpr int ShortestRealLength = 32;
int FormatShortest(double value, char* out);

// The same text as FormatShortest, written with printf and strtod alone: what FormatShortest
// uses where the standard library cannot write doubles with to_chars.
int ShortestByPrintf(double value, char* out);
