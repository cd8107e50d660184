/*
 * Checks how a list of x values is classed as ascending, descending, repeated or turning, first as
 * a whole through x_order, then value by value through XOrderCheck.
 */
#include "datafile/order.h"

#include <vector>

#include "gtest/gtest.h"

namespace {

using datafile::x_order;
using datafile::XOrder;

TEST(OrderTest, FirstTwoNeighboursThatBreakTheOrder) {
  const struct {
    std::vector<double> x;
    XOrder order;
    // Index of the first of the two offending neighbours, or 0 when the order holds. In {3, 2, 1,
    // 2, 2} the rise from 1 to 2 starts at index 2, and the later equal pair no longer matters.
    std::size_t at;
  } cases[] = {
      {{1, 2, 4}, XOrder::kAscending, 0},
      {{3, 2}, XOrder::kDescending, 0},
      {{-0.0, 0x1p-1074, 1e308}, XOrder::kAscending, 0},
      {{5, 4, 3, 2, 1}, XOrder::kDescending, 0},
      {{1, 2, 2, 1}, XOrder::kRepeated, 1},
      {{1, 2, 0}, XOrder::kTurns, 1},
      {{1, 1}, XOrder::kRepeated, 0},
      {{0.0, -0.0}, XOrder::kRepeated, 0},
      {{3, 2, 1, 2, 2}, XOrder::kTurns, 2},
      {{3, 2, 1, 1, 5}, XOrder::kRepeated, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.x));
    const datafile::OrderResult r = x_order(c.x);
    EXPECT_EQ(c.order, r.order);
    EXPECT_EQ(c.at, r.at);
  }
}

// Taken one at a time, the order holds from the second value on, and once
// broken it stays as it broke, whatever follows.
TEST(OrderTest, CheckTakenOneAtATime) {
  datafile::XOrderCheck check;
  EXPECT_TRUE(check.take(5));
  EXPECT_EQ(XOrder::kAscending, check.order());
  EXPECT_TRUE(check.take(4));
  EXPECT_EQ(XOrder::kDescending, check.order());
  EXPECT_TRUE(check.take(-1));
  EXPECT_FALSE(check.take(0));
  EXPECT_EQ(XOrder::kTurns, check.order());
  EXPECT_FALSE(check.take(0));
  // Though -2 would carry on the descent from -1, it is still refused.
  EXPECT_FALSE(check.take(-2));
  EXPECT_EQ(XOrder::kTurns, check.order());
}

}  // namespace
