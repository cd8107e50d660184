/*
 * Pins down how one segment's start, control and end points become page coordinates. setrot turns
 * an angle in degrees into radians, cosine and sine; place then scales a point, turns it about the
 * origin and adds the shift to x alone, filling pxy as start x, y, control x, y, end x, y. The
 * tests run from exact results at angle zero, through hand-worked turns within a tolerance, to bit
 * patterns that fix the order of the arithmetic. The last one feeds in infinities and
 * not-a-numbers.
 */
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
  // The order is x multiplier, y multiplier, angle, shift.
  const Settings s{2.5, -1.5, 0.0, 10.0};
  double pxy[6];
  place(1, xg, sg, bx, by, s, r, pxy);
  // The expected values repeat the multiplication and addition in the same order, so both sides
  // round alike and EXPECT_EQ can be used. This holds because a cosine of 1 and a sine of 0 leave
  // finite scaled values unchanged.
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
  // The double nearest pi is slightly off, so a quarter turn has a cosine near 6e-17, not 0.
  // Rounding such values to 0 or 1 inside setrot would fail here.
  const Case cases[] = {
      {90.0, 6.123233995736766e-17, 1.0},
      {180.0, -1.0, 1.2246467991473532e-16},
      {360.0, 1.0, -2.4492935982947064e-16},
      {-360.0, 1.0, 2.4492935982947064e-16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const Rotation r = setrot(c.angle);
    // The product comes before the division and is compared exactly, because dividing first can
    // change the last bit. The cosine and sine get the few units of slack that EXPECT_DOUBLE_EQ
    // allows.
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
  // At 90 degrees (x, y) goes to (-y, x), so the scaled start (6, 3) becomes (-3, 6) and the shift
  // makes it (2, 6). Shifting first would give (-3, 11), and turning before scaling would give (3,
  // 9).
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
    // The angle travels twice, in the settings and in the rotation, and the two are kept equal
    // here.
    sc.angle = c.angle;
    double pxy[6];
    place(1, xg, sg, bx, by, sc, setrot(c.angle), pxy);
    // The tiny cosine or sine left at multiples of 90 degrees rules out exact comparison.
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
  // Segments count from 1: segment j runs from element j-1 to element j of xg and sg, with its
  // control point in element j-1 of bx and by. N segments therefore need N+1 ends.
  place(1, xg, sg, bx, by, s, r, first);
  place(2, xg, sg, bx, by, s, r, second);

  // The origin stays exactly at zero through scaling and turning, so only the shift shows. The
  // control point (1, 2) scales to (25, 40), and 25 cos 30 - 40 sin 30 + 10 gives 11.65.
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

// The picture file is compared byte for byte: these bits follow the scale,
// the rotation and the shift term by term, and a regrouping (a multiplier
// folded into cosa or sina, the shift added before the turn) shows here.
TEST(PlacementTest, ArithmeticOrderGivesTheseBits) {
  const double xg[] = {0.1, 2.7, -4.3};
  const double sg[] = {-1.9, 0.35, 5.15};
  const double bx[] = {1.3, -0.7};
  const double by[] = {3.1, 2.2};
  // The rotations of 30 and -137.5 degrees, given whole so that only the
  // arithmetic of place is under test.
  const Rotation r30{0x1.0c152382d7365p-1, 0x1.bb67ae8584cabp-1,
                     0x1.fffffffffffffp-2};
  const Rotation r137{-0x1.332d8e05ebee4p+1, -0x1.797c6a435ce84p-1,
                      -0x1.59e6f5ae6a0a8p-1};
  // Each rotation is used for both segments, so the end bits of segment 1 must reappear as the
  // start bits of segment 2. The second settings mix a negative multiplier with a negative cosine
  // and sine.
  struct Case {
    Settings settings;
    const Rotation& rotation;
    int j;
    double pxy[6];
  } cases[] = {
      {{25, 20, 30, 10},
       r30,
       1,
       {0x1.f2a419a26e5fcp+4, -0x1.fa8b1f3e8db0cp+4, 0x1.c95534fe6b77cp+2,
        0x1.17c63888ac523p+6, 0x1.03d3ad086906ep+6, 0x1.3e7f57169a862p+5}},
      {{25, 20, 30, 10},
       r30,
       2,
       {0x1.03d3ad086906ep+6, 0x1.3e7f57169a862p+5, -0x1.b27cb371049ecp+4,
        0x1.d5ae8ff79696cp+4, -0x1.0d3209c911432p+7, 0x1.1b9adcdee1b65p+5}},
      {{17.3, -4.1, -137.5, -2.25},
       r137,
       1,
       {0x1.bcc37d2bcb628p+0, -0x1.ba60daaeabf5bp+2, -0x1.b6b09d62756a2p+4,
        -0x1.74afc7ed0f246p+2, -0x1.2d42f64ddae7ep+5, -0x1.e7fb30929c055p+4}},
      {{17.3, -4.1, -137.5, -2.25},
       r137,
       2,
       {-0x1.2d42f64ddae7ep+5, -0x1.e7fb30929c055p+4, 0x1.2b51548fab2dp-1,
        0x1.da9cc96039c19p+3, 0x1.32a5d59e60348p+5, 0x1.074c8f97a30b5p+6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.settings.angle << " segment " << c.j);
    double pxy[6];
    place(c.j, xg, sg, bx, by, c.settings, c.rotation, pxy);
    // Exact equality is the point here: a tolerance would hide a regrouping that moves just the
    // last bit.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(c.pxy[k], pxy[k]) << k;
  }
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
    // One bad coordinate spoils both results, even at angle zero, since infinity or nan times a
    // zero sine is nan. Skipping the zero terms as a shortcut would leave one coordinate finite
    // and fail here.
    EXPECT_FALSE(std::isfinite(pxy[2]));
    EXPECT_FALSE(std::isfinite(pxy[3]));
    // The ends come from other arrays, so a bad control point must not reach them.
    EXPECT_TRUE(std::isfinite(pxy[0]) && std::isfinite(pxy[1]));
    EXPECT_TRUE(std::isfinite(pxy[4]) && std::isfinite(pxy[5]));
  }
}

}  // namespace
