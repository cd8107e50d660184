// The placed fields as zarn writes them: the short way beside the text.
#include "fit/records.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "fit/picture_text.h"
#include "fit/sizing.h"
#include "gtest/gtest.h"
#include "picture/format.h"
#include "sampled.h"
#include "test_random.h"
#include "tex/picture_file.h"

namespace {

// The sign is compared apart from the tenths because an infinite field has 0 tenths either way,
// and only the minus tells its direction.
void expect_same(const tex::Coordinate& a, const tex::Coordinate& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.tenths, b.tenths);
  EXPECT_EQ(a.minus, b.minus);
}

// Rounding to tenths goes by the exact value of the double: -0.55 is stored just beyond the tie
// and gives -6, while 1234.25 is a true tie and goes to the even 12342. A result of zero has no
// minus, as for -0.04. 99999.94 still fits, but -99999.96 would round to -100000.0, too wide for
// the field, so it becomes asterisks and its sign is not kept.
TEST(FitRecordsTest, FieldsReadAsZarnCheckReadsThem) {
  struct Case {
    double v;
    tex::Coordinate::Kind kind;
    std::int64_t tenths;
    bool minus;
  } cases[] = {
      {-0.55, tex::Coordinate::Kind::kNumber, -6, true},
      {-0.04, tex::Coordinate::Kind::kNumber, 0, false},
      {0.05, tex::Coordinate::Kind::kNumber, 1, false},
      {1234.25, tex::Coordinate::Kind::kNumber, 12342, false},
      {99999.94, tex::Coordinate::Kind::kNumber, 999999, false},
      {-99999.96, tex::Coordinate::Kind::kAsterisks, 0, false},
      {1e9, tex::Coordinate::Kind::kAsterisks, 0, false},
      {-HUGE_VAL, tex::Coordinate::Kind::kInfinite, 0, true},
      {NAN, tex::Coordinate::Kind::kNotANumber, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    const tex::Coordinate got = fit::coordinate(c.v);
    EXPECT_EQ(c.kind, got.kind);
    EXPECT_EQ(c.tenths, got.tenths);
    EXPECT_EQ(c.minus, got.minus);
    expect_same(fit::coordinate_of_field(c.v), got);
  }
}

TEST(FitRecordsTest, TheShortWayAgreesWithTheFieldsText) {
  testing_support::TestRandom r(77);
  for (int i = 0; i < 200000; ++i) {
    // Values near ties (k/20) and anywhere, over the field's range.
    const double k = static_cast<double>(r.below(4000000)) - 2000000.0;
    // The ties run from -100000 to just under 100000 in steps of 0.05: an odd k lies halfway
    // between two tenths, and the ends reach values too wide for the field.
    const double tie = k / 20.0;
    double v = i % 2 ? tie : tie + static_cast<double>(r.below(1000)) * 1e-4;
    // Every third value is instead the double next to the tie, above or below, where arithmetic
    // that rounds on the way could land on the tie and pick the wrong tenth.
    if (i % 3 == 0) v = std::nextafter(tie, r.below(2) ? HUGE_VAL : -HUGE_VAL);
    SCOPED_TRACE(v);
    expect_same(fit::coordinate_of_field(v), fit::coordinate(v));
    // Stopping at the first mismatch keeps one fault from printing up to 200000 failures.
    if (HasFailure()) return;
  }
}

// The records built in memory are those of the picture file that zarn's
// writer writes for the same placement, line numbers included: the curves
// after the table, the date and the settings, the markers after their
// comment.
TEST(FitRecordsTest, BuiltRecordsAreThePictureFileReadBack) {
  auto wave =
      fit_test::sample_curve(41, 0, 6, [](double x) { return std::sin(x); });
  for (int option : {1, 7, 40}) {
    SCOPED_TRACE(option);
    auto d = fit_test::drawing_of(*wave, option);
    const fit::Placement p =
        fit::fit_size(*d, {0.0, "0"}, {100, 62, {}}, true, true);
    ASSERT_TRUE(p.fits);
    std::string text, error;
    ASSERT_TRUE(fit::picture_text(*d, p, "wave.dat", true, text, error))
        << error;
    tex::Picture read;
    tex::ReadError read_error;
    ASSERT_TRUE(tex::read_picture(text, read, read_error)) << read_error.reason;
    // The place of the settings follows from the segment count alone and must be where the reader
    // found them.
    EXPECT_EQ(picture::picture_lines(d->nseg).settings, read.settings_line);
    // The counts must agree before the loops below, which index both lists with the same i.
    ASSERT_EQ(read.curves.size(), p.records.curves.size());
    ASSERT_EQ(read.markers.size(), p.records.markers.size());
    for (std::size_t i = 0; i < read.curves.size(); ++i) {
      const tex::Curve &want = read.curves[i], &got = p.records.curves[i];
      EXPECT_EQ(want.line, got.line);
      EXPECT_EQ(want.drawn, got.drawn);
      for (int k = 0; k < 6; ++k) expect_same(want.v[k], got.v[k]);
    }
    for (std::size_t i = 0; i < read.markers.size(); ++i) {
      const tex::Marker &want = read.markers[i], &got = p.records.markers[i];
      EXPECT_EQ(want.line, got.line);
      EXPECT_EQ(want.diameter, got.diameter);
      for (int k = 0; k < 2; ++k) expect_same(want.v[k], got.v[k]);
    }
  }
}

}  // namespace
