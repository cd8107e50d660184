// The multipliers and the shift that fit a drawing to the frame's room, with
// the marker discs and turned by 90 degrees.
#include "fit/sizing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "gtest/gtest.h"
#include "sampled.h"

namespace {

using fit_test::drawing_of;
using fit_test::sample_curve;

// 120 x 70 units with 5 and 3 kept left and right, 4 and 2 below and above:
// a room of 112 x 64.
const fit::Frame kFrame = {120, 70, {5, 3, 4, 2}};
constexpr std::int64_t kRoomWidth = 112, kRoomHeight = 64;

TEST(FitSizeTest, AStraightLineFillsTheRoomLessOneDiscWithMarkers) {
  // y = 3x over [0, 1] in four straight runs: its box is its extent, 1 by 3
  // placed, so the multipliers are the room's over the extent; the discs,
  // 4 units across, take 4 units of each way and the shift puts the left
  // disc's edge at 0.
  auto line = sample_curve(11, 0, 1, [](double x) { return 3 * x; });
  auto d = drawing_of(*line, 4);
  struct Case {
    const char* angle;
    bool markers;
    const char *xmult, *ymult, *shift;
    std::int64_t x_hi, y_lo, y_hi;
  } cases[] = {
      {"0", false, "112", "21.33", "0", 112, 0, 64},
      {"0", true, "108", "20", "2.0", 112, -2, 62},
      // Turned, x runs up and y to the left: x's multiplier sets the
      // height, y's the width.
      {"90", false, "64", "37.33", "112.0", 112, 0, 64},
      {"90", true, "60", "36", "110.0", 112, -2, 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.angle) + (c.markers ? " with markers" : ""));
    const fit::Placement p = fit::fit_size(*d, {std::atof(c.angle), c.angle},
                                           kFrame, c.markers, true);
    EXPECT_TRUE(p.fits);
    EXPECT_EQ(c.xmult, p.xmult.text);
    EXPECT_EQ(c.ymult, p.ymult.text);
    EXPECT_EQ(c.shift, p.shift.text);
    EXPECT_EQ(0, p.box.x.lo);
    EXPECT_EQ(c.x_hi, p.box.x.hi);
    EXPECT_EQ(c.y_lo, p.box.y.lo);
    EXPECT_EQ(c.y_hi, p.box.y.hi);
  }
}

// At 0 and 90 degrees the box, discs included, fills the room both ways to
// within a unit or 1 %, and is the records' own box.
TEST(FitSizeTest, LevelAndUprightBoxesFillTheRoomBothWays) {
  struct Curve {
    const char* what;
    double a, b;
    std::function<double(double)> f;
    std::int32_t option;
  } curves[] = {
      {"sine", 0, 10, [](double x) { return std::sin(x); }, 1},
      {"decay", 0, 5, [](double x) { return std::exp(-x); }, 8},
      {"parabola", -1, 1, [](double x) { return x * x; }, 0},
  };
  for (const Curve& c : curves) {
    auto d = drawing_of(*sample_curve(201, c.a, c.b, c.f), c.option);
    for (const char* angle : {"0", "90", "-90"}) {
      for (const bool markers : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + " at " + angle +
                     (markers ? " with markers" : ""));
        const fit::Placement p =
            fit::fit_size(*d, {std::atof(angle), angle}, kFrame, markers, true);
        ASSERT_TRUE(p.fits);
        EXPECT_EQ(0, p.box.x.lo);
        const std::int64_t w = p.box.x.size();
        const std::int64_t h = p.box.y.size();
        EXPECT_LE(w, kRoomWidth);
        EXPECT_LE(h, kRoomHeight);
        EXPECT_LE(kRoomWidth - w, std::max<std::int64_t>(1, kRoomWidth / 100));
        EXPECT_LE(kRoomHeight - h,
                  std::max<std::int64_t>(1, kRoomHeight / 100));
        const tex::Box built = tex::picture_box(p.records);
        EXPECT_EQ(p.box.line(), built.line());
      }
    }
  }
}

}  // namespace
