// The console dialogue of the real binary: prompts, re-prompts, early ends.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console.h"
#include "gtest/gtest.h"
#include "run.h"
#include "scratch.h"

namespace {

using e2e::kAngle;
using e2e::kBanner;
using e2e::kFourPoints;
using e2e::kFourPointsReport;
using e2e::kInputPrompt;
using e2e::kMenu;
using e2e::kMultipliers;
using e2e::kOutputPrompt;
using e2e::kShift;
using e2e::run_zarn;
using testing_support::exists;
using testing_support::read_file;
using testing_support::write_file;

// The console of a run that gets past the shift prompt.
std::string full_console(const std::string& report, int menus = 1,
                         int angles = 1) {
  // The replies do not appear in the captured output, and the prompts end without a newline, so
  // they follow one another directly.
  std::string s = kBanner;
  s += kInputPrompt;
  s += kOutputPrompt;
  s += report;
  for (int i = 0; i < menus; ++i) s += kMenu;
  s += kMultipliers;
  for (int i = 0; i < angles; ++i) s += kAngle;
  s += kShift;
  return s;
}

// The console up to the end of the intake. `report` is either the count and ranges or the message
// of an early end, as both come right after the output prompt.
std::string head(const std::string& report) {
  return std::string(kBanner) + kInputPrompt + kOutputPrompt + report;
}

// Each test gets a scratch directory of its own that already holds the four points as pts.dat; the
// plain names in the replies are files in it.
class DialogueTest : public testing::Test {
 protected:
  void SetUp() override { write_file(dir_.file("pts.dat"), kFourPoints); }
  std::string file(const std::string& name) const { return dir_.file(name); }
  e2e::Result run(const std::string& input, const e2e::Options& o = {}) {
    return run_zarn(dir_.path(), input, o);
  }
  testing_support::ScratchDir dir_;
};

TEST_F(DialogueTest, NormalRunEndsWithDoneAndLeavesNoMarkerFile) {
  e2e::Result r = run("pts.dat\nout.tex\n0\n25 20\n0\n0\n");
  EXPECT_EQ(full_console(kFourPointsReport) + "Done.\n", r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(0, r.exit_code);
  // The marker file exists only during a run, so a normal end must have removed it.
  EXPECT_FALSE(exists(file("zarn88.txt")));
  EXPECT_NE(std::string::npos, read_file(file("out.tex")).find("\\qbezier("));
}

// A missing file, a line of blanks, a directory and an empty line are refused alike: four
// messages, then a fifth prompt that takes pts.dat.
TEST_F(DialogueTest, InputNameIsAskedAgainUntilAFileOpens) {
  mkdir(file("adir").c_str(), 0755);
  e2e::Result r =
      run("nothere.dat\n   \nadir\n\npts.dat\nout.tex\n0\n1 1\n0\n0\n");
  std::string notfound = std::string(kInputPrompt) + "File not found.\n";
  EXPECT_EQ(std::string(kBanner) + notfound + notfound + notfound + notfound +
                kInputPrompt + kOutputPrompt + kFourPointsReport + kMenu +
                kMultipliers + kAngle + kShift + "Done.\n",
            r.out);
  EXPECT_EQ(0, r.exit_code);
}

TEST_F(DialogueTest, OutputNamingTheInputFileIsAskedAgain) {
  ASSERT_EQ(0, link(file("pts.dat").c_str(), file("hard.dat").c_str()));
  ASSERT_EQ(0, symlink("pts.dat", file("soft.dat").c_str()));
  const std::string before = read_file(file("pts.dat"));
  // The same name, with trailing blanks, under another path, through a hard
  // link and a symbolic link; then a leading blank makes another name.
  e2e::Result r =
      run("pts.dat\npts.dat\npts.dat   \n./pts.dat\nhard.dat\nsoft.dat\n"
          " pts.dat\n0\n1 1\n0\n0\n");
  // Five names lead back to the points and are refused. Comparing the names as text would let
  // ./pts.dat and both links through, and the picture would then be written over its own input.
  std::string again =
      std::string(kOutputPrompt) + "Filename must be different.\n";
  EXPECT_EQ(std::string(kBanner) + kInputPrompt + again + again + again +
                again + again + kOutputPrompt + kFourPointsReport + kMenu +
                kMultipliers + kAngle + kShift + "Done.\n",
            r.out);
  // The picture went to the name with the leading blank, so the points must still be byte for byte
  // the same.
  EXPECT_EQ(before, read_file(file("pts.dat")));
  EXPECT_TRUE(exists(file(" pts.dat")));
}

// Four replies are refused and 0 is taken, which makes five menus: a negative number, 2001, a null
// value from the lone comma, and a number too large for 32 bits. Each is readable as list input,
// so the run goes on instead of ending in a failure report.
TEST_F(DialogueTest, MenuIsWrittenAgainForOptionsItCannotServe) {
  e2e::Result r =
      run("pts.dat\nout.tex\n-1\n2001\n,\n99999999999\n0\n1 1\n0\n0\n");
  EXPECT_EQ(full_console(kFourPointsReport, 5) + "Done.\n", r.out);
  EXPECT_EQ(0, r.exit_code);
}

// 360.0001 and -361 are refused and -360 is taken, so the limit itself is inside the range and the
// prompt appears three times.
TEST_F(DialogueTest, AngleIsAskedAgainOutsideItsRange) {
  e2e::Result r = run("pts.dat\nout.tex\n0\n1 1\n360.0001\n-361\n-360\n0\n");
  EXPECT_EQ(full_console(kFourPointsReport, 1, 3) + "Done.\n", r.out);
  EXPECT_NE(std::string::npos,
            read_file(file("out.tex")).find(", rotation  -360.00,"));
}

// An empty line is neither a null value nor a reason to prompt again: the read goes on to the next
// line. The multipliers 25 and 20 therefore come from two lines with a single prompt.
TEST_F(DialogueTest, EmptyReplyLinesAtNumberPromptsArePassedOver) {
  e2e::Result r = run("pts.dat\nout.tex\n\n\n0\n\n25\n20\n\n30\n\n10\n");
  EXPECT_EQ(full_console(kFourPointsReport) + "Done.\n", r.out);
  EXPECT_NE(std::string::npos,
            read_file(file("out.tex"))
                .find("% zarn multipliers    25.00    20.00, rotation    "
                      "30.00, shift    10.00\n"));
}

TEST_F(DialogueTest, SlashAfterOneMultiplierLeavesTheOtherZero) {
  // The slash ends the list after 25, so the read does not take the next line for its second
  // number; the 0 there is the angle.
  e2e::Result r = run("pts.dat\nout.tex\n0\n25 /\n0\n0\n");
  EXPECT_NE(std::string::npos,
            read_file(file("out.tex")).find("multipliers    25.00     0.00,"));
}

// A point file whose count is refused, and the message that ends the run.
struct EarlyEnd {
  const char* points;
  const char* last_line;
};

TEST_F(DialogueTest, EarlyEndsLeaveTheOutputFileAsOpenedAndNoMarkerFile) {
  const EarlyEnd cases[] = {
      {"1\n0 0\n", "Error.  Fewer than 2 points.\n"},
      {"0\n", "Error.  Fewer than 2 points.\n"},
      {"-5\n", "Error.  Fewer than 2 points.\n"},
      {"2002\n", "Number of points    2002 exceeds dimension    2001\n"},
  };
  // Numbered lines, so that a cut or an overwritten stretch anywhere in the older file shows in
  // the comparison.
  std::string old;
  for (int i = 1; i <= 500; ++i) old += "line " + std::to_string(i) + "\n";
  for (const EarlyEnd& c : cases) {
    SCOPED_TRACE(c.points);
    // A new directory for each case, so that new.tex does not exist before the first run.
    testing_support::ScratchDir dir;
    write_file(dir.file("p.dat"), c.points);
    write_file(dir.file("old.tex"), old);
    // The replies stop after the output name. A refused count ends the run before the menu, with
    // status 0, so no further reply is asked for; new.tex has been created by then but is empty.
    e2e::Result r = run_zarn(dir.path(), "p.dat\nnew.tex\n");
    EXPECT_EQ(head(c.last_line), r.out);
    EXPECT_EQ(0, r.exit_code);
    EXPECT_EQ("", read_file(dir.file("new.tex")));
    EXPECT_FALSE(exists(dir.file("zarn88.txt")));

    // The same run on a file with content: opening it must not empty it, since nothing is written
    // before the points are accepted.
    r = run_zarn(dir.path(), "p.dat\nold.tex\n");
    EXPECT_EQ(old, read_file(dir.file("old.tex")));
    EXPECT_FALSE(exists(dir.file("zarn88.txt")));
  }
}

TEST_F(DialogueTest, PointsReadOnFollowingLinesAfterTheCount) {
  // Values after the count on its line are ignored; pairs may be laid out
  // freely; values after the last pair are never read.
  write_file(file("p.dat"), "3 0 0\n1 1 2\n4\n3 9 junk\nmore junk\n");
  // The points are (1,1), (2,4) and (3,9). Had the 0 0 behind the count been taken as a point,
  // both ranges would start at 0.
  e2e::Result r = run("p.dat\nout.tex\n2\n1 1\n0\n0\n");
  EXPECT_EQ(full_console("       3 points read\n"
                         "x range   1.000000E+00   3.000000E+00\n"
                         "y range   1.000000E+00   9.000000E+00\n") +
                "Done.\n",
            r.out);
}

TEST_F(DialogueTest, RangesStartFromTheirStartValues) {
  // The reported x minimum is 1E+25 although the smallest x is 2e25: the minimum starts at that
  // value and no point lies below it.
  write_file(file("p.dat"), "2\n2e25 3\n3e25 3\n");
  e2e::Result r = run("p.dat\nout.tex\n");
  // Only the start of the console is compared, because the replies end at the menu and the run
  // cannot finish.
  EXPECT_EQ(0u, r.out.find(head("       2 points read\n"
                                "x range   1.000000E+25   3.000000E+25\n"
                                "y range   3.000000E+00   3.000000E+00\n")));
}

// The intake takes points in any order and reports their ranges, so the order error appears only
// after the last reply. The file whose x values fall from 3 to 1 gets error 1, not error 2. The
// blanks at the end of that message are part of the expected text.
TEST_F(DialogueTest, SplineErrorsEndTheRunAfterTheShift) {
  struct Case {
    const char* points;
    const char* report;
    const char* line;
  } cases[] = {
      {"4\n0 0\n2 1\n1 2\n3 3\n",
       "       4 points read\n"
       "x range   0.000000E+00   3.000000E+00\n"
       "y range   0.000000E+00   3.000000E+00\n",
       "Spline error 2, x values not in strictly ascending order\n"},
      {"5\n0 0\n1 1\n2 2\n4 3\n3 4\n",
       "       5 points read\n"
       "x range   0.000000E+00   4.000000E+00\n"
       "y range   0.000000E+00   4.000000E+00\n",
       "Spline error 2, x values not in strictly ascending order\n"},
      {"3\n3 0\n2 1\n1 2\n",
       "       3 points read\n"
       "x range   1.000000E+00   3.000000E+00\n"
       "y range   0.000000E+00   2.000000E+00\n",
       "Spline error 1, x outside domain of data                \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    write_file(file("p.dat"), c.points);
    e2e::Result r = run("p.dat\nout.tex\n0\n1 1\n0\n0\n");
    EXPECT_EQ(full_console(c.report) + c.line, r.out);
    EXPECT_EQ(0, r.exit_code);
    // The output file was opened but the error came before anything was written to it; the run
    // still ends with status 0.
    EXPECT_EQ("", read_file(file("out.tex")));
    EXPECT_FALSE(exists(file("zarn88.txt")));
  }
}

}  // namespace
