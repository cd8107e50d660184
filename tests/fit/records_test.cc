// The placed fields as zarn writes them: the short way beside the text.
#include "fit/records.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "gtest/gtest.h"
#include "test_random.h"

namespace {

void expect_same(const tex::Coordinate& a, const tex::Coordinate& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.tenths, b.tenths);
  EXPECT_EQ(a.minus, b.minus);
}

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
    const double tie = k / 20.0;
    double v = i % 2 ? tie : tie + static_cast<double>(r.below(1000)) * 1e-4;
    if (i % 3 == 0) v = std::nextafter(tie, r.below(2) ? HUGE_VAL : -HUGE_VAL);
    SCOPED_TRACE(v);
    expect_same(fit::coordinate_of_field(v), fit::coordinate(v));
    if (HasFailure()) return;
  }
}

}  // namespace
