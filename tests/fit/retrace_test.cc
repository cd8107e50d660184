// Curves of a picture that run back along the data's x: a stretch drawn
// twice, which a dashed, dotted or thick line shows.
#include "fit/retrace.h"

#include <cmath>
#include <cstdint>

#include "gtest/gtest.h"

namespace {

// A drawn curve of `line` through the three points, in units.
tex::Curve curve(int line, double ax, double ay, double bx, double by,
                 double cx, double cy) {
  tex::Curve c;
  c.line = line;
  const double v[6] = {ax, ay, bx, by, cx, cy};
  for (int k = 0; k < 6; ++k) {
    c.v[k].tenths = static_cast<std::int64_t>(std::lround(v[k] * 10));
    c.v[k].minus = v[k] < 0;
  }
  return c;
}

TEST(RetraceTest, CommentExample) {
  tex::Picture p;
  p.curves.push_back(curve(7, 0, 0, -10, 5, 20, 10));
  const fit::Retraces r = fit::find_retraces(p, picture::setrot(0), 1);
  EXPECT_EQ(1, r.count);
  EXPECT_EQ(7, r.line);
  EXPECT_DOUBLE_EQ(2.5, r.length);
}

TEST(RetraceTest, OnlyCurvesThatReachBeyondTheirEndsAlongX) {
  // The joins of a sine's segments as zarn drew them across an inflection:
  // the second's control point lies behind its start (5.81 -> 5.23), and
  // its path reaches back to x = 5.64, 0.17 of the data's x before it.
  tex::Picture p;
  p.curves.push_back(curve(20, 144.4, 28.8, 155.0, 34.0, 168.4, 56.1));
  p.curves.push_back(curve(21, 168.4, 56.1, 151.6, 28.4, 192.5, 99.4));
  // Beyond its end by 0.7 units: within a limit of 1, not of 0.1.
  p.curves.push_back(curve(22, 264.7, 96.3, 295.0, 50.6, 289.9, 51.4));
  // A curve drawn steeply down and back up in y is no retrace along x.
  p.curves.push_back(curve(23, 300, 0, 305, -50, 310, 0));
  tex::Curve collapsed = curve(24, 0, 0, -50, 0, 10, 0);
  collapsed.drawn = false;
  p.curves.push_back(collapsed);
  // At t = 16.8 / 57.7 along u = (0, -16.8, 24.1) from its start.
  const double t = 16.8 / (16.8 + 40.9);
  const double back =
      -(2 * t * (1 - t) * -16.8 + t * t * 24.1);  // before its start
  const fit::Retraces r = fit::find_retraces(p, picture::setrot(0), 1);
  EXPECT_EQ(1, r.count);
  EXPECT_EQ(21, r.line);
  EXPECT_NEAR(back, r.length, 1e-9);
  EXPECT_EQ(2, fit::find_retraces(p, picture::setrot(0), 0.1).count);
  EXPECT_EQ(0, fit::find_retraces(p, picture::setrot(0), 5).count);
  // Turned 90 degrees the data's x runs up the picture: line 21 dips below
  // its start's y (28.4 of the control point against 56.1), and line 23
  // 25 units below its ends.
  const fit::Retraces up = fit::find_retraces(p, picture::setrot(90), 1);
  EXPECT_EQ(2, up.count);
  EXPECT_EQ(21, up.line);
  const double s = (56.1 - 28.4) / (56.1 - 2 * 28.4 + 99.4);
  EXPECT_NEAR(
      56.1 - ((1 - s) * (1 - s) * 56.1 + 2 * s * (1 - s) * 28.4 + s * s * 99.4),
      up.length, 1e-6);
}

}  // namespace
