/*
 * Checks the conversions that write an integer, a fixed-point number or a number with an exponent
 * into a character field of exactly w characters. Three thin wrappers, one for each conversion,
 * pass it to a shared helper that lends it a guarded buffer and hands back the field as a string.
 * The tests compare that string with literal text, mostly from tables of cases, so padding,
 * rounding, signs and the asterisks of a value that does not fit are all compared character by
 * character.
 */
#include "textio/fields.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "gtest/gtest.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// The w characters a conversion fills, as a string. The guard bytes around
// the field catch a conversion that writes outside it.
template <typename Fill>
std::string field(int w, Fill fill) {
  // One '#' stands on each side of the field, so even a terminating NUL written after the w
  // characters changes the last guard. A position the conversion leaves unwritten stays '#' and
  // shows up in the comparison.
  std::string s(static_cast<std::size_t>(w) + 2, '#');
  fill(&s[1]);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
  // return a string.
  EXPECT_EQ('#', s.front());
  EXPECT_EQ('#', s.back());
  return s.substr(1, static_cast<std::size_t>(w));
}

// A value in full for traces.
std::string show(double x) {
  // Seventeen significant digits tell any two doubles apart; the longest such text, like
  // -1.7976931348623157e+308, has 24 characters and leaves room for the NUL.
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

std::string integer(std::int32_t v, int w) {
  return field(w, [&](char* f) { textio::integer(v, w, f); });
}

std::string fixed(double x, int w, int d) {
  return field(w, [&](char* f) { textio::fixed(x, w, d, f); });
}

std::string exponent(double x, int w, int d) {
  return field(w, [&](char* f) { textio::exponent(x, w, d, f); });
}

TEST(FieldsTest, HeaderCommentExamples) {
  EXPECT_EQ("      -5", integer(-5, 8));
  EXPECT_EQ("12345678", integer(12345678, 8));
  // The sign counts towards the width: nine characters are needed and eight are there, so the
  // whole field turns to asterisks.
  EXPECT_EQ("********", integer(-12345678, 8));
  EXPECT_EQ(" 3", integer(3, 2));
  // The sign is decided after rounding: -0.04 becomes zero at one decimal and prints without a
  // minus.
  EXPECT_EQ("     0.0", fixed(-0.04, 8, 1));
  EXPECT_EQ("********", fixed(1234567.8, 8, 1));
  // Not a tie: the double nearest 0.55 lies slightly above it, so it rounds away from zero.
  EXPECT_EQ("    -0.6", fixed(-0.55, 8, 1));
  EXPECT_EQ("-.5", fixed(-0.5, 3, 1));
  EXPECT_EQ("    -inf", fixed(-HUGE_VAL, 8, 1));
  EXPECT_EQ("  -1.234568E+04", exponent(-12345.678, 15, 6));
  // A three-digit exponent takes the place of the letter E, which keeps the exponent part four
  // characters wide.
  EXPECT_EQ("   1.000000+100", exponent(1.0e100, 15, 6));
  EXPECT_EQ("*********", exponent(-1.5, 9, 3));
  EXPECT_EQ("            NAN", exponent(kNan, 15, 6));
}

// INT32_MIN has no positive counterpart in 32 bits, so its digits cannot come from a plain
// negation in that type.
TEST(FieldsTest, IntegerField) {
  struct Case {
    std::int32_t v;
    int w;
    const char* text;
  } cases[] = {
      {0, 8, "       0"},
      {-5, 8, "      -5"},
      {2001, 8, "    2001"},
      {12345678, 8, "12345678"},
      {-12345678, 8, "********"},
      {-99999, 6, "-99999"},
      {1000000, 6, "******"},
      {3, 2, " 3"},
      {100, 2, "**"},
      {INT32_MIN, 11, "-2147483648"},
      {INT32_MIN, 10, "**********"},
      {INT32_MAX, 10, "2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.v) + " in I" + std::to_string(c.w));
    EXPECT_EQ(c.text, integer(c.v, c.w));
  }
}

TEST(FieldsTest, FixedField) {
  struct Case {
    double x;
    int w, d;
    // Null where the text is too long to spell out; the loop then checks parts of it.
    const char* text;
  } cases[] = {
      {0.5, 8, 1, "     0.5"},
      {-0.5, 8, 1, "    -0.5"},
      {0.04, 8, 1, "     0.0"},
      {-0.04, 8, 1, "     0.0"},
      {-0.0, 8, 1, "     0.0"},
      {0.96, 8, 1, "     1.0"},
      {-0.55, 8, 1, "    -0.6"},
      // Exact ties go to the even digit.
      {0.25, 8, 1, "     0.2"},
      {-0.75, 8, 1, "    -0.8"},
      {2.5, 8, 0, "      2."},
      {123456.7, 8, 1, "123456.7"},
      {-12345.67, 8, 1, "-12345.7"},
      {99999.96, 8, 1, "100000.0"},
      {-123456.7, 8, 1, "********"},
      {1234567.8, 8, 1, "********"},
      {1.0, 9, 2, "     1.00"},
      {-180.0, 9, 2, "  -180.00"},
      {-0.004, 9, 2, "     0.00"},
      {-0.005001, 9, 2, "    -0.01"},
      {-123456.78, 9, 2, "*********"},
      {3.14159265, 10, 4, "    3.1416"},
      {-1.23456, 10, 4, "   -1.2346"},
      {-0.00004, 10, 4, "    0.0000"},
      {99999.99994, 10, 4, "99999.9999"},
      {-9999.99996, 10, 4, "**********"},
      {123456.0, 10, 4, "**********"},
      // Either side of 2^32 ten-thousandths: the digits need 64 bits.
      {429496.7295, 12, 4, " 429496.7295"},
      {429496.7296, 12, 4, " 429496.7296"},
      {-4294967296.0, 12, 0, "-4294967296."},
      // The leading 0 goes only when that alone makes the text fit.
      {0.5, 3, 1, "0.5"},
      {0.5, 2, 1, ".5"},
      {-0.5, 3, 1, "-.5"},
      {-0.5, 2, 1, "**"},
      {1.5, 2, 1, "**"},
      {-0.04, 2, 1, ".0"},
      {0.25, 1, 0, "."},
      // No decimals: the point stays.
      {3.0, 4, 0, "  3."},
      {-7.0, 2, 0, "**"},
      // The largest double has 309 digits before the point.
      {1.7976931348623157e308, 310, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.x) + " in F" + std::to_string(c.w) + "." +
                 std::to_string(c.d));
    std::string text = fixed(c.x, c.w, c.d);
    if (c.text) {
      EXPECT_EQ(c.text, text);
    } else {
      // 309 digits and the point fill the 310 characters exactly, so the first digit must be at
      // offset 0, with no padding.
      EXPECT_EQ("17976931348623157", text.substr(0, 17));
      EXPECT_EQ('.', text.back());
    }
  }
}

// Rounding can carry into the exponent and change its form: 9.99999996e99 at six decimals becomes
// 1.000000 with exponent 100, which drops the E.
TEST(FieldsTest, ExponentFieldUnderScaleFactorOne) {
  struct Case {
    double x;
    int w, d;
    const char* text;
  } cases[] = {
      {0.0, 15, 6, "   0.000000E+00"},
      {-0.0, 15, 6, "   0.000000E+00"},
      {1.0, 15, 6, "   1.000000E+00"},
      {-12345.678, 15, 6, "  -1.234568E+04"},
      {0.001234, 15, 6, "   1.234000E-03"},
      {9.9999999, 15, 6, "   1.000000E+01"},
      {1.0e25, 15, 6, "   1.000000E+25"},
      {-1.0e25, 15, 6, "  -1.000000E+25"},
      {1.0e99, 15, 6, "   1.000000E+99"},
      {1.0e-99, 15, 6, "   1.000000E-99"},
      {1.0e100, 15, 6, "   1.000000+100"},
      {1.0e-100, 15, 6, "   1.000000-100"},
      {9.99999996e99, 15, 6, "   1.000000+100"},
      {-1.7976931348623157e308, 15, 6, "  -1.797693+308"},
      {4.9406564584124654e-324, 15, 6, "   4.940656-324"},
      {1.5, 10, 3, " 1.500E+00"},
      {1.5, 9, 3, "1.500E+00"},
      {-1.5, 10, 3, "-1.500E+00"},
      {-1.5, 9, 3, "*********"},
      {1.5, 8, 3, "********"},
      {26.0, 6, 0, "3.E+01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.x) + " in E" + std::to_string(c.w) + "." +
                 std::to_string(c.d));
    EXPECT_EQ(c.text, exponent(c.x, c.w, c.d));
  }
}

TEST(FieldsTest, ValuesThatAreNotFinite) {
  // A not-a-number with its sign bit set still prints without a sign.
  const double negative_nan = -kNan;
  // Without the sign bit, the negative_nan cases below would only repeat the kNan ones.
  ASSERT_TRUE(std::signbit(negative_nan));
  EXPECT_EQ("     inf", fixed(kInf, 8, 1));
  EXPECT_EQ("    -inf", fixed(-kInf, 8, 1));
  EXPECT_EQ("     nan", fixed(kNan, 8, 1));
  EXPECT_EQ("     nan", fixed(negative_nan, 8, 1));
  EXPECT_EQ("inf", fixed(kInf, 3, 1));
  // The sign is not dropped to make room: -inf needs four characters.
  EXPECT_EQ("***", fixed(-kInf, 3, 1));
  EXPECT_EQ("**", fixed(kNan, 2, 0));
  // The exponent form writes these words in capitals, the fixed form in small letters.
  EXPECT_EQ("            INF", exponent(kInf, 15, 6));
  EXPECT_EQ("           -INF", exponent(-kInf, 15, 6));
  EXPECT_EQ("            NAN", exponent(negative_nan, 15, 6));
  EXPECT_EQ("***", exponent(-kInf, 3, 1));
}

}  // namespace
