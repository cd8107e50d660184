#include "datafile/number.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "gtest/gtest.h"

namespace {

using datafile::NumberStatus;
using datafile::plain_decimal;

constexpr double kUntouched = -7.25;

std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The examples of the header, as they stand there.
TEST(NumberTest, CommentExamples) {
  double v = kUntouched;
  EXPECT_EQ(NumberStatus::kNumber, plain_decimal("-1.5", '.', v));
  EXPECT_EQ(-1.5, v);
  EXPECT_EQ(NumberStatus::kNumber, plain_decimal(".5", '.', v));
  EXPECT_EQ(0.5, v);
  EXPECT_EQ(NumberStatus::kNumber, plain_decimal("3.", '.', v));
  EXPECT_EQ(3.0, v);
  EXPECT_EQ(NumberStatus::kNumber, plain_decimal("1E+03", '.', v));
  EXPECT_EQ(1000.0, v);
  EXPECT_EQ(NumberStatus::kNumber, plain_decimal("1,5", ',', v));
  EXPECT_EQ(1.5, v);
  v = kUntouched;
  EXPECT_EQ(NumberStatus::kOutOfRange, plain_decimal("1e400", '.', v));
  EXPECT_EQ(kUntouched, v);
  EXPECT_EQ(NumberStatus::kNumber, plain_decimal("-1e-400", '.', v));
  EXPECT_EQ(bits(-0.0), bits(v));
}

// Every accepted form gives the nearest double, bit for bit: signs, a mark
// at either end, long digit strings, subnormals, and the two edges of the
// range, where a value too small is a zero of its sign.
TEST(NumberTest, PlainDecimalsReadAsTheNearestDouble) {
  const double largest = std::numeric_limits<double>::max();
  const double tiniest = std::numeric_limits<double>::denorm_min();
  const struct {
    const char* text;
    char mark;
    double value;
  } cases[] = {
      {"0", '.', 0.0},
      {"-0", '.', -0.0},
      {"-0.0e-5", '.', -0.0},
      {"+2", '.', 2.0},
      {"007", '.', 7.0},
      {"-.5E-1", '.', -0.05},
      {"1e-3", '.', 0.001},
      {"1.5e0", '.', 1.5},
      {"0.1000000000000000055511151231257827", '.', 0.1},
      {"0.30000000000000004", '.', 0.30000000000000004},
      {"123456789012345678901234567890", '.', 1.2345678901234568e29},
      {"1.7976931348623157e308", '.', largest},
      {"4.9406564584124654e-324", '.', tiniest},
      {"3e-324", '.', tiniest},
      {"2e-324", '.', 0.0},
      {"-1e-99999999999999999999", '.', -0.0},
      {"0e99999999999", '.', 0.0},
      {"1000e305", '.', 1e308},
      {"0.001e311", '.', 1e308},
      {"0.0001e-320", '.', 0.0},
      {"-,5", ',', -0.5},
      {"3,", ',', 3.0},
      {"1,5e3", ',', 1500.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double v = kUntouched;
    EXPECT_EQ(NumberStatus::kNumber, plain_decimal(c.text, c.mark, v));
    EXPECT_EQ(bits(c.value), bits(v)) << std::hexfloat << v;
  }
}

// What a data file holds besides numbers, and the forms of zarn's own
// free-form values (repeats, exponents without a letter, D exponents),
// leave the value as it was.
TEST(NumberTest, AnythingElseIsNotANumber) {
  const struct {
    const char* text;
    char mark;
  } cases[] = {
      {"", '.'},      {"-", '.'},        {"+", '.'},
      {".", '.'},     {"-.", '.'},       {"e3", '.'},
      {"1e", '.'},    {"1e+", '.'},      {"1e3.5", '.'},
      {"2*10", '.'},  {"5+2", '.'},      {"5-1", '.'},
      {"1d3", '.'},   {"1D3", '.'},      {"2020-01-05", '.'},
      {"nan", '.'},   {"NaN", '.'},      {"inf", '.'},
      {"-inf", '.'},  {"infinity", '.'}, {"0x1p3", '.'},
      {"1.2.3", '.'}, {"1,5", '.'},      {" 1", '.'},
      {"1 ", '.'},    {"\"1\"", '.'},    {"1_000", '.'},
      {"--1", '.'},   {"+-1", '.'},      {"1.5", ','},
      {"1,5,6", ','}, {"12:30", '.'},    {"1e\xC2\xB3", '.'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double v = kUntouched;
    EXPECT_EQ(NumberStatus::kNotANumber, plain_decimal(c.text, c.mark, v));
    EXPECT_EQ(kUntouched, v);
  }
}

// Beyond the largest double on either side, however the digits and the
// exponent share the magnitude.
TEST(NumberTest, MagnitudesBeyondTheLargestDoubleAreOutOfRange) {
  const std::string many_digits = "1" + std::string(400, '0');
  const char* const cases[] = {
      "1e400",     "-1e400",   "1.8e308", "1e99999999999999999999",
      "10000e305", "0.01e311", "-.1e310", many_digits.c_str(),
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    double v = kUntouched;
    EXPECT_EQ(NumberStatus::kOutOfRange, plain_decimal(text, '.', v));
    EXPECT_EQ(kUntouched, v);
  }
}

}  // namespace
