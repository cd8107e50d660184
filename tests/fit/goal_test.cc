// The goal derived from zarn-fit's options: the one place where the size,
// the tolerance and the unit length become the units that the search, the
// summary and the message of a failing plan all use.
#include "fit/goal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

fit::Options options_of(std::vector<std::string> args) {
  args.insert(args.begin(), "zarn-fit");
  args.push_back("g.csv");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  fit::Options o;
  EXPECT_EQ("",
            fit::parse_options(static_cast<int>(argv.size()), argv.data(), o));
  return o;
}

TEST(FitGoalTest, SizeAndToleranceInWholeUnitsOfTheUnitLength) {
  struct Case {
    std::vector<std::string> args;
    std::int64_t width, height;
    double tolerance;     // in units: sp over sp (0.25mm is 46616sp)
    double shortest_leg;  // 0.5mm in units
    std::int64_t unit_sp;
    const char* unit_text;
  } cases[] = {
      {{}, 400, 248, 1.0, 2.0, 46616, "0.25mm"},
      {{"--unitlength", "1mm"},
       100,
       62,
       46616.0 / 186467.0,
       0.5,
       186467,
       "1mm"},
      {{"--unitlength", "0.5mm", "--tolerance", "1mm"},
       200,
       124,
       186467.0 / 93233.0,
       1.0,
       93233,
       "0.5mm"},
      // 4in is 289.08pt and 2in 144.54pt: the frame takes the whole units.
      {{"--size", "4x2in", "--unitlength", "1pt", "--tolerance", "2pt"},
       289,
       144,
       2.0,
       72.27 / 25.4 / 2,
       65536,
       "1pt"},
  };
  const fit::FigureData no_rows;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit_text);
    fit::Options o = options_of(c.args);
    o.figure.axes = figure::AxesStyle::kNone;  // no room kept for axes
    const fit::Goal g = fit::derive_goal(o, no_rows);
    EXPECT_EQ(c.width, g.frame.width);
    EXPECT_EQ(c.height, g.frame.height);
    EXPECT_EQ(0, g.frame.margins.left + g.frame.margins.right +
                     g.frame.margins.bottom + g.frame.margins.top);
    EXPECT_EQ(c.tolerance, g.conditions.tolerance);
    EXPECT_NEAR(c.shortest_leg, g.conditions.shortest_leg, 1e-6);
    // A leg of 0.5mm by the unit length as written is long enough.
    EXPECT_LE(g.conditions.shortest_leg, c.shortest_leg);
    EXPECT_EQ(c.unit_sp, g.unitlength.sp);
    EXPECT_EQ(c.unit_sp, g.conditions.latex.unitlength);
    EXPECT_EQ(c.unit_text, g.unitlength.text);
  }
}

TEST(FitGoalTest, OptionsCarriedAsGiven) {
  const fit::Options o = options_of(
      {"--size", "80x50mm", "--tolerance", "0.1mm", "--angle", "30.50",
       "--axes", "none", "--markers", "--plain", "--option", "12"});
  const fit::Goal g = fit::derive_goal(o, fit::FigureData());
  EXPECT_EQ("80x50mm", g.size);
  EXPECT_EQ("0.1mm", g.tolerance.text);
  EXPECT_EQ(30.5, g.angle.value);
  EXPECT_EQ("30.5", g.angle.text);
  EXPECT_TRUE(g.markers);
  EXPECT_TRUE(g.conditions.plain);
  EXPECT_EQ(12, g.option);
}

// The curves of one figure lie on one page: each may take its share of the
// main memory that plain LaTeX keeps for a picture.
TEST(FitGoalTest, CurvesShareThePicturesMainMemory) {
  struct Case {
    std::vector<std::string> args;
    std::int64_t words;
  } cases[] = {
      {{}, 3000000},
      {{"-y", "2,3"}, 1500000},
      {{"-y", "2,3", "h.csv"}, 750000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const fit::Goal g = fit::derive_goal(options_of(c.args), fit::FigureData());
    EXPECT_EQ(c.words, g.conditions.picture_words);
  }
}

}  // namespace
