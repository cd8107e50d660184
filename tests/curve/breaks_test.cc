/*
 * Checks how a curve is sampled on a grid of ngrid points and then cut into segments.
 * curve::sample fits a spline and stores abscissa, value, slope and second derivative per grid
 * point; curve::select then overwrites the front of those same arrays with the chosen break points
 * and returns the number of segments, so n segments leave n + 1 entries. Because of that
 * overwriting, tests that select repeatedly restore or refill the grid first. One fixture samples
 * real point sets, the other builds grids by hand so that a sign change falls on an exact grid
 * point.
 */
#include "curve/breaks.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

using curve::ngrid;
using curve::nmax;
using curve::Samples;

// Marks entries that sampling has not written. The failure cases use y = 1 throughout, whose
// spline has value 1 and derivatives 0, so a written entry cannot be mistaken for this value.
constexpr double kSentinel = -777.25;

// Sampling of a point set into a grid preset to sentinels.
class SampleTest : public testing::Test {
 protected:
  // Runs before each test, and is also called by hand between cases of one test, since the grid is
  // shared there and would still hold the previous case's samples.
  void SetUp() override {
    std::fill(std::begin(g_->xg), std::end(g_->xg), kSentinel);
    std::fill(std::begin(g_->sg), std::end(g_->sg), kSentinel);
    std::fill(std::begin(g_->spg), std::end(g_->spg), kSentinel);
    std::fill(std::begin(g_->sppg), std::end(g_->sppg), kSentinel);
  }
  int sample(const std::vector<double>& x, const std::vector<double>& y) {
    // Both start at -1, a value no case expects back, so the checks show that sample sets them
    // itself.
    iflag_ = -1;
    ierr_ = -1;
    return curve::sample(x.data(), y.data(), static_cast<int>(x.size()), *g_,
                         iflag_, ierr_, w_.data());
  }
  std::unique_ptr<Samples> g_ = std::make_unique<Samples>();
  // The spline needs two work entries per data point. After a successful sample this array still
  // holds the fit, so a test can evaluate the same spline again.
  std::vector<double> w_ = std::vector<double>(2 * nmax);
  int iflag_ = -1, ierr_ = -1;
};

TEST_F(SampleTest, GridAccumulatesFromFirstToLastAbscissa) {
  const std::vector<double> x = {0, 1, 2}, y = {0, 1, 0};
  ASSERT_EQ(0, sample(x, y));
  EXPECT_EQ(0, ierr_);
  EXPECT_EQ(1, iflag_);
  // Each abscissa is the previous one plus h; the sum would end at
  // 1.99999999999989, so the last point is replaced by x(npts).
  const double h = (2.0 - 0.0) / 2000;
  EXPECT_EQ(0.0, g_->xg[0]);
  for (int i = 2; i <= ngrid - 1; ++i) {
    ASSERT_EQ(g_->xg[i - 2] + h, g_->xg[i - 1]) << "grid point " << i;
  }
  EXPECT_EQ(2.0, g_->xg[ngrid - 1]);
  // The middle grid point lies at x = 1, the peak of the arch, up to the rounding of the
  // accumulated abscissae, hence a tolerance here.
  EXPECT_NEAR(1.0, g_->sg[1000], 1e-12);

  // Entry i holds the spline at grid point i.
  for (int i = 1; i <= ngrid; ++i) {
    double s = 0, sp = 0, spp = 0;
    int ierr = -1;
    // The flag 1 evaluates the fit that sample left in w_ without fitting again, so the results
    // must match the stored ones exactly.
    curve::spline(x.data(), y.data(), 3, 1, g_->xg[i - 1], s, sp, spp, ierr,
                  w_.data());
    ASSERT_EQ(0, ierr);
    ASSERT_EQ(s, g_->sg[i - 1]) << "grid point " << i;
    ASSERT_EQ(sp, g_->spg[i - 1]) << "grid point " << i;
    ASSERT_EQ(spp, g_->sppg[i - 1]) << "grid point " << i;
  }
}

TEST_F(SampleTest, SplineErrorStopsSampling) {
  // x from 1 to 1 + 1500 ulp: h is 0.75 ulp, so every accumulated step
  // rounds up one whole ulp and grid point 1502 passes x(npts).
  const double tiny_end = 1.0 + 1500 * 0x1p-52;
  struct Case {
    const char* name;
    std::vector<double> x;
    // The code expected, how many grid points are filled before the error, and the flag left
    // behind: 0 if the fit itself failed, 1 if it succeeded and a later evaluation failed.
    // Descending data give code 1 rather than 2 because x(1) already lies above x(npts). In the
    // last case grid point 1501 lands exactly on x(npts), so 1501 points are filled.
    int ierr, sampled, iflag;
  } cases[] = {
      {"out of order", {0, 2, 1, 3}, 2, 0, 0},
      {"equal abscissae", {0, 1, 1, 2}, 2, 0, 0},
      {"descending", {3, 2, 1, 0}, 1, 0, 0},
      {"grid rounds past the end", {1.0, tiny_end}, 1, 1501, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::vector<double> y(c.x.size(), 1.0);
    EXPECT_EQ(c.ierr, sample(c.x, y));
    EXPECT_EQ(c.ierr, ierr_);
    EXPECT_EQ(c.iflag, iflag_);
    // With nothing sampled there is no last filled entry, and the index would be -1.
    if (c.sampled > 0) {
      EXPECT_NE(kSentinel, g_->sg[c.sampled - 1]);
    }
    // Index c.sampled is the first grid point after the filled ones, as the arrays count from 0.
    EXPECT_EQ(kSentinel, g_->sg[c.sampled]);
    EXPECT_EQ(kSentinel, g_->spg[c.sampled]);
    EXPECT_EQ(kSentinel, g_->sppg[c.sampled]);
  }
}

std::vector<int> grid_points(int first, int last, int step) {
  std::vector<int> v;
  for (int i = first; i <= last; i += step) v.push_back(i);
  return v;
}

std::vector<int> then_last(std::vector<int> v) {
  v.push_back(ngrid);
  return v;
}

// The run length is 2000 / N rounded down, and the last segment takes up the remainder. For N = 7
// the step is 285, so the cuts run 1, 286, ... 1711 and the last segment spans 290 steps. For N =
// 1500 the step is 1 and the last segment covers the 501 steps from 1500 to 2001.
TEST_F(SampleTest, OptionNCutsEqualRunsAndEndsAtTheLastGridPoint) {
  ASSERT_EQ(0, sample({0, 1, 2}, {0, 1, 0}));
  // select overwrites the grid in place, so this copy serves both to restore it for each case and
  // to look up the expected values.
  const Samples grid = *g_;
  struct Case {
    int iopt;
    std::vector<int> points;  // grid points of the break points, in order
  } cases[] = {
      {2, {1, 1001, 2001}},
      {3, {1, 667, 1333, 2001}},
      {7, {1, 286, 571, 856, 1141, 1426, 1711, 2001}},
      {1000, then_last(grid_points(1, 1999, 2))},
      {1500, then_last(grid_points(1, 1500, 1))},
      {2000, grid_points(1, 2001, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iopt);
    *g_ = grid;
    ASSERT_EQ(c.iopt, curve::select(c.iopt, *g_));
    ASSERT_EQ(static_cast<size_t>(c.iopt) + 1, c.points.size());
    for (size_t j = 0; j < c.points.size(); ++j) {
      // The tables count grid points from 1, the arrays from 0.
      const int i = c.points[j] - 1;
      SCOPED_TRACE(c.points[j]);
      EXPECT_EQ(grid.xg[i], g_->xg[j]);
      EXPECT_EQ(grid.sg[i], g_->sg[j]);
      EXPECT_EQ(grid.spg[i], g_->spg[j]);
      EXPECT_EQ(grid.sppg[i], g_->sppg[j]);
    }
  }
}

// sin(x) + 1/2 on [0.5, 11.5]: extrema at pi/2 + k pi, inflections at k pi,
// zero crossings at 7pi/6, 11pi/6, 19pi/6.
TEST_F(SampleTest, OptionsZeroAndOneCutAtTheCurvesFeatures) {
  const double pi = 3.141592653589793;
  std::vector<double> x, y;
  for (int k = 0; k < 200; ++k) {
    x.push_back(0.5 + 11.0 * k / 199);
    y.push_back(std::sin(x.back()) + 0.5);
  }
  ASSERT_EQ(0, sample(x, y));
  const Samples grid = *g_;
  const double h = 11.0 / 2000;
  struct Case {
    int iopt;
    // Ends of the segments in order, without the starting point 0.5, so the count of entries
    // equals the count of segments.
    std::vector<double> cuts;
  } cases[] = {
      {0,
       {pi / 2, pi, 3 * pi / 2, 2 * pi, 5 * pi / 2, 3 * pi, 7 * pi / 2, 11.5}},
      {1,
       {pi / 2, pi, 7 * pi / 6, 3 * pi / 2, 11 * pi / 6, 2 * pi, 5 * pi / 2,
        3 * pi, 19 * pi / 6, 7 * pi / 2, 11.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iopt);
    *g_ = grid;
    const int nseg = curve::select(c.iopt, *g_);
    ASSERT_EQ(static_cast<int>(c.cuts.size()), nseg);
    EXPECT_EQ(0.5, g_->xg[0]);
    for (int j = 1; j <= nseg; ++j) {
      SCOPED_TRACE(j);
      // A cut falls on the first grid point past the sign change, so it may lie up to one grid
      // step beyond the true feature.
      EXPECT_NEAR(c.cuts[static_cast<size_t>(j - 1)], g_->xg[j], h);
    }
    EXPECT_EQ(11.5, g_->xg[nseg]);
  }
}

// A line has constant slope and no curvature, so option 0 finds nothing to cut. Option 1 also cuts
// where the value changes sign: the line from (0, -1) to (3, 2) crosses zero at x = 1, and the
// grid step of 3/2000 sets the tolerance.
TEST_F(SampleTest, StraightLinesGiveOneSegmentUnlessTheyCrossZero) {
  struct Case {
    const char* name;
    std::vector<double> x, y;
    int iopt, nseg;
  } cases[] = {
      {"two points, option 0", {0, 10}, {1, 3}, 0, 1},
      {"two points, option 1", {0, 10}, {1, 3}, 1, 1},
      {"collinear, option 0", {0, 1, 2}, {1, 2, 3}, 0, 1},
      {"collinear, option 1", {0, 1, 2}, {1, 2, 3}, 1, 1},
      {"crossing zero, option 0", {0, 3}, {-1, 2}, 0, 1},
      {"crossing zero, option 1", {0, 3}, {-1, 2}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, sample(c.x, c.y));
    ASSERT_EQ(c.nseg, curve::select(c.iopt, *g_));
    EXPECT_EQ(c.x.front(), g_->xg[0]);
    EXPECT_EQ(c.x.back(), g_->xg[c.nseg]);
    if (c.nseg == 2) {
      EXPECT_NEAR(1.0, g_->xg[1], 3.0 / 2000);
    }
  }
}

// Selection on a hand-made grid: grid point i holds i in every quantity,
// and the cases turn stretches negative or zero.
class SelectTest : public testing::Test {
 protected:
  struct Mark {
    // Pointer to one of the four arrays in Samples, so that a mark can name the quantity it
    // changes.
    double (Samples::*quantity)[nmax];
    int first, last;  // grid points, inclusive
    double factor;    // -1 flips the sign, 0 makes it zero
  };
  struct Case {
    const char* name;
    int iopt;
    std::vector<Mark> marks;
    std::vector<int> points;  // grid points expected as break points
  };
  // Marks multiply the values already there, so two marks on the same quantity and grid point
  // would combine rather than replace each other.
  void fill(const std::vector<Mark>& marks) {
    for (int i = 1; i <= ngrid; ++i) {
      g_->xg[i - 1] = g_->sg[i - 1] = g_->spg[i - 1] = g_->sppg[i - 1] = i;
    }
    for (const Mark& m : marks) {
      for (int i = m.first; i <= m.last; ++i)
        (*g_.*m.quantity)[i - 1] *= m.factor;
    }
  }
  std::unique_ptr<Samples> g_ = std::make_unique<Samples>();
};

// A cut needs strictly opposite signs at neighbouring grid points, so a change that passes through
// an exact zero is not seen. Two quantities changing at one step give one cut, and a change at the
// last step adds none, since grid point 2001 ends the last segment anyway. In the last case the
// slope is negative from 100 to 199, which cuts at 100 and again at 200, where it turns positive.
TEST_F(SelectTest, SignChangesSelectTheLaterGridPoint) {
  const auto sg = &Samples::sg;
  const auto spg = &Samples::spg;
  const auto sppg = &Samples::sppg;
  const Case cases[] = {
      {"no change", 0, {}, {1, 2001}},
      {"slope", 0, {{spg, 701, 2001, -1}}, {1, 701, 2001}},
      {"slope through exact zero",
       0,
       {{spg, 701, 701, 0}, {spg, 702, 2001, -1}},
       {1, 2001}},
      {"second derivative", 0, {{sppg, 301, 2001, -1}}, {1, 301, 2001}},
      {"both at one step",
       0,
       {{spg, 501, 2001, -1}, {sppg, 501, 2001, -1}},
       {1, 501, 2001}},
      {"value, option 0", 0, {{sg, 901, 2001, -1}}, {1, 2001}},
      {"value, option 1", 1, {{sg, 901, 2001, -1}}, {1, 901, 2001}},
      {"value through exact zero",
       1,
       {{sg, 901, 901, 0}, {sg, 902, 2001, -1}},
       {1, 2001}},
      {"first step", 0, {{spg, 2, 2001, -1}}, {1, 2, 2001}},
      {"last step", 0, {{spg, 2001, 2001, -1}}, {1, 2001}},
      {"several",
       1,
       {{spg, 100, 199, -1}, {sppg, 150, 2001, -1}, {sg, 1800, 1801, -1}},
       {1, 100, 150, 200, 1800, 1802, 2001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill(c.marks);
    ASSERT_EQ(static_cast<int>(c.points.size()) - 1,
              curve::select(c.iopt, *g_));
    for (size_t j = 0; j < c.points.size(); ++j) {
      SCOPED_TRACE(c.points[j]);
      const double i = c.points[j];
      EXPECT_EQ(i, g_->xg[j]);
      // The marks may have flipped the sign, so the size alone tells which grid point the entry
      // came from. All four quantities must have moved together.
      EXPECT_EQ(i, std::fabs(g_->sg[j]));
      EXPECT_EQ(i, std::fabs(g_->spg[j]));
      EXPECT_EQ(i, std::fabs(g_->sppg[j]));
    }
  }
}

}  // namespace
