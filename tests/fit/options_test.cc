// zarn-fit's sizes, lengths and multipliers as the command line gives them.
#include "fit/options.h"

#include <string>
#include <vector>

#include "fit/sizing.h"
#include "gtest/gtest.h"

namespace {

TEST(FitSizeTest, SizesTakeTheHeightsUnit) {
  struct Case {
    const char* text;
    std::int64_t width_sp, height_sp;
    std::int64_t width_units, height_units;  // at 1mm
  } cases[] = {
      {"100x62mm", 18646798, 11561014, 100, 62},
      {"4x2.5in", 18945146, 11840716, 101, 63},
      {"300x180pt", 19660800, 11796480, 105, 63},
      {"10cmx62mm", 18646798, 11561014, 100, 62},
  };
  tex::Length mm;
  ASSERT_EQ("", tex::parse_length("1mm", mm));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fit::Size s;
    EXPECT_EQ("", fit::parse_size(c.text, s));
    EXPECT_EQ(c.width_sp, s.width.sp);
    EXPECT_EQ(c.height_sp, s.height.sp);
    EXPECT_EQ(c.width_units, fit::units_in(s.width, mm));
    EXPECT_EQ(c.height_units, fit::units_in(s.height, mm));
  }
  fit::Size s;
  // Rejected in turn for having no x, no width, no height, a negative height and no digits; a
  // reply that is not empty means an error.
  for (const char* bad : {"100", "x62mm", "100x", "100x-2mm", "axbmm"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE("", fit::parse_size(bad, s));
  }
}

TEST(FitSizeTest, MultipliersKeepFourDigitsRoundedDown) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0.324678, "0.3246"},   {123456, "123400"}, {10.0, "10"},
      {9.99999, "9.999"},     {0.1, "0.1"},       {1e-7, "0.0000001"},
      {2.5e-7, "0.00000025"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const fit::Reply r = fit::four_digits(c.v);
    EXPECT_EQ(c.text, r.text);
    // Cutting digits off instead of rounding keeps the multiplier from exceeding its input:
    // 0.324678 gives 0.3246, not 0.3247.
    EXPECT_LE(r.value, c.v);
  }
}

TEST(FitOptionsTest, NameAndValues) {
  std::vector<std::string> args = {"zarn-fit", "--size=4x2in", "-x",
                                   "2",        "--markers",    "--option",
                                   "12",       "runs/g.v2.csv"};
  // argv points into the strings of args, so args must not grow while argv is in use.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  fit::Options o;
  EXPECT_EQ("",
            fit::parse_options(static_cast<int>(argv.size()), argv.data(), o));
  // Only the last extension is taken off, so the directory and the .v2 stay in the name.
  EXPECT_EQ("runs/g.v2", o.name);
  EXPECT_EQ(std::vector<std::string>{"runs/g.v2.csv"}, o.data);
  EXPECT_EQ(2, o.reading.x.number);
  EXPECT_TRUE(o.markers);
  EXPECT_EQ(12, o.option);
  EXPECT_EQ("4x2in", o.size.text);
  EXPECT_EQ("0.25mm", o.unitlength.text);
  EXPECT_EQ(46616, o.unitlength.sp);
}

}  // namespace
