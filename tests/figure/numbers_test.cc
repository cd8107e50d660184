#include "figure/numbers.h"

#include <gtest/gtest.h>

#include "figure/ticks.h"

namespace {

using Texts = std::vector<std::string>;

struct Case {
  std::vector<double> ticks;
  Texts texts;
  std::string factor;
};

TEST(NumbersTest, FewestDecimalsMathMinusAndCommonFactor) {
  const Case cases[] = {
      {{-1, 0, 1.5}, {"$-1.0$", "$0.0$", "$1.5$"}, ""},
      {{0, 2e-6, 4e-6}, {"$0$", "$2$", "$4$"}, "$\\times 10^{-6}$"},
      {{0, 250000, 500000}, {"$0.0$", "$2.5$", "$5.0$"}, "$\\times 10^{5}$"},
      {{0, 2, 4, 6}, {"$0$", "$2$", "$4$", "$6$"}, ""},
      {{-0.25, 0, 0.25}, {"$-0.25$", "$0.00$", "$0.25$"}, ""},
      // Four digits are written whole; five are not, zero apart.
      {{1000, 2000, 3000}, {"$1000$", "$2000$", "$3000$"}, ""},
      {{0.001, 0.002}, {"$0.001$", "$0.002$"}, ""},
      {{0.0001, 0.0002}, {"$1$", "$2$"}, "$\\times 10^{-4}$"},
      {{-20000, 0, 20000}, {"$-2$", "$0$", "$2$"}, "$\\times 10^{4}$"},
      // One tick short enough keeps them all as they are.
      {{1000, 10000, 20000}, {"$1000$", "$10000$", "$20000$"}, ""},
      // A factor that shortens nothing is left out.
      {{1000000, 1000002}, {"$1000000$", "$1000002$"}, ""},
      {{2024, 2024.2, 2024.4}, {"$2024.0$", "$2024.2$", "$2024.4$"}, ""},
      {{-1234.5, 1234.5}, {"$-1234.5$", "$1234.5$"}, ""},
      // Ticks given by hand: the decimals of the longest.
      {{0.1, 0.25, 1}, {"$0.10$", "$0.25$", "$1.00$"}, ""},
      {{1e-12, 1}, {"$0$", "$1$"}, ""},
      {{1e-12, 2e-12}, {"$1$", "$2$"}, "$\\times 10^{-12}$"},
      {{0}, {"$0$"}, ""},
      // Ticks that differ read apart: an offset written once where the
      // digits that tell them apart lie far after the first.
      {{1e15, 1e15 + 49}, {"$0$", "$49$"}, "$+1\\times 10^{15}$"},
      {{2024.2390715, 2024.239072},
       {"$0.5$", "$1.0$"},
       "$\\times 10^{-6}+2024.239071$"},
      // The lowest tick, a multiple of 10^-6 already, is the offset.
      {{-2024.239072, -2024.2390715},
       {"$0$", "$5$"},
       "$\\times 10^{-7}-2024.239072$"},
      {{1, 1 + 1e-12}, {"$0$", "$1$"}, "$\\times 10^{-12}+1$"},
      // An offset far beyond the powers of ten that fit in a long.
      {{2e45, 2e45 + 2e30, 2e45 + 4e30},
       {"$0$", "$2$", "$4$"},
       "$\\times 10^{30}+2\\times 10^{45}$"},
      // The double 1e45 lies just below 10^45 and 1e46 just above: each
      // offset is its power, not 9.999999999999 or 10 times the one below;
      // an offset of tiny values its power, not forty decimals.
      {{1e45, 1e45 + 2e31, 1e45 + 4e31},
       {"$0$", "$2$", "$4$"},
       "$\\times 10^{31}+1\\times 10^{45}$"},
      {{1e46, 1e46 + 2e31, 1e46 + 4e31},
       {"$0$", "$2$", "$4$"},
       "$\\times 10^{31}+1\\times 10^{46}$"},
      {{1.0000000002e-40, 1.0000000004e-40},
       {"$2$", "$4$"},
       "$\\times 10^{-50}+1\\times 10^{-40}$"},
      // The least double and its double: nothing finite is written as inf.
      {{5e-324}, {"$4.94065646$"}, "$\\times 10^{-324}$"},
      {{5e-324, 1e-323},
       {"$4.94065646$", "$9.88131292$"},
       "$\\times 10^{-324}$"},
      // Nothing but their own scientific forms tells them apart.
      {{0, 5e-324, 1},
       {"$0\\times 10^{0}$", "$5\\times 10^{-324}$", "$1\\times 10^{0}$"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.ticks));
    figure::AxisNumbers n = figure::axis_numbers(c.ticks);
    EXPECT_EQ(c.texts, n.texts);
    EXPECT_EQ(c.factor, n.factor);
  }
}

TEST(NumbersTest, RoundTicksOfTinyAndHugeRangesAreShort) {
  struct Range {
    double lo, hi;
    Texts texts;
    std::string factor;
  } ranges[] = {
      {-3.1e-6,
       2.2e-6,
       {"$-3$", "$-2$", "$-1$", "$0$", "$1$", "$2$"},
       "$\\times 10^{-6}$"},
      {1.1e6,
       2.3e6,
       {"$1.2$", "$1.4$", "$1.6$", "$1.8$", "$2.0$", "$2.2$"},
       "$\\times 10^{6}$"},
      {-4.2, 1.3, {"$-4$", "$-3$", "$-2$", "$-1$", "$0$", "$1$"}, ""},
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(r.lo);
    figure::AxisNumbers n =
        figure::axis_numbers(figure::round_ticks(r.lo, r.hi));
    EXPECT_EQ(r.texts, n.texts);
    EXPECT_EQ(r.factor, n.factor);
  }
}

TEST(NumbersTest, DistinctTicksReadApart) {
  // Ticks a minute apart on an axis of years (1.9e-6), and ticks a unit
  // apart near 1e15, round or given by hand.
  const double minute = 1 / 525600.0, start = 2024.2390712;
  std::vector<std::vector<double>> sets = {
      figure::round_ticks(2024.2390711, 2024.2390729),
      figure::round_ticks(1e15, 1e15 + 7),
      figure::round_ticks(-1e15 - 7, -1e15),
      {1e15, 1e15 + 1, 1e15 + 2},
      {0.1, 0.1 + 1e-17, 0.3},
  };
  std::vector<double> minutes;
  for (int i = 0; i < 6; ++i) minutes.push_back(start + i * minute);
  sets.push_back(minutes);
  for (const std::vector<double>& ticks : sets) {
    SCOPED_TRACE(testing::PrintToString(ticks));
    const figure::AxisNumbers n = figure::axis_numbers(ticks);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (ticks[i] != ticks[j]) {
          EXPECT_NE(n.texts[i], n.texts[j]);
        }
      }
    }
  }
}

}  // namespace
