// The one min/max of placed values, over doubles and over whole units.
#include "tex/extent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace tex {
namespace {

TEST(ExtentTest, HoldsWhatIsAddedAndLeavesOutWhatIsNotFinite) {
  Extent<double> e;
  EXPECT_TRUE(e.empty());
  EXPECT_EQ(0.0, e.size());
  e.add(2);
  EXPECT_FALSE(e.empty());
  EXPECT_EQ(0.0, e.size());
  e.add(-1);
  e.add(NAN);
  e.add(-INFINITY);
  EXPECT_EQ(-1.0, e.lo);
  EXPECT_EQ(2.0, e.hi);
  EXPECT_EQ(3.0, e.size());
}

TEST(ExtentTest, WholeUnitsStartEmptyAtEitherExtreme) {
  Extent<std::int64_t> e;
  EXPECT_TRUE(e.empty());
  EXPECT_EQ(0, e.size());
  // The extremes of the type are values like any other once added.
  e.add(INT64_MAX);
  EXPECT_FALSE(e.empty());
  e.add(-5);
  EXPECT_EQ(-5, e.lo);
  EXPECT_EQ(INT64_MAX, e.hi);
}

}  // namespace
}  // namespace tex
