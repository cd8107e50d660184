// Where the placement of the run comes from: the options, the replies, the
// settings comment.
#include "check/run_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace check {
namespace {

std::string parse(std::vector<const char*> args, Options& o) {
  args.insert(args.begin(), "zarn-check");
  return parse_options(static_cast<int>(args.size()), args.data(), o);
}

TEST(RunSettingsTest, FromTheOptionsAndTheComment) {
  tex::Picture p;
  tex::ReadError e;
  ASSERT_TRUE(tex::read_picture(check_test::kTwoSegments, p, e));
  Options o;
  picture::Settings s;
  std::string text;
  // A null pointer stands for a run without replies, and the untouched Options give no placement,
  // so all four values come from the comment.
  EXPECT_EQ("", resolve_placement(o, nullptr, p, s, text));
  EXPECT_EQ(25.0, s.xmult);
  EXPECT_EQ(10.0, s.shift);
  EXPECT_EQ(
      "xmult 25.00, ymult 20.00, angle 30.00, shift 10.00 from the settings "
      "comment, which shows two decimals (--mult, --angle and --shift give "
      "the run's values when it used more)",
      text);

  // --points is there because --mult and --shift are refused without it or --replies.
  ASSERT_EQ("", parse({"--points", "p", "--mult", "25.004", "20", "--shift",
                       "9.996", "x"},
                      o));
  EXPECT_EQ("", resolve_placement(o, nullptr, p, s, text));
  // At two decimals 25.004 reads 25.00 and 9.996 reads 10.00, so the options must win over the
  // comment to keep the run's exact values. The angle, not given, still comes from the comment.
  EXPECT_EQ(25.004, s.xmult);
  EXPECT_EQ(30.0, s.angle);
  EXPECT_EQ(9.996, s.shift);
  EXPECT_EQ(
      "xmult 25.004, ymult 20, shift 9.996 from the options; angle 30.00 from "
      "the settings comment, which shows two decimals (--mult, --angle and "
      "--shift give the run's values when it used more)",
      text);

  // Set by hand, as the fixture's own ymult is readable. With no option or reply to replace it,
  // the placement must be refused.
  p.ymult.asterisks = true;
  ASSERT_EQ("", parse({"--points", "p", "x"}, o));
  EXPECT_EQ(
      "the settings comment shows the ymult as asterisks, too wide for its "
      "field: give the run's value with --mult X Y or --replies FILE",
      resolve_placement(o, nullptr, p, s, text));
  // With all four values from the options, the asterisks no longer matter and the note on two
  // decimals disappears.
  ASSERT_EQ("", parse({"--points", "p", "--mult", "1", "2e3", "--angle", "0",
                       "--shift", "0", "x"},
                      o));
  EXPECT_EQ("", resolve_placement(o, nullptr, p, s, text));
  EXPECT_EQ("xmult 1, ymult 2e3, angle 0, shift 0 from the options", text);
}

TEST(RunSettingsTest, TheRepliesExactlyUnlessAnOptionGivesIt) {
  tex::Picture p;
  tex::ReadError e;
  ASSERT_TRUE(tex::read_picture(check_test::kTwoSegments, p, e));
  p.xmult.asterisks = true;  // the replies give it
  Replies replies;
  // 1.0 / 3 has no exact decimal form, so any rounding on the way would show in the == comparison
  // below.
  replies.settings = {0.3246, 1.0 / 3, 30, -2.5e-7};
  Options o;
  ASSERT_EQ("", parse({"--replies", "r", "--angle", "29.5", "x"}, o));
  picture::Settings s;
  std::string text;
  EXPECT_EQ("", resolve_placement(o, &replies, p, s, text));
  EXPECT_EQ(0.3246, s.xmult);
  EXPECT_EQ(1.0 / 3, s.ymult);
  EXPECT_EQ(29.5, s.angle);
  EXPECT_EQ(-2.5e-7, s.shift);
  // Values from options appear as typed, those from replies with enough digits to give the same
  // double again: sixteen 3s for 1.0 / 3.
  EXPECT_EQ(
      "angle 29.5 from the options; xmult 0.3246, ymult 0.3333333333333333, "
      "shift -2.5e-07 from the replies",
      text);
}

}  // namespace
}  // namespace check
