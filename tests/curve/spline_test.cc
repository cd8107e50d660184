#include "curve/spline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

namespace {

using curve::spline;

constexpr double kSentinel = -777.25;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Eval {
  int ierr = -1;
  double s = kSentinel, sp = kSentinel, spp = kSentinel;
};

// One call of spline with outputs preset to sentinels.
Eval call(const std::vector<double>& x, const std::vector<double>& y, int n,
          int iflag, double xx, std::vector<double>& w) {
  Eval e;
  spline(x.data(), y.data(), n, iflag, xx, e.s, e.sp, e.spp, e.ierr, w.data());
  return e;
}

TEST(SplineTest, TwoPointsGiveTheStraightLine) {
  const std::vector<double> x = {0, 10}, y = {1, 3};
  std::vector<double> w(4, kSentinel);
  Eval fit = call(x, y, 2, 0, 5, w);
  ASSERT_EQ(0, fit.ierr);
  EXPECT_EQ(2.0, fit.s);
  EXPECT_EQ(0.2, fit.sp);
  EXPECT_EQ(0.0, fit.spp);
  for (double xx : {0.0, 2.5, 7.0, 10.0}) {
    SCOPED_TRACE(xx);
    Eval e = call(x, y, 2, 1, xx, w);
    EXPECT_EQ(0, e.ierr);
    EXPECT_EQ(0.2, e.sp);
    EXPECT_EQ(0.0, e.spp);
  }
}

TEST(SplineTest, ThreePointsGiveExactFitAndValues) {
  const std::vector<double> x = {0, 1, 2}, y = {0, 1, 0};
  std::vector<double> w(6, kSentinel);
  // Any iflag of 0 or less fits.
  ASSERT_EQ(0, call(x, y, 3, -4, 0.5, w).ierr);
  EXPECT_EQ(0.0, w[0]);
  EXPECT_EQ(-3.0, w[1]);
  EXPECT_EQ(0.0, w[2]);
  EXPECT_EQ(-12.0, w[4]);
  // w(n+1) and w(2n) belong to no equation and stay as they were.
  EXPECT_EQ(kSentinel, w[3]);
  EXPECT_EQ(kSentinel, w[5]);

  struct Case {
    double xx, s, sp, spp;
  } cases[] = {
      {0.0, 0.0, 1.5, 0.0},  {0.5, 0.6875, 1.125, -1.5},
      {1.0, 1.0, 0.0, -3.0}, {1.5, 0.6875, -1.125, -1.5},
      {2.0, 0.0, -1.5, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xx);
    Eval e = call(x, y, 3, 3, c.xx, w);  // any positive iflag evaluates
    EXPECT_EQ(0, e.ierr);
    EXPECT_EQ(c.s, e.s);
    EXPECT_EQ(c.sp, e.sp);
    EXPECT_EQ(c.spp, e.spp);
  }
}

// Seven uneven points exercise every row of the elimination and the back
// substitution: the result must interpolate, be natural at both ends and
// have continuous slope and second derivative at every inner knot.
TEST(SplineTest, ManyPointsGiveANaturalInterpolatingSpline) {
  const std::vector<double> x = {0, 0.5, 1.7, 2, 3.1, 4, 6};
  const std::vector<double> y = {1, -0.5, 2, 2.5, 0, -1, 3};
  const int n = 7;
  std::vector<double> w(2 * n, kSentinel);
  ASSERT_EQ(0, call(x, y, n, 0, 1.0, w).ierr);
  EXPECT_EQ(kSentinel, w[n]);
  EXPECT_EQ(kSentinel, w[2 * n - 1]);
  EXPECT_EQ(0.0, call(x, y, n, 1, x[0], w).spp);
  EXPECT_NEAR(0.0, call(x, y, n, 1, x[n - 1], w).spp, 1e-12);
  for (std::size_t k = 0; k < x.size(); ++k) {
    SCOPED_TRACE(k);
    Eval left = call(x, y, n, 1, x[k], w);
    ASSERT_EQ(0, left.ierr);
    EXPECT_NEAR(y[k], left.s, 1e-12);
    if (k == 0 || k + 1 == x.size()) continue;
    Eval right = call(x, y, n, 1, std::nextafter(x[k], kInf), w);
    EXPECT_NEAR(left.s, right.s, 1e-12);
    EXPECT_NEAR(left.sp, right.sp, 1e-9);
    EXPECT_NEAR(left.spp, right.spp, 1e-9);
  }
}

// An evaluation reads only its own interval, so a two-point call holding that
// interval's ends and second derivatives reproduces it bit for bit. At an
// inner knot the interval used is the one on its left.
TEST(SplineTest, EvaluationUsesTheFirstIntervalReachingXx) {
  const std::vector<double> x = {0, 0.5, 1.7, 2, 3.1, 4, 6};
  const std::vector<double> y = {1, -0.5, 2, 2.5, 0, -1, 3};
  const int n = 7;
  std::vector<double> w(2 * n);
  ASSERT_EQ(0, call(x, y, n, 0, 0, w).ierr);
  struct Case {
    double xx;
    int interval;  // 1-based
  } cases[] = {{0, 1},   {0.5, 1}, {std::nextafter(0.5, kInf), 2},
               {1.1, 2}, {1.7, 2}, {2, 3},
               {3.1, 4}, {3.5, 5}, {6, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xx);
    const auto i = static_cast<std::size_t>(c.interval - 1);
    const std::vector<double> xi = {x[i], x[i + 1]}, yi = {y[i], y[i + 1]};
    std::vector<double> wi = {w[i], w[i + 1], 0, 0};
    Eval whole = call(x, y, n, 1, c.xx, w);
    Eval alone = call(xi, yi, 2, 1, c.xx, wi);
    EXPECT_EQ(alone.s, whole.s);
    EXPECT_EQ(alone.sp, whole.sp);
    EXPECT_EQ(alone.spp, whole.spp);
  }
}

// Whether two doubles have the same bits, so that results that are not a
// number compare too.
bool same_bits(double a, double b) {
  std::uint64_t ua, ub;
  std::memcpy(&ua, &a, sizeof a);
  std::memcpy(&ub, &b, sizeof b);
  return ua == ub;
}

// spline_fit_along on the abscissae xx against a fitting call at xx[0] and
// evaluating calls at the others, up to the first that fails: the same
// error code and count, the same bits in w and in each output set, and the
// outputs after those left alone.
void expect_fit_along_as_calls(const std::vector<double>& x,
                               const std::vector<double>& y,
                               const std::vector<double>& xx) {
  const int n = static_cast<int>(x.size()), m = static_cast<int>(xx.size());
  std::vector<double> w_calls(2 * x.size(), kSentinel), w_along = w_calls;
  std::vector<Eval> calls;
  for (std::size_t i = 0; i < xx.size(); ++i) {
    calls.push_back(call(x, y, n, i == 0 ? 0 : 1, xx[i], w_calls));
    if (calls.back().ierr != 0) break;
  }
  const int expected_done =
      static_cast<int>(calls.size()) - (calls.back().ierr != 0 ? 1 : 0);

  std::vector<double> s(xx.size(), kSentinel), sp = s, spp = s;
  int done = -1;
  const int ierr =
      curve::spline_fit_along(x.data(), y.data(), n, xx.data(), m, s.data(),
                              sp.data(), spp.data(), w_along.data(), done);
  ASSERT_EQ(calls.back().ierr, ierr);
  ASSERT_EQ(expected_done, done);
  for (std::size_t i = 0; i < w_calls.size(); ++i) {
    ASSERT_TRUE(same_bits(w_calls[i], w_along[i])) << "w entry " << i;
  }
  for (std::size_t i = 0; i < xx.size(); ++i) {
    if (static_cast<int>(i) < done) {
      ASSERT_TRUE(same_bits(calls[i].s, s[i])) << "xx " << xx[i];
      ASSERT_TRUE(same_bits(calls[i].sp, sp[i])) << "xx " << xx[i];
      ASSERT_TRUE(same_bits(calls[i].spp, spp[i])) << "xx " << xx[i];
    } else {
      ASSERT_EQ(kSentinel, s[i]);
      ASSERT_EQ(kSentinel, sp[i]);
      ASSERT_EQ(kSentinel, spp[i]);
    }
  }
}

// The interval search must pick, for every xx, the interval that a scan
// upward from the first would pick. Each set of knots leads the first guess
// somewhere else: even knots put it on the interval or a neighbour and at
// both ends; uneven gaps (a billionth to thousands) and powers of two put it
// far off; knots clustered at one end or both leave it at the wrong end;
// a range wider than the largest double, or infinite ends, give it no
// fraction at all. Every knot is probed, with the values one step either side
// and the midpoints of the intervals, and random places where the range is
// finite. Each result is checked bit for bit against a two-point call on the
// interval the scan gives; probes outside the range must fail with code 1
// and leave the outputs alone.
TEST(SplineTest, IntervalSearchAgreesWithTheUpwardScan) {
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  auto uniform = [&state]() {  // in [0, 1)
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>(state >> 11) * 0x1p-53;
  };
  struct Knots {
    std::string name;
    std::vector<double> x;
  };
  std::vector<Knots> sets;
  for (int n : {2, 3, 4, 5, 8, 17, 64, 1001}) {
    std::vector<double> x(static_cast<std::size_t>(n));
    x[0] = -3.0;
    for (std::size_t k = 1; k < x.size(); ++k) {
      const double gap = k % 7 == 3 ? 1e-9 : k % 5 == 1 ? 2500.0 : uniform();
      x[k] = x[k - 1] + gap + 0x1p-20;
    }
    sets.push_back({"uneven, n " + std::to_string(n), x});
  }
  for (int n : {3, 7, 2001}) {
    std::vector<double> x(static_cast<std::size_t>(n));
    for (std::size_t k = 0; k < x.size(); ++k) {
      x[k] = 12.0 * static_cast<double>(k) / static_cast<double>(n - 1);
    }
    sets.push_back({"even, n " + std::to_string(n), x});
  }
  {
    std::vector<double> low, high, ends, powers;
    for (int k = 0; k < 40; ++k) {
      low.push_back(1e-6 * k);
      high.push_back(1000.0 - 1e-6 * (39 - k));
    }
    low.push_back(1000.0);
    high.insert(high.begin(), 0.0);
    for (int k = 0; k < 20; ++k) ends.push_back(1e-6 * k);
    for (int k = 0; k < 20; ++k) ends.push_back(1000.0 + 1e-6 * k);
    for (int k = 0; k <= 62; ++k) powers.push_back(std::ldexp(1.0, k));
    sets.push_back({"clustered low", low});
    sets.push_back({"clustered high", high});
    sets.push_back({"clustered at both ends", ends});
    sets.push_back({"powers of two", powers});
  }
  sets.push_back({"wider than the largest double",
                  {-1e308, -7.5e307, -1e300, 0, 1e300, 5e307, 1e308}});
  sets.push_back({"infinite ends", {-kInf, -1, 0, 2, kInf}});

  for (const Knots& set : sets) {
    SCOPED_TRACE(set.name);
    const std::vector<double>& x = set.x;
    const int n = static_cast<int>(x.size());
    std::vector<double> y(x.size());
    for (double& v : y) v = uniform() * 4.0 - 2.0;
    std::vector<double> w(2 * x.size());
    ASSERT_EQ(0, call(x, y, n, 0, x[0], w).ierr);

    std::vector<double> probes;
    for (std::size_t k = 0; k < x.size(); ++k) {
      probes.push_back(x[k]);
      probes.push_back(std::nextafter(x[k], -kInf));
      probes.push_back(std::nextafter(x[k], kInf));
      if (k + 1 < x.size()) probes.push_back(x[k] / 2 + x[k + 1] / 2);
    }
    const double range = x.back() - x.front();
    if (std::isfinite(range)) {
      for (int r = 0; r < 2000; ++r) {
        probes.push_back(x.front() + uniform() * range);
      }
    }
    for (double xx : probes) {
      Eval whole = call(x, y, n, 1, xx, w);
      if (!(x.front() <= xx && xx <= x.back())) {
        ASSERT_EQ(1, whole.ierr) << xx;
        ASSERT_EQ(kSentinel, whole.s) << xx;
        continue;
      }
      std::size_t i = 0;  // 0-based upward scan
      while (i + 2 < x.size() && !(xx <= x[i + 1])) ++i;
      const std::vector<double> xi = {x[i], x[i + 1]}, yi = {y[i], y[i + 1]};
      std::vector<double> wi = {w[i], w[i + 1], 0, 0};
      Eval alone = call(xi, yi, 2, 1, xx, wi);
      ASSERT_EQ(0, whole.ierr) << xx;
      ASSERT_TRUE(same_bits(alone.s, whole.s)) << xx << " interval " << i + 1;
      ASSERT_TRUE(same_bits(alone.sp, whole.sp)) << xx << " interval " << i + 1;
      ASSERT_TRUE(same_bits(alone.spp, whole.spp))
          << xx << " interval " << i + 1;
    }

    // The fit with the evaluation along a run of abscissae gives the calls'
    // bits: on the probes in the domain ascending (equal ones in a row,
    // every knot), in their own order (they step back at every knot), and
    // on all of them, where it stops at the first outside the domain,
    // below the first knot or past the last; and fails as the fitting call
    // when the first abscissa lies outside.
    std::vector<double> inside;
    for (double xx : probes) {
      if (x.front() <= xx && xx <= x.back()) inside.push_back(xx);
    }
    {
      SCOPED_TRACE("along the probes in their order");
      expect_fit_along_as_calls(x, y, inside);
    }
    std::sort(inside.begin(), inside.end());
    {
      SCOPED_TRACE("along the probes ascending");
      expect_fit_along_as_calls(x, y, inside);
    }
    {
      SCOPED_TRACE("along every probe");
      expect_fit_along_as_calls(x, y, probes);
    }
    inside.push_back(std::nextafter(x.back(), kInf));
    inside.push_back(x.front());
    {
      SCOPED_TRACE("along the probes ascending, then past the last knot");
      expect_fit_along_as_calls(x, y, inside);
    }
    {
      SCOPED_TRACE("from below the first knot");
      expect_fit_along_as_calls(
          x, y, {std::nextafter(x.front(), -kInf), x.front(), x.back()});
    }
  }
}

// An evaluation call on x that is not in order is the caller's mistake; it
// gives meaningless numbers but reads nothing outside x(1) ... x(n), also
// where xx's place between x(1) and x(n) is not a number (x(1) = x(n)). The
// knots sit in a larger array between guard values that would be picked up
// (and show in the result) if the search strayed past either end.
TEST(SplineTest, UnorderedXOnEvaluationStaysInsideTheArrays) {
  struct Case {
    const char* name;
    std::vector<double> inner, probes;
  } cases[] = {
      {"zigzag",
       {0, 9, 1, 8, 2, 7, 3, 10},
       {0.0, 0.5, 1.5, 4.0, 8.5, 9.5, 10.0}},
      {"equal ends", {5, 9, 1, 8, 5}, {5.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> x = {kInf};
    x.insert(x.end(), c.inner.begin(), c.inner.end());
    x.push_back(-kInf);
    const int n = static_cast<int>(c.inner.size());
    const std::vector<double> y(x.size(), 1.0);
    std::vector<double> w(2 * x.size() + 2, 0.0);
    for (double xx : c.probes) {
      SCOPED_TRACE(xx);
      Eval e;
      spline(x.data() + 1, y.data() + 1, n, 1, xx, e.s, e.sp, e.spp, e.ierr,
             w.data() + 1);
      EXPECT_EQ(0, e.ierr);
      EXPECT_EQ(1.0, e.s);  // y is 1 everywhere and w holds no curvature
    }
  }
}

// The picture file is compared byte for byte, so the last bit counts: these
// values follow the fit and evaluation formulas term by term in their written
// order, and any regrouping of them shows here.
TEST(SplineTest, ArithmeticOrderGivesTheseBits) {
  const std::vector<double> x = {0, 0.5, 1.7, 2, 3.1, 4, 6};
  const std::vector<double> y = {1, -0.5, 2, 2.5, 0, -1, 3};
  const int n = 7;
  std::vector<double> w(2 * n);
  ASSERT_EQ(0, call(x, y, n, 0, 0, w).ierr);
  const double m[] = {0,
                      0x1.4cbb9185a05fdp+3,
                      -0x1.02d18df53773dp+2,
                      -0x1.2f812af716e6ap+3,
                      0x1.e0fd22a182219p+1,
                      0x1.51515d3371b14p+1,
                      0};
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_EQ(m[i], w[i]) << "M(" << i + 1 << ")";
  }
  struct Case {
    double xx, s, sp, spp;
  } cases[] = {
      {0.3, -0x1.0fd627fb23950p-4, -0x1.77208b7abadecp+1, 0x1.8f477b6d26d96p+2},
      {1.3, 0x1.92ce657de076cp-1, 0x1.999d6de24e238p+1, 0x1.8a35685784e90p-1},
      {2.9, 0x1.2bf4413973dbap-1, -0x1.927ef94750496p+1, 0x1.599c85cf6dcf8p+0},
      {3.55, -0x1.a5b504203e2c8p-1, -0x1.11ab4b80fd589p+0,
       0x1.99273fea79e97p+1},
      {5.25, 0x1.de1e13e7ca4bap-1, 0x1.4101034b3f3e2p+1, 0x1.f9fa0bcd2a89ep-1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xx);
    Eval e = call(x, y, n, 1, c.xx, w);
    EXPECT_EQ(c.s, e.s);
    EXPECT_EQ(c.sp, e.sp);
    EXPECT_EQ(c.spp, e.spp);
  }
}

TEST(SplineTest, ErrorsSetOnlyTheCode) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<double> x;
    int n, iflag;
    double xx;
    int ierr;
  } cases[] = {
      {"below x(1)", {0, 1, 2}, 3, 0, std::nextafter(0.0, -kInf), 1},
      {"above x(n)", {0, 1, 2}, 3, 0, std::nextafter(2.0, kInf), 1},
      {"above x(n), evaluating", {0, 1, 2}, 3, 1, std::nextafter(2.0, kInf), 1},
      {"not a number", {0, 1, 2}, 3, 0, nan, 1},
      {"descending", {2, 1, 0}, 3, 0, 1, 1},
      {"equal inner abscissae", {0, 1, 1, 2}, 4, 0, 0.5, 2},
      {"out of order inside", {0, 2, 1, 3}, 4, 0, 0.5, 2},
      {"equal ends", {1, 0, 1}, 3, 0, 1, 2},
      {"not a number abscissa", {0, nan, 2}, 3, 0, 1, 2},
      {"one point", {0, 1}, 1, 0, 0, 3},
      {"no points", {0, 1}, 0, 0, 0, 3},
      {"negative count", {0, 1}, -1, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> y(c.x.size(), 1.0);
    std::vector<double> w(2 * c.x.size(), kSentinel);
    Eval e = call(c.x, y, c.n, c.iflag, c.xx, w);
    EXPECT_EQ(c.ierr, e.ierr);
    EXPECT_EQ(kSentinel, e.s);
    EXPECT_EQ(kSentinel, e.sp);
    EXPECT_EQ(kSentinel, e.spp);
    for (double v : w) EXPECT_EQ(kSentinel, v);
    if (c.iflag == 0) {
      // The fit with evaluations along fails as the fitting call.
      const double xx[] = {c.xx, c.x.back()};
      double s[] = {kSentinel, kSentinel}, sp[] = {kSentinel, kSentinel},
             spp[] = {kSentinel, kSentinel};
      int done = -1;
      EXPECT_EQ(c.ierr, curve::spline_fit_along(c.x.data(), y.data(), c.n, xx,
                                                2, s, sp, spp, w.data(), done));
      EXPECT_EQ(0, done);
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(kSentinel, s[i]);
        EXPECT_EQ(kSentinel, sp[i]);
        EXPECT_EQ(kSentinel, spp[i]);
      }
      for (double v : w) EXPECT_EQ(kSentinel, v);
    }
  }
}

// The order test must look at every neighbouring pair: for every point count
// up to 12, a pair out of order at any one place (equal, or the wrong way
// round with the ends still in order) fails the fitting call with code 2 and
// writes nothing, whatever the place.
TEST(SplineTest, DisorderAtAnyPlaceGivesCodeTwo) {
  for (int n = 2; n <= 12; ++n) {
    for (int i = 1; i <= n - 1; ++i) {
      for (bool swapped : {false, true}) {
        // Swapping x(1) and x(2) of two points makes them descend, code 1.
        if (swapped && n == 2) continue;
        SCOPED_TRACE("n " + std::to_string(n) + ", x(" + std::to_string(i) +
                     (swapped ? ") > x(" : ") = x(") + std::to_string(i + 1) +
                     ")");
        std::vector<double> x;
        for (int j = 1; j <= n; ++j) x.push_back(0.5 * j);
        const auto k = static_cast<std::size_t>(i - 1);
        if (swapped) {
          std::swap(x[k], x[k + 1]);
        } else {
          x[k + 1] = x[k];
        }
        const std::vector<double> y(x.size(), 1.0);
        std::vector<double> w(2 * x.size(), kSentinel);
        EXPECT_EQ(2, call(x, y, n, 0, x[0], w).ierr);
        for (double v : w) EXPECT_EQ(kSentinel, v);
      }
    }
  }
}

TEST(SplineTest, FitSurvivesAFailedCall) {
  const std::vector<double> x = {0, 1, 2}, y = {0, 1, 0};
  std::vector<double> w(6, kSentinel);
  ASSERT_EQ(0, call(x, y, 3, 0, 0, w).ierr);
  EXPECT_EQ(1, call(x, y, 3, 1, 2.5, w).ierr);
  // A failed fitting call on other data leaves the fit as it was.
  const std::vector<double> bad = {0, 1, 1};
  EXPECT_EQ(2, call(bad, y, 3, 0, 0.5, w).ierr);
  Eval e = call(x, y, 3, 1, 1.5, w);
  EXPECT_EQ(0, e.ierr);
  EXPECT_EQ(0.6875, e.s);
  EXPECT_EQ(-1.125, e.sp);
  EXPECT_EQ(-1.5, e.spp);
}

TEST(SplineTest, ErrorTextsAreFortyCharacters) {
  const std::string blanks(40, ' ');
  const char* texts[] = {"", "x outside domain of data",
                         "x values not in strictly ascending order", "n<2"};
  for (int code = 0; code <= 3; ++code) {
    SCOPED_TRACE(code);
    std::string padded = texts[code];
    padded += blanks.substr(padded.size());
    EXPECT_EQ(padded, std::string(curve::errmsg[code]));
  }
}

}  // namespace
