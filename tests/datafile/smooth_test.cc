#include "datafile/smooth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "banded_smoothing.h"
#include "cpu_seconds.h"
#include "datafile/spline_filter.h"
#include "gtest/gtest.h"
#include "test_random.h"

namespace {

using datafile::smooth;
using datafile::Smoothed;
using datafile::Smoother;
using testing_support::banded_smoothing;
using testing_support::cpu_seconds;
using testing_support::Quad;
using testing_support::QuadPair;
using testing_support::TestRandom;

using Values = std::vector<double>;

double uniform(TestRandom& r) {
  return static_cast<double>(r.next() >> 11) * 0x1p-53;
}

// Box and Muller's normal deviate.
double normal(TestRandom& r) {
  const double u = 1.0 - uniform(r);
  const double v = uniform(r);
  return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

// n ascending abscissae with uneven spacing, from `start`, over about
// `span`.
Values uneven_x(std::size_t n, double start, double span, TestRandom& r) {
  Values x(n);
  double at = start;
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = at;
    at += span / static_cast<double>(n) * (0.25 + 1.5 * uniform(r));
  }
  return x;
}

double largest_gap(const Values& a, const Values& b) {
  double gap = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i)
    gap = std::max(gap, std::fabs(a[i] - b[i]));
  return gap;
}

// No penalty falls on a straight line, so every lambda keeps it, on any
// scale of x.
TEST(SmoothTest, StraightLineIsKeptForAnyLambda) {
  TestRandom r(7);
  for (double start : {0.0, -1e6, 2024.25}) {
    const Values x = uneven_x(300, start, start == 0 ? 5.0 : 1e3, r);
    Values y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
      y[i] = 3.0 - 0.5 * (x[i] - start);
    for (double lambda : {1e-9, 1.0, 1e9, 0.0}) {
      SCOPED_TRACE(testing::Message() << start << " " << lambda);
      const Smoothed s = smooth(x, y, lambda);
      ASSERT_EQ(x.size(), s.fitted.size());
      EXPECT_LT(largest_gap(y, s.fitted), 1e-8 * 500);
      EXPECT_LT(s.rms, 1e-8 * 500);
      if (lambda > 0) {
        EXPECT_EQ(lambda, s.lambda);
      }
    }
  }
  const Smoothed small = smooth({0, 1, 2, 3}, {1, 3, 5, 7}, 2.0);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(1.0 + 2.0 * static_cast<double>(i), small.fitted[i], 1e-12);
}

// As lambda falls the spline runs through every row; as it grows it tends
// to the least-squares line.
TEST(SmoothTest, LambdaRunsFromInterpolationToTheLeastSquaresLine) {
  TestRandom r(11);
  const Values x = uneven_x(200, 1.0, 10.0, r);
  Values y(x.size());
  for (double& v : y) v = 2.0 * uniform(r) - 1.0;

  EXPECT_LT(largest_gap(y, smooth(x, y, 1e-16).fitted), 1e-7);

  double mx = 0, my = 0;
  for (std::size_t i = 0; i < x.size(); ++i) mx += x[i], my += y[i];
  mx /= static_cast<double>(x.size());
  my /= static_cast<double>(x.size());
  double sxy = 0, sxx = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
  }
  Values line(x.size());
  for (std::size_t i = 0; i < x.size(); ++i)
    line[i] = my + sxy / sxx * (x[i] - mx);
  const Smoothed stiff = smooth(x, y, 1e14);
  EXPECT_LT(largest_gap(line, stiff.fitted), 1e-6);
  double rss = 0, largest = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    rss += (y[i] - line[i]) * (y[i] - line[i]);
    largest = std::max(largest, std::fabs(y[i] - line[i]));
  }
  EXPECT_NEAR(std::sqrt(rss / static_cast<double>(x.size())), stiff.rms, 1e-6);
  EXPECT_NEAR(largest, stiff.largest, 1e-6);
}

// On a sine with noise of known sigma, cross-validation leaves residuals of
// about sigma and a curve far closer to the sine than the rows are.
TEST(SmoothTest, CrossValidationFindsTheNoiseLevel) {
  for (double sigma : {0.01, 0.1, 0.5}) {
    SCOPED_TRACE(sigma);
    TestRandom r(2024);
    const Values x = uneven_x(3000, 0.0, 20.0, r);
    Values y(x.size()), truth(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
      truth[i] = 5.0 * std::sin(x[i]);
      y[i] = truth[i] + sigma * normal(r);
    }
    const Smoothed s = smooth(x, y, 0.0);
    EXPECT_NEAR(sigma, s.rms, 0.05 * sigma);
    EXPECT_GT(s.largest, 2.5 * sigma);
    EXPECT_LT(s.largest, 5.0 * sigma);
    double error = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
      error += (s.fitted[i] - truth[i]) * (s.fitted[i] - truth[i]);
    EXPECT_LT(std::sqrt(error / static_cast<double>(x.size())), 0.3 * sigma);
    // The parameter it reports is the one that gives the same curve.
    EXPECT_LT(largest_gap(s.fitted, smooth(x, y, s.lambda).fitted), 1e-9 * 5.0);
  }
}

// The fit works on any scale of x and y that doubles hold. It declines x's
// so close together that the squares of their spacings leave the doubles,
// an x range beyond the largest double, and a cross-validated lambda that
// in units of x cubed lies beyond the doubles (never "lambda inf").
TEST(SmoothTest, ScalesOfXAndY) {
  using datafile::SmoothStatus;
  const struct {
    Values x;
    double lambda;
    SmoothStatus status;
  } cases[] = {
      {{-1e300, 0.0, 1e300, 1.5e300}, 1.0, SmoothStatus::kFitted},
      {{-1e300, 0.0, 1e300, 1.5e300}, 0.0, SmoothStatus::kLambdaOutOfRange},
      {{0, 1e-90, 1}, 0.0, SmoothStatus::kFitted},
      {{1e-300, 2e-300, 3e-300}, 1.0, SmoothStatus::kFitted},
      {{1e-300, 2e-300, 3e-300}, 0.0, SmoothStatus::kLambdaOutOfRange},
      {{-1.79e308, 1.79e308}, 1.0, SmoothStatus::kWideX},
      {{-1.79e308, 0.0, 1.79e308}, 0.0, SmoothStatus::kWideX},
      {{0, 1e-300, 1}, 0.0, SmoothStatus::kCrowded},
      {{0, 1, 1 + 1e-110}, 1.0, SmoothStatus::kCrowded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.x[0] << " " << c.x[1] << " " << c.lambda);
    // y on the scale of x, so that the curve is the line y = x.
    Values y(c.x.size());
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = c.x[i] * 0.5;
    const Smoothed s = smooth(c.x, y, c.lambda);
    EXPECT_EQ(c.status, s.status);
    if (c.status != SmoothStatus::kFitted) {
      EXPECT_TRUE(s.fitted.empty());
      continue;
    }
    ASSERT_EQ(y.size(), s.fitted.size());
    const double top = std::fabs(y.back());
    for (std::size_t i = 0; i < y.size(); ++i)
      EXPECT_NEAR(y[i] / top, s.fitted[i] / top, 1e-9);
    EXPECT_TRUE(std::isfinite(s.lambda) && s.lambda > 0.0);
  }
}

// Rows of a sine with noise of sigma, at uneven x over 100 units, and the
// sine itself.
struct NoisyRows {
  Values x, y, truth;
};

NoisyRows noisy_sine(std::size_t n, double sigma, std::uint64_t seed) {
  TestRandom r(seed);
  NoisyRows rows;
  rows.x = uneven_x(n, 0.0, 100.0, r);
  for (double x : rows.x) {
    rows.truth.push_back(std::sin(x));
    rows.y.push_back(rows.truth.back() + sigma * normal(r));
  }
  return rows;
}

double y_range(const Values& y) {
  const auto [low, high] = std::minmax_element(y.begin(), y.end());
  return *high - *low;
}

// Rows of a sine with noise of 0.1 in clusters of the given sizes, their
// rows one unit apart, `gap` units from the last row of a cluster to the
// first of the next.
NoisyRows clusters(const std::vector<std::size_t>& sizes, double gap,
                   std::uint64_t seed) {
  TestRandom r(seed);
  NoisyRows rows;
  double at = 0.0;
  for (std::size_t size : sizes) {
    for (std::size_t i = 0; i < size; ++i, at += 1.0) {
      rows.x.push_back(at);
      rows.truth.push_back(std::sin(0.1 * static_cast<double>(rows.x.size())));
      rows.y.push_back(rows.truth.back() + 0.1 * normal(r));
    }
    at += gap - 1.0;
  }
  return rows;
}

// The largest distance of the curve from the solve in T, over the y range,
// and how far the score lies from the solve's, over the solve's; the score
// is that of the filter on the rows as they stand (spacings x[i] - x[i-1]).
struct Agreement {
  double curve = 0.0, score = 0.0;
};

template <class T>
Agreement agreement(const NoisyRows& rows, const Smoothed& s, double lambda,
                    double score) {
  const auto exact = banded_smoothing<T>(rows.x, rows.y, lambda);
  Agreement out;
  for (std::size_t i = 0; i < s.fitted.size(); ++i) {
    const T d = T(s.fitted[i]) - exact.fitted[i];
    out.curve = std::max(out.curve, std::fabs(static_cast<double>(d)));
  }
  out.curve /= y_range(rows.y);
  const double reference = static_cast<double>(exact.score());
  out.score = std::fabs(score - reference) / reference;
  return out;
}

// The curve agrees with the same equations solved in extended precision
// to 1e-12 of the y range, and the cross-validation score to 1e-12 of
// itself, at the cross-validated lambda, a thousand times it and a
// thousandth, and at the ends, a billion times it and a billionth (where
// the curve nearly interpolates, the score's trace is rows less a sum near
// them, so that the score is known to 1e-8 of itself there): on 100,000
// uneven rows, against the quadruple solve, and on rows in clusters one
// unit apart with gaps of 1e6, 1e9, 1e12 and 1e15 units between them (one
// gap; a pair first, then single rows and clusters between many; pairs
// only, whose lambda lies near the straight line), against the solve in
// twice quadruple precision, since the quadruple solve is itself 2e-5 off
// on the pairs 1e15 apart. Measured: at most 1.2e-14 of the range and
// 1.7e-14 of the score (3.9e-9 at a billionth). Before the filter carried the
// covariance's determinant and moved the slope and the backward pass's sums
// across a gap by 1 - h k1, a gap of 1e15 units cost the curve up to half the y
// range (at the cross-validated lambda a thousandth) and the score up to
// all of it; the banded system solved in double, as the fit once was, is
// 4e-9 of the range off on the 100,000 rows, and 1.8e-5 at a thousand
// times their lambda (benchmarks/README.md has the figures).
TEST(SmoothTest, CurveAgreesWithAQuadrupleSolve) {
  struct Case {
    std::string name;
    NoisyRows rows;
    bool twice_quadruple;  // the reference's precision
  };
  std::vector<Case> cases;
  cases.push_back({"100,000 uneven rows", noisy_sine(100000, 0.1, 31), false});
  for (const char* gap : {"1e6", "1e9", "1e12", "1e15"}) {
    const double units = std::strtod(gap, nullptr);
    const std::string of = std::string(" of ") + gap;
    cases.push_back({"one gap" + of, clusters({100, 100}, units, 41), true});
    cases.push_back({"many gaps" + of,
                     clusters({2, 20, 1, 20, 1, 1, 20, 3}, units, 47), true});
    cases.push_back(
        {"pairs, gaps" + of, clusters({2, 2, 2, 2}, units, 53), true});
  }
  for (const Case& c : cases) {
    const NoisyRows& rows = c.rows;
    Smoother smoother(rows.x, rows.y);
    const double chosen = smoother.cross_validated_lambda();
    const double factors[] = {1.0, 1e3, 1e-3, 1e9, 1e-9};
    datafile::Lanes lambdas;
    lambdas.fill(chosen);
    for (std::size_t k = 0; k < std::size(factors); ++k) {
      lambdas[k] = chosen * factors[k];
    }
    datafile::FilterRows unscaled;
    unscaled.x = rows.x.data();
    unscaled.y = rows.y.data();
    unscaled.n = rows.x.size();
    unscaled.unit = 2.0;
    const datafile::Lanes scores = datafile::gcv_scores(unscaled, lambdas);
    for (std::size_t k = 0; k < std::size(factors); ++k) {
      SCOPED_TRACE(testing::Message() << c.name << ", lambda " << lambdas[k]);
      const Smoothed s = smoother.fit(lambdas[k]);
      ASSERT_EQ(rows.x.size(), s.fitted.size());
      const Agreement a =
          c.twice_quadruple
              ? agreement<QuadPair>(rows, s, lambdas[k], scores[k])
              : agreement<Quad>(rows, s, lambdas[k], scores[k]);
      EXPECT_LT(a.curve, 1e-12);
      EXPECT_LT(a.score, factors[k] < 1e-6 ? 1e-8 : 1e-12);
    }
  }
}

// A pass of half the lanes scores each lambda as the whole pass does, to
// the bit, whatever the lane: on uneven rows and across gaps of 1e15, at
// strides 1 to 3, for lambdas from near interpolation to the line.
TEST(SmoothTest, HalfAPassScoresAsTheWholePass) {
  const std::vector<NoisyRows> sets = {
      noisy_sine(3000, 0.1, 61),
      clusters({2, 20, 1, 20, 1, 1, 20, 3}, 1e15, 67),
      clusters({300, 300}, 1e6, 71)};
  TestRandom r(73);
  for (std::size_t set = 0; set < sets.size(); ++set) {
    for (std::size_t stride = 1; stride <= 3; ++stride) {
      SCOPED_TRACE(testing::Message()
                   << "set " << set << ", stride " << stride);
      datafile::FilterRows rows;
      rows.x = sets[set].x.data();
      rows.y = sets[set].y.data();
      rows.n = sets[set].x.size();
      rows.unit = 0x1p-12;
      rows.stride = stride;
      datafile::Lanes lambda;
      for (double& l : lambda) l = std::pow(10.0, -15.0 + 60.0 * uniform(r));
      const datafile::Lanes whole = datafile::gcv_scores(rows, lambda);
      for (std::size_t first : {std::size_t{0}, datafile::kHalfLanes}) {
        datafile::HalfLanes half_lambda;
        std::copy_n(lambda.begin() + static_cast<std::ptrdiff_t>(first),
                    datafile::kHalfLanes, half_lambda.begin());
        const datafile::HalfLanes half =
            datafile::gcv_scores(rows, half_lambda);
        for (std::size_t k = 0; k < datafile::kHalfLanes; ++k) {
          SCOPED_TRACE(testing::Message() << "lambda " << half_lambda[k]);
          EXPECT_EQ(whole[first + k], half[k]);
        }
      }
    }
  }
}

// The cross-validated lambda is where the score, computed in quadruple
// precision, is least: a twentieth of a decade to either side scores
// higher. On noisy rows and on rows whose only noise is their rounding to
// six decimals, both many enough that the search runs on a sample first.
TEST(SmoothTest, CrossValidationSettlesAtTheLeastScore) {
  NoisyRows rounded = noisy_sine(120000, 0.0, 3);
  for (double& v : rounded.y) v = std::round(v * 1e6) / 1e6;
  for (const NoisyRows& rows : {noisy_sine(120000, 0.05, 17), rounded}) {
    Smoother smoother(rows.x, rows.y);
    const double chosen = smoother.cross_validated_lambda();
    SCOPED_TRACE(chosen);
    const auto score = [&](double lambda) {
      return static_cast<double>(
          banded_smoothing<Quad>(rows.x, rows.y, lambda).score());
    };
    const double least = score(chosen);
    const double step = std::pow(10.0, 0.05);
    EXPECT_LT(least, score(chosen * step));
    EXPECT_LT(least, score(chosen / step));
  }
}

// The score's least where the samples of the search mislead: rows in
// clusters of 300, one unit apart, a million units between clusters, whose
// curve bends within a cluster (the search's range once ended where even
// rows would interpolate, nine decades above these rows' bends, and chose
// lambda = 3.6e8 at 30,000 rows, nearly the straight line); and a sine of a
// period of 4.01 rows, which the first sample, every fourth row, sees as a
// slow wave (chosen once: 6.9e11, the straight line). The score of the
// chosen lambda, in quadruple precision, is no higher than at every third
// decade from 1e-11, where the search's range for the sine ends (near
// interpolation), to 1e10.
TEST(SmoothTest, CrossValidationFindsWhatSamplesMiss) {
  TestRandom r(99);
  NoisyRows clustered, periodic;
  for (std::size_t i = 0; i < 30000; ++i) {
    clustered.x.push_back(static_cast<double>(i / 300) * 1e6 +
                          static_cast<double>(i % 300));
    clustered.y.push_back(std::sin(static_cast<double>(i) / 50.0) +
                          0.1 * normal(r));
  }
  for (std::size_t i = 0; i < 100000; ++i) {
    const double at = static_cast<double>(i);
    periodic.x.push_back(at * 1e-3);
    periodic.y.push_back(std::sin(6.283185307179586 * at / 4.01) +
                         0.1 * normal(r));
  }
  for (const NoisyRows* rows : {&clustered, &periodic}) {
    Smoother smoother(rows->x, rows->y);
    const double chosen = smoother.cross_validated_lambda();
    SCOPED_TRACE(testing::Message() << rows->x.size() << " rows, " << chosen);
    const auto score = [&](double lambda) {
      return static_cast<double>(
          banded_smoothing<Quad>(rows->x, rows->y, lambda).score());
    };
    const double least = score(chosen);
    for (int e = -11; e <= 10; e += 3) {
      EXPECT_LE(least, score(std::pow(10.0, e))) << "1e" << e;
    }
  }
}

// y near 1e12 with noise of 0.1 is smoothed as the same y near 0 is: the
// same lambda, and the curve 1e12 higher to the rounding of 1e12. Before,
// the rounding of 1e12 in the filter blurred the scores, and at 100,000
// rows cross-validation chose 1.09 in place of 1.49.
TEST(SmoothTest, AnOffsetOfYMovesOnlyTheCurve) {
  NoisyRows rows = noisy_sine(100000, 0.1, 43);
  Values high = rows.y;
  for (double& v : high) v += 1e12;
  Smoother near_zero(rows.x, rows.y), near_1e12(rows.x, high);
  const double lambda = near_zero.cross_validated_lambda();
  EXPECT_NEAR(0.0, std::log10(near_1e12.cross_validated_lambda() / lambda),
              1e-3);
  const Smoothed low_curve = near_zero.fit(lambda);
  Smoothed high_curve = near_1e12.fit(lambda);
  ASSERT_EQ(low_curve.fitted.size(), high_curve.fitted.size());
  for (double& v : high_curve.fitted) v -= 1e12;
  EXPECT_LE(largest_gap(low_curve.fitted, high_curve.fitted), 0x1p-13);
  EXPECT_NEAR(low_curve.rms, high_curve.rms, 1e-4 * low_curve.rms);
}

// Ten times the rows of the same noisy curve give a curve nearer the truth:
// the error of a cubic smoothing spline falls as the rows to the power
// -2/5, so by about 0.4 (here: at most 0.7).
TEST(SmoothTest, MoreRowsComeCloserToTheTruth) {
  double before = 0.0;
  for (std::size_t n : {100000, 1000000}) {
    const NoisyRows rows = noisy_sine(n, 0.1, 23);
    const Smoothed s = smooth(rows.x, rows.y, 0.0);
    double error = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      error += (s.fitted[i] - rows.truth[i]) * (s.fitted[i] - rows.truth[i]);
    }
    error = std::sqrt(error / static_cast<double>(n));
    if (before > 0.0) {
      EXPECT_LT(error, 0.7 * before) << n << " rows";
    }
    before = error;
  }
}

// The fits of n rows of one curve, timed by the processor time the process
// itself spends, which other work on the machine disturbs less than the wall
// clock; `least` is the fastest so far, since that work can only add time.
class FitTimes {
 public:
  FitTimes(std::size_t n, double lambda) : lambda_(lambda), y_(n) {
    TestRandom r(5);
    x_ = uneven_x(n, 0.0, 100.0, r);
    for (std::size_t i = 0; i < n; ++i)
      y_[i] = std::sin(x_[i]) + 0.1 * normal(r);
  }
  void run(int times) {
    for (int k = 0; k < times; ++k) {
      const double start = cpu_seconds();
      const Smoothed s = smooth(x_, y_, lambda_);
      least_ = std::min(least_, cpu_seconds() - start);
      EXPECT_EQ(y_.size(), s.fitted.size());
    }
  }
  double least() const { return least_; }

 private:
  double lambda_;
  Values x_, y_;
  double least_ = 1e9;
};

// Ten times the rows take about ten times as long, with the parameter given
// and with cross-validation choosing it (its scan runs on a sample of the
// rows, its passes over all of them are few); quadratic time would take a
// hundred times as long. The ratio of the least times is held to 30: one
// that looks larger is measured again, a few times at most, because a busy
// machine can slow any one run of the large fits. The absolute bounds, a
// million rows within 5 s and 20 s, are far above what the sanitizers and a
// loaded machine make of 0.03 s and 0.08 s, and only catch a fit gone
// wholly astray.
TEST(SmoothTest, TimeIsLinearInTheRows) {
  FitTimes fixed_small(100000, 1e-3), fixed_large(1000000, 1e-3);
  FitTimes chosen_small(100000, 0.0), chosen_large(1000000, 0.0);
  fixed_small.run(3);
  chosen_small.run(3);
  const auto linear = [](const FitTimes& small, const FitTimes& large,
                         double slack) {
    return large.least() < 30.0 * small.least() + slack;
  };
  for (int round = 0; round < 4; ++round) {
    if (round == 0 || !linear(fixed_small, fixed_large, 0.02)) {
      fixed_large.run(1);
    }
    if (round == 0 || !linear(chosen_small, chosen_large, 0.05)) {
      chosen_large.run(1);
    }
  }
  EXPECT_LT(fixed_large.least(), 5.0);
  EXPECT_LT(chosen_large.least(), 20.0);
  EXPECT_TRUE(linear(fixed_small, fixed_large, 0.02))
      << fixed_small.least() << " s for 100,000 rows, " << fixed_large.least()
      << " s for 1,000,000";
  EXPECT_TRUE(linear(chosen_small, chosen_large, 0.05))
      << chosen_small.least() << " s for 100,000 rows, " << chosen_large.least()
      << " s for 1,000,000";
}

}  // namespace
