// The distance from the drawn curves to the curve through the data points
// and the corners at their joins: cases by hand, the limit, and zarn's own
// drawings of random data against the test's own spline and a dense
// sampling of both curves.
#include "measure/departure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/drawing.h"
#include "measure/corners.h"
#include "measure/data_points.h"
#include "measure/detail/shared_stretches.h"
#include "natural_spline.h"
#include "picture/placement.h"
#include "test_random.h"
#include "tex/picture_file.h"

namespace {

// The data, its spline and its placement, as the measure takes them.
struct Data {
  std::unique_ptr<measure::PointSet> points =
      std::make_unique<measure::PointSet>();
  std::vector<double> m;
  std::vector<measure::Point> placed;
  picture::Settings settings;
  measure::DataCurve curve;

  Data(const std::vector<measure::Point>& xy, picture::Settings s)
      : settings(s) {
    points->npts = static_cast<std::int32_t>(xy.size());
    for (std::size_t i = 0; i < xy.size(); ++i) {
      points->x[i] = xy[i].x;
      points->y[i] = xy[i].y;
    }
    measure::fit_spline(*points, m);
    placed = measure::place_points(*points, settings);
    curve = {points->x,
             points->y,
             m.data(),
             points->npts,
             &placed,
             settings,
             picture::setrot(settings.angle),
             nullptr};
  }
};

tex::Curve curve_of(const double v[6]) {
  tex::Curve c;
  for (int k = 0; k < 6; ++k) c.v[k].tenths = std::lround(v[k] * 10);
  return c;
}

tex::Picture picture_of(const std::vector<std::vector<double>>& curves) {
  tex::Picture p;
  for (const auto& v : curves) p.curves.push_back(curve_of(v.data()));
  return p;
}

TEST(DepartureTest, CasesComputedByHand) {
  // Through two points the data's curve is their chord, from (0, 0) to
  // (10, 0).
  const Data line({{0, 0}, {10, 0}}, {1, 1, 0, 0});
  const struct {
    const char* what;
    std::vector<double> curve;
    double distance;
    measure::Point at;
  } cases[] = {
      {"along the chord: every point, the middle first",
       {0, 0, 5, 0, 10, 0},
       0,
       {5, 0}},
      {"a spike: its middle lies half the control's height off",
       {0, 0, 5, 10, 10, 0},
       5,
       {5, 5}},
      // x(t) = 40t - 30t^2, largest at t = 2/3: x = 40/3.
      {"a hook past the end", {0, 0, 20, 0, 10, 0}, 10.0 / 3, {40.0 / 3, 0}},
      // x(t) = -20t + 30t^2, least at t = 1/3: x = -10/3.
      {"a hook before the start",
       {0, 0, -10, 0, 10, 0},
       10.0 / 3,
       {-10.0 / 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const measure::Departure d =
        measure::largest_departure(picture_of({c.curve}), line.curve);
    ASSERT_TRUE(d.found);
    EXPECT_NEAR(c.distance, d.distance, measure::kDepartureError);
    EXPECT_NEAR(c.at.x, d.at.x, 1e-3);
    EXPECT_NEAR(c.at.y, d.at.y, 1e-3);
  }

  // Through (0, 0), (1, 1), (2, 0) the spline is 0.6875 at x = 0.5 and the
  // polyline 0.5: placed at 10 and 160, (5, 110) and (5, 80). A point on
  // either is on the data's curve; (5, 60) is nearest the polyline,
  // 20 * 10 / sqrt(10^2 + 160^2) from it.
  const Data arch({{0, 0}, {1, 1}, {2, 0}}, {10, 160, 0, 0});
  const struct {
    double y, distance;
  } points[] = {{110, 0}, {80, 0}, {60, 200 / std::sqrt(25700.0)}};
  for (const auto& p : points) {
    SCOPED_TRACE(p.y);
    const measure::Departure d = measure::largest_departure(
        picture_of({{5, p.y, 5, p.y, 5, p.y}}), arch.curve);
    EXPECT_NEAR(p.distance, d.distance, measure::kDepartureError);
  }
}

TEST(DepartureTest, ALimitStopsAtTheFirstPointBeyondIt) {
  const Data line({{0, 0}, {10, 0}, {20, 0}}, {1, 1, 0, 0});
  // A straight curve, a spike of 5 at (15, 5), and a hook past the end
  // (x(t) = 10 + 44t - 34t^2, at most 24.24 at t = 22/34, 23.5 at t = 1/2).
  const tex::Picture p = picture_of(
      {{0, 0, 2.5, 0, 5, 0}, {10, 0, 15, 10, 20, 0}, {10, 0, 32, 0, 20, 0}});
  const measure::Departure exact = measure::largest_departure(p, line.curve);
  EXPECT_EQ(1u, exact.curve);
  for (const double limit : {0.1, 3.0, 4.2, 4.9, 5.1, 10.0}) {
    // Within the limit the whole search's answer, beyond it a point beyond.
    const measure::Departure within =
        measure::largest_departure_within(p, line.curve, limit);
    if (exact.distance <= limit) {
      EXPECT_EQ(exact.distance, within.distance);
      EXPECT_EQ(exact.curve, within.curve);
    } else {
      EXPECT_GT(within.distance, limit);
    }
    // Near nothing, near the hook's far end, near the spike's tip.
    const measure::Point places[3] = {{1e9, 1e9}, {24, 0}, {15, 5}};
    for (std::size_t near = 0; near < 3; ++near) {
      SCOPED_TRACE(std::to_string(limit) + " near " + std::to_string(near));
      const measure::Departure d =
          measure::largest_departure(p, line.curve, limit, &places[near]);
      EXPECT_EQ(exact.distance > limit, d.distance > limit);
      EXPECT_LE(d.distance, exact.distance);
      // The curves that pass near the place first, then by how far their
      // control legs reach beyond the chord (the hook 24, the spike 12.4):
      // the hook's middle lies 3.5 off, the spike's 5.
      if (limit == 3.0) {
        EXPECT_EQ(near == 2 ? 1u : 2u, d.curve);
      }
    }
  }
}

TEST(DepartureTest, StraightCurvesOnOneLineMeasureAsEachAlone) {
  // A peak of 8 at x = 25 on a flat line. Curves 1 and 2 run far back past
  // their starts along y = 0 (to x = 22.2 and 22), both under the peak,
  // and share that line with curve 0; curve 3 is an arch, curve 4 lies on
  // another line.
  const Data peak(
      {{0, 0}, {10, 0}, {20, 0}, {25, 8}, {30, 0}, {40, 0}, {50, 0}},
      {1, 1, 0, 0});
  const std::vector<std::vector<double>> curves = {{0, 0, 5, 0, 10, 0},
                                                   {40, 0, 0, 0, 50, 0},
                                                   {30, 0, 10, 0, 40, 0},
                                                   {20, 0, 15, 5, 30, 0},
                                                   {0, 1, 5, 1, 10, 1}};
  double farthest = 0;
  std::size_t first = 0;
  for (std::size_t j = 0; j < curves.size(); ++j) {
    const double alone =
        measure::largest_departure(picture_of({curves[j]}), peak.curve)
            .distance;
    if (alone > farthest + measure::kDepartureError) first = j;
    farthest = std::max(farthest, alone);
  }
  EXPECT_EQ(1u, first);
  const measure::Departure d =
      measure::largest_departure(picture_of(curves), peak.curve);
  EXPECT_NEAR(farthest, d.distance, measure::kDepartureError);
  // Under the peak, on the first curve that runs there.
  EXPECT_EQ(1u, d.curve);
  EXPECT_NEAR(25, d.at.x, 1);
  EXPECT_EQ(0, d.at.y);
}

TEST(DepartureTest, SharedStretchesOfStraightCurves) {
  const tex::Picture p = picture_of({{0, 0, 5, 0, 10, 0},
                                     {4, 0, 12, 0, 20, 0},
                                     {30, 0, 35, 0, 40, 0},
                                     {0, 1, 5, 1, 10, 1},
                                     {0, 0, 5, 3, 10, 0}});
  const std::vector<measure::detail::SharedStretch> shared =
      measure::detail::shared_stretches(p, {0, 1, 2, 3, 4});
  ASSERT_EQ(1u, shared.size());
  const measure::detail::SharedStretch& s = shared[0];
  EXPECT_EQ(0, s.from.x);
  EXPECT_EQ(20, s.to.x);
  ASSERT_EQ(2u, s.members.size());
  EXPECT_EQ(0u, s.members[0].curve);
  EXPECT_EQ(0, s.members[0].lo);
  EXPECT_EQ(0.5, s.members[0].hi);
  EXPECT_EQ(1u, s.members[1].curve);
  EXPECT_NEAR(0.2, s.members[1].lo, 1e-15);
  EXPECT_EQ(1, s.members[1].hi);
  // Where both run, the first.
  EXPECT_EQ(0u, s.curve_at(0.1));
  EXPECT_EQ(0u, s.curve_at(0.3));
  EXPECT_EQ(1u, s.curve_at(0.6));
  // On x = 0 curve 0 runs up past its end (10 to 23.3), curve 1 down past
  // its start (22.2 to 50) and curve 2 ends where curve 0 starts; on a
  // slope of 1/3, curves 3 and 4 (drawn from right to left) touch at
  // (30, 10).
  const tex::Picture q = picture_of({{0, 10, 0, 30, 0, 20},
                                     {0, 50, 0, 0, 0, 40},
                                     {0, 0, 0, 5, 0, 10},
                                     {0, 0, 15, 5, 30, 10},
                                     {60, 20, 45, 15, 30, 10}});
  const std::vector<measure::detail::SharedStretch> more =
      measure::detail::shared_stretches(q, {0, 1, 2, 3, 4});
  ASSERT_EQ(2u, more.size());
  // Ordered by the lines' directions: upright before the slope.
  ASSERT_EQ(3u, more[0].members.size());
  EXPECT_EQ(0, more[0].from.y);
  EXPECT_EQ(50, more[0].to.y);
  ASSERT_EQ(2u, more[1].members.size());
  EXPECT_EQ(0, more[1].from.x);
  EXPECT_EQ(60, more[1].to.x);
  EXPECT_EQ(4u, more[1].curve_at(0.9));
}

TEST(DepartureTest, FaultsOfTheDataCurve) {
  const struct {
    std::vector<measure::Point> xy;
    picture::Settings settings;
    std::string fault;
  } cases[] = {
      {{{0, 0}, {1, 1}}, {1, 1, 0, 0}, ""},
      {{{0, 0}, {10, 1}},
       {1e308, 1, 0, 0},
       "a point is not finite once placed"},
      {{{0, 0}, {1, INFINITY}, {2, 0}},
       {1, 1, 0, 0},
       "a point, or zarn's spline through the points, is not finite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const Data d(c.xy, c.settings);
    EXPECT_EQ(c.fault, measure::data_curve_fault(d.curve));
  }
  measure::PointSet down;
  down.npts = 2;
  down.x[0] = 1;
  std::vector<double> m;
  EXPECT_FALSE(measure::fit_spline(down, m));
  EXPECT_TRUE(m.empty());
}

double to_segment(measure::Point q, measure::Point a, measure::Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double d2 = dx * dx + dy * dy;
  const double t =
      d2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / d2, 0.0, 1.0)
             : 0.0;
  return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
}

struct Chord {
  measure::Point a, b, lo, hi;
};

Chord chord_of(measure::Point a, measure::Point b) {
  return {a,
          b,
          {std::min(a.x, b.x), std::min(a.y, b.y)},
          {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

TEST(DepartureTest, CurlTableHoldsTheLargestOverRuns) {
  const double m[] = {1, -3, 2};
  EXPECT_EQ((std::vector<double>{1, 3, 2, 3, 3, 2}), measure::curl_table(m, 3));
  // Runs of 1, 2 and 4 knots; those past the end take what lies within.
  const double five[] = {0.5, -4, 1, 0, -2};
  EXPECT_EQ(
      (std::vector<double>{0.5, 4, 1, 0, 2, 4, 4, 1, 2, 2, 4, 4, 2, 2, 2}),
      measure::curl_table(five, 5));
  EXPECT_TRUE(measure::curl_table(m, 0).empty());
}

TEST(DepartureTest, AgreesWithDenseSamplingOnZarnsDrawings) {
  testing_support::TestRandom r(20270102);
  const double angles[] = {0, 30, -90, 135};
  for (int set = 0; set < 4; ++set) {
    // 60 noisy points of a wave, unevenly spaced.
    std::vector<measure::Point> xy;
    double x = 0;
    for (int i = 0; i < 60; ++i) {
      x += 0.05 + static_cast<double>(r.below(1000)) / 10000;
      const double noise = static_cast<double>(r.below(2001)) / 1000 - 1;
      xy.push_back({x, std::sin(3 * x) + 0.1 * noise});
    }
    const picture::Settings s{20, 15, angles[set], 7};
    const Data data(xy, s);
    ASSERT_EQ("", std::string(measure::data_curve_fault(data.curve)));
    const std::vector<double> curls =
        measure::curl_table(data.m.data(), data.points->npts);
    const std::vector<double> m =
        testing_support::natural_second_derivatives(xy);
    // The data's curve, densely: the polyline and 50 chords an interval.
    std::vector<measure::Point> spline;
    const double rad = s.angle * 3.141592653589793 / 180;
    const auto place = [&](double px, double py) {
      return measure::Point{
          std::cos(rad) * s.xmult * px - std::sin(rad) * s.ymult * py + s.shift,
          std::sin(rad) * s.xmult * px + std::cos(rad) * s.ymult * py};
    };
    for (std::size_t i = 0; i + 1 < xy.size(); ++i) {
      for (int k = 0; k < 50; ++k) {
        const double at = xy[i].x + (xy[i + 1].x - xy[i].x) * k / 50;
        spline.push_back(
            place(at, testing_support::natural_value(xy, m, i, at)));
      }
    }
    spline.push_back(place(xy.back().x, xy.back().y));
    std::vector<Chord> chords;
    for (std::size_t i = 0; i + 1 < data.placed.size(); ++i) {
      chords.push_back(chord_of(data.placed[i], data.placed[i + 1]));
    }
    for (std::size_t i = 0; i + 1 < spline.size(); ++i) {
      chords.push_back(chord_of(spline[i], spline[i + 1]));
    }
    const auto nearest = [&](measure::Point q) {
      double d = HUGE_VAL;
      for (const Chord& c : chords) {
        const double dx = std::max({0.0, c.lo.x - q.x, q.x - c.hi.x});
        const double dy = std::max({0.0, c.lo.y - q.y, q.y - c.hi.y});
        if (std::hypot(dx, dy) < d) d = std::min(d, to_segment(q, c.a, c.b));
      }
      return d;
    };
    auto sampling = std::make_unique<dialogue::Sampling>();
    ASSERT_EQ(0,
              dialogue::sample(data.points->x, data.points->y, 60, *sampling));
    auto drawing = std::make_unique<dialogue::Drawing>();
    for (const std::int32_t option : {0, 7, 40}) {
      SCOPED_TRACE("angle " + std::to_string(s.angle) + ", option " +
                   std::to_string(option));
      dialogue::cut(option, *sampling, *drawing);
      tex::Picture p;
      for (int j = 1; j <= drawing->nseg; ++j) {
        double pxy[6];
        picture::place(j, drawing->breaks.xg, drawing->breaks.sg, drawing->bx,
                       drawing->by, s, picture::setrot(s.angle), pxy);
        p.curves.push_back(curve_of(pxy));
      }
      // Each curve at 200 steps, then at 200 more about its farthest.
      double dense = 0;
      for (const tex::Curve& c : p.curves) {
        const auto far = [&](double t) {
          const double u = 1 - t;
          return nearest({u * u * c.v[0].value() + 2 * u * t * c.v[2].value() +
                              t * t * c.v[4].value(),
                          u * u * c.v[1].value() + 2 * u * t * c.v[3].value() +
                              t * t * c.v[5].value()});
        };
        double best_t = 0, best = far(0);
        for (int k = 1; k <= 200; ++k) {
          const double g = far(k / 200.0);
          if (g > best) best = g, best_t = k / 200.0;
        }
        for (int k = -100; k <= 100; ++k) {
          const double t = best_t + k / 20000.0;
          if (t >= 0 && t <= 1) best = std::max(best, far(t));
        }
        dense = std::max(dense, best);
      }
      const measure::Departure d = measure::largest_departure(p, data.curve);
      ASSERT_TRUE(d.found);
      // The dense sampling misses the curves' farthest points by a little
      // and the spline's nearest by less.
      EXPECT_NEAR(dense, d.distance, 2e-3);
      // A table of the curls made once and shared measures the same.
      measure::DataCurve shared = data.curve;
      shared.curls = &curls;
      const measure::Departure again = measure::largest_departure(p, shared);
      EXPECT_EQ(d.distance, again.distance);
      EXPECT_EQ(d.curve, again.curve);
    }
  }
}

}  // namespace

namespace {

TEST(CornersTest, TheDataTurnBetweenTwoXs) {
  // Through (0, 0), (1, 1), (2, 0) the slopes are 1.5, 0 and -1.5 at 0, 1
  // and 2, and the slope falls all the way.
  const Data arch({{0, 0}, {1, 1}, {2, 0}}, {1, 1, 0, 0});
  EXPECT_NEAR(2 * std::atan(1.5), measure::data_turning(arch.curve, 0, 2),
              1e-12);
  EXPECT_NEAR(std::atan(1.5), measure::data_turning(arch.curve, 0, 1), 1e-12);
  EXPECT_EQ(0.0, measure::data_turning(arch.curve, 1, 1));
  // Placed at ymult 10 the turn is the placed one's.
  const Data tall({{0, 0}, {1, 1}, {2, 0}}, {1, 10, 0, 0});
  EXPECT_NEAR(2 * std::atan(15.0), measure::data_turning(tall.curve, 0, 2),
              1e-12);
}

TEST(CornersTest, JoinsThatTurnWhereTheDataDoNot) {
  // A straight line: the data turn nowhere.
  const Data line({{0, 0}, {40, 0}}, {1, 1, 0, 0});
  const double degree = 3.141592653589793 / 180;
  const struct {
    const char* what;
    std::vector<double> second;  // the curve after (0,0) (5,0) (10,0)
    double shortest_leg;
    int corners;
    double turn;
  } cases[] = {
      {"legs in line", {10, 0, 15, 0, 20, 0}, 1, 0, 0},
      {"a turn of atan(1/5)", {10, 0, 15, 1, 20, 0}, 1, 1, std::atan(0.2)},
      {"the same, with legs too short to show it",
       {10, 0, 15, 1, 20, 0},
       5.2,
       0,
       0},
      {"legs pointing back along each other draw a stretch twice",
       {10, 0, 5, 0, 20, 0},
       1,
       0,
       0},
      {"within 3 degrees", {10, 0, 15, 0.2, 20, 0}, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const tex::Picture p = picture_of({{0, 0, 5, 0, 10, 0}, c.second});
    const measure::Corners k =
        measure::find_corners(p, line.curve, c.shortest_leg, 3 * degree, false);
    EXPECT_EQ(c.corners, k.count);
    if (k.count > 0) {
      EXPECT_EQ(0u, k.first.curve);
      EXPECT_NEAR(c.turn, k.first.turn, 1e-12);
      EXPECT_EQ(0.0, k.first.data_turn);
    }
  }
  // Where the data turn as much over the two curves, the join may too.
  const Data bend({{0, 0}, {10, 0}, {20, 10}}, {1, 1, 0, 0});
  const tex::Picture p =
      picture_of({{0, 0, 5, 0, 10, 0}, {10, 0, 15, 3, 20, 10}});
  EXPECT_GT(measure::data_turning(bend.curve, 0, 20), std::atan(0.6));
  EXPECT_EQ(0,
            measure::find_corners(p, bend.curve, 1, 3 * degree, false).count);
}

}  // namespace
