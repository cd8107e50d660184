// The choice of plan at its ends: ties of option 0, option 1 and n at one
// segment count, the last plan of 2000 segments, and the best of the spread
// when no plan meets the conditions.
#include "fit/search.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fit/data_frame.h"
#include "gtest/gtest.h"
#include "sampled.h"
#include "test_random.h"

namespace {

using fit_test::sample_curve;

constexpr double kPi = 3.141592653589793;

// A frame of w x h units at `unit_sp`, with no room kept, and a tolerance.
fit::Goal goal_of(std::int64_t w, std::int64_t h, std::int64_t unit_sp,
                  double tolerance) {
  fit::Goal g;
  g.frame.width = w;
  g.frame.height = h;
  g.angle = {0.0, "0"};
  g.conditions.tolerance = tolerance;
  g.conditions.latex.unitlength = unit_sp;
  g.conditions.shortest_leg =
      fit::shortest_leg_units(static_cast<double>(unit_sp) / 65536.0);
  return g;
}

// The plan `option` alone, judged exactly.
fit::Plan forced(const fit_test::Sampled& s, fit::Goal g, std::int32_t option) {
  g.option = option;
  fit::Plan p = fit::choose_plan(s.sampling, s.data, g);
  EXPECT_EQ(1, p.judged);
  EXPECT_EQ(option, p.option);
  return p;
}

TEST(ChoosePlanTest, AtEqualCountsOptionZeroThenOptionOneThenN) {
  // A parabola above zero: options 0 and 1 both cut it at its minimum, as
  // two equal runs do, and all three are the same two exact segments.
  auto parabola = sample_curve(101, -1, 1, [](double x) { return 1 + x * x; });
  const fit::Goal loose = goal_of(100, 60, 186467, 0.25);  // 1mm
  for (const std::int32_t option : {0, 1, 2}) {
    SCOPED_TRACE(option);
    const fit::Plan p = forced(*parabola, loose, option);
    EXPECT_EQ(2, p.drawing->nseg);
    EXPECT_TRUE(p.verdict.passes(loose.conditions));
  }
  fit::Plan p = fit::choose_plan(parabola->sampling, parabola->data, loose);
  EXPECT_EQ(0, p.option);
  EXPECT_EQ(1, p.judged);

  // x^3 - x: option 0 (4 segments) is too far at 0.2 units, option 1 adds
  // the zero crossing at 0 (6 segments) as 6 equal runs do, and both pass;
  // option 1 comes first, after 2 to 4 runs, option 0 and 5 runs.
  auto cubic =
      sample_curve(201, -1.5, 1.5, [](double x) { return x * x * x - x; });
  const fit::Goal tight = goal_of(100, 60, 186467, 0.2);
  const fit::Plan zero = forced(*cubic, tight, 0);
  EXPECT_EQ(4, zero.drawing->nseg);
  EXPECT_FALSE(zero.verdict.passes(tight.conditions));
  for (const std::int32_t option : {1, 6}) {
    SCOPED_TRACE(option);
    const fit::Plan q = forced(*cubic, tight, option);
    EXPECT_EQ(6, q.drawing->nseg);
    EXPECT_TRUE(q.verdict.passes(tight.conditions));
  }
  p = fit::choose_plan(cubic->sampling, cubic->data, tight);
  EXPECT_EQ(1, p.option);
  EXPECT_TRUE(p.verdict.passes(tight.conditions));
  EXPECT_EQ(6, p.judged);
}

TEST(ChoosePlanTest, TheLastPlanOfTheSearchHasTwoThousandSegments) {
  // 2001 rows of a sine with a period of 12 rows, each row a grid point:
  // only the plan with a segment between every two rows comes within 0.06
  // units of each of them (the fields' tenths alone stray up to 0.05).
  auto wave = sample_curve(2001, 0, 2000,
                           [](double x) { return std::sin(2 * kPi * x / 12); });
  const fit::Goal g = goal_of(10000, 500, 65536, 0.06);  // 1pt
  const fit::Plan p = fit::choose_plan(wave->sampling, wave->data, g);
  EXPECT_EQ(2000, p.option);
  EXPECT_EQ(2000, p.drawing->nseg);
  EXPECT_TRUE(p.verdict.passes(g.conditions)) << p.verdict.distance;
  // Found by the search, which judged options 0 and 1 and n = 2 to 2000,
  // not by the spread of plans tried when none passes.
  EXPECT_EQ(2001, p.judged);
  EXPECT_FALSE(forced(*wave, g, 1999).verdict.passes(g.conditions));
}

TEST(ChoosePlanTest, WhenNoPlanPassesTheBestOfTheSpreadIsTaken) {
  auto cubic =
      sample_curve(201, -1.5, 1.5, [](double x) { return x * x * x - x; });
  const fit::Goal g = goal_of(100, 60, 186467, 1e-9);  // nothing is so near
  const fit::Plan p = fit::choose_plan(cubic->sampling, cubic->data, g);
  EXPECT_FALSE(p.verdict.passes(g.conditions));
  // Every plan of the search, then options 0 and 1 and n = 2, 4, ..., 1024
  // and 2000 judged exactly.
  const std::vector<std::int32_t> spread = {0,  1,   2,   4,   8,    16,  32,
                                            64, 128, 256, 512, 1024, 2000};
  EXPECT_EQ(2001 + static_cast<int>(spread.size()), p.judged);
  // The nearest both ways of them that fits and has nothing that stops
  // LaTeX.
  const auto sound = [&](const fit::Verdict& v) {
    return v.fits && v.measured && v.stops == 0;
  };
  EXPECT_TRUE(sound(p.verdict));
  for (const std::int32_t option : spread) {
    SCOPED_TRACE(option);
    const fit::Plan q = forced(*cubic, g, option);
    if (sound(q.verdict)) {
      EXPECT_LE(p.verdict.farther(), q.verdict.farther());
    }
  }
}

}  // namespace

namespace {

// The search held to the full search on curves of every kind: smooth,
// rounded, noisy, with corners, on a flat baseline, sawtooth, step, flat
// and of many periods, placed by the frame of their data and fitted to the
// size, level and turned, with markers and for plain LaTeX. Where no plan
// passes (the noise finer than the fields; the baseline with its markers,
// the sawtooth and the step at 121 points) the full search judges all 2001
// plans whole.
TEST(ChoosePlanTest, TheSearchChoosesAsTheFullSearchDoes) {
  testing_support::TestRandom r(20270104);
  const auto uniform = [&] {
    return static_cast<double>(r.below(1000000)) / 1000000;
  };
  const double k = 2 + 4 * uniform(), slope = uniform();
  const std::function<double(double)> smooth = [=](double x) {
    return std::sin(k * x) + slope * x;
  };
  const std::function<double(double)> rounded = [=](double x) {
    return std::round(1000 * std::exp(-k * x * x)) / 1000;
  };
  const std::function<double(double)> noisy = [&](double x) {
    return std::sin(x) + 0.05 * uniform();
  };
  const std::function<double(double)> corners = [=](double x) {
    return std::fabs(std::sin(k * x));
  };
  const std::function<double(double)> baseline = [](double x) {
    return std::round(1e3 * (0.02 + std::exp(-x * x / 0.002))) / 1e3;
  };
  const std::function<double(double)> sawtooth = [](double x) {
    return 4 * x - std::floor(4 * x);
  };
  const std::function<double(double)> step = [](double x) {
    return x < 0.1 ? 0.0 : 1.0;
  };
  const std::function<double(double)> flat = [](double) { return 0.5; };
  const std::function<double(double)> periods = [](double x) {
    return std::sin(60 * x);
  };
  const std::function<double(double)> one_decimal = [=](double x) {
    return std::round(10 * std::sin(k * x)) / 10;
  };
  const struct {
    const char* what;
    const std::function<double(double)>& f;
    bool framed;
    fit::Reply angle;
    double tolerance;
    bool markers, plain;
  } cases[] = {
      {"smooth, framed", smooth, true, {0, "0"}, 0.25, false, false},
      {"smooth", smooth, false, {0, "0"}, 0.25, false, false},
      {"smooth, turned", smooth, false, {30, "30"}, 0.25, false, false},
      {"rounded to three decimals, framed",
       rounded,
       true,
       {0, "0"},
       0.25,
       false,
       false},
      {"rounded, turned", rounded, false, {30, "30"}, 0.25, false, false},
      {"noisy, framed", noisy, true, {0, "0"}, 0.25, false, false},
      {"noisy, framed, finer than the fields: no plan passes",
       noisy,
       true,
       {0, "0"},
       0.04,
       false,
       false},
      {"noisy, framed, plain", noisy, true, {0, "0"}, 0.25, false, true},
      {"noisy, turned", noisy, false, {30, "30"}, 0.25, false, false},
      {"corners, framed", corners, true, {0, "0"}, 0.25, false, false},
      {"corners, turned", corners, false, {30, "30"}, 0.25, false, false},
      {"corners, upright", corners, false, {90, "90"}, 0.25, false, false},
      {"a peak on a flat baseline, framed",
       baseline,
       true,
       {0, "0"},
       0.25,
       false,
       false},
      {"a peak on a flat baseline",
       baseline,
       false,
       {0, "0"},
       0.25,
       false,
       false},
      {"a peak on a flat baseline, turned",
       baseline,
       false,
       {15, "15"},
       0.25,
       false,
       false},
      {"a peak on a flat baseline, turned by 60 degrees",
       baseline,
       false,
       {60, "60"},
       0.25,
       false,
       false},
      {"a peak on a flat baseline, upright",
       baseline,
       false,
       {90, "90"},
       0.25,
       false,
       false},
      {"a peak on a flat baseline, framed, with markers: no plan passes",
       baseline,
       true,
       {0, "0"},
       0.25,
       true,
       false},
      {"a sawtooth, framed: no plan passes",
       sawtooth,
       true,
       {0, "0"},
       0.25,
       false,
       false},
      {"a step, framed: no plan passes",
       step,
       true,
       {0, "0"},
       0.25,
       false,
       false},
      {"a flat line, framed", flat, true, {0, "0"}, 0.25, false, false},
      {"a flat line, turned", flat, false, {45, "45"}, 0.25, false, false},
      {"a sine of 19 periods, framed",
       periods,
       true,
       {0, "0"},
       0.25,
       false,
       false},
      {"rounded to one decimal, framed",
       one_decimal,
       true,
       {0, "0"},
       0.25,
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = sample_curve(121, -1, 1, c.f);
    fit::Goal g = goal_of(100, 62, 186467, c.tolerance);
    g.angle = c.angle;
    g.markers = c.markers;
    g.conditions.plain = c.plain;
    fit::FramePlacement at;
    if (c.framed) {
      fit::FrameRequest request;
      for (std::int32_t i = 0; i < s->data.points.npts; ++i) {
        request.x.add(s->data.points.x[i]);
        request.y.add(s->data.points.y[i]);
      }
      at = fit::place_frame(request, g.frame);
      ASSERT_TRUE(at.found);
      g.at = &at;
    }
    const fit::Plan quick = fit::choose_plan(s->sampling, s->data, g);
    g.full_search = true;
    const fit::Plan full = fit::choose_plan(s->sampling, s->data, g);
    EXPECT_EQ(full.option, quick.option);
    EXPECT_EQ(full.drawing->nseg, quick.drawing->nseg);
    const bool passes = full.verdict.passes(g.conditions);
    EXPECT_EQ(passes, quick.verdict.passes(g.conditions));
    EXPECT_EQ(std::string(c.what).find("no plan") == std::string::npos, passes);
    EXPECT_EQ(full.verdict.distance, quick.verdict.distance);
    EXPECT_EQ(full.verdict.departure, quick.verdict.departure);
  }
}

}  // namespace
