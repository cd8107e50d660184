// TeX's arithmetic and the scan of lengths, against values that TeX itself
// gives (\number\dimen0 after \dimen0=LEN).
#include <gtest/gtest.h>

#include <string>

#include "tex/arith.h"
#include "tex/length.h"

namespace tex {
namespace {

// Each expectation is small enough to check by hand. -7 over 2 gives -3 and leaves -1, since 2 *
// -3 - 1 is -7: the remainder takes the sign of the dividend. round_decimals takes the digits
// after the point and gives 65536ths rounded to nearest: .1 is 6553.6, so 6554.
TEST(TexArithTest, HeaderExamples) {
  Arith a;
  EXPECT_EQ(6554, a.xn_over_d(65536, 6554, 65536));
  EXPECT_EQ(196613, a.nx_plus_y(3, 65536, 5));
  EXPECT_EQ(-3, a.x_over_n(-7, 2));
  EXPECT_EQ(-1, a.remainder);
  EXPECT_FALSE(a.error);
  EXPECT_EQ(6554, round_decimals("1", 1));
  EXPECT_EQ(32768, round_decimals("5", 1));
}

// Each failing case after the first has an Arith of its own, so that an error flag seen there can
// come only from the call just above it.
TEST(TexArithTest, ErrorsWhereTexSetsArithError) {
  Arith a;
  // The last even sum in range: 2 * (2^29 - 1) is 2^30 - 2, one below kMaxDimen.
  EXPECT_EQ(kMaxDimen - 1, a.nx_plus_y(2, (1 << 29) - 1, 0));
  EXPECT_FALSE(a.error);
  EXPECT_EQ(0, a.nx_plus_y(2, 1 << 29, 0));  // 2^30 is out of range
  EXPECT_TRUE(a.error);

  Arith b;
  EXPECT_EQ(0, b.nx_plus_y(-2, -(1 << 29), 0));
  EXPECT_TRUE(b.error);

  Arith c;
  // Division by zero gives 0, sets the flag and hands back the whole dividend as remainder.
  EXPECT_EQ(0, c.x_over_n(12345, 0));
  EXPECT_TRUE(c.error);
  EXPECT_EQ(12345, c.remainder);

  Arith d;  // a quotient of 2^30 or more
  // 2^29 * 4 / 2 is 2^30, one past kMaxDimen. Only the flag is checked, not the value returned.
  d.xn_over_d(1 << 29, 4, 2);
  EXPECT_TRUE(d.error);
  Arith e;  // truncation towards zero on both sides
  // Rounding down would give -3 and a remainder of 1 here.
  EXPECT_EQ(-2, e.xn_over_d(-5, 1, 2));
  EXPECT_EQ(-1, e.remainder);
  EXPECT_EQ(-2, e.x_over_n(-5, 2));
  EXPECT_EQ(-1, e.remainder);
  EXPECT_FALSE(e.error);
}

TEST(TexDimenTest, LengthsAsTexScansThem) {
  const struct {
    const char* text;
    // In 65536ths of a point, cut off and not rounded at the unit's factor: 1in is 72.27pt or
    // 4736286.72sp, held as 4736286.
    Scaled sp;
    double number;
    const char* unit;
  } cases[] = {
      {"1pt", 65536, 1, "pt"},
      {"1mm", 186467, 1, "mm"},
      {"1cm", 1864679, 1, "cm"},
      {"1in", 4736286, 1, "in"},
      {"1bp", 65781, 1, "bp"},
      {"1pc", 786432, 1, "pc"},
      {"1dd", 70124, 1, "dd"},
      {"1cc", 841489, 1, "cc"},
      {"7sp", 7, 7, "sp"},
      {"0.5pt", 32768, 0.5, "pt"},
      {".5pt", 32768, 0.5, "pt"},
      {"2.54cm", 4736274, 2.54, "cm"},
      {"0.1mm", 18647, 0.1, "mm"},
      {"0.35mm", 65264, 0.35, "mm"},
      {"5758mm", 1073682635, 5758, "mm"},
      {"16383.99999pt", 1073741823, 16383.99999, "pt"},
      {"3.875pt", 253952, 3.875, "pt"},
      // TeX reads 17 fraction digits: the 17th makes half a scaled point
      // round up (latex: 1sp and 186470sp; 0sp and 186467sp with 16).
      {"0.00000762939453125pt", 1, 0.00000762939453125, "pt"},
      {"1.00000762939453125mm", 186470, 1.00000762939453125, "mm"},
      {"1.000007629394531259999mm", 186470, 1.000007629394531259999, "mm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Length l;
    EXPECT_EQ("", parse_length(c.text, l));
    EXPECT_EQ(c.sp, l.sp);
    // Compared exactly, so the text must give the same double as the compiler makes of the
    // literal.
    EXPECT_EQ(c.number, l.number);
    EXPECT_EQ(c.unit, l.unit);
    EXPECT_EQ(c.text, l.text);
    // As written, near what TeX makes of it (which rounds the fraction to
    // whole sp before the unit's factor: 2.54cm is 12.7sp short).
    EXPECT_NEAR(static_cast<double>(c.sp), l.written_points() * 65536.0,
                1.0 + 1e-5 * static_cast<double>(c.sp));
  }
  // Rounded to sp, 0.5mm is more than two units of 0.25mm; as written it is
  // two.
  Length quarter_mm, half_mm;
  parse_length("0.25mm", quarter_mm);
  parse_length("0.5mm", half_mm);
  // Twice 46616 is 93232, one short of 93233, so a ratio taken from the sp values would come out
  // just above 2.
  EXPECT_EQ(93233, half_mm.sp);
  EXPECT_EQ(46616, quarter_mm.sp);
  EXPECT_EQ(2.0, half_mm.written_points() / quarter_mm.written_points());
  Length pt, half, mm;
  parse_length("1pt", pt);
  parse_length("0.5pt", half);
  parse_length("1mm", mm);
  EXPECT_EQ(2, pt.in_units_of(half));
  // in_units_of divides the rounded sp values, unlike written_points: 186467 / 65536 is 2.84526,
  // where 72.27 / 25.4 would be 2.84528.
  EXPECT_EQ(186467 / 65536.0, mm.in_units_of(pt));
}

// The number is judged before the unit, so "mm" and "1,5mm" are no lengths at all, while "1em"
// fails on its unit. 0.000001pt is 0.07sp, which rounds to nothing and is refused like a plain
// zero.
TEST(TexDimenTest, WhatIsNotALength) {
  const std::string not_length =
      "not a length: give a positive number and a unit, such as 1mm";
  const struct {
    const char* text;
    std::string problem;
  } cases[] = {
      {"1", "unknown unit \"\": use pt, mm, cm, in, bp, pc, dd, cc or sp"},
      {"1em", "unknown unit \"em\": use pt, mm, cm, in, bp, pc, dd, cc or sp"},
      {"1 mm",
       "unknown unit \" mm\": use pt, mm, cm, in, bp, pc, dd, cc or sp"},
      {"mm", not_length},
      {"-1mm", not_length},
      {"1,5mm", not_length},
      {"", not_length},
      {"0pt", "zero: give a positive length"},
      {"0.000001pt", "zero: give a positive length"},
      {"16384pt", "too large: TeX holds lengths below 16384pt"},
      {"5759mm", "too large: TeX holds lengths below 16384pt"},
      {"1073741824sp", "too large: TeX holds lengths below 16384pt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Length l;
    EXPECT_EQ(c.problem, parse_length(c.text, l));
  }
}

TEST(TexDimenTest, DecimalTimesALength) {
  const struct {
    const char* text;
    // Already whole sp, so its rounding is multiplied too: 5758.0 times 186467 is 1073676986,
    // 5649sp less than "5758mm" scans to.
    Scaled unit;
    bool fits;
    Scaled sp;
  } cases[] = {
      {"0.1", 65536, true, 6554},
      {"-0.1", 65536, true, -6554},
      {"-0.0", 65536, true, 0},
      {"0.1", 32768, true, 3277},
      {"13.7", 186467, true, 2554597},  // 13 units and .7 of 186467sp
      {"16383.9", 65536, true, 1073735270},
      {"16384.0", 65536, false, 0},
      {"-16384.0", 65536, false, 0},
      {"5758.0", 186467, true, 1073676986},
      {"5759.0", 186467, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Decimal d;
    ASSERT_TRUE(parse_decimal(c.text, d));
    Scaled v = 0;
    EXPECT_EQ(c.fits, times_length(d, c.unit, v));
    // Where the product does not fit, v is left unchecked: callers should look at the result
    // first.
    if (c.fits) {
      EXPECT_EQ(c.sp, v);
    }
  }
  Decimal d;
  ASSERT_TRUE(parse_decimal("-12.5", d));
  // The sign is held apart from the whole part, which is 0 for -0.1 and could not carry it.
  EXPECT_TRUE(d.minus);
  EXPECT_EQ(12, d.whole);
  // The fraction is kept as digits with their count, so the comparison needs no terminating null.
  EXPECT_EQ(std::string("5"), std::string(d.fraction, d.digits));
  // A digit is required, and neither an exponent nor a plus sign is taken; 2147483648 is 2^31, one
  // more than a signed 32-bit whole part could hold.
  for (const char* bad : {"", "-", ".", "1.2.3", "1e3", "+1", "2147483648"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parse_decimal(bad, d));
  }
}

}  // namespace
}  // namespace tex
