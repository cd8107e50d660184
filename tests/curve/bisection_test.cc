// The one bisection: its header's example, its ends, and what it asks.
#include "curve/bisection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace curve {
namespace {

TEST(BisectionTest, FirstIndexWhereTheConditionHolds) {
  EXPECT_EQ(7, first_where(0, 10, [](int k) { return k >= 7; }));
  EXPECT_EQ(0, first_where(0, 10, [](int) { return true; }));
  EXPECT_EQ(10, first_where(0, 10, [](int) { return false; }));
  EXPECT_EQ(5, first_where(5, 5, [](int) { return false; }));
  EXPECT_EQ(-3, first_where(-3, 3, [](int k) { return k > -10; }));
  // Indices far apart: no overflow in the middle's arithmetic.
  const std::int64_t big = INT64_MAX - 1;
  EXPECT_EQ(big, first_where<std::int64_t>(
                     0, INT64_MAX, [&](std::int64_t k) { return k >= big; }));
}

TEST(BisectionTest, AsksOnlyBelowHiAndLogarithmicallyOften) {
  for (int hi : {1, 2, 3, 1000, 1024, 2001}) {
    SCOPED_TRACE(hi);
    std::vector<int> asked;
    const int k = first_where(0, hi, [&](int i) {
      asked.push_back(i);
      return i >= hi / 3;
    });
    EXPECT_EQ(hi / 3, k);
    int bound = 1;
    while ((1 << (bound - 1)) < hi) ++bound;
    EXPECT_LE(asked.size(), static_cast<std::size_t>(bound));
    for (int i : asked) {
      EXPECT_GE(i, 0);
      EXPECT_LT(i, hi);
    }
  }
}

}  // namespace
}  // namespace curve
