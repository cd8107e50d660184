#include "figure/ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The mantissa of v in seven digits: "2.500000" for 0.025.
std::string mantissa_of(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6e", v);
  return std::string(text, text + 8);
}

// Whether v is 1, 2, 2.5 or 5 times a power of ten, read from its text.
bool round_step(double v) {
  const std::string mantissa = mantissa_of(v);
  return mantissa == "1.000000" || mantissa == "2.000000" ||
         mantissa == "2.500000" || mantissa == "5.000000";
}

TEST(TicksTest, CommentExamples) {
  EXPECT_EQ((std::vector<double>{0, 2, 4, 6, 8, 10}),
            figure::round_ticks(0, 10));
  EXPECT_EQ((std::vector<double>{-0.25, 0, 0.25, 0.5, 0.75, 1}),
            figure::round_ticks(-0.37, 1.2));
  EXPECT_EQ((std::vector<double>{0, 5, 10, 15}), figure::round_ticks(0, 19));
  EXPECT_EQ(2024.239071, figure::multiple_below(2024.2390715, -6));
  EXPECT_EQ(-8, figure::multiple_below(-7.5, 0));
  EXPECT_EQ(1e45, figure::multiple_below(1e45, 32));
}

// A value that is a multiple but for its rounding is taken as that
// multiple (the double 1e45 lies 7e28 below 10^45, where a floor gives the
// multiple before); one 16 units in its last place below, as the one
// before.
TEST(TicksTest, MultipleBelowTakesTheMultipleThatAValueRoundsFrom) {
  const struct {
    double v;
    int p;
    double below;  // the multiple before
  } cases[] = {{1e45, 36, 9.99999999e44},      {1e46, 37, 9.99999999e45},
               {7e44, 35, 6.999999999e44},     {1e-40, -49, 9.99999999e-41},
               {2024.239072, -6, 2024.239071}, {-1e45, 36, -1.000000001e45},
               {-3e-7, -16, -3.000000001e-7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(c.v, figure::multiple_below(c.v, c.p));
    const double ulp =
        std::nextafter(std::fabs(c.v), HUGE_VAL) - std::fabs(c.v);
    EXPECT_EQ(c.below, figure::multiple_below(c.v - 16 * ulp, c.p));
  }
}

// The multiples of `step` within [lo, hi], with the slack of the ticks'
// own rounding.
long multiples(double lo, double hi, double step) {
  return static_cast<long>(std::floor(hi / step + 1e-9)) -
         static_cast<long>(std::ceil(lo / step - 1e-9)) + 1;
}

// Over ranges of every size, sign and offset: 4 to 8 ticks, a round step,
// equal steps, all within the range, and none beyond that a step would
// still have held; of all the round steps, the one whose count is nearest
// 6, and 2.5 only where no other step comes as near.
TEST(TicksTest, FourToEightRoundTicksWithinTheRange) {
  const double ranges[][2] = {
      {0, 1},        {0, 3.3},          {-1, 1},       {-7.3, -2.1},
      {0, 9.99},     {0.001, 0.0071},   {-3e-6, 4e-6}, {1e6, 3.2e6},
      {-2.5e6, 1e5}, {123.4, 129},      {0.3, 0.31},   {0, 1.9e-6},
      {5, 5.0001},   {-1e-300, 1e-300}, {17, 260},     {0, 7},
      {0, 19}};
  for (auto& r : ranges) {
    double lo = r[0], hi = r[1];
    SCOPED_TRACE(std::to_string(lo) + " " + std::to_string(hi));
    std::vector<double> t = figure::round_ticks(lo, hi);
    ASSERT_GE(t.size(), 4u);
    ASSERT_LE(t.size(), 8u);
    double step = t[1] - t[0];
    EXPECT_TRUE(round_step(step)) << step;
    double slack = 1e-9 * step;
    EXPECT_GE(t.front(), lo - slack);
    EXPECT_LE(t.back(), hi + slack);
    EXPECT_LT(t.front() - step, lo - slack);
    EXPECT_GT(t.back() + step, hi + slack);
    for (std::size_t i = 1; i < t.size(); ++i) {
      EXPECT_NEAR(step, t[i] - t[i - 1], 1e-9 * step);
      // Each a whole multiple of the step.
      double k = t[i] / step;
      EXPECT_NEAR(std::round(k), k, 1e-9 * std::fabs(k) + 1e-9);
    }
    const long miss = std::labs(static_cast<long>(t.size()) - 6);
    const bool quarter = mantissa_of(step) == "2.500000";
    const int top = static_cast<int>(std::floor(std::log10(hi - lo)));
    for (int power = top - 2; power <= top + 1; ++power) {
      for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
        const double other = mantissa * std::pow(10.0, power);
        const long count = multiples(lo, hi, other);
        if (count < 4 || count > 8) continue;
        SCOPED_TRACE(other);
        if (quarter && mantissa != 2.5) {
          EXPECT_LT(miss, std::labs(count - 6));
        } else {
          EXPECT_LE(miss, std::labs(count - 6));
        }
      }
    }
  }
}

TEST(TicksTest, ValuesAreTheNearestDoublesOfTheirDecimals) {
  std::vector<double> t = figure::round_ticks(0, 0.7);
  EXPECT_EQ((std::vector<double>{0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}), t);
  t = figure::round_ticks(-3e-6, 4e-6);
  EXPECT_EQ(-3e-6, t.front());
  EXPECT_EQ(4e-6, t.back());
}

TEST(TicksTest, EmptyAndNonFiniteRanges) {
  EXPECT_EQ((std::vector<double>{3}), figure::round_ticks(3, 3));
  EXPECT_EQ((std::vector<double>{}), figure::round_ticks(0, INFINITY));
  EXPECT_EQ((std::vector<double>{}), figure::round_ticks(NAN, 1));
  EXPECT_EQ((std::vector<double>{1e15, 1e15 + 1}),
            figure::round_ticks(1e15, 1e15 + 1));
  EXPECT_EQ((std::vector<double>{0, 1e-305}), figure::round_ticks(0, 1e-305));
  EXPECT_EQ((std::vector<double>{-1e308, 1e308}),
            figure::round_ticks(-1e308, 1e308));
}

TEST(TicksTest, ParsesTicksGivenByHand) {
  figure::TickList l = figure::parse_ticks("0,0.5,1");
  EXPECT_EQ("", l.error);
  EXPECT_EQ((std::vector<double>{0, 0.5, 1}), l.values);
  EXPECT_EQ((std::vector<double>{-2e-6}), figure::parse_ticks("-2e-6").values);
  struct Case {
    const char* text;
    const char* error;
  } bad[] = {{"1,,2", "empty item 2 in '1,,2'"},
             {"", "empty item 1 in ''"},
             {"1,", "empty item 2 in '1,'"},
             {"1,x", "'x' in '1,x' is not a number or a date"},
             {"nan", "'nan' in 'nan' is not a number or a date"},
             {"1e999", "'1e999' in '1e999' is not a number or a date"},
             {"1 ,2", "'1 ' in '1 ,2' is not a number or a date"}};
  for (const Case& c : bad) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.error, figure::parse_ticks(c.text).error);
  }
}

}  // namespace
