// The box, the spike test and the distance to the drawn curves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "check/report.h"
#include "fixture.h"
#include "measure/distance.h"
#include "measure/spikes.h"
#include "test_random.h"
#include "tex/box.h"
#include "tex/length.h"
#include "tex/picture_file.h"

namespace check {
namespace {

using check_test::marker;
using check_test::picture_file;
using check_test::qbezier;

tex::Picture read(const std::vector<std::string>& curves,
                  const std::vector<std::string>& markers) {
  tex::Picture p;
  tex::ReadError e;
  EXPECT_TRUE(tex::read_picture(picture_file(curves, markers), p, e))
      << e.reason;
  return p;
}

TEST(BoxTest, HoldsControlPointsAndDiscsRoundedOutward) {
  // The control point (30.0, -7.5) lies outside the markers' span.
  const tex::Picture p = read({qbezier({0, 0, 300, -75, 137, 373}),
                               qbezier({0, 0, 0, 0, 500, 500}, false)},
                              {marker(0, 0), marker(137, 373)});
  EXPECT_EQ("\\begin{picture}(32,48)(-2,-8)", tex::picture_box(p).line());
}

TEST(BoxTest, ExactAtWholeUnits) {
  // A disc of 1.4 around (13.7, 0.7) spans 13.0 to 14.4 and 0.0 to 1.4;
  // one of 2.5 around (20.0, -0.5) spans -1.75 to 0.75 in y.
  const tex::Picture p =
      read({qbezier({130, 0, 130, 0, 140, 0})}, {marker(137, 7, "1.4")});
  EXPECT_EQ("\\begin{picture}(2,2)(13,0)", tex::picture_box(p).line());
  const tex::Picture q = read({qbezier({130, 0, 130, 0, 140, 0})},
                              {marker(137, 7, "1.4"), marker(200, -5, "2.5")});
  EXPECT_EQ("\\begin{picture}(9,4)(13,-2)", tex::picture_box(q).line());
}

TEST(BoxTest, LeavesOutWhatIsNotANumber) {
  const tex::Picture p = read(
      {"\\qbezier(     0.0,     0.0 )(********,   900.0 )(    10.0,    10.0 )"},
      {"\\put(     nan,     1.0){\\circle*{4}}"});
  EXPECT_EQ("\\begin{picture}(10,10)(0,0)", tex::picture_box(p).line());
  EXPECT_EQ("\\begin{picture}(0,0)(0,0)", tex::Box().line());
  tex::Box b;
  b.add(-0.5, 2.25);
  b.add(NAN, 100);
  b.add(3, INFINITY);
  EXPECT_EQ("\\begin{picture}(1,1)(-1,2)", b.line());
}

TEST(BoxTest, FarDataPointsHeldWithoutOverflow) {
  // x = 4.7e14 (data at --mult 4.7e14) once overflowed the positions in
  // steps and put the left edge at -452337203685478.
  tex::Box b;
  b.add(0, 0);
  b.add(4.7e14, 1);
  b.add(-1e300, -1e300);
  EXPECT_EQ(
      "\\begin{picture}(200000000000000,100000000000001)(-100000000000000,"
      "-100000000000000)",
      b.line());
  tex::Box far;
  far.add(4.7e14, 0.5);
  far.add(9.4e14, 2);
  EXPECT_EQ("\\begin{picture}(0,2)(100000000000000,0)", far.line());
}

TEST(BoxTest, CommentedMarkersAreNotDrawn) {
  // Discs written as comments, one too wide for plain LaTeX and one with a
  // field of asterisks: neither widens the box or draws a warning.
  const std::string far = "%" + marker(5000, 5000, "40");
  const std::string stars = "%\\put(********,     1.0){\\circle*{4}}";
  tex::Picture p = read({qbezier({0, 0, 50, 50, 100, 0})},
                        {"%" + marker(0, 0), far, stars, marker(100, 0, "1")});
  ASSERT_EQ(4u, p.markers.size());
  EXPECT_FALSE(p.markers[1].drawn);
  EXPECT_TRUE(p.markers[3].drawn);
  EXPECT_EQ(5000, p.markers[1].v[0].tenths);
  EXPECT_EQ("\\begin{picture}(11,6)(0,-1)", tex::picture_box(p).line());
  Request r;
  r.name = "pic.tex";
  r.tex = true;
  tex::parse_length("10pt", r.unitlength);
  const Report report = check_picture(p, r);
  EXPECT_FALSE(report.warned) << report.text;
  EXPECT_EQ(
      "\\begin{picture}(11,6)(0,-1)\n"
      "size: 110pt x 60pt (11 x 6 units at \\unitlength 10pt)\n",
      report.text);
}

TEST(SpikeTest, ControlPointAgainstTheEnds) {
  const struct {
    check_test::Tenths v;
    bool spike;
    double off, apart;
  } cases[] = {
      {{0, 0, 50, 110, 100, 0}, true, 11, 10},
      {{0, 0, 50, 100, 100, 0}, false, 10, 10},  // as far as apart: no spike
      // On the line through the ends but off the chord, before its start
      // and past its end: the nearest end counts.
      {{0, 0, -150, 0, 100, 0}, true, 15, 10},
      {{0, 0, 200, 0, 100, 0}, false, 10, 10},
      {{0, 0, 201, 0, 100, 0}, true, 10.1, 10},
      // Near the line, far beyond an end: (58.0,-12.6) before the start
      // (68.9,-3.6) of a chord to (71.9,0.0); (144,72) past the end
      // (116.4,35.2) of a chord from (100,13).
      {{689, -36, 580, -126, 719, 0},
       true,
       std::sqrt(199.81),
       std::sqrt(21.96)},
      {{1000, 130, 1440, 720, 1164, 352}, true, 46, std::sqrt(761.8)},
      // Beyond the start's perpendicular by a little, close to the chord.
      {{0, 0, -10, 5, 100, 0}, false, std::sqrt(1.25), 10},
      {{10, 10, 40, 50, 10, 10}, true, 5, 0},   // ends coincide
      {{10, 10, 10, 10, 10, 10}, false, 0, 0},  // one point
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qbezier(c.v));
    tex::Picture p = read({qbezier(c.v)}, {});
    const measure::Spike s = measure::spike(p.curves[0]);
    EXPECT_EQ(c.spike, s.spike);
    EXPECT_NEAR(c.off, s.off, 1e-12);
    EXPECT_NEAR(c.apart, s.apart, 1e-12);
  }
  tex::Picture p = read(
      {"\\qbezier(     0.0,     0.0 )(     nan,     nan )(    10.0,     0.0 )"},
      {});
  EXPECT_FALSE(measure::spike(p.curves[0]).spike);
}

TEST(DistanceTest, CasesComputedByHand) {
  // The parabola y = 2x - x^2/10 from (0, 0) over (10, 20) to (20, 0).
  const measure::Point a{0, 0}, b{10, 20}, c{20, 0};
  // Above its apex (10, 10): the apex is nearest.
  EXPECT_NEAR(2.0, measure::bezier_distance({10, 12}, a, b, c), 1e-12);
  // Below it: u = x - 10, d^2 = 100 - u^2 + u^4/100, least at u^2 = 50.
  EXPECT_NEAR(std::sqrt(75.0), measure::bezier_distance({10, 0}, a, b, c),
              1e-12);
  // Beyond an end: the end is nearest.
  EXPECT_NEAR(5.0, measure::bezier_distance({23, -4}, a, b, c), 1e-12);
  // A straight segment whose control point is its midpoint.
  EXPECT_NEAR(3.0, measure::bezier_distance({5, 3}, {0, 0}, {5, 0}, {10, 0}),
              1e-12);
  // A segment collapsed to one point.
  EXPECT_NEAR(5.0, measure::bezier_distance({3, 4}, {0, 0}, {0, 0}, {0, 0}),
              1e-12);
  EXPECT_TRUE(std::isnan(measure::bezier_distance({0, 0}, {NAN, 0}, b, c)));
}

TEST(DistanceTest, LargestOverThePointsNearestOverTheCurves) {
  const tex::Picture p =
      read({qbezier({0, 0, 100, 200, 200, 0}),
            qbezier({200, 0, 200, 0, 300, 0}, false),
            qbezier({200, 0, 250, 0, 300, 0}),
            "\\qbezier(   300.0,     0.0 )(     nan,     nan )"
            "(     0.0,     0.0 )"},
           {});
  // Point 2 lies sqrt(75) from the first curve and 10 from the straight
  // one; point 3 lies on the straight one; point 4 is not finite.
  const std::vector<measure::Point> placed = {
      {10, 12}, {10, 0}, {25, 0}, {NAN, 1}, {20, -3}};
  const measure::Largest l = measure::largest_distance(placed, p);
  ASSERT_TRUE(l.found);
  EXPECT_NEAR(std::sqrt(75.0), l.distance, 1e-12);
  EXPECT_EQ(1u, l.point);
  EXPECT_EQ(0u, l.curve);
  // Both points lie 3 from the curves, the first from two of them at once:
  // the first point and the first curve.
  const measure::Largest tie =
      measure::largest_distance({{20, -3}, {30, -3}}, p);
  EXPECT_EQ(3.0, tie.distance);
  EXPECT_EQ(0u, tie.point);
  EXPECT_EQ(0u, tie.curve);
}

TEST(DistanceTest, TheNearestCurveIsTheOneEveryCurveComparedFinds) {
  // Random pictures of curves short and long, many of them straight (the
  // control point on the line of the ends, before, between or past them,
  // or the ends at one point), some collapsed, and points about them: the
  // curves filed by x find the same nearest as a look at every curve.
  testing_support::TestRandom r(20270103);
  for (int set = 0; set < 40; ++set) {
    std::vector<std::string> records;
    std::vector<std::array<long, 6>> fields;
    for (int j = 0; j < 60; ++j) {
      const long x = static_cast<long>(r.below(2000)) - 1000;
      const long y = static_cast<long>(r.below(600)) - 300;
      const long span = j % 7 == 0 ? 800 : 40;
      const long dx = static_cast<long>(r.below(2 * span + 1)) - span;
      const long dy = static_cast<long>(r.below(81)) - 40;
      std::array<long, 6> v;
      switch (j % 4) {
        case 0: {  // straight: the control a multiple of the chord
          const long k = static_cast<long>(r.below(9)) - 3;
          v = {x, y, x + k * dx, y + k * dy, x + 2 * dx, y + 2 * dy};
          break;
        }
        case 1:  // ends at one point
          v = {x, y, x + dx, y + dy, x, y};
          break;
        default:
          v = {x,          y,
               x + dx,     y + static_cast<long>(r.below(200)) - 100,
               x + 2 * dx, y + dy};
      }
      fields.push_back(v);
      records.push_back(
          qbezier({v[0], v[1], v[2], v[3], v[4], v[5]}, j % 13 != 5));
    }
    const tex::Picture p = read(records, {});
    const measure::DrawnCurves curves(p);
    std::vector<measure::Point> points;
    for (int k = 0; k < 50; ++k) {
      const measure::Point q{static_cast<double>(r.below(300000)) / 100 - 1500,
                             static_cast<double>(r.below(90000)) / 100 - 450};
      points.push_back(q);
      const auto at_tenths = [&](const std::array<long, 6>& v, int i) {
        return measure::Point{static_cast<double>(v[i]) / 10.0,
                              static_cast<double>(v[i + 1]) / 10.0};
      };
      double best = HUGE_VAL;
      std::size_t at = 0;
      for (std::size_t j = 0; j < fields.size(); ++j) {
        if (!p.curves[j].drawn) continue;
        const auto& v = fields[j];
        const double d = measure::bezier_distance(
            q, at_tenths(v, 0), at_tenths(v, 2), at_tenths(v, 4));
        if (d < best) best = d, at = j;
      }
      const measure::DrawnCurves::Nearest n = curves.nearest(q);
      SCOPED_TRACE(std::to_string(set) + "/" + std::to_string(k));
      EXPECT_NEAR(best, n.distance, 1e-9 * (1 + best));
      if (std::fabs(best - n.distance) > 1e-9 * (1 + best)) continue;
      const auto& v = fields[n.curve];
      EXPECT_NEAR(best,
                  measure::bezier_distance(q, at_tenths(v, 0), at_tenths(v, 2),
                                           at_tenths(v, 4)),
                  1e-9 * (1 + best))
          << at << " " << n.curve;
    }
    // The largest over the points is the largest of their nearest, the
    // first point and its nearest curve at a tie, though it skips points
    // that lie no farther than the largest from some curve.
    measure::Largest expected;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const measure::DrawnCurves::Nearest n = curves.nearest(points[i]);
      if (!expected.found || n.distance > expected.distance) {
        expected = {true, n.distance, i, n.curve};
      }
    }
    const measure::Largest l = measure::largest_distance(points, p);
    EXPECT_EQ(expected.distance, l.distance);
    EXPECT_EQ(expected.point, l.point);
    EXPECT_EQ(expected.curve, l.curve);
  }
}

TEST(DistanceTest, AStretchDrawnTwiceIsHowFarACurveRunsPastItsChord) {
  const struct {
    std::array<long, 6> tenths;
    double back;
  } cases[] = {
      // x(t) = 40t - 30t^2 to 13.33 and back to 10.
      {{0, 0, 200, 0, 100, 0}, 10.0 / 3},
      // x(t) = -20t + 30t^2 back to -3.33 first.
      {{0, 0, -100, 0, 100, 0}, 10.0 / 3},
      // The control between the ends, or off the line beside them.
      {{0, 0, 50, 0, 100, 0}, 0},
      {{0, 0, 50, 80, 100, 0}, 0},
      // Just off the line past the end: it still runs back along it; far
      // off, it is a spike, not a stretch drawn twice.
      {{0, 0, 200, 1, 100, 0}, 10.0 / 3},
      {{0, 0, 200, 30, 100, 0}, 0},
      // A straight line's two segments past their join and back, 5.81
      // each way along the line.
      {{210, 107, 588, -86, 420, 0}, 5.8092968907151565},
      {{420, 0, 252, 86, 630, -107}, 5.8092968907151565},
      // Ends at one point: no chord to run along.
      {{0, 0, 50, 50, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    const tex::Picture p =
        read({qbezier({c.tenths[0], c.tenths[1], c.tenths[2], c.tenths[3],
                       c.tenths[4], c.tenths[5]})},
             {});
    SCOPED_TRACE(p.curves[0].v[2].text());
    EXPECT_NEAR(c.back, measure::retrace(p.curves[0]), 1e-9);
  }
}

TEST(DistanceTest, NothingDrawnNothingFound) {
  const tex::Picture p = read({qbezier({0, 0, 0, 0, 0, 0}, false)}, {});
  EXPECT_FALSE(measure::largest_distance({{1, 1}}, p).found);
  const tex::Picture q = read({qbezier({0, 0, 5, 5, 10, 0})}, {});
  EXPECT_FALSE(measure::largest_distance({{NAN, 1}}, q).found);
}

}  // namespace
}  // namespace check
