// The frame of a level figure placed from the data's ranges: the margin of
// y, the ends given, the room kept past the data for the circles.
#include "fit/data_frame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DataFrameTest, TheMarginIsAPartOfTheRangeOrOfTheOneValue) {
  const struct {
    double lo, hi, margin_lo, margin_hi;
  } cases[] = {{0, 10, -0.5, 10.5},
               {-3, 1, -3.2, 1.2},
               {5, 5, 4.75, 5.25},  // one value: 5 % of it
               {-4, -4, -4.2, -3.8},
               {0, 0, -1, 1}};  // 0 alone: 1
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lo);
    tex::Extent<double> y;
    y.add(c.lo);
    y.add(c.hi);
    const tex::Extent<double> m = fit::with_margin(y);
    EXPECT_DOUBLE_EQ(c.margin_lo, m.lo);
    EXPECT_DOUBLE_EQ(c.margin_hi, m.hi);
  }
  EXPECT_TRUE(fit::with_margin({}).empty());
}

TEST(DataFrameTest, TheFrameSpansTheDataOrTheEndsGiven) {
  // x from 0 to 10 and y from 0 to 10 in a figure of 100 x 62 units.
  fit::FrameRequest r;
  r.x.add(0);
  r.x.add(10);
  r.y.add(0);
  r.y.add(10);
  fit::Frame figure;
  figure.width = 100;
  figure.height = 62;
  const fit::FramePlacement at = fit::place_frame(r, figure);
  ASSERT_TRUE(at.found);
  // x at the data's ends exactly, y at the margin's; the frame's left edge
  // at 0 to 0.1, its width and height within the figure (less a unit in y
  // for its corner) and filling it to the four digits of the multipliers.
  EXPECT_EQ(0, at.x.lo);
  EXPECT_EQ(10, at.x.hi);
  EXPECT_DOUBLE_EQ(-0.5, at.y.lo);
  EXPECT_DOUBLE_EQ(10.5, at.y.hi);
  EXPECT_GE(at.frame.x0, 0);
  EXPECT_LE(at.frame.x0, 0.1);
  EXPECT_LE(at.frame.x1, 100);
  EXPECT_GE(at.frame.x1 - at.frame.x0, 0.999 * 99.9);
  EXPECT_LE(at.frame.y1 - at.frame.y0, 61);
  EXPECT_GE(at.frame.y1 - at.frame.y0, 0.999 * 61);

  // Circles of 2 units' radius: the frame reaches 2 units past the data
  // where no end is given (above, the margin reaches farther still), not
  // past an end given.
  r.pad = 2;
  r.ymin = {true, 0};
  const fit::FramePlacement padded = fit::place_frame(r, figure);
  ASSERT_TRUE(padded.found);
  EXPECT_EQ(0, padded.y.lo);
  EXPECT_EQ(0, padded.frame.y0);
  const double ym = padded.ymult.value, xm = padded.xmult.value;
  EXPECT_DOUBLE_EQ(std::fmax(10.5 * ym, 10 * ym + 2), padded.frame.y1);
  EXPECT_DOUBLE_EQ(10 * xm + 4, padded.frame.x1 - padded.frame.x0);
  EXPECT_LE(padded.frame.x1, 100);
  EXPECT_LE(padded.frame.y1 - padded.frame.y0, 61);
}

// x whose span the doubles at them resolve to less than a millionth are
// written less a round offset: a multiple of the least power of ten at or
// above the span, at or below the least x; others as they are.
TEST(DataFrameTest, XNearALargeValueIsWrittenLessARoundOffset) {
  const struct {
    double lo, hi, offset;
  } cases[] = {
      {1e15, 1e15 + 98, 1e15},
      {1e15 + 150, 1e15 + 250, 1e15 + 100},
      {-1e15 - 98, -1e15, -1e15 - 100},
      {1e9, 1e9 + 0.001, 1e9},      // spacing 1.2e-7 against 1e-9
      {1e9, 1e9 + 1000, 0},         // 1.2e-7 against 1e-3
      {1700, 2008, 0},              // years
      {2024.239, 2024.2390019, 0},  // minutes in decimal years: 4.5e-13
      {5, 5, 0},                    // one value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lo);
    tex::Extent<double> x;
    x.add(c.lo);
    x.add(c.hi);
    EXPECT_EQ(c.offset, fit::x_offset_for(x));
  }
  EXPECT_EQ(0, fit::x_offset_for({}));
}

TEST(DataFrameTest, YFarFromZeroIsWrittenLessARoundOffset) {
  const struct {
    double lo, hi, offset;
  } cases[] = {
      {999.5, 1000.5, 999},      // 1000 spans from zero
      {-1000.5, -999.5, -1001},  // below zero
      {3.29, 3.31, 3.2},         // a sensor at 3.3 V: a multiple of 0.1
      {102, 103.2, 100},         // 86 spans
      {417, 423, 0},             // 70.5 spans
      {-1, 1, 0},                // about zero
      {1000, 1000, 0},           // one value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lo);
    tex::Extent<double> y;
    y.add(c.lo);
    y.add(c.hi);
    EXPECT_DOUBLE_EQ(c.offset, fit::y_offset_for(y, 80));
  }
  EXPECT_EQ(0, fit::y_offset_for({}, 80));
  // 62mm at 0.25mm: 248 units of 46616sp against TeX's 1073741823sp; at
  // 0.01mm the fields' 99999.9 units are the bound.
  tex::Length height, quarter_mm, hundredth_mm;
  tex::parse_length("62mm", height);
  tex::parse_length("0.25mm", quarter_mm);
  tex::parse_length("0.01mm", hundredth_mm);
  EXPECT_NEAR(0.9 * 1073741823.0 / 46616 / 248,
              fit::y_reach(height, quarter_mm), 0.01);
  EXPECT_NEAR(0.9 * 99999.9 / 6200, fit::y_reach(height, hundredth_mm), 0.05);
}

}  // namespace
