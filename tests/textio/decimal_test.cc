#include "textio/decimal.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "gtest/gtest.h"
#include "test_random.h"

namespace {

using textio::decimal_value;

std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// What the standard conversion makes of the same number.
double reference(bool minus, const std::string& digits, long long exponent) {
  std::string text = (minus ? "-" : "") + (digits.empty() ? "0" : digits) +
                     "e" + std::to_string(exponent);
  return std::strtod(text.c_str(), nullptr);
}

void expect_same_as_reference(bool minus, const std::string& digits,
                              long long exponent) {
  const double got = decimal_value(minus, digits.data(),
                                   static_cast<int>(digits.size()), exponent);
  const double want = reference(minus, digits, exponent);
  ASSERT_EQ(bits(want), bits(got))
      << (minus ? "-" : "") << digits << "e" << exponent << ": got "
      << std::hexfloat << got << ", want " << want;
}

TEST(DecimalTest, CommentExamples) {
  EXPECT_EQ(0.015, decimal_value(false, "15", 2, -3));
  EXPECT_EQ(-25.0, decimal_value(true, "25", 2, 0));
  EXPECT_EQ(0.0, decimal_value(false, "", 0, 7));
  EXPECT_FALSE(std::signbit(decimal_value(false, "", 0, 7)));
  EXPECT_TRUE(std::signbit(decimal_value(true, "", 0, -7)));
  EXPECT_EQ(std::numeric_limits<double>::infinity(),
            decimal_value(false, "1", 1, 400));
  EXPECT_EQ(0.015, textio::scaled_exactly(false, 15, -3));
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

// Random digit strings of 1 to 20 digits (the exact path and beyond) with
// exponents mostly around the exact range and sometimes far outside it.
TEST(DecimalTest, RandomNumbersMatchTheStandardConversion) {
  testing_support::TestRandom random(0x2545f4914f6cdd1du);
  auto next = [&random](std::size_t bound) { return random.below(bound); };
  for (int r = 0; r < 400000; ++r) {
    std::string digits(static_cast<std::size_t>(1 + next(20)), '0');
    for (char& d : digits) d = static_cast<char>('0' + next(10));
    if (next(4) == 0) digits[0] = static_cast<char>('1' + next(9));
    long long exponent = next(8) == 0 ? static_cast<long long>(next(801)) - 400
                                      : static_cast<long long>(next(61)) - 30;
    expect_same_as_reference(next(2) == 0, digits, exponent);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
