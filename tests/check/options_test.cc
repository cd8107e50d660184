/*
 * Checks how a zarn-check command line becomes an Options value and which message comes back when
 * it can't. Each test passes an argument list to a helper that adds the program name, then
 * compares the returned string, where empty means accepted. One test sends several command lines
 * through the same Options, while the other gives each refused command line a new one.
 */
#include "check/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace check {
namespace {

// The list is taken by value, so the program name goes into a copy as argv[0], and the count
// passed on includes it.
std::string parse(std::vector<const char*> args, Options& o) {
  args.insert(args.begin(), "zarn-check");
  return parse_options(static_cast<int>(args.size()), args.data(), o);
}

TEST(OptionsTest, EveryOptionInBothForms) {
  Options o;
  // -2.5 and -30 start with a dash but must be read as values of --mult and --angle, not as
  // options.
  EXPECT_EQ("",
            parse({"--unitlength=0.5pt", "--thick", "--qbeziermax", "900",
                   "--points", "p.dat", "--put-points=put.tex", "--replies=r",
                   "--mult", "10.004", "-2.5", "--angle", "-30", "--shift=1e1",
                   "--put-picture=copy.tex", "pic.tex"},
                  o));
  EXPECT_EQ("pic.tex", o.picture);
  EXPECT_TRUE(o.tex);
  // A point is 65536 sp, so 0.5pt gives 32768.
  EXPECT_EQ(32768, o.unitlength.sp);
  EXPECT_TRUE(o.thick);
  EXPECT_FALSE(o.pict2e);
  EXPECT_EQ(900, o.qbeziermax);
  EXPECT_EQ("p.dat", o.points);
  EXPECT_EQ("put.tex", o.put_points);
  EXPECT_EQ("copy.tex", o.put_picture);
  EXPECT_EQ("r", o.replies);
  EXPECT_EQ("10.004", o.xmult.text);
  EXPECT_EQ(10.004, o.xmult.value);
  EXPECT_EQ(-2.5, o.ymult.value);
  EXPECT_EQ(-30.0, o.angle.value);
  EXPECT_EQ(10.0, o.shift.value);

  // --pict2e excludes --qbeziermax, so this call would be refused if the 900 from the first one
  // still counted. A parse must not build on what an earlier one left in o.
  EXPECT_EQ("", parse({"--unitlength", "1mm", "--pict2e", "a.tex"}, o));
  EXPECT_TRUE(o.pict2e);

  EXPECT_EQ("", parse({"--", "--odd.tex"}, o));
  EXPECT_EQ("--odd.tex", o.picture);
  EXPECT_EQ("", parse({"--help"}, o));
  EXPECT_TRUE(o.help);
  // --help excuses a missing picture but doesn't end the scan, so the unknown option after it is
  // still reported.
  EXPECT_EQ("unknown option --bogus", parse({"--help", "--bogus"}, o));
  EXPECT_EQ("", parse({"--version"}, o));
  EXPECT_TRUE(o.version);
}

TEST(OptionsTest, BadUsage) {
  // With "--mult 1 a.tex" the second value swallows the file name, hence the complaint about a
  // number and not about a missing picture. 1e999 is refused because it overflows a double.
  const struct {
    std::vector<const char*> args;
    std::string problem;
  } cases[] = {
      {{}, "no picture file named"},
      {{"a.tex", "b.tex"}, "one picture file at a time: a.tex and b.tex"},
      {{"--frobnicate", "a.tex"}, "unknown option --frobnicate"},
      {{"-o", "a.tex"}, "unknown option -o"},
      {{"a.tex", "--unitlength"}, "--unitlength needs a value"},
      {{"--unitlength", "1em", "a.tex"},
       "--unitlength 1em: unknown unit \"em\": use pt, mm, cm, in, bp, pc, "
       "dd, cc or sp"},
      {{"--qbeziermax", "0", "--unitlength", "1pt", "a.tex"},
       "--qbeziermax: not a whole number from 1 to 2147483647: 0"},
      {{"--qbeziermax", "12x", "a.tex"},
       "--qbeziermax: not a whole number from 1 to 2147483647: 12x"},
      {{"--thick", "a.tex"}, "--thick needs --unitlength"},
      {{"--qbeziermax", "600", "a.tex"}, "--qbeziermax needs --unitlength"},
      {{"--mult", "1", "a.tex"}, "--mult: not a number: a.tex"},
      {{"--mult=1", "2", "a.tex"}, "--mult takes two values: --mult X Y"},
      {{"--angle", "0x10", "a.tex"}, "--angle: not a number: 0x10"},
      {{"--shift", "inf", "a.tex"}, "--shift: not a number: inf"},
      {{"--shift", "1e999", "a.tex"}, "--shift: not a number: 1e999"},
      {{"--thick=yes", "a.tex"}, "--thick takes no value"},
      {{"--points", "", "a.tex"}, "--points needs a file name"},
      {{"--put-picture", "", "a.tex"}, "--put-picture needs a file name"},
      {{"--mult", "1", "2", "a.tex"}, "--mult needs --points or --replies"},
      {{"--angle", "1", "a.tex"}, "--angle needs --points or --replies"},
      {{"--shift", "1", "a.tex"}, "--shift needs --points or --replies"},
      {{"--pict2e", "a.tex"}, "--pict2e needs --unitlength"},
      {{"--unitlength", "1pt", "--pict2e", "--qbeziermax", "9", "a.tex"},
       "--qbeziermax is plain LaTeX's: pict2e draws every curve whole"},
      {{"--put-points", "x.tex", "a.tex"},
       "--put-points needs --points or --replies"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    Options o;
    EXPECT_EQ(c.problem, parse(c.args, o));
  }
}

}  // namespace
}  // namespace check
