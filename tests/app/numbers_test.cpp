// Numbers from outside: the one decimal rule for reals and whole numbers, and the shortest
// text that reads back to the same double, by to_chars and by the printf form used where
// to_chars cannot write doubles.
#include "app/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

// Range is checked at both ends: 1e400 overflows and 1e-400 would sink to zero, so both are
// refused, while 0e-999 is a true zero and the denormal 1e-310 still counts as a number.
TEST(Numbers, RealsAreDecimalWithSpacesAroundAndWithinTheRangeOfADouble) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"0.14", true, 0.14}, {" 5", true, 5},           {"5 ", true, 5},
      {"\t-3\t", true, -3}, {"+2.5e-3", true, 2.5e-3}, {".5", true, 0.5},
      {"5.", true, 5},      {"1E3", true, 1000},       {"-0", true, -0.0},
      {"0e-999", true, 0},  {"1e-310", true, 1e-310},  {"1e308", true, 1e308},
      {"", false, 0},       {"  ", false, 0},          {"0x10", false, 0},
      {"inf", false, 0},    {"-infinity", false, 0},   {"nan", false, 0},
      {"1e400", false, 0},  {"-1e400", false, 0},      {"1e-400", false, 0},
      {"1e", false, 0},     {".", false, 0},           {"+-1", false, 0},
      {"1,5", false, 0},    {"1 5", false, 0},         {"abc", false, 0},
      {"5kg", false, 0},    {"--5", false, 0},         {"1e5.5", false, 0},
      {"1e+3", true, 1000}, {"-2.5E+2", true, -250},   {"1e+", false, 0},
      {"1e+-3", false, 0},  {"1e-+3", false, 0},       {"e+3", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // No row expects 99, so finding it after a refusal shows that ParseReal left the caller's
    // variable untouched.
    double value = 99;
    EXPECT_EQ(c.ok, ParseReal(c.text, value));
    if (c.ok) {
      EXPECT_EQ(c.value, value);
      // -0.0 == 0.0 holds, so the comparison above cannot tell a lost minus sign in "-0"; the sign
      // bit can.
      EXPECT_EQ(std::signbit(c.value), std::signbit(value));
    } else {
      EXPECT_EQ(99, value);
    }
  }
}

// A text of 399 characters is read, spaces around it apart; one of 400 is refused.
TEST(Numbers, RealsUpTo399Characters) {
  // 2 + 396 + 1 characters make 399. The closing 5 lies far below the precision of a double, so
  // the text reads as exactly 2.
  const std::string longest = "2." + std::string(396, '0') + "5";
  ASSERT_EQ(longest.size(), 399u);
  double value = 0;
  EXPECT_TRUE(ParseReal(longest, value));
  EXPECT_EQ(value, 2);
  EXPECT_TRUE(ParseReal("  " + longest + "\t", value));
  EXPECT_FALSE(ParseReal(longest + "0", value));
  // The sign counts towards the length: 1 + 399 is 400, one too many.
  EXPECT_FALSE(ParseReal("-" + longest, value));
  // Leading zeros count too, but do not change the value: 398 of them and the 7 just fit.
  EXPECT_TRUE(ParseReal(std::string(398, '0') + "7", value));
  EXPECT_EQ(value, 7);
}

TEST(Numbers, WholeNumbersAreDecimalAndFitSixteenBits) {
  const struct {
    const char* text;
    bool ok;
    int16_t value;
  } cases[] = {
      {"3", true, 3},       {" 32767 ", true, 32767},  {"-32768", true, -32768},
      {"+4", true, 4},      {"007", true, 7},          {"32768", false, 0},
      {"-32769", false, 0}, {"99999999999", false, 0}, {"2.5", false, 0},
      {"1e3", false, 0},    {"0x10", false, 0},        {"", false, 0},
      {"+", false, 0},      {"+-1", false, 0},         {"3 4", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int16_t value = 99;
    EXPECT_EQ(c.ok, ParseWhole(c.text, value));
    // One check serves both outcomes: an accepted text gives its value, a refused one leaves the
    // 99 set above.
    EXPECT_EQ(c.ok ? c.value : 99, value);
  }
}

std::string Shortest(double value) {
  char text[ShortestRealLength];
  // The text is cut by the returned length, so no terminating zero is relied on.
  return std::string(text, static_cast<size_t>(FormatShortest(value, text)));
}

TEST(Numbers, ShortestFormReadsBackExactly) {
  EXPECT_EQ("0.05", Shortest(0.05));
  EXPECT_EQ("40", Shortest(40));
  EXPECT_EQ("-9.8", Shortest(-9.8));
  EXPECT_EQ("1e+300", Shortest(1e300));
  EXPECT_EQ("-0", Shortest(-0.0));
  EXPECT_EQ("5e-324", Shortest(5e-324));
  // The sum is not the double nearest to 0.3, so it takes all 17 digits to read back as itself.
  EXPECT_EQ("0.30000000000000004", Shortest(0.1 + 0.2));
}

// The printf form is what the web page writes; it must give to_chars' text exactly, in
// the plain form and the exponent form, for whole numbers beyond 2^53 and for denormals.
TEST(Numbers, PrintfFormGivesTheTextOfToChars) {
  // The fixed seed gives the same values on each run, so a mismatch can be repeated.
  std::mt19937_64 random(14);
  auto check = [](double value) {
    char expected[ShortestRealLength];
    char actual[ShortestRealLength];
    const auto end = std::to_chars(expected, expected + sizeof expected, value).ptr;
    const int length = ShortestByPrintf(value, actual);
    // ASSERT_EQ returns from the lambda only; the loops below go on to the next value.
    ASSERT_EQ(std::string(expected, end), std::string(actual, static_cast<size_t>(length)))
        << "%.17g of the value: " << value;
  };
  // 1e22 is the last power of ten that a double holds exactly; 1e23 is already rounded.
  for (double value : {0.0, -0.0, 40.0, 0.05, 1e21, 1e22, 1e23, 123456789012345678.0, 1e-7, 5e-324,
                       1.7976931348623157e308, 100000.0, 0.0001})
    check(value);
  for (int i = 0; i < 200000; ++i) {
    const uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    // Random bits reach all exponents and both signs, but also infinities and NaNs, which are
    // skipped.
    if (std::isfinite(value)) check(value);
    // The top 53 bits scaled by 2^-53 give a fraction in [0, 1), then a power of ten from -30 to
    // 29 spreads the sizes.
    const double scaled = std::ldexp(static_cast<double>(random() >> 11), -53) *
                          std::pow(10.0, static_cast<int>(random() % 60) - 30);
    check(scaled);
    // Rounding to three decimals adds values with short texts, which random bits hardly ever give.
    check(std::round(scaled * 1000) / 1000);
  }
}

}  // namespace
