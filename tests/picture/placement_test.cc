#include "picture/placement.h"

#include <cmath>
#include <limits>

#include "gtest/gtest.h"

namespace {

using picture::place;
using picture::Rotation;
using picture::setrot;
using picture::Settings;

TEST(PlacementTest, AngleZeroGivesExactIdentity) {
  const Rotation r = setrot(0.0);
  EXPECT_EQ(0.0, r.rad);
  EXPECT_EQ(1.0, r.cosa);
  EXPECT_EQ(0.0, r.sina);

  // Only scale and shift act: every placed value is exact.
  const double xg[] = {0.1, -3.7};
  const double sg[] = {2.3, 0.9};
  const double bx[] = {1.9};
  const double by[] = {-4.1};
  const Settings s{2.5, -1.5, 0.0, 10.0};
  double pxy[6];
  place(1, xg, sg, bx, by, s, r, pxy);
  EXPECT_EQ(2.5 * 0.1 + 10.0, pxy[0]);
  EXPECT_EQ(-1.5 * 2.3, pxy[1]);
  EXPECT_EQ(2.5 * 1.9 + 10.0, pxy[2]);
  EXPECT_EQ(-1.5 * -4.1, pxy[3]);
  EXPECT_EQ(2.5 * -3.7 + 10.0, pxy[4]);
  EXPECT_EQ(-1.5 * 0.9, pxy[5]);
}

TEST(PlacementTest, SetrotKeepsTheRoundingOfRad) {
  // Neither cosine nor sine is special-cased to an exact 0 or 1.
  struct Case {
    double angle, cosa, sina;
  };
  const Case cases[] = {
      {90.0, 6.123233995736766e-17, 1.0},
      {180.0, -1.0, 1.2246467991473532e-16},
      {360.0, 1.0, -2.4492935982947064e-16},
      {-360.0, 1.0, 2.4492935982947064e-16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const Rotation r = setrot(c.angle);
    EXPECT_EQ((c.angle * 3.141592653589793) / 180.0, r.rad);
    EXPECT_DOUBLE_EQ(c.cosa, r.cosa);
    EXPECT_DOUBLE_EQ(c.sina, r.sina);
  }
}

TEST(PlacementTest, ScalesThenRotatesAboutOriginThenShiftsX) {
  // Unequal multipliers and a shift tell the order of the steps apart.
  const double xg[] = {3.0, 4.0};
  const double sg[] = {1.0, -7.0};
  const double bx[] = {-2.0};
  const double by[] = {5.0};
  const Settings s{2.0, 3.0, 0.0, 5.0};
  // Scaled points: (6, 3), (-4, 15), (8, -21).
  struct Case {
    double angle;
    double pxy[6];
  };
  const Case cases[] = {
      {90.0, {-3.0 + 5, 6.0, -15.0 + 5, -4.0, 21.0 + 5, 8.0}},
      {180.0, {-6.0 + 5, -3.0, 4.0 + 5, -15.0, -8.0 + 5, 21.0}},
      {360.0, {6.0 + 5, 3.0, -4.0 + 5, 15.0, 8.0 + 5, -21.0}},
      {-360.0, {6.0 + 5, 3.0, -4.0 + 5, 15.0, 8.0 + 5, -21.0}},
      {-90.0, {3.0 + 5, -6.0, 15.0 + 5, 4.0, -21.0 + 5, -8.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    Settings sc = s;
    sc.angle = c.angle;
    double pxy[6];
    place(1, xg, sg, bx, by, sc, setrot(c.angle), pxy);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(c.pxy[k], pxy[k], 1e-13) << k;
  }
}

TEST(PlacementTest, ThirtyDegreesPlacesBothSegmentsOfTheExample) {
  // Segments (0,0) (1,2) (2,2) and (2,2) (3,2) (4,0); 25, 20, 30 degrees, 10.
  const double xg[] = {0.0, 2.0, 4.0};
  const double sg[] = {0.0, 2.0, 0.0};
  const double bx[] = {1.0, 3.0};
  const double by[] = {2.0, 2.0};
  const Settings s{25.0, 20.0, 30.0, 10.0};
  const Rotation r = setrot(30.0);
  double first[6];
  double second[6];
  place(1, xg, sg, bx, by, s, r, first);
  place(2, xg, sg, bx, by, s, r, second);

  EXPECT_EQ(10.0, first[0]);
  EXPECT_EQ(0.0, first[1]);
  EXPECT_NEAR(11.650635094610966, first[2], 1e-12);  // physical (1, 2)
  EXPECT_NEAR(47.141016151377546, first[3], 1e-12);
  EXPECT_NEAR(33.301270189221931, first[4], 1e-12);
  EXPECT_NEAR(59.641016151377546, first[5], 1e-12);
  EXPECT_NEAR(96.602540378443865, second[4], 1e-12);  // physical (4, 0)
  EXPECT_NEAR(50.0, second[5], 1e-12);
  // The joint goes through the same operations in both segments.
  EXPECT_EQ(first[4], second[0]);
  EXPECT_EQ(first[5], second[1]);
}

TEST(PlacementTest, NonFiniteControlPointLeavesEndsFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double bx, by, angle;
  };
  const Case cases[] = {
      {inf, 1.0, 0.0},  {1.0, nan, 0.0},    {-inf, -inf, 30.0},
      {inf, 2.0, 90.0}, {nan, nan, -360.0}, {0.5, -inf, 180.0},
  };
  const double xg[] = {1.0, 4.0};
  const double sg[] = {2.0, 0.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bx << " " << c.by << " " << c.angle);
    const double bx[] = {c.bx};
    const double by[] = {c.by};
    const Settings s{25.0, 20.0, c.angle, 10.0};
    double pxy[6];
    place(1, xg, sg, bx, by, s, setrot(c.angle), pxy);
    EXPECT_FALSE(std::isfinite(pxy[2]));
    EXPECT_FALSE(std::isfinite(pxy[3]));
    EXPECT_TRUE(std::isfinite(pxy[0]) && std::isfinite(pxy[1]));
    EXPECT_TRUE(std::isfinite(pxy[4]) && std::isfinite(pxy[5]));
  }
}

}  // namespace
