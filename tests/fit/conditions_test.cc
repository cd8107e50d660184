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

TEST(JudgeTest, TheQuickJudgementAgreesWhereverItStarts) {
  // |sin 3x| over 401 rows, turned upright and fitted to 100 x 8 units:
  // plans that fail by their distance from the data, by straying, at a
  // corner or, for plain LaTeX, by a segment drawn with too few dots, and
  // some that pass. The quick judgement starts from the condition that
  // failed the plan before: from any of them it agrees with the exact one,
  // and the condition it names is one that the plan fails.
  auto s = sample_curve(401, 0, 3,
                        [](double x) { return std::fabs(std::sin(3 * x)); });
  fit::Conditions c;
  c.tolerance = 1;
  c.latex.unitlength = 186467;
  c.shortest_leg = fit::shortest_leg_units(186467 / 65536.0);
  c.plain = true;
  const fit::Check checks[] = {fit::Check::kNear, fit::Check::kFollows,
                               fit::Check::kCorners, fit::Check::kLatex};
  int failed[4] = {0, 0, 0, 0}, passed = 0;
  for (std::int32_t option = 0; option <= 400; option += option < 2 ? 1 : 7) {
    auto d = drawing_of(*s, option);
    const fit::Placement p =
        fit::fit_size(*d, {90.0, "90"}, {100, 8, {}}, false, true);
    if (!p.fits) continue;
    const fit::Verdict exact = fit::judge(*d, p, s->data, c, true);
    const bool fails[4] = {!exact.near, !exact.follows, exact.corners > 0,
                           exact.stops > 0 || exact.gaps > 0};
    passed += exact.passes(c);
    for (int k = 0; k < 4; ++k) failed[k] += fails[k];
    for (const fit::Check start : checks) {
      SCOPED_TRACE("option " + std::to_string(option) + " from " +
                   std::to_string(static_cast<int>(start)));
      fit::Hints hints;
      hints.failed = start;
      const fit::Verdict quick = fit::judge(*d, p, s->data, c, false, &hints);
      EXPECT_EQ(exact.passes(c), quick.passes(c));
      if (!quick.passes(c)) {
        EXPECT_TRUE(fails[static_cast<int>(hints.failed)]);
      }
    }
  }
  // Every way of failing is met, and passing.
  for (int k = 0; k < 4; ++k) EXPECT_GT(failed[k], 0) << k;
  EXPECT_GT(passed, 0);
}

}  // namespace
