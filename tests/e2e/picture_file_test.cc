// The picture file of whole runs, and the marker file around it.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "run.h"
#include "scratch.h"

namespace {

using e2e::run_zarn;
using testing_support::exists;
using testing_support::read_file;
using testing_support::write_file;

// getline drops the newline and adds no record after a final one, so an empty last record means
// that the text ends in two newlines. A last line without a newline still counts.
std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Has no newlines in it because it is matched against a single record. Group 1 is the file name
// after the stamp.
const std::regex kDateLine(R"(% \d\d/\d\d/\d{4}  \d\d:\d\d:\d\d  (.*))");

// A curve record, drawn or commented out.
const std::regex kCurveRecord(R"([\\%]qbezier(\(.{8},.{8} \)){3})");

// True when a curve record's three points have the same text and no field
// is asterisks.
bool one_point(const std::string& curve) {
  // The 9 characters of "\qbezier(" put the first x at column 9, and 8 digits plus a comma put its
  // y at 18. A point takes 20 columns up to the next one, so the same field recurs at 29 and 49,
  // or 38 and 58.
  for (std::size_t k : {9u, 18u}) {
    const std::string field = curve.substr(k, 8);
    // Two different numbers that are both too wide would show the same asterisks, so equal text
    // proves nothing there.
    if (field[0] == '*' || field != curve.substr(k + 20, 8) ||
        field != curve.substr(k + 40, 8)) {
      return false;
    }
  }
  return true;
}

// The number of curve records that begin with '%', after checking that
// exactly those that show one point do.
std::size_t commented_curves(const std::vector<std::string>& lines,
                             std::size_t first, std::size_t count) {
  std::size_t commented = 0;
  // The caller must have checked that lines holds first + count records, since the indexing is
  // unchecked.
  for (std::size_t j = first; j < first + count; ++j) {
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(std::regex_match(lines[j], kCurveRecord)) << lines[j];
    // Comparing the two truth values catches both mistakes: a one-point curve left drawn, and a
    // visible curve commented out.
    EXPECT_EQ(one_point(lines[j]), lines[j][0] == '%') << lines[j];
    commented += lines[j][0] == '%';
  }
  return commented;
}

// Googletest builds a new fixture for each test, so no test sees the files of another.
class PictureFileTest : public testing::Test {
 protected:
  std::string file(const std::string& name) const { return dir_.file(name); }
  // Runs option `option` with multipliers 10 10, angle 0 and shift 0.
  e2e::Result run(const std::string& points, const std::string& option,
                  const std::string& out = "out.tex") {
    // The replies follow the order of the prompts: input name, output name, option, multipliers,
    // angle, shift.
    write_file(file("pts.dat"), points);
    return run_zarn(dir_.path(),
                    "pts.dat\n" + out + "\n" + option + "\n10 10\n0\n0\n");
  }
  testing_support::ScratchDir dir_;
};

TEST_F(PictureFileTest, OneSegmentGivesTenRecords) {
  e2e::Result r = run("2\n0 1\n10 3\n", "0");
  ASSERT_EQ(0, r.exit_code) << r.err;
  std::vector<std::string> lines = records(read_file(file("out.tex")));
  // A picture of n segments has 3n + 7 records: two headings, n triplets, date, multipliers, n
  // curves, the circle heading, n + 1 markers and an empty record. One segment gives 10. This is
  // an ASSERT because the lines below index the records.
  ASSERT_EQ(10u, lines.size());
  EXPECT_EQ(
      "% Qbezier triplets in physical coordinates before rotating and "
      "shifting",
      lines[0]);
  EXPECT_EQ(
      "% Bezier        Ax        Ay        Bx        By        Cx        Cy",
      lines[1]);
  // The straight segment's control point is the midpoint of its ends.
  EXPECT_EQ(
      "%      1    0.0000    1.0000    5.0000    2.0000   10.0000    3.0000",
      lines[2]);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[3], m, kDateLine)) << lines[3];
  EXPECT_EQ("pts.dat", m[1].str());
  EXPECT_EQ(
      "% zarn multipliers    10.00    10.00, rotation     0.00, shift     "
      "0.00",
      lines[4]);
  // The coordinates above times the multipliers of 10: the end point 10, 3 becomes 100, 30.
  EXPECT_EQ(
      "\\qbezier(     0.0,    10.0 )(    50.0,    20.0 )(   100.0,    30.0 )",
      lines[5]);
  EXPECT_EQ("% Circles to delimit qbeziers", lines[6]);
  EXPECT_EQ("\\put(     0.0,    10.0){\\circle*{4}}", lines[7]);
  EXPECT_EQ("\\put(   100.0,    30.0){\\circle*{4}}", lines[8]);
  EXPECT_EQ("", lines[9]);
  EXPECT_FALSE(exists(file("zarn88.txt")));
}

TEST_F(PictureFileTest, TwoThousandSegmentsJoinExactly) {
  e2e::Result r = run("3\n0 0\n1 1\n2 0\n", "2000");
  ASSERT_EQ(0, r.exit_code) << r.err;
  std::vector<std::string> lines = records(read_file(file("out.tex")));
  // 3 * 2000 + 7 records.
  ASSERT_EQ(6007u, lines.size());
  EXPECT_EQ("%   2000", lines[2001].substr(0, 8));
  // Two headings, 2000 triplets, the date and the multipliers fill records 0 to 2003. The curves
  // then run from 2004 to 4003, the circle heading is 4004 and the 2001 markers start at 4005.
  const std::size_t first_curve = 2004, first_marker = 4005;
  // 20 units of x over 2000 segments: most of them print as one point.
  EXPECT_EQ(1618u, commented_curves(lines, first_curve, 2000));
  for (std::size_t j = 0; j < 2000; ++j) {
    const std::string& curve = lines[first_curve + j];
    ASSERT_EQ(68u, curve.size());
    // The start point's text is the marker's, and the previous end's.
    EXPECT_EQ(curve.substr(9, 17), lines[first_marker + j].substr(5, 17)) << j;
    if (j > 0) {
      EXPECT_EQ(curve.substr(9, 17), lines[first_curve + j - 1].substr(49, 17));
    }
  }
  EXPECT_EQ("% Circles to delimit qbeziers", lines[4004]);
  // The last end point starts no further curve, so the loop misses it; its marker is the 2001st,
  // at 6005.
  EXPECT_EQ(lines[4003].substr(49, 17), lines[6005].substr(5, 17));
  EXPECT_EQ("", lines[6006]);
}

TEST_F(PictureFileTest, CurvesThatPrintAsOnePointAreComments) {
  // y = x^2 - 0.000001 from -1 to 1: the minimum and both zero crossings
  // lie within 0.05 unit of the origin.
  std::string points = "41\n";
  // At i = 20, x is 0 and y is -0.000001, which the seven decimals below preserve. The curve
  // crosses zero at x = -0.001 and 0.001, only 0.01 unit from the origin after the multiplier of
  // 10.
  for (int i = 0; i <= 40; ++i) {
    char pair[64];
    const double x = -1 + 0.05 * i;
    std::snprintf(pair, sizeof pair, "%.2f %.7f\n", x, x * x - 0.000001);
    points += pair;
  }
  e2e::Result r = run(points, "1");
  ASSERT_EQ(0, r.exit_code) << r.err;
  std::vector<std::string> lines = records(read_file(file("out.tex")));
  ASSERT_EQ(19u, lines.size());
  ASSERT_TRUE(std::regex_match(lines[6], kDateLine)) << lines[6];
  // A fixed text replaces the stamp, already checked above, so that the whole vector can be
  // compared at once.
  lines[6] = "% date line";
  // The first curve's end, -0.0010 times 10, is expected as 0.0 without a minus sign. A "-0.0"
  // would differ in text from 0.0, and the second curve would no longer count as one point.
  // Commented curves still keep their markers.
  const std::vector<std::string> expected = {
      "% Qbezier triplets in physical coordinates before rotating and "
      "shifting",
      "% Bezier        Ax        Ay        Bx        By        Cx        Cy",
      "%      1   -1.0000    1.0000   -0.4932    0.0010   -0.0010    0.0000",
      "%      2   -0.0010    0.0000   -0.0005    0.0000    0.0000    0.0000",
      "%      3    0.0000    0.0000    0.0010    0.0000    0.0020    0.0000",
      "%      4    0.0020    0.0000    0.4937    0.0020    1.0000    1.0000",
      "% date line",
      "% zarn multipliers    10.00    10.00, rotation     0.00, shift     "
      "0.00",
      "\\qbezier(   -10.0,    10.0 )(    -4.9,     0.0 )(     0.0,     0.0 )",
      "%qbezier(     0.0,     0.0 )(     0.0,     0.0 )(     0.0,     0.0 )",
      "%qbezier(     0.0,     0.0 )(     0.0,     0.0 )(     0.0,     0.0 )",
      "\\qbezier(     0.0,     0.0 )(     4.9,     0.0 )(    10.0,    10.0 )",
      "% Circles to delimit qbeziers",
      "\\put(   -10.0,    10.0){\\circle*{4}}",
      "\\put(     0.0,     0.0){\\circle*{4}}",
      "\\put(     0.0,     0.0){\\circle*{4}}",
      "\\put(     0.0,     0.0){\\circle*{4}}",
      "\\put(    10.0,    10.0){\\circle*{4}}",
      "",
  };
  EXPECT_EQ(expected, lines);

  // Many segments on a small picture, rotated and shifted.
  write_file(file("pts.dat"), "3\n0 0\n1 1\n2 0\n");
  // Calls run_zarn directly because run() fixes the multipliers, angle and shift.
  r = run_zarn(dir_.path(), "pts.dat\nout.tex\n2000\n25 20\n30\n10\n");
  ASSERT_EQ(0, r.exit_code) << r.err;
  lines = records(read_file(file("out.tex")));
  ASSERT_EQ(6007u, lines.size());
  // Fewer than the 1618 at multipliers 10 10, since the same points now span 50 units before
  // rotation instead of 20.
  EXPECT_EQ(1253u, commented_curves(lines, 2004, 2000));
}

TEST_F(PictureFileTest, LongerOldOutputIsCutToThisRun) {
  // Far longer than the new picture, so any part not cut off would remain after it.
  std::string old(100000, 'x');
  write_file(file("out.tex"), old);
  e2e::Result r = run("2\n0 1\n10 3\n", "0");
  ASSERT_EQ(0, r.exit_code) << r.err;
  std::string now = read_file(file("out.tex"));
  EXPECT_EQ(10u, records(now).size());
  // Looks for three x's in a row because a single one is normal: the heading has "Ax" and "Bx".
  EXPECT_EQ(std::string::npos, now.find('x' + std::string("xx")));
  EXPECT_EQ('\n', now.back());
}

// The ends of a run that the marker file must not outlive.
struct End {
  const char* what;
  const char* points;
  const char* replies;
  int signal;     // sent at the option prompt, or 0
  int exit_code;  // -1 for an abort
};
// The complete run must stay first, as the marker test picks it out by its address. The
// interrupt's replies stop before the option, which leaves the program waiting at the prompt where
// the signal is sent.
const End kEnds[] = {
    {"complete run", "2\n0 1\n10 3\n", "pts.dat\nout.tex\n0\n10 10\n0\n0\n", 0,
     0},
    {"early end", "1\n0 0\n", "pts.dat\nout.tex\n", 0, 0},
    {"failure report", "2\n0 1\n10", "pts.dat\nout.tex\n", 0, -1},
    {"interrupt", "2\n0 1\n10 3\n", "pts.dat\nout.tex\n", SIGINT, 1},
};

e2e::Result run_to(const End& end, const std::string& dir) {
  write_file(dir + "/pts.dat", end.points);
  e2e::Options o;
  if (end.signal != 0) {
    o.wait_for = "Select option: ";
    o.signal = end.signal;
  }
  return run_zarn(dir, end.replies, o);
}

TEST_F(PictureFileTest, ExistingMarkerNamesAreNeverTouched) {
  const std::string keep = "the user's own notes\n";
  // One target serves all twelve runs, four ends by three kinds of marker, and is checked after
  // each, so writing through the link would show.
  testing_support::ScratchDir elsewhere;
  write_file(elsewhere.file("target.txt"), keep);
  struct Case {
    const char* what;
    // A plain function pointer takes only lambdas without captures, which is why the regular file
    // case repeats the text of keep.
    void (*make)(const std::string& path, const std::string& target);
  } cases[] = {
      {"regular file",
       [](const std::string& p, const std::string&) {
         write_file(p, "the user's own notes\n");
       }},
      {"link to a file elsewhere",
       [](const std::string& p, const std::string& t) {
         ASSERT_EQ(0, symlink(t.c_str(), p.c_str()));
       }},
      {"directory",
       [](const std::string& p, const std::string&) {
         ASSERT_EQ(0, mkdir(p.c_str(), 0755));
       }},
  };
  for (const End& end : kEnds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(end.what) + ", " + c.what);
      testing_support::ScratchDir dir;
      std::string marker = dir.file("zarn88.txt");
      c.make(marker, elsewhere.file("target.txt"));
      e2e::Result r = run_to(end, dir.path());
      EXPECT_EQ(end.exit_code, r.exit_code) << r.err;
      if (&end == &kEnds[0]) {
        std::vector<std::string> lines =
            records(read_file(dir.file("out.tex")));
        ASSERT_EQ(10u, lines.size());
        EXPECT_EQ("\\put(     0.0,    10.0){\\circle*{4}}", lines[7]);
      }
      EXPECT_EQ(keep, read_file(elsewhere.file("target.txt")));
      struct stat st;
      // lstat looks at the name itself and does not follow a link, so this shows that the link is
      // still there, not just its target.
      ASSERT_EQ(0, lstat(marker.c_str(), &st));
      if (S_ISREG(st.st_mode)) {
        EXPECT_EQ(keep, read_file(marker));
      }
      // The run's own marker file, under another name, is not left behind.
      std::string listing = dir.path() + "/zarn88-*";
      // The shell passes a pattern without matches to ls unchanged, and ls then fails, so a
      // nonzero status means no such file is left.
      EXPECT_NE(0, std::system(("ls " + listing + " >/dev/null 2>&1").c_str()));
    }
  }
}

TEST_F(PictureFileTest, MarkerNameTakenOverDuringTheRunIsLeftAlone) {
  // At the shift prompt the run's marker file is moved away and another
  // file put under its name; whatever then ends the run leaves both.
  struct Case {
    const char* what;
    const char* points;
    const char* shift;  // the last reply
    int signal;
    int exit_code;
  } cases[] = {
      {"interrupt", "2\n0 1\n10 3\n", "", SIGINT, 1},
      {"spline error", "3\n0 0\n2 1\n1 2\n", "0\n", 0, 0},
      {"failure report", "2\n0 1\n10 3\n", "abc\n", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ScratchDir dir;
    write_file(dir.file("pts.dat"), c.points);
    const std::string marker = dir.file("zarn88.txt");
    const std::string moved = dir.file("moved.txt");
    e2e::Options o;
    o.wait_for = "Enter horizontal shift in LaTeX units: ";
    o.at_wait = [&] {
      // The rename also proves that the marker file exists under this name by the time of the
      // shift prompt.
      ASSERT_EQ(0, rename(marker.c_str(), moved.c_str()));
      write_file(marker, "someone else's\n");
    };
    o.signal = c.signal;
    o.then = c.shift;
    // These replies stop after the angle; the shift is held back in o.then, so the swap comes
    // before the run can finish.
    e2e::Result r = run_zarn(dir.path(), "pts.dat\nout.tex\n0\n1 1\n0\n", o);
    EXPECT_EQ(c.exit_code, r.exit_code) << r.err;
    EXPECT_EQ("someone else's\n", read_file(marker));
    EXPECT_EQ("", read_file(moved));  // nothing was written to it yet
  }
}

TEST_F(PictureFileTest, OutputNamedLikeTheMarkerFileGetsThePicture) {
  e2e::Result r = run("2\n0 1\n10 3\n", "0", "zarn88.txt");
  ASSERT_EQ(0, r.exit_code) << r.err;
  // A complete run otherwise leaves no zarn88.txt, so ten records here show that the picture was
  // neither removed nor mixed with marker text.
  EXPECT_EQ(10u, records(read_file(file("zarn88.txt"))).size());
}

}  // namespace
