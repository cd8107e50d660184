/*
 * Checks picture::collapsed against a second reading of the same rule: print the six coordinates
 * as F8.1 and compare the texts. Seeded random triplets cluster where rounding may go either way
 * or the field overflows, and a short table adds infinities, not-a-numbers and huge values. The
 * tenths helper gets a small check of its own.
 */
#include "picture/collapsed.h"

#include <cmath>
#include <cstring>
#include <string>

#include "gtest/gtest.h"
#include "picture/tenths.h"
#include "test_random.h"
#include "textio/fields.h"

namespace {

// The rule on the text: the six F8.1 fields, x with x and y with y.
bool one_point_as_text(const double pxy[6]) {
  std::string field[6];
  for (int k = 0; k < 6; ++k) {
    char f[8];
    textio::fixed(pxy[k], 8, 1, f);
    field[k].assign(f, 8);
  }
  // Testing two fields for asterisks is enough, since the equalities force the others to match
  // them. Overflowed values can differ and still print alike, so they don't count as one point.
  return field[0][0] != '*' && field[1][0] != '*' && field[0] == field[2] &&
         field[0] == field[4] && field[1] == field[3] && field[1] == field[5];
}

// -0.5604 rounds to -0.6, hence -6. 1.25 is exact in binary, midway between 12 and 13 tenths, and
// the call declines it.
TEST(FieldTenthsTest, CommentExamples) {
  double n = 0.0;
  EXPECT_TRUE(picture::field_tenths(-0.5604, n));
  EXPECT_EQ(-6.0, n);
  EXPECT_FALSE(picture::field_tenths(1.25, n));
}

TEST(CollapsedTest, AgreesWithTheFieldsTextNearTiesAndAtTheEdges) {
  // Around whole tenths and the halves between them, where the tenths of a
  // value and its text can disagree, with the neighbours of each value.
  const double bases[] = {0.0,      0.3,      -0.3,     1.2,       -7.2,
                          12345.6,  -12345.6, 99998.9,  -99998.9,  99999.0,
                          -99999.9, 99999.95, 999999.9, -100000.0, 1.0e7};
  const double offsets[] = {0.0, 0.05, -0.05, 0.04999, -0.04999, 0.0501,
                            0.1, -0.1, 0.15,  0.02,    -0.03};
  testing_support::TestRandom random(20240601);
  auto pick = [&](double base) {
    double v = base + offsets[random.below(std::size(offsets))];
    switch (random.below(4)) {
      case 0:
        return std::nextafter(v, HUGE_VAL);
      case 1:
        return std::nextafter(v, -HUGE_VAL);
    }
    return v;
  };
  int collapsed = 0;
  for (int i = 0; i < 200000; ++i) {
    const double bx = bases[random.below(std::size(bases))];
    const double by = bases[random.below(std::size(bases))];
    double pxy[6];
    // The three points share one base per coordinate; independent bases would seldom print alike.
    for (int k = 0; k < 6; k += 2) {
      pxy[k] = pick(bx);
      pxy[k + 1] = pick(by);
    }
    const bool expected = one_point_as_text(pxy);
    ASSERT_EQ(expected, picture::collapsed(pxy))
        << pxy[0] << " " << pxy[1] << " " << pxy[2] << " " << pxy[3] << " "
        << pxy[4] << " " << pxy[5];
    collapsed += expected;
  }
  EXPECT_GT(collapsed, 1000);  // the cases hold both answers

  const double nan = std::nan(""), inf = HUGE_VAL;
  const double specials[][6] = {
      {nan, nan, nan, nan, nan, nan}, {inf, nan, inf, nan, inf, nan},
      {-inf, 0, -inf, 0, -inf, 0},    {nan, 0, inf, 0, nan, 0},
      {inf, 0, -inf, 0, inf, 0},      {1e300, 0, 1e300, 0, 1e300, 0},
      {0, -1e6, 0, -1e6, 0, -1e6},    {0.35, 0, 0.3, 0, 0.34, 0},
  };
  // The last row collapses: 0.35 is stored just below the tie, so it prints 0.3 as 0.34 does.
  for (const auto& pxy : specials) {
    EXPECT_EQ(one_point_as_text(pxy), picture::collapsed(pxy))
        << pxy[0] << " " << pxy[1] << " " << pxy[2];
  }
}

}  // namespace
