#include "textio/decimal.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "double_bits.h"
#include "gtest/gtest.h"
#include "test_random.h"

namespace {

using textio::decimal_value;
using textio::DecimalNumber;

using testing_support::bits;

// The number ±whole.fraction × 10^exponent as the scan hands it over; its
// text, "-whole.fraction e exponent", is kept in `text`, and given as its
// standard text when `standard`.
DecimalNumber number(bool minus, const std::string& whole,
                     const std::string& fraction, long long exponent,
                     bool standard, std::string& text) {
  DecimalNumber n;
  n.minus = minus;
  n.whole = whole;
  n.fraction = fraction;
  n.exponent = exponent;
  for (char c : whole + fraction) {
    n.digits = n.digits * 10 + static_cast<std::uint64_t>(c - '0');
  }
  text = (minus ? "-" : "") + whole + "." + fraction +
         (whole.empty() && fraction.empty() ? "0" : "") + "e" +
         std::to_string(exponent);
  if (standard) n.standard_text = text;
  return n;
}

// Both ways of handing the number over (with its standard text and
// without) against the standard conversion of its text.
void expect_same_as_reference(bool minus, const std::string& whole,
                              const std::string& fraction, long long exponent) {
  for (bool standard : {false, true}) {
    std::string text;
    const DecimalNumber n =
        number(minus, whole, fraction, exponent, standard, text);
    const double got = decimal_value(n);
    const double want = std::strtod(text.c_str(), nullptr);
    ASSERT_EQ(bits(want), bits(got))
        << text << (standard ? " as its text" : "") << ": got " << std::hexfloat
        << got << ", want " << want;
  }
}

void expect_same_as_reference(bool minus, const std::string& digits,
                              long long exponent) {
  expect_same_as_reference(minus, digits, "", exponent);
}

TEST(DecimalTest, CommentExamples) {
  std::string text;
  EXPECT_EQ(0.015, decimal_value(number(false, "1", "5", -2, false, text)));
  EXPECT_EQ(-25.0, decimal_value(number(true, "25", "", 0, false, text)));
  EXPECT_EQ(0.0, decimal_value(number(false, "", "", 7, false, text)));
  EXPECT_FALSE(
      std::signbit(decimal_value(number(false, "", "", 7, false, text))));
  EXPECT_TRUE(
      std::signbit(decimal_value(number(true, "", "", -7, false, text))));
  EXPECT_EQ(std::numeric_limits<double>::infinity(),
            decimal_value(number(false, "1", "", 400, false, text)));
}

// The limits of the exact path (15 digits, exponents of magnitude 22) and
// just beyond them, halfway cases, the ends of the range of a double.
TEST(DecimalTest, EdgeCasesMatchTheStandardConversion) {
  const struct {
    const char* digits;
    long long exponent;
  } cases[] = {
      {"0", 0},
      {"0", 300},
      {"000", -5},
      {"1", 22},
      {"1", 23},
      {"1", -22},
      {"1", -23},
      {"3", -22},
      {"3", -23},
      {"7", 22},
      {"123456789012345", 22},
      {"123456789012345", -22},
      {"123456789012345", 23},
      {"999999999999999", 0},
      {"999999999999999", 22},
      {"999999999999999", -22},
      {"9007199254740993", 0},     // 2^53 + 1: a halfway case, 16 digits
      {"9007199254740992", 0},     // 2^53
      {"1234567890123456", -5},    // 16 digits
      {"12345678901234567", 3},    // 17 digits
      {"17976931348623157", 292},  // the largest double
      {"17976931348623158", 292},
      {"17976931348623159", 292},   // rounds to infinity
      {"22250738585072014", -324},  // the smallest normal
      {"22250738585072011", -324},
      {"49406564584124654", -340},  // the smallest subnormal
      {"24703282292062327", -340},  // just below half of it: zero
      {"24703282292062328", -340},  // just above: the smallest subnormal
      {"5", -324},
      {"1", -400},
      {"1", 400},
      {"4503599627370497", -1},  // exact half: ties to even
      {"11", -1},
      {"1", 0},
      {"2", -1},
  };
  for (const auto& c : cases) {
    for (bool minus : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << minus << c.digits << "e" << c.exponent);
      expect_same_as_reference(minus, c.digits, c.exponent);
    }
  }
}

// Random digit strings of 1 to 40 digits (the exact path and beyond), the
// point anywhere among them, with exponents mostly around the exact range
// and sometimes far outside it.
TEST(DecimalTest, RandomNumbersMatchTheStandardConversion) {
  testing_support::TestRandom random(0x2545f4914f6cdd1du);
  auto next = [&random](std::size_t bound) { return random.below(bound); };
  for (int r = 0; r < 200000; ++r) {
    std::string digits(1 + next(next(4) == 0 ? 40 : 20), '0');
    for (char& d : digits) d = static_cast<char>('0' + next(10));
    if (next(4) == 0) digits[0] = static_cast<char>('1' + next(9));
    const std::size_t point =
        next(4) == 0 ? next(digits.size() + 1) : digits.size();
    long long exponent = next(8) == 0 ? static_cast<long long>(next(801)) - 400
                                      : static_cast<long long>(next(61)) - 30;
    expect_same_as_reference(next(2) == 0, digits.substr(0, point),
                             digits.substr(point), exponent);
    if (HasFatalFailure()) return;
  }
}

// Up to 19 digits are converted in a wider type where there is one, whose
// rounding is not sure within a unit of a halfway point between two
// doubles: halfway points of 16 to 19 digits, exact, and the halfway
// points above random doubles written to 19 digits, within about a unit
// of the wider type of them, some closer.
TEST(DecimalTest, HalfwayPointsMatchTheStandardConversion) {
  for (int shift = 0; shift <= 10; ++shift) {
    // 2^53 + 1 is halfway between 2^53 and 2^53 + 2.
    const std::uint64_t halfway = ((std::uint64_t{1} << 53) + 1) << shift;
    for (std::uint64_t m : {halfway - 1, halfway, halfway + 1}) {
      const std::string digits = std::to_string(m);
      SCOPED_TRACE(digits);
      expect_same_as_reference(false, digits, 0);
      expect_same_as_reference(true, digits.substr(0, 1), digits.substr(1),
                               static_cast<long long>(digits.size()) - 1);
      if (HasFatalFailure()) return;
    }
  }
  testing_support::TestRandom random(0x9e3779b97f4a7c15u);
  for (int r = 0; r < 20000; ++r) {
    const double d = std::ldexp(
        static_cast<double>(random.next() >> 11 | std::uint64_t{1} << 52),
        static_cast<int>(random.below(150)) - 82);
    const long double halfway =
        d + (static_cast<long double>(std::nextafter(d, HUGE_VAL)) - d) / 2;
    char text[40];
    std::snprintf(text, sizeof text, "%.18Le", halfway);
    const std::string t(text);
    const std::size_t e = t.find('e');
    expect_same_as_reference(false, t.substr(0, 1), t.substr(2, e - 2),
                             std::stoll(t.substr(e + 1)));
    if (HasFatalFailure()) return;
  }
}

// Digits after the point, and leading zeros on either side of it, which
// carry no weight.
TEST(DecimalTest, FractionsMatchTheStandardConversion) {
  const struct {
    const char* whole;
    const char* fraction;
    long long exponent;
  } cases[] = {
      {"", "5", 0},
      {"0", "015", 0},
      {"000", "000", 5},
      {"", "0000000000000000000000001", 0},
      {"00000000000000000000", "1", -5},
      {"12345", "6789012345678", 3},
      {"9007199254740992", "5", 0},  // halfway between 2^53 and 2^53 + 2
      {"1", "7976931348623157", 308},
      {"", "24703282292062328", -323},
      {"123", "", -400},
  };
  for (const auto& c : cases) {
    for (bool minus : {false, true}) {
      SCOPED_TRACE(testing::Message() << minus << c.whole << "." << c.fraction
                                      << "e" << c.exponent);
      expect_same_as_reference(minus, c.whole, c.fraction, c.exponent);
    }
  }
}

}  // namespace
