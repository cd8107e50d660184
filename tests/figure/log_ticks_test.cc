#include "figure/log_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// log10 as the library computes it when the program runs: a constant's
// log10 the compiler works out itself may differ in the last bit.
double log10_of(double v) {
  volatile double at = v;
  return std::log10(at);
}

std::vector<std::string> powers_text(int first, int last, int step) {
  std::vector<std::string> texts;
  for (int k = first; k <= last; k += step) {
    texts.push_back("$10^{" + std::to_string(k) + "}$");
  }
  return texts;
}

TEST(LogTicksTest, CommentExamples) {
  const figure::LogTicks six = figure::log_ticks(-3, 3);
  EXPECT_EQ((std::vector<double>{-3, -2, -1, 0, 1, 2, 3}), six.major);
  EXPECT_EQ(powers_text(-3, 3, 1), six.numbers.texts);
  EXPECT_EQ("", six.numbers.factor);
  ASSERT_EQ(6u * 8u, six.minor.size());
  EXPECT_EQ(-3 + log10_of(2.0), six.minor.front());
  EXPECT_EQ(2 + log10_of(9.0), six.minor.back());

  const figure::LogTicks forty = figure::log_ticks(-20, 20);
  EXPECT_EQ((std::vector<double>{-20, -10, 0, 10, 20}), forty.major);
  EXPECT_TRUE(forty.minor.empty());

  const figure::LogTicks narrow =
      figure::log_ticks(log10_of(3.0), log10_of(70.0));
  EXPECT_EQ((std::vector<double>{log10_of(5.0), 1, 1 + log10_of(2.0),
                                 1 + log10_of(5.0)}),
            narrow.major);
  EXPECT_EQ((std::vector<std::string>{"$5$", "$10$", "$20$", "$50$"}),
            narrow.numbers.texts);

  const figure::LogTicks hand = figure::log_hand_ticks({0.01, 1, 100});
  EXPECT_EQ((std::vector<double>{-2, 0, 2}), hand.major);
  EXPECT_EQ((std::vector<std::string>{"$10^{-2}$", "$10^{0}$", "$10^{2}$"}),
            hand.numbers.texts);
  EXPECT_EQ((std::vector<std::string>{"$1$", "$2$", "$5$"}),
            figure::log_hand_ticks({1, 2, 5}).numbers.texts);
}

// Over spans of a decade to the doubles' whole range: every power of ten
// where they span up to 8 decades, a step of 2, 5, 10, 20, ... beyond that
// leaves at most 8 (the first such step), each a multiple of its step, all
// within the range and none left out that the step would hold; minor ticks
// at every 2..9 times a power within the range exactly where the powers
// span at most 6 decades, whatever the range reaches past them.
TEST(LogTicksTest, PowersOfTenAndTheirMultiplesWithinTheRange) {
  const double ranges[][2] = {{-3, 3},        {-3.3, 3.3},   {0, 1},
                              {0.5, 2.1},     {-0.2, 5.8},   {-3, 5},
                              {-3, 5.5},      {-12, 0},      {-4.5, 4.6},
                              {-30.2, 3.1},   {-100, 100},   {-323.3, 308.2},
                              {250.5, 300.1}, {-6.01, 0.01}, {-7.01, 0.01},
                              {-3.3, 4.1},    {-4.4, 4.4}};
  for (const auto& r : ranges) {
    const double lo = r[0], hi = r[1];
    SCOPED_TRACE(std::to_string(lo) + " to " + std::to_string(hi));
    const figure::LogTicks t = figure::log_ticks(lo, hi);
    ASSERT_GE(t.major.size(), 2u);
    ASSERT_EQ(t.major.size(), t.numbers.texts.size());
    const int first = static_cast<int>(t.major.front());
    const int step =
        t.major.size() > 1 ? static_cast<int>(t.major[1] - t.major[0]) : 1;
    EXPECT_EQ(powers_text(first, static_cast<int>(t.major.back()), step),
              t.numbers.texts);
    EXPECT_GE(t.major.front(), lo - 1e-9);
    EXPECT_LE(t.major.back(), hi + 1e-9);
    EXPECT_LT(t.major.front() - step, lo);
    EXPECT_GT(t.major.back() + step, hi);
    EXPECT_EQ(0, first % step);
    const double decades = std::floor(hi) - std::ceil(lo);
    if (decades <= 8) {
      EXPECT_EQ(1, step);
    } else {
      EXPECT_LE(t.major.size(), 8u);
      // The step before this one in 1, 2, 5, 10, 20, ... leaves more.
      const int steps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500};
      int before = 0;
      for (int i = 1; i < 9; ++i) {
        if (steps[i] == step) before = steps[i - 1];
      }
      ASSERT_GT(before, 0);
      int more = 0;
      for (int k = static_cast<int>(std::ceil(lo)); k <= hi; ++k) {
        more += k % before == 0 ? 1 : 0;
      }
      EXPECT_GT(more, 8);
    }
    std::vector<double> want;
    if (decades <= 6) {
      for (int k = static_cast<int>(std::floor(lo)); k <= hi; ++k) {
        for (int m = 2; m <= 9; ++m) {
          const double place = k + log10_of(static_cast<double>(m));
          if (place >= lo && place <= hi) want.push_back(place);
        }
      }
    }
    EXPECT_EQ(want, t.minor);
  }
}

// An axis of fewer than two powers of ten: its 1, 2 and 5 multiples where
// there are two of them, the ticks of its values where not; an empty or
// infinite range has none.
TEST(LogTicksTest, NarrowAxesAndRangesWithoutTicks) {
  const figure::LogTicks near_one =
      figure::log_ticks(log10_of(1.01), log10_of(1.09));
  ASSERT_GE(near_one.major.size(), 4u);
  EXPECT_EQ("$1.02$", near_one.numbers.texts.front());
  EXPECT_EQ(log10_of(1.02), near_one.major.front());
  EXPECT_TRUE(near_one.minor.empty());

  const figure::LogTicks small =
      figure::log_ticks(log10_of(0.0015), log10_of(0.03));
  EXPECT_EQ(
      (std::vector<std::string>{"$0.002$", "$0.005$", "$0.010$", "$0.020$"}),
      small.numbers.texts);
  EXPECT_EQ((std::vector<double>{-3 + log10_of(3.0), -3 + log10_of(4.0),
                                 -3 + log10_of(6.0), -3 + log10_of(7.0),
                                 -3 + log10_of(8.0), -3 + log10_of(9.0),
                                 -2 + log10_of(3.0)}),
            small.minor);

  EXPECT_TRUE(figure::log_ticks(2, 2).major.empty());
  EXPECT_TRUE(figure::log_ticks(3, 2).major.empty());
  EXPECT_TRUE(figure::log_ticks(0, HUGE_VAL).major.empty());
  EXPECT_TRUE(figure::log_ticks(-1e300, 1e300).major.empty());
  EXPECT_TRUE(figure::log_ticks(NAN, 1).major.empty());
  // About the least doubles, and below them (where 10^lo is 0): ticks of
  // values above 0 only.
  for (const double lo : {-323.3, -399.0}) {
    for (double place : figure::log_ticks(lo, lo + 0.4).major) {
      EXPECT_TRUE(std::isfinite(place)) << lo;
    }
  }
}

// Hand ticks: powers of ten at their exact power (1e-300 and 1e300, whose
// log10 a library may round), anything else at its log and as a number.
TEST(LogTicksTest, HandTicksArePlacedAtTheirLogs) {
  const figure::LogTicks far = figure::log_hand_ticks({1e-300, 1e300});
  EXPECT_EQ((std::vector<double>{-300, 300}), far.major);
  EXPECT_EQ((std::vector<std::string>{"$10^{-300}$", "$10^{300}$"}),
            far.numbers.texts);
  const figure::LogTicks mixed = figure::log_hand_ticks({0.5, 10, 300});
  EXPECT_EQ(
      (std::vector<double>{log10_of(0.5), log10_of(10.0), log10_of(300.0)}),
      mixed.major);
  EXPECT_EQ((std::vector<std::string>{"$0.5$", "$10.0$", "$300.0$"}),
            mixed.numbers.texts);
}

}  // namespace
