/*
 * Checks the one control point that curve::control_points computes for each curve segment, the
 * point where the tangents at the segment's two ends meet. Two tests run the whole chain: sample
 * fits and fills the grid, select packs the chosen break points to the front of the same Samples,
 * and control_points reads them from there, so the calls must keep that order. The table of single
 * segments writes the first two break points by hand, which leaves the spline out of its exact
 * comparisons.
 */
#include "curve/bezier.h"

#include <cmath>
#include <memory>
#include <vector>

#include "curve/breaks.h"
#include "gtest/gtest.h"

namespace {

using curve::nmax;
using curve::Samples;

// The spline through these points has slopes 1.5, 0 and -1.5 at the breaks. The first tangent y =
// 1.5x reaches the level tangent y = 1 at x = 2/3, and the second segment mirrors it at 4/3.
TEST(ControlPointsTest, ArchInTwoSegments) {
  const std::vector<double> x = {0, 1, 2}, y = {0, 1, 0};
  auto g = std::make_unique<Samples>();
  std::vector<double> w(2 * nmax);
  int iflag = 0, ierr = 0;
  ASSERT_EQ(0, curve::sample(x.data(), y.data(), 3, *g, iflag, ierr, w.data()));
  ASSERT_EQ(2, curve::select(2, *g));
  double bx[nmax], by[nmax];
  curve::control_points(2, *g, bx, by);
  struct Point {
    double x, y;
  } breaks[] = {{0, 0}, {1, 1}, {2, 0}},
    controls[] = {{0.6667, 1}, {1.3333, 1}};
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(breaks[j].x, g->xg[j], 5e-5);
    EXPECT_NEAR(breaks[j].y, g->sg[j], 5e-5);
  }
  for (int j = 0; j < 2; ++j) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(controls[j].x, bx[j], 5e-5);
    EXPECT_NEAR(controls[j].y, by[j], 5e-5);
  }
}

// One segment from break points (x0, s0) and (x1, s1) with slopes sp0, sp1.
TEST(ControlPointsTest, TangentsMeetOrTheSegmentIsStraight) {
  // In the first case 2 + 0.5(x - 1) = 1 - 1.5(x - 3) gives x = 2 and then y = 2.5. Where the
  // tangents have no finite meeting point, the midpoint of the chord is expected.
  struct Case {
    const char* name;
    double x0, s0, sp0, x1, s1, sp1, bx, by;
  } cases[] = {
      {"tangents meet", 1, 2, 0.5, 3, 1, -1.5, 2, 2.5},
      // The ordinate comes from the first tangent; the second would give
      // 0x1.2ac083126e979p-1 here.
      {"rounded along the first tangent", 0.1, 0.3, 0.9, 0.71, 0.2, -1.3,
       0x1.a8f5c28f5c28fp-2, 0x1.2ac083126e978p-1},
      {"nearly parallel stays far out", 0, 0, 1, 4, 0, 1 - 0x1p-40,
       -(0x1p42 - 4), -(0x1p42 - 4)},
      {"parallel apart: midpoint", 0, 0, 0, 1, 1, 0, 0.5, 0.5},
      {"one line: midpoint", 0, 0, 1, 1, 1, 1, 0.5, 0.5},
      // The abscissa, about -6.7e15, is finite; the ordinate is not.
      {"ordinate beyond the largest double: midpoint", 0, 0, 1e300, 1, 0,
       std::nextafter(1e300, 0.0), 0.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = std::make_unique<Samples>();
    g->xg[0] = c.x0;
    g->sg[0] = c.s0;
    g->spg[0] = c.sp0;
    g->xg[1] = c.x1;
    g->sg[1] = c.s1;
    g->spg[1] = c.sp1;
    double bx[1] = {0}, by[1] = {0};
    curve::control_points(1, *g, bx, by);
    EXPECT_EQ(c.bx, bx[0]);
    EXPECT_EQ(c.by, by[0]);
  }
}

// Along a straight line the end tangents coincide, so no single meeting point exists and each
// segment must fall back to its midpoint.
TEST(ControlPointsTest, StraightDataGiveFiniteMidpoints) {
  struct Case {
    const char* name;
    std::vector<double> x, y;
    int iopt;
  } cases[] = {
      {"two points, one segment", {0, 10}, {1, 3}, 0},
      {"two points, four segments", {0, 10}, {1, 3}, 4},
      {"collinear, three segments", {0, 1, 2}, {1, 2, 3}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = std::make_unique<Samples>();
    std::vector<double> w(2 * nmax);
    int iflag = 0, ierr = 0;
    const int npts = static_cast<int>(c.x.size());
    ASSERT_EQ(0, curve::sample(c.x.data(), c.y.data(), npts, *g, iflag, ierr,
                               w.data()));
    const int nseg = curve::select(c.iopt, *g);
    double bx[nmax], by[nmax];
    curve::control_points(nseg, *g, bx, by);
    for (int j = 0; j < nseg; ++j) {
      SCOPED_TRACE(j);
      ASSERT_TRUE(std::isfinite(bx[j]) && std::isfinite(by[j]));
      // The expected midpoint is built from the break points themselves, so it holds wherever
      // select put the cuts.
      EXPECT_EQ((g->xg[j] + g->xg[j + 1]) / 2, bx[j]);
      EXPECT_EQ((g->sg[j] + g->sg[j + 1]) / 2, by[j]);
    }
  }
  // The whole-range line of two points: A (0, 1), C (10, 3).
  auto g = std::make_unique<Samples>();
  std::vector<double> w(2 * nmax);
  int iflag = 0, ierr = 0;
  const double x[] = {0, 10}, y[] = {1, 3};
  ASSERT_EQ(0, curve::sample(x, y, 2, *g, iflag, ierr, w.data()));
  ASSERT_EQ(1, curve::select(0, *g));
  double bx[1], by[1];
  curve::control_points(1, *g, bx, by);
  EXPECT_EQ(5.0, bx[0]);
  EXPECT_EQ(2.0, by[0]);
}

}  // namespace
