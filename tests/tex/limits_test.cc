// plain LaTeX's \qbezier and \circle* at the edges of their limits; every
// case here was also compiled with latex (tests/check/latex_limits.py holds
// the same limits against latex on many more records).
#include "tex/limits.h"

#include <gtest/gtest.h>

#include <string>

#include "test_random.h"
#include "tex/dot_span.h"
#include "tex/length.h"

namespace tex {
namespace {

Curve curve(const long (&tenths)[6]) {
  Curve c;
  for (int i = 0; i < 6; ++i) {
    c.v[i].tenths = tenths[i];
    c.v[i].minus = tenths[i] < 0;
  }
  return c;
}

PlainLatex at(const char* unitlength, bool thick = false) {
  Length l;
  EXPECT_EQ("", parse_length(unitlength, l));
  return {l.sp, thick, 500};
}

TEST(PlainQbezierTest, OutcomesAtTheLimits) {
  const struct {
    const char* name;
    long v[6];
    const char* unitlength;
    bool thick;
    Qbezier kind;
    bool arithmetic_overflow;
    long steps;  // -1: not reached
  } cases[] = {
      {"legs of 0.1pt",
       {0, 0, 1, 0, 1, 0},
       "1pt",
       false,
       Qbezier::kDrawn,
       false,
       1},
      {"legs of 0.05pt",
       {0, 0, 1, 0, 1, 0},
       "0.5pt",
       false,
       Qbezier::kLegsTooShort,
       true,
       0},
      {"legs of 0.1pt, thick",
       {0, 0, 1, 0, 1, 0},
       "1pt",
       true,
       Qbezier::kLegsTooShort,
       true,
       0},
      {"legs of 0.2pt, thick",
       {0, 0, 2, 0, 2, 0},
       "1pt",
       true,
       Qbezier::kDrawn,
       false,
       1},
      {"one point",
       {50, 50, 50, 50, 50, 50},
       "1mm",
       false,
       Qbezier::kLegsTooShort,
       true,
       0},
      {"500 steps",
       {0, 0, 500, 3, 500, 3},
       "1pt",
       false,
       Qbezier::kDrawn,
       false,
       500},
      {"501 steps",
       {0, 0, 501, 3, 501, 3},
       "1pt",
       false,
       Qbezier::kGaps,
       false,
       501},
      {"x 16383.9 at 0.5pt, doubled 16383.9pt",
       {0, 0, 163839, 0, 163839, 0},
       "0.5pt",
       false,
       Qbezier::kGaps,
       false,
       -1},
      {"y at 16384pt",
       {0, 0, 10, 163840, 20, 0},
       "1pt",
       false,
       Qbezier::kCoordinateTooLarge,
       false,
       -1},
      {"leg of 8191.9pt doubled",
       {0, 0, 81919, 0, 81919, 0},
       "1pt",
       false,
       Qbezier::kGaps,
       false,
       -1},
      {"leg of 8192pt doubled",
       {0, 0, 81920, 0, 81920, 0},
       "1pt",
       false,
       Qbezier::kLegTooLong,
       true,
       -1},
      // A leg of 2^30 - 1 sp, the most TeX holds, which \qbezier then
      // doubles (latex: "Arithmetic overflow"; one unit more, "Dimension
      // too large").
      {"leg of 16383.99998pt at 21483sp",
       {0, 0, 499810, 0, 0, 0},
       "21483sp",
       false,
       Qbezier::kLegTooLong,
       true,
       -1},
      {"coordinate of 16384pt at 21483sp",
       {0, 0, 499820, 0, 0, 0},
       "21483sp",
       false,
       Qbezier::kCoordinateTooLarge,
       false,
       -1},
      {"leg of 20000pt",
       {100000, 0, -100000, 0, -100000, 0},
       "1pt",
       false,
       Qbezier::kLegTooLarge,
       false,
       -1},
      {"reaching 17000pt",
       {-80000, 0, 0, 0, 90000, 0},
       "1pt",
       false,
       Qbezier::kSpanTooLarge,
       true,
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QbezierOutcome q =
        plain_qbezier(curve(c.v), at(c.unitlength, c.thick));
    EXPECT_EQ(c.kind, q.kind);
    EXPECT_EQ(c.arithmetic_overflow, q.arithmetic_overflow);
    if (c.steps >= 0) {
      EXPECT_EQ(c.steps, q.steps);
    }
  }
  const QbezierOutcome q =
      plain_qbezier(curve({0, 0, 10, 163840, 20, 0}), at("1pt"));
  EXPECT_EQ(3, q.coordinate);  // the control point's y
  EXPECT_EQ(6553, plain_qbezier(curve({0, 0, 1, 0, 1, 0}), at("1pt")).dot_step);
  EXPECT_EQ(13107,
            plain_qbezier(curve({0, 0, 2, 0, 2, 0}), at("1pt", true)).dot_step);
}

TEST(PlainQbezierTest, RaisedQbeziermaxDrawsAllDots) {
  PlainLatex latex = at("1pt");
  latex.qbeziermax = 501;
  EXPECT_EQ(Qbezier::kDrawn,
            plain_qbezier(curve({0, 0, 501, 3, 501, 3}), latex).kind);
}

// The dots of a record are its steps, capped, and one more; the dvitype
// count of latex_limits.py's gap cases agrees (501 dots at the cap).
TEST(QbezierDotsTest, StepsCappedAndOneMore) {
  struct Case {
    const char* what;
    long tenths[6];
    PlainLatex latex;
    std::int64_t dots;
  };
  PlainLatex raised = at("1pt");
  raised.qbeziermax = 2000;
  const Case cases[] = {
      {"legs of 2pt at a dot step of 0.1pt",
       {0, 0, 20, 0, 40, 0},
       at("1pt"),
       21},
      {"thick: a dot step of 0.2pt", {0, 0, 20, 0, 40, 0}, at("1pt", true), 11},
      {"a leg of 100pt, capped", {0, 0, 1000, 0, 2000, 0}, at("1pt"), 501},
      {"a leg of 100pt, cap raised", {0, 0, 1000, 0, 2000, 0}, raised, 1001},
      {"legs too short: latex stops", {0, 0, 0, 0, 0, 0}, at("1pt"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.dots,
              qbezier_dots(plain_qbezier(curve(c.tenths), c.latex), c.latex));
  }
  // 1646 such curves of 21 dots and 19 discs fill a picture's memory.
  EXPECT_EQ(kPictureWords, (PictureMemory{1646 * 21, 1646, 19}.words()));
}

// The kernel's dot loop as it runs: each dot placed in turn.
DotFailure dot_by_dot(Scaled n, Scaled d, Scaled s) {
  for (Scaled k = 0; k <= n; ++k) {
    Arith a;
    Scaled v = a.nx_plus_y(k, s, 0);
    if (a.error) return {k, false};
    v = a.x_over_n(v + d, n);
    a.nx_plus_y(v, k, 0);
    if (a.error) return {k, true};
  }
  return {};
}

TEST(DotSpanTest, TheFirstFailureAsTheLoopMeetsIt) {
  // Legs of every size up to what TeX holds, doubled d within it, and dot
  // counts up to the most a leg can need: where the loop fails, the first
  // failing dot and its kind; where it does not, none.
  testing_support::TestRandom random(20261225);
  int failed = 0, placed = 0;
  for (int i = 0; i < 4000; ++i) {
    const Scaled n = 1 + static_cast<Scaled>(random.below(
                             std::size_t{1} << (1 + random.below(17))));
    const auto any = [&](Scaled limit) {
      const Scaled range =
          1 +
          static_cast<Scaled>(random.below(static_cast<std::size_t>(limit)));
      return static_cast<Scaled>(
                 random.below(static_cast<std::size_t>(2 * range + 1))) -
             range;
    };
    const Scaled d = any(kMaxDimen);
    const Scaled s = (any(2 * kMaxDimen) - d) / n;
    SCOPED_TRACE("n " + std::to_string(n) + " d " + std::to_string(d) + " s " +
                 std::to_string(s));
    const DotFailure want = dot_by_dot(n, d, s);
    const DotFailure got = first_dot_failure(n, d, s);
    EXPECT_EQ(want.k, got.k);
    EXPECT_EQ(want.arithmetic, got.arithmetic);
    ++(want.k < 0 ? placed : failed);
  }
  EXPECT_GT(failed, 400);
  EXPECT_GT(placed, 400);
  EXPECT_EQ(-1, first_dot_failure(500, 0, 0).k);
}

TEST(Pict2eQbezierTest, OnlyCoordinatesTexCannotHold) {
  // Legs too short, too long to double or of 20000pt stop plain LaTeX, not
  // pict2e (latex with pict2e compiles them); 16384pt does, in any place.
  const PlainLatex latex = at("1pt");
  EXPECT_EQ(-1, pict2e_too_large(curve({0, 0, 1, 0, 1, 0}), latex.unitlength));
  EXPECT_EQ(
      -1, pict2e_too_large(curve({50, 50, 50, 50, 50, 50}), latex.unitlength));
  EXPECT_EQ(-1, pict2e_too_large(curve({100000, 0, -100000, 0, -100000, 0}),
                                 latex.unitlength));
  EXPECT_EQ(-1, pict2e_too_large(curve({0, 0, 163839, 0, -163839, 0}),
                                 latex.unitlength));
  EXPECT_EQ(2,
            pict2e_too_large(curve({0, 0, 163840, 0, 0, 0}), latex.unitlength));
  EXPECT_EQ(1, pict2e_too_large(curve({0, -163840, 0, 0, 163840, 0}),
                                latex.unitlength));
  EXPECT_EQ(5, pict2e_too_large(curve({0, 0, 0, 0, 0, 327680}),
                                at("0.5pt").unitlength));
}

TEST(PlainMarkerTest, DiscsAndTheirCap) {
  const struct {
    const char* unitlength;
    long diameter;  // ten-thousandths
    long drawn_pt;
    bool capped;
  } cases[] = {
      {"1pt", 40000, 4, false},
      {"1mm", 40000, 11, false},
      {"3.87499pt", 40000, 15, false},
      {"3.875pt", 40000, 15, true},
      {"5mm", 40000, 15, true},
      {"1pt", 25000, 3, false},
      {"1pt", 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unitlength) + " " + std::to_string(c.diameter));
    Marker m;
    m.diameter = c.diameter;
    const MarkerOutcome o = plain_marker(m, at(c.unitlength));
    EXPECT_EQ(c.drawn_pt, o.drawn_pt);
    EXPECT_EQ(c.capped, o.capped);
  }
  Marker m;
  m.v[0].tenths = 163840;   // x too large
  m.v[1].tenths = -163840;  // and y: \put scans y first
  m.v[1].minus = true;
  EXPECT_EQ(1, plain_marker(m, at("1pt")).coordinate_too_large);
}

TEST(PlainMarkerTest, LargestDrawnDiscIsTheLastUncapped) {
  // The header's examples, and at each unit length the whole diameter
  // found is drawn to size while the next one is capped.
  EXPECT_EQ(15, largest_drawn_disc(65536));
  EXPECT_EQ(7, largest_drawn_disc(2 * 65536));
  for (const char* unitlength :
       {"1sp", "1pt", "1mm", "0.5pt", "15.5pt", "15.49999pt", "7.75pt",
        "3.875pt", "2cm", "65537sp", "16383pt"}) {
    SCOPED_TRACE(unitlength);
    const PlainLatex latex = at(unitlength);
    const std::int64_t n = largest_drawn_disc(latex.unitlength);
    Marker m;
    m.diameter = (n + 1) * 10000;
    EXPECT_TRUE(plain_marker(m, latex).capped);
    if (n >= 1) {
      m.diameter = n * 10000;
      EXPECT_FALSE(plain_marker(m, latex).capped);
    }
  }
  EXPECT_EQ(1015807, largest_drawn_disc(1));
  EXPECT_EQ(0, largest_drawn_disc(at("15.5pt").unitlength));
}

TEST(BoxTooLargeTest, TheFirstThatThePictureEnvironmentScans) {
  Box box;
  box.add(-8000, 0);
  box.add(8000, 20000);
  const BoxTooLarge tall = box_too_large(box, 65536);
  ASSERT_TRUE(tall);
  EXPECT_STREQ("height", tall.part);
  EXPECT_EQ(20000, tall.units);
  EXPECT_FALSE(box_too_large(box, 32768));
  Box wide;
  wide.add(-8192, 0);
  wide.add(8192, 0);
  EXPECT_STREQ("width", box_too_large(wide, 65536).part);
  Box far;
  far.add(-16384, 0);
  far.add(-16383, 1);
  EXPECT_STREQ("left edge", box_too_large(far, 65536).part);
  EXPECT_EQ(-16384, box_too_large(far, 65536).units);
  EXPECT_FALSE(box_too_large(Box(), 65536));
}

}  // namespace
}  // namespace tex
