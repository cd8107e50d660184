// The judgement of a placed plan: the quick one of the search, which
// measures a point against the curves beside its own segment first, agrees
// with the exact one, which measures every point against every curve.
#include "fit/conditions.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "fit/sizing.h"
#include "gtest/gtest.h"
#include "sampled.h"

namespace {

using fit_test::drawing_of;
using fit_test::sample_curve;

TEST(JudgeTest, APointNearestToACurveAwayFromItsOwnSegmentIsNear) {
  // y = x over [0, 10] in ten runs, placed 10 units to 1 in a frame of
  // 100 x 100. The data: points on the line, and (0.5, 9.5), placed at
  // (5, 95): it is 90 / sqrt(2) = 63.6 units from the line at (50, 50), in
  // the sixth segment, but 76.5 units from the end (20, 20) of the two
  // segments beside its own x.
  auto line = sample_curve(11, 0, 10, [](double x) { return x; });
  auto d = drawing_of(*line, 10);
  const fit::Placement p =
      fit::fit_size(*d, {0.0, "0"}, {100, 100, {}}, false, true);
  ASSERT_TRUE(p.fits);
  ASSERT_EQ("10", p.xmult.text);
  ASSERT_EQ("10", p.ymult.text);
  fit::Data data;
  const auto add = [&](double x, double y) {
    data.points.x[data.points.npts] = x;
    data.points.y[data.points.npts++] = y;
  };
  add(0, 0);
  add(0.5, 9.5);
  for (int i = 1; i <= 10; ++i) add(i, i);
  const double off = 90 / std::sqrt(2.0);
  for (const double tolerance : {60.0, 70.0, 80.0}) {
    SCOPED_TRACE(tolerance);
    fit::Conditions c;
    c.tolerance = tolerance;
    const fit::Verdict exact = fit::judge(*d, p, data, c, true);
    const fit::Verdict quick = fit::judge(*d, p, data, c, false);
    EXPECT_NEAR(off, exact.distance, 1e-9);
    EXPECT_EQ(tolerance >= off, exact.near);
    EXPECT_EQ(exact.near, quick.near);
    EXPECT_EQ(exact.passes(c), quick.passes(c));
    if (!quick.near) {
      EXPECT_NEAR(off, quick.distance, 1e-9);
    }
  }
}

}  // namespace
