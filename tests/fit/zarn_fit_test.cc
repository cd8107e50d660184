// Runs of the real zarn-fit binary in scratch directories. Its pictures
// are measured here with the tests' own arithmetic (the box, the distance
// from the data, the spikes), and zarn itself is run on the replies.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "drawn_run.h"
#include "figure/tex_escape.h"
#include "gtest/gtest.h"
#include "run_tool.h"
#include "scratch.h"
#include "test_random.h"
#include "version_notice.h"

namespace {

using fit_run::at;
using fit_run::data_file;
using fit_run::Drawn;
using fit_run::largest_distance;
using fit_run::lines_of;
using fit_run::noise;
using fit_run::noisy_rows;
using fit_run::NoisyRows;
using fit_run::P;
using fit_run::read_run;
using fit_run::summary_line;
using testing_support::ScratchDir;
using testing_support::ToolRun;

// The scratch directory's path goes along with the arguments, which is why the tests name their
// files bare, as in "data.csv", and look for the results through dir.file(). The status comes back
// unchecked, since a run that ends with 1 still leaves files that several tests go on to read.
ToolRun zarn_fit(const ScratchDir& dir, const std::vector<std::string>& args) {
  return testing_support::run_tool(ZARN_FIT_BINARY, args, dir.path(), "");
}

// Segments whose control point lies farther from the chord between the
// ends than the ends lie apart.
int spikes(const Drawn& d) {
  // Coinciding ends have no direction to project on, so t is 0 there and the distance is taken
  // from the first end, which also avoids dividing by zero. Otherwise t is where the control
  // point's foot falls along the chord, as a fraction of its length.
  int n = 0;
  for (const auto& c : d.curves) {
    const double dx = c[2].x - c[0].x, dy = c[2].y - c[0].y;
    const double apart = std::hypot(dx, dy);
    double t = apart == 0 ? 0
                          : ((c[1].x - c[0].x) * dx + (c[1].y - c[0].y) * dy) /
                                (apart * apart);
    // The clamp measures to the chord itself and not to the endless line through it. With ends
    // (0,0) and (1,0) and a control point at (3,0), t goes from 3 to 1 and the distance is 2, more
    // than the 1 between the ends, so it counts; unclamped, the distance would be 0 and the spike
    // would be missed.
    t = std::clamp(t, 0.0, 1.0);
    const double off =
        std::hypot(c[1].x - (c[0].x + t * dx), c[1].y - (c[0].y + t * dy));
    // The 1e-9 keeps a control point just as far off as the ends are apart from being counted
    // through rounding.
    if (off > apart + 1e-9) ++n;
  }
  return n;
}

// A picture's box in whole units: the lower left corner, then width and height, not the upper
// right corner. box_line prints the size first and the corner second, as LaTeX's picture
// environment takes them.
struct Box {
  long x0, y0, w, h;
};

// Takes the extremes over the ends and control points of the segments. A quadratic curve stays
// within the triangle of its three points, so this box holds the drawn curve without tracing it,
// though it may be larger than the ink. At least one curve is needed: with none the extremes stay
// infinite, and infinity has no value as a long.
Box box_of(const Drawn& d) {
  double xlo = HUGE_VAL, xhi = -HUGE_VAL, ylo = HUGE_VAL, yhi = -HUGE_VAL;
  for (const auto& c : d.curves) {
    for (const P& p : c) {
      xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x);
      ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
    }
  }
  // The low ends are rounded down and the high ends up, and the size is taken from the rounded
  // ends. For x from 0.7 to 10.2 this gives a corner at 0 and a width of 11; rounding up the bare
  // difference of 9.5 would give 10 and leave the last 0.2 outside.
  const auto x0 = static_cast<long>(std::floor(xlo));
  const auto y0 = static_cast<long>(std::floor(ylo));
  return {x0, y0, static_cast<long>(std::ceil(xhi)) - x0,
          static_cast<long>(std::ceil(yhi)) - y0};
}

// Builds the text to compare with the tool's own summary, so the order and the lack of spaces
// matter: a box at (0,-124), 400 wide and 248 high, becomes \begin{picture}(400,248)(0,-124).
std::string box_line(const Box& b) {
  return "\\begin{picture}(" + std::to_string(b.w) + "," + std::to_string(b.h) +
         ")(" + std::to_string(b.x0) + "," + std::to_string(b.y0) + ")";
}

// The picture file without its date line.
std::string undated(const std::string& text) {
  std::string out;
  for (const std::string& line : lines_of(text)) {
    // A date line is known by its shape alone: a percent sign first and slashes at indexes 4 and
    // 7, as in "% 12/34/56". The length is tested first so that the indexes exist. Any other
    // comment line of that shape would be dropped as well, from both of the texts compared.
    if (line.size() > 8 && line[0] == '%' && line[4] == '/' && line[7] == '/') {
      continue;
    }
    // The line end is put back on each kept line, so two texts that went through here end alike
    // whether or not the files did.
    out += line + "\n";
  }
  return out;
}

// The first line where two texts differ, both shown; "" when they do not.
std::string first_difference(const std::string& a, const std::string& b) {
  const std::vector<std::string> la = lines_of(a), lb = lines_of(b);
  for (std::size_t i = 0; i < std::max(la.size(), lb.size()); ++i) {
    const std::string x = i < la.size() ? la[i] : "<none>";
    const std::string y = i < lb.size() ? lb[i] : "<none>";
    if (x != y) return "line " + std::to_string(i + 1) + ": " + x + " | " + y;
  }
  // Splitting into lines can hide a difference in how the lines end, so texts whose lines all
  // match are still compared whole.
  return a == b ? "" : "line ends differ";
}

// One input with the outcome expected of it. The text is written to data.csv; the arguments leave
// out that name, which the tests append after options of their own. Every set gives -o f, which
// the tests rely on when they read the results as "f".
struct DataSet {
  std::string what;
  std::string text;
  std::vector<std::string> args;
  int status;  // 0, or 1 where no plan can meet the tolerance
};

// The inputs shared by three tests, built anew at each call. The seed is fixed, so the noisy rows
// are the same in each of them and the expected statuses hold from run to run. The noisy set is
// the one expected to end with 1: its tolerance of 0.1mm is 0.4 units, too near for a curve
// through rows that jump about.
std::vector<DataSet> data_sets() {
  testing_support::TestRandom r(20260325);
  std::string noisy = "t,v\n";
  char line[64];
  for (int i = 0; i < 1500; ++i) {
    // Dividing by 1499 and not 1500 puts the last of the 1500 rows at the end of the period
    // itself.
    const double x = i / 1499.0 * 6.283185307179586;
    std::snprintf(line, sizeof line, "%.6f,%.6f\n", x,
                  std::sin(x) + 0.05 * noise(r));
    noisy += line;
  }
  return {
      {"smooth sine",
       data_file(300, 0, 10, [](double x) { return std::sin(x); }),
       {"-o", "f"},
       0},
      {"Gaussian rounded to six decimals",
       data_file(
           2001, -5, 5, [](double x) { return std::exp(-x * x / 2); }, 6),
       {"-o", "f"},
       0},
      {"rectified sine, sharp corners",
       data_file(1000, 0, 9, [](double x) { return std::fabs(std::sin(x)); }),
       {"-o", "f", "--size", "120x50mm"},
       0},
      {"more than 2001 rows, in inches",
       data_file(5000, 1, 20, [](double x) { return std::log(x); }),
       {"-o", "f", "--size", "4x2.5in", "--tolerance", "0.01in"},
       0},
      {"noisy rows", noisy, {"-o", "f", "--tolerance", "0.1mm"}, 1},
  };
}

// The box of a turned picture fits --size and fills it to within a unit
// or 1 % both ways.
void expect_fills(const Box& b, long w, long h) {
  // The slack is a whole number: for a width of 240 it is 240 / 100 = 2, so 238 to 240 pass, and
  // for 360 it is 3. Below 200 units the quotient would be 1 or 0, and the max keeps a slack of
  // one unit for the rounding to whole units.
  EXPECT_EQ(0, b.x0);
  EXPECT_LE(b.w, w);
  EXPECT_LE(b.h, h);
  EXPECT_GE(b.w, w - std::max(1L, w / 100));
  EXPECT_GE(b.h, h - std::max(1L, h / 100));
}

// A level figure is framed by its data, whatever its plan: the data's x
// range placed spans the width (at most a unit or 1 % short, the least x
// at 0 to 0.1), and the y range with a margin of 5 % above and below
// spans the height less a unit for the corner (to within 1 %).
void expect_framed(const Drawn& d, long width, long height_units) {
  // Places the data with xmult, ymult and shift alone, which holds for an angle of 0 only. For a
  // frame of 400 by 248, the least x must land in 0 to 0.1 and the greatest in 395.9 to 400, while
  // the height must lie between 247 x 0.99 - 2.48 = 242.05 and 247.
  const auto w = static_cast<double>(width);
  const auto h = static_cast<double>(height_units);
  double xlo = HUGE_VAL, xhi = -HUGE_VAL, ylo = HUGE_VAL, yhi = -HUGE_VAL;
  for (const P& p : d.data) {
    xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x);
    ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
  }
  const double x0 = d.xmult * xlo + d.shift, x1 = d.xmult * xhi + d.shift;
  EXPECT_GE(x0, 0);
  EXPECT_LE(x0, 0.1 + 1e-9);
  EXPECT_LE(x1, w);
  EXPECT_GE(x1, w - std::max(1.0, w / 100.0) - 0.1);
  // The factor 1.1 is the data's own range plus 5 % of it below and 5 % above.
  const double height = d.ymult * (yhi - ylo) * 1.1;
  EXPECT_LE(height, h - 1);
  EXPECT_GE(height, (h - 1) * 0.99 - 0.01 * h);
}

// The row at each point's x, in order; empty when a point's x is no row's.
std::vector<P> rows_at(const std::vector<P>& rows,
                       const std::vector<P>& points) {
  // One walk through both lists, so both must ascend in x. The index stays on a row after a match,
  // so a repeated x in the points finds the same row again. For rows at 0, 1, 2, 3 and points at 1
  // and 3 the result is the second and fourth rows.
  std::vector<P> at;
  std::size_t k = 0;
  for (const P& p : points) {
    while (k < rows.size() && rows[k].x < p.x) ++k;
    // The x values are compared exactly, so a point shifted even in its last digit counts as no
    // row. The empty result then fails the size check that the callers make before they index into
    // it.
    if (k == rows.size() || rows[k].x != p.x) return {};
    at.push_back(rows[k]);
  }
  return at;
}

// Checks the tool's account of itself against a separate measure: the box it prints, the room it
// fills, the number of points it keeps and its verdict on the tolerance are each worked out again
// from the files it wrote.
TEST(ZarnFitTest, PicturesFitTheSizeAndStayNearTheData) {
  for (const DataSet& set : data_sets()) {
    SCOPED_TRACE(set.what);
    ScratchDir dir;
    testing_support::write_file(dir.file("data.csv"), set.text);
    std::vector<std::string> args = set.args;
    // The bare picture fills the size; with axes it fills the room they
    // leave, which tests/figure holds against LaTeX.
    args.insert(args.end(), {"--axes", "none", "data.csv"});
    const ToolRun run = zarn_fit(dir, args);
    EXPECT_EQ(set.status, run.exit_code) << run.err;
    const Drawn d = read_run(dir, "f");
    // An assertion and not an expectation, since box_of below needs at least one curve to have
    // finite extremes.
    ASSERT_FALSE(d.curves.empty());
    const Box b = box_of(d);
    // "box: " is 5 characters long, so the cut leaves the label and the box itself, and whatever
    // the summary adds after them on that line is not compared.
    EXPECT_EQ("box: " + box_line(b),
              summary_line(run.out, "box: ").substr(0, 5 + box_line(b).size()));
    const bool inches =
        std::find(args.begin(), args.end(), "4x2.5in") != args.end();
    // 4in x 2.5in: 101.6 x 63.5mm.
    const bool wide =
        std::find(args.begin(), args.end(), "120x50mm") != args.end();
    // The frame is a whole number of units, rounded down so that it stays inside the size asked
    // for: 101.6mm is 406.4 units of 0.25mm and gives 406, while 63.5mm gives exactly 254.
    const auto whole = [](double mm) {
      return static_cast<long>(std::floor(fit_run::units(mm)));
    };
    expect_framed(d,
                  whole(inches ? 101.6
                        : wide ? 120
                               : 100),
                  whole(inches ? 63.5
                        : wide ? 50
                               : 62));
    // The header line is taken off the count. Up to 2001 rows are all kept, such as the 300 of the
    // smooth sine, while the 5000 rows of the logarithm come down to 2001 points.
    EXPECT_EQ(std::min<std::size_t>(2001, lines_of(set.text).size() - 1),
              d.data.size());
    // The tolerances in millimetres: 0.01in is 0.254mm, the noisy set gives 0.1mm, and the others
    // leave the option out and are held to 0.25mm. These must follow the arguments in data_sets()
    // when a set is changed.
    const double tolerance = fit_run::units(inches            ? 0.254
                                            : set.status == 1 ? 0.1
                                                              : 0.25);
    if (set.status == 0) {
      fit_run::expect_both_ways_within(d, tolerance);
      EXPECT_EQ("", run.err);
    } else {
      // Status 1 still leaves a picture, and the measure here must agree that it misses the
      // tolerance. Finding the text at position 0 means that the message starts with it.
      EXPECT_TRUE(fit_run::misses(d, tolerance));
      EXPECT_EQ(0u, run.err.find("zarn-fit: option ")) << run.err;
      EXPECT_NE(std::string::npos, run.err.find(": try --smooth\n")) << run.err;
    }
  }
}

// The tool claims to choose the fewest segments, so the test forces smaller plans on the same data
// and options and expects each to fail, both by the tool's own word and by the measure here. The
// margin between passing and failing is thus tested from both sides together with the test above.
TEST(ZarnFitTest, NoPlanOfFewerSegmentsMeetsTheConditions) {
  for (const DataSet& set : data_sets()) {
    // Where no plan meets the tolerance there is no least passing count to compare with.
    if (set.status != 0) continue;
    SCOPED_TRACE(set.what);
    ScratchDir dir;
    testing_support::write_file(dir.file("data.csv"), set.text);
    std::vector<std::string> args = set.args;
    args.push_back("data.csv");
    ASSERT_EQ(0, zarn_fit(dir, args).exit_code);
    // Counted in the drawn file and not taken from the option number, because options 0 and 1 are
    // not segment counts and can draw more segments than the chosen plan.
    const std::size_t chosen = read_run(dir, "f").curves.size();
    const double tolerance = fit_run::units(
        std::find(args.begin(), args.end(), "0.01in") != args.end() ? 0.254
                                                                    : 0.25);
    // Options 0 and 1 and every count below the chosen one (at most 12 of
    // them, evenly, the two just below always among them), each placed to
    // the size by zarn-fit and measured here.
    const long n = static_cast<long>(chosen);
    std::vector<std::string> plans = {"0", "1"};
    // The division rounds up, so the n - 2 counts from 2 to n - 1 give at most 12 plans. For n =
    // 30 the step is 39 / 12 = 3 and the loop takes 2, 5, 8 and so on to 29, ten plans.
    const long step = std::max(1L, (n - 2 + 11) / 12);
    for (long k = 2; k < n; k += step) plans.push_back(std::to_string(k));
    // Starting no lower than 2 keeps options 0 and 1 from being added again when n is small. A
    // count that the loop above took already, such as 29 for n = 30, is simply tried twice.
    for (long k = std::max(2L, n - 2); k < n; ++k) {
      plans.push_back(std::to_string(k));
    }
    for (const std::string& k : plans) {
      SCOPED_TRACE("option " + k);
      std::vector<std::string> forced = args;
      // Put in front, so the data file stays the last argument.
      forced.insert(forced.begin(), {"--option", k});
      // The last run's files gone, so that each plan is read from its own.
      for (const char* suffix : {".tex", ".replies", ".dat"}) {
        std::remove(dir.file(std::string("f") + suffix).c_str());
      }
      const ToolRun run = zarn_fit(dir, forced);
      const Drawn d = read_run(dir, "f");
      EXPECT_EQ(std::atoi(k.c_str()), d.option);
      // A plan with at least as many segments as the chosen one says nothing about whether fewer
      // would do, so it may pass or miss; just a status other than 0 and 1 is wrong here. Options
      // 0 and 1 can end up in this branch.
      if (d.curves.size() >= chosen) {
        EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 1) << run.err;
        continue;
      }
      // Fewer segments: zarn-fit says the plan fails, and so does the
      // measure here.
      EXPECT_EQ(1, run.exit_code);
      EXPECT_EQ(0u, run.err.find("zarn-fit: option " + k + " (")) << run.err;
      EXPECT_TRUE(fit_run::misses(d, tolerance));
    }
  }
}

// The replies file must hold all that zarn asks for, at full precision: zarn, fed with it, has to
// arrive at the same picture line by line. The status of zarn_fit is left unchecked because the
// noisy set ends with 1 and still has to pass this test.
TEST(ZarnFitTest, ZarnWritesThePictureAgainFromTheReplies) {
  for (const DataSet& set : data_sets()) {
    SCOPED_TRACE(set.what);
    for (const bool markers : {false, true}) {
      ScratchDir dir;
      testing_support::write_file(dir.file("data.csv"), set.text);
      std::vector<std::string> args = set.args;
      if (markers) args.push_back("--markers");
      args.push_back("data.csv");
      zarn_fit(dir, args);
      // Read before zarn runs, because zarn writes to the same f.tex. In the other order the file
      // would be compared with itself.
      const std::string fitted = testing_support::read_file(dir.file("f.tex"));
      const ToolRun zarn = testing_support::run_tool(
          ZARN_BINARY, {}, dir.path(),
          testing_support::read_file(dir.file("f.replies")));
      EXPECT_EQ(0, zarn.exit_code);
      std::string again = testing_support::read_file(dir.file("f.tex"));
      if (!markers) {
        // zarn's discs, which zarn-fit writes as comments.
        std::string commented;
        for (const std::string& line : lines_of(again)) {
          commented +=
              (line.compare(0, 5, "\\put(") == 0 ? "%" : "") + line + "\n";
        }
        again = commented;
      }
      // Both texts lose their date line first, so the comparison does not depend on when the two
      // programs ran.
      EXPECT_EQ("", first_difference(undated(again), undated(fitted)));
    }
  }
}

// Pins the figure file to the byte and the place of the summary's last three lines, which tell the
// user what was written and which commands to run next.
TEST(ZarnFitTest, TheFigureInputsThePicture) {
  ScratchDir dir;
  testing_support::write_file(
      dir.file("g.csv"),
      data_file(300, 0, 10, [](double x) { return std::sin(x); }));
  const ToolRun run = zarn_fit(dir, {"--axes", "none", "g.csv"});
  EXPECT_EQ(0, run.exit_code);
  // The corner a whole unit below the frame, whose foot is 5 % of the y
  // range below the least y.
  const Drawn d = read_run(dir, "g");
  double ylo = HUGE_VAL, yhi = -HUGE_VAL;
  for (const P& p : d.data) ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
  // With y from -1 to 1 and a ymult of 112, the frame's foot is at -112 - 112 x 0.1 = -123.2, and
  // rounding down puts the corner at -124. Rounding towards zero would give -123 and leave the
  // foot outside the picture.
  const long y0 = static_cast<long>(
      std::floor(d.ymult * ylo - d.ymult * (0.05 * (yhi - ylo))));
  // 400 by 248 units of 0.25mm are 100 by 62mm.
  EXPECT_EQ("\\setlength{\\unitlength}{0.25mm}%\n\\begin{picture}(400,248)(0," +
                std::to_string(y0) + ")%\n\\input{g.tex}%\n\\end{picture}%\n",
            testing_support::read_file(dir.file("g-figure.tex")));
  // The count is asserted first because the lines are then picked by index.
  const std::vector<std::string> out = lines_of(run.out);
  ASSERT_EQ(7u, out.size());
  EXPECT_EQ("written: g.dat g.tex g.replies g-figure.tex", out[4]);
  EXPECT_EQ("check: zarn-check --replies g.replies --unitlength 0.25mm g.tex",
            out[5]);
  EXPECT_EQ("preview: zarn-preview --replies g.replies g.tex", out[6]);
}

TEST(ZarnFitTest, SeveralCurvesShareOnePlacementEachItsOwnPlan) {
  // Two columns of one file and one of another: three curves, NAME-i.* for
  // each and one figure, every replies file placing alike, each picture
  // near its own data and written again by zarn from its replies.
  std::string two = "x,a,b\n", other = "x,c\n";
  char line[96];
  for (int i = 0; i < 400; ++i) {
    const double x = i / 399.0 * 8;
    std::snprintf(line, sizeof line, "%.6f,%.6f,%.6f\n", x, std::sin(x),
                  0.5 * std::cos(x));
    two += line;
    std::snprintf(line, sizeof line, "%.6f,%.6f\n", x + 1, 0.1 * x);
    other += line;
  }
  ScratchDir dir;
  testing_support::write_file(dir.file("two.csv"), two);
  testing_support::write_file(dir.file("other.csv"), other);
  // The columns asked for apply to both files, so the good two.csv is refused along with
  // other.csv. The absence of cmp-1.dat has to be checked right here, since the runs below write
  // files of that name.
  const ToolRun run = zarn_fit(
      dir, {"-y", "2", "-y", "3", "-o", "cmp", "two.csv", "other.csv"});
  // other.csv has no column 3: refused, nothing written.
  EXPECT_EQ(2, run.exit_code);
  EXPECT_EQ(0u, run.err.find("zarn-fit: other.csv")) << run.err;
  EXPECT_FALSE(testing_support::exists(dir.file("cmp-1.dat")));

  // The comma form of -y, two curves from one file. This run and the next share the name cmp, so
  // what is read afterwards belongs to the last one, whose curves come from two files.
  const ToolRun ok = zarn_fit(dir, {"-y", "2,3", "-o", "cmp", "two.csv"});
  const ToolRun both =
      zarn_fit(dir, {"--axes", "none", "-o", "cmp", "two.csv", "other.csv"});
  ASSERT_EQ(0, ok.exit_code) << ok.err;
  ASSERT_EQ(0, both.exit_code) << both.err;
  const std::vector<std::string> out = lines_of(both.out);
  ASSERT_EQ(9u, out.size()) << both.out;
  EXPECT_EQ(0u, out[0].find("curve 1 (two.csv, a): option ")) << out[0];
  EXPECT_EQ(0u, out[1].find("curve 2 (other.csv, c): option ")) << out[1];
  EXPECT_EQ("tolerance: 0.25mm", out[2]);
  EXPECT_EQ(
      "written: cmp-1.dat cmp-1.tex cmp-1.replies cmp-2.dat cmp-2.tex "
      "cmp-2.replies cmp-figure.tex",
      out[5]);
  EXPECT_EQ("preview: zarn-preview cmp-figure.tex", out[8]);
  const std::string figure =
      testing_support::read_file(dir.file("cmp-figure.tex"));
  // The second curve's dashes are set inside a group, so they end with that curve and do not carry
  // over to whatever follows in the figure.
  EXPECT_NE(std::string::npos,
            figure.find("\\input{cmp-1.tex}%\n\\begingroup\\zarndashed%\n"
                        "\\input{cmp-2.tex}%\n\\endgroup%\n"));
  // The multipliers, angle and shift as text, with the six decimals that std::to_string gives, so
  // placements that agree to that many places compare equal.
  std::vector<std::string> placements;
  for (const std::string name : {"cmp-1", "cmp-2"}) {
    SCOPED_TRACE(name);
    const Drawn d = read_run(dir, name);
    placements.push_back(
        std::to_string(d.xmult) + " " + std::to_string(d.ymult) + " " +
        std::to_string(d.angle) + " " + std::to_string(d.shift));
    EXPECT_EQ(0, d.angle);
    fit_run::expect_both_ways_within(d, fit_run::units(0.25));
    // Taken before zarn replaces this file, as in the test of the replies above. There is no
    // --markers here, so the discs in zarn's version are commented out before the two are
    // compared.
    const std::string fitted =
        testing_support::read_file(dir.file(name + ".tex"));
    const ToolRun zarn = testing_support::run_tool(
        ZARN_BINARY, {}, dir.path(),
        testing_support::read_file(dir.file(name + ".replies")));
    EXPECT_EQ(0, zarn.exit_code);
    std::string again;
    for (const std::string& l :
         lines_of(testing_support::read_file(dir.file(name + ".tex")))) {
      again += (l.compare(0, 5, "\\put(") == 0 ? "%" : "") + l + "\n";
    }
    EXPECT_EQ("", first_difference(undated(again), undated(fitted)));
  }
  EXPECT_EQ(placements[0], placements[1]);
  // The x range spans both files, 0 to 9 (the second starts at 1), and
  // fills the width of the bare picture.
  const Drawn first = read_run(dir, "cmp-1");
  // The first curve ends at x = 8, yet it is the shared range's end, 9, that must reach the right
  // edge: 400 units, give or take 4.4. Had the curve been placed by its own data, 9 would land
  // well past the edge, at about 450.
  EXPECT_NEAR(0.0, first.shift, 0.1);
  EXPECT_NEAR(fit_run::units(100), first.xmult * 9 + first.shift,
              fit_run::units(1.1));
}

// The 309 rows from 1700 to 2008 are one year apart, so the first tick falls exactly on the first
// row and on the frame's left edge, where a slight rounding inwards would lose it.
TEST(ZarnFitTest, TheFrameSpansTheDataSoTicksAtTheirEndsStand) {
  // Yearly rows from 1700: a tick at 1700, the first row's x, is inside
  // the frame, with the circles of the rows shown too.
  ScratchDir dir;
  testing_support::write_file(
      dir.file("years.csv"),
      data_file(
          309, 1700, 2008, [](double x) { return 50 + 40 * std::sin(x / 11); },
          1));
  for (const char* points : {"", "--show-points"}) {
    SCOPED_TRACE(points);
    std::vector<std::string> args = {"--xticks", "1700,1800,1900,2000",
                                     "years.csv"};
    if (*points) args.insert(args.begin(), points);
    const ToolRun run = zarn_fit(dir, args);
    // An empty standard error shows that no tick was reported as left out; the loop below then
    // looks for the labels themselves.
    EXPECT_EQ("", run.err);
    const std::string figure =
        testing_support::read_file(dir.file("years-figure.tex"));
    for (const char* year : {"{$1700$}", "{$1800$}", "{$1900$}", "{$2000$}"}) {
      EXPECT_NE(std::string::npos, figure.find(year)) << year;
    }
  }
}

// The check on a given range must allow equality. The name f is given because the point file of
// g.dat would otherwise be g.dat itself, which the tool refuses to replace.
TEST(ZarnFitTest, AYRangeGivenMayEndWhereTheCurveEnds) {
  // --ymin and --ymax at the data's least and largest y cut nothing; a hair
  // inside either end cuts the curve.
  ScratchDir dir;
  testing_support::write_file(dir.file("g.dat"), "0 1\n1 2\n2 1.5\n");
  const ToolRun run =
      zarn_fit(dir, {"--ymin", "1", "--ymax", "2", "-o", "f", "g.dat"});
  EXPECT_EQ(0, run.exit_code);
  EXPECT_EQ("", run.err);
  // Each end is moved 0.01 inwards, alone, so that the message must name the right option and the
  // data's extreme on that side: 1 below, 2 above.
  const struct {
    const char* option;
    const char* value;
    const char* reached;
  } inside[] = {{"--ymin", "1.01", "1"}, {"--ymax", "1.99", "2"}};
  for (const auto& c : inside) {
    SCOPED_TRACE(c.option);
    const ToolRun cut = zarn_fit(dir, {c.option, c.value, "-o", "f", "g.dat"});
    EXPECT_EQ(2, cut.exit_code);
    EXPECT_EQ("zarn-fit: " + std::string(c.option) + " " + c.value +
                  " would cut the curve of g.dat, which reaches " + c.reached +
                  ", and a picture cannot clip it\n",
              cut.err);
  }
}

// The rows are 0.1 apart from 0 to 10. The 20 from 0 to 1.9 and the 20 from 8.1 to 10 go, which
// makes the 40 of the note, and 61 stay. The row at 2 shows that an end given exactly on a row
// keeps it; 8.05 falls between two rows.
TEST(ZarnFitTest, RowsOutsideTheXRangeAreDropped) {
  ScratchDir dir;
  testing_support::write_file(
      dir.file("g.csv"), data_file(
                             101, 0, 10, [](double x) { return x * x; }, 3));
  const ToolRun run = zarn_fit(dir, {"--xmin", "2", "--xmax", "8.05", "g.csv"});
  EXPECT_EQ(0, run.exit_code) << run.err;
  EXPECT_EQ("zarn-fit: g.csv: note: 40 rows outside --xmin..--xmax dropped\n",
            run.err);
  const Drawn d = read_run(dir, "g");
  ASSERT_EQ(61u, d.data.size());
  EXPECT_EQ(2, d.data.front().x);
  EXPECT_EQ(8, d.data.back().x);
  // Two curves of the file say it once.
  const ToolRun two =
      zarn_fit(dir, {"--xmin", "2", "--xmax", "8.05", "-y", "2,2", "g.csv"});
  EXPECT_EQ("zarn-fit: g.csv: note: 40 rows outside --xmin..--xmax dropped\n",
            two.err);
}

// The point file of a log axis holds log10 of the values, so the placement and the tolerance work
// on the straight line that the axis shows. The test also fixes how values without a logarithm are
// treated, in the rows and in --ymin.
TEST(ZarnFitTest, LogAxesHoldTheLogsInThePointFile) {
  // A decay from 1e3 to 1e-3 and a row at 0, which a log axis cannot show:
  // skipped with a note, or with --strict refused.
  std::string text = "t,n\n";
  char line[64];
  for (int i = 0; i <= 60; ++i) {
    std::snprintf(line, sizeof line, "%d,%.6g\n", i,
                  1e3 * std::pow(10, -i / 10.0));
    text += line;
  }
  text += "60.5,0\n";
  ScratchDir dir;
  testing_support::write_file(dir.file("d.csv"), text);
  const ToolRun run = zarn_fit(dir, {"--ylog", "--ymin", "1e-4", "d.csv"});
  EXPECT_EQ(0, run.exit_code) << run.err;
  EXPECT_EQ(
      "zarn-fit: d.csv: note: 1 row at or below 0 on the log axis skipped: "
      "line 63\n",
      run.err);
  const Drawn d = read_run(dir, "d");
  ASSERT_EQ(61u, d.data.size());
  for (std::size_t i = 0; i < d.data.size(); ++i) {
    // log10 of 1e3 x 10^(-i/10) is 3 - i/10. The rows were printed with six significant digits,
    // which moves the logarithm by about 2e-6 at most, well inside the 1e-5 allowed.
    EXPECT_NEAR(3 - static_cast<double>(i) / 10, d.data[i].y, 1e-5) << i;
  }
  fit_run::expect_both_ways_within(d, fit_run::units(0.25));
  const ToolRun strict = zarn_fit(dir, {"--ylog", "--strict", "d.csv"});
  EXPECT_EQ(2, strict.exit_code);
  EXPECT_EQ(
      "zarn-fit: d.csv:63: column 2 (y) is '0', at or below 0, which a log "
      "axis cannot show (--strict)\n",
      strict.err);
  const ToolRun below = zarn_fit(dir, {"--ylog", "--ymin", "0", "d.csv"});
  EXPECT_EQ(2, below.exit_code);
  EXPECT_EQ(
      "zarn-fit: --ymin must be above 0 on a log axis\nTry 'zarn-fit "
      "--help'.\n",
      below.err);
  // The note about the skipped row comes before the refusal, and the reach is told as the value
  // 0.001 and not as its logarithm -3, since --ymin is given in values too.
  const ToolRun cut = zarn_fit(dir, {"--ylog", "--ymin", "0.01", "d.csv"});
  EXPECT_EQ(2, cut.exit_code);
  EXPECT_EQ(
      "zarn-fit: d.csv: note: 1 row at or below 0 on the log axis skipped: "
      "line 63\n"
      "zarn-fit: --ymin 0.01 would cut the curve of d.csv, which reaches "
      "0.001, and a picture cannot clip it\n",
      cut.err);
}

TEST(ZarnFitTest, ALogAxisIsSmoothedInDecades) {
  // A decay over six decades with noise of up to 0.15 decades either way:
  // the smoothing works on the logs, so its residuals are in decades and its
  // curve follows the straight line 3 - t that the axis shows.
  testing_support::TestRandom random(24);
  std::string text = "t n\n";
  std::vector<double> rows;  // the rows' log10
  char line[64];
  for (int i = 0; i <= 600; ++i) {
    const double t = i / 100.0;
    // A draw of 0 to 30000 less 15000 is even about zero, and the scaling brings it to -0.15 to
    // 0.15. It is added to the exponent, so it is noise in decades, of the same size at 1000 as at
    // 0.001.
    const double noise =
        (static_cast<double>(random.below(30001)) - 15000) / 15000 * 0.15;
    std::snprintf(line, sizeof line, "%.2f %.6e\n", t,
                  std::pow(10.0, 3 - t + noise));
    text += line;
    // The logarithm is taken of the number as printed, not as computed, so the residuals below are
    // those of the rows that the tool itself read. strtod passes over the space that strchr stops
    // at.
    rows.push_back(std::log10(std::strtod(std::strchr(line, ' '), nullptr)));
  }
  ScratchDir dir;
  testing_support::write_file(dir.file("d.txt"), text);
  const ToolRun run = zarn_fit(dir, {"--ylog", "--smooth", "d.txt"});
  ASSERT_EQ(0, run.exit_code) << run.err;
  const Drawn d = read_run(dir, "d");
  ASSERT_EQ(rows.size(), d.data.size());
  double squares = 0, furthest = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    squares += (rows[i] - d.data[i].y) * (rows[i] - d.data[i].y);
    // Measured from the true line and not from the rows: the smoothed curve must lie within 0.03
    // decades of it, a fifth of the noise's reach. The residuals alone could look right for a
    // curve that is bent.
    furthest = std::max(furthest, std::fabs(d.data[i].y - (3 - d.data[i].x)));
  }
  const double rms = std::sqrt(squares / static_cast<double>(rows.size()));
  // Uniform noise of half-width 0.15 has an RMS of 0.15 / sqrt(3) = 0.0866.
  EXPECT_NEAR(0.0866, rms, 0.01);
  EXPECT_LT(furthest, 0.03);
  double told = 0;
  const std::string smoothing = summary_line(run.out, "smoothing: ");
  // The summary gives the residuals' RMS as the number after "lie ". It has to match the one
  // computed here, which it can do only if it is in decades as well.
  ASSERT_EQ(1, std::sscanf(smoothing.c_str() + smoothing.find("lie "),
                           "lie %lf", &told))
      << smoothing;
  EXPECT_NEAR(rms, told, 1e-4);
  fit_run::expect_both_ways_within(d, fit_run::units(0.25));
}

// The two ways in which x can be a date are refused at different points: d.csv holds ISO dates
// that are recognized in the file, while 20240301 in e.txt is a plain number until --x-date makes
// it a date, so there the options contradict each other.
TEST(ZarnFitTest, ALogAxisOfDatesIsRefused) {
  ScratchDir dir;
  testing_support::write_file(dir.file("d.csv"),
                              "day,n\n2024-03-01,10\n2024-03-02,11\n");
  testing_support::write_file(dir.file("e.txt"), "20240301 10\n20240302 11\n");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--xlog", "d.csv"},
       "zarn-fit: d.csv: --xlog cannot draw column 1 (x), which holds dates: "
       "a date axis is linear in time\n"},
      {{"--xlog", "--x-date", "e.txt"},
       "zarn-fit: --xlog and --x-date cannot be given together: a date axis "
       "is linear in time\nTry 'zarn-fit --help'.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const ToolRun run = zarn_fit(dir, c.args);
    EXPECT_EQ(2, run.exit_code);
    EXPECT_EQ(c.err, run.err);
    EXPECT_EQ("", run.out);
    EXPECT_FALSE(testing_support::exists(dir.file("d-figure.tex")));
  }
}

TEST(ZarnFitTest, XNearALargeValueIsWrittenLessAnOffsetTheAxisAddsBack) {
  // x = 1e15 + 2i, which doubles hold a quarter of a unit apart near 1e15
  // and zarn's grid of 2001 steps over 98 could not: the point file holds
  // 2i, the x axis's numbers 0, 20, ..., 80 and the offset, each tick
  // where the replies place its value less 1e15.
  std::string text = "x y\n";
  char line[64];
  for (int i = 0; i < 50; ++i) {
    // 17 significant digits are enough to bring any double back exactly, so the file holds 1e15 +
    // 2i without rounding. That is what lets the point file be compared below with 2i for
    // equality.
    std::snprintf(line, sizeof line, "%.17g %.6f\n", 1e15 + 2 * i,
                  std::sin(i / 7.0));
    text += line;
  }
  ScratchDir dir;
  testing_support::write_file(dir.file("e.txt"), text);
  for (const bool hand : {false, true}) {
    SCOPED_TRACE(hand);
    std::vector<std::string> args = {"e.txt"};
    // Ticks given by hand are values in the data's own terms, with the offset included. They must
    // come out as 30 and 70, the same reading as the numbers that the tool picks itself.
    if (hand) args = {"--xticks", "1000000000000030,1000000000000070", "e.txt"};
    const ToolRun run = zarn_fit(dir, args);
    ASSERT_EQ(0, run.exit_code) << run.err;
    EXPECT_EQ(
        "zarn-fit: note: x is written less 1e+15 in the point file, so that "
        "it keeps its digits; the x axis's numbers add it back\n",
        run.err);
    const Drawn d = read_run(dir, "e");
    ASSERT_EQ(50u, d.data.size());
    for (std::size_t i = 0; i < d.data.size(); ++i) {
      EXPECT_EQ(2.0 * static_cast<double>(i), d.data[i].x);
    }
    fit_run::expect_both_ways_within(d, fit_run::units(0.25));
    const std::string figure =
        testing_support::read_file(dir.file("e-figure.tex"));
    EXPECT_NE(std::string::npos,
              figure.find("{\\makebox(0,0)[tl]{$+1\\times 10^{15}$}}"));
    // The x numbers, in order, at their values' places.
    std::vector<int> numbers;
    for (const std::string& l : lines_of(figure)) {
      double x = 0, y = 0;
      int n = 0;
      // Three fields read means an x number. The [t] in the pattern tells them from the offset's
      // label, which is set with [tl], so that line stops matching after two fields.
      if (std::sscanf(l.c_str(), "\\put(%lf,%lf){\\makebox(0,0)[t]{$%d$}}", &x,
                      &y, &n) == 3) {
        numbers.push_back(n);
        // Coordinates are written with two decimals, so they may be off by 0.005; the bound leaves
        // a little more for the arithmetic.
        EXPECT_NEAR(d.xmult * n + d.shift, x, 0.006) << n;
      }
    }
    EXPECT_EQ(hand ? std::vector<int>({30, 70})
                   : std::vector<int>({0, 20, 40, 60, 80}),
              numbers);
  }
}

TEST(ZarnFitTest, YFarFromZeroIsWrittenLessAnOffsetTheAxisAddsBack) {
  // y = 1000 + sin(x) / 2: multiplied to fill the frame they lay 205000
  // units from zero at 0.25mm, which TeX does not hold ("Dimension too
  // large", exit 1). The point file holds y less 999, and the y axis's
  // numbers stand where the replies place their values less 999.
  std::string text = "x y\n";
  char line[64];
  for (int i = 0; i <= 200; ++i) {
    std::snprintf(line, sizeof line, "%.2f %.5f\n", i / 20.0,
                  1000 + std::sin(i / 20.0) / 2);
    text += line;
  }
  ScratchDir dir;
  testing_support::write_file(dir.file("e.txt"), text);
  for (const bool hand : {false, true}) {
    SCOPED_TRACE(hand);
    std::vector<std::string> args = {"e.txt"};
    if (hand) {
      // The ends are given as values as well, before the offset is taken off. Standard error must
      // read the same with these options as without them, so the offset stays 999 in both rounds.
      args = {"--yticks", "999.75,1000.25", "--ymin", "999",
              "--ymax",   "1001",           "e.txt"};
    }
    const ToolRun run = zarn_fit(dir, args);
    ASSERT_EQ(0, run.exit_code) << run.err;
    EXPECT_EQ(
        "zarn-fit: note: y is written less 999 in the point file, so that the "
        "picture's coordinates stay within what TeX holds; the y axis's "
        "numbers add it back\n",
        run.err);
    const Drawn d = read_run(dir, "e");
    ASSERT_EQ(201u, d.data.size());
    // Row 31 has x = 1.55 and y = 1000 + sin(1.55) / 2 = 1000.49989, near the top of the curve.
    EXPECT_NEAR(1.49989, d.data[31].y, 1e-9);  // 1000.49989 less 999
    fit_run::expect_both_ways_within(d, fit_run::units(0.25));
    const std::string figure =
        testing_support::read_file(dir.file("e-figure.tex"));
    // The y numbers, in order, at their values' places.
    std::vector<double> numbers;
    for (const std::string& l : lines_of(figure)) {
      double x = 0, y = 0, n = 0;
      if (std::sscanf(l.c_str(), "\\put(%lf,%lf){\\makebox(0,0)[r]{$%lf$}}", &x,
                      &y, &n) == 3) {
        numbers.push_back(n);
        // The label shows the full value while its place comes from the value less 999: the tick
        // 999.75 stands at 0.75 x ymult. There is no shift to add, as a level placement shifts x
        // alone.
        EXPECT_NEAR(d.ymult * (n - 999), y, 0.006) << n;
      }
    }
    EXPECT_EQ(hand ? std::vector<double>({999.75, 1000.25})
                   : std::vector<double>({999.6, 999.8, 1000, 1000.2, 1000.4}),
              numbers);
  }
  // The ends given are values, and so are those of the message.
  const ToolRun cut = zarn_fit(dir, {"--ymin", "999.7", "e.txt"});
  EXPECT_EQ(2, cut.exit_code);
  EXPECT_NE(std::string::npos,
            cut.err.find("--ymin 999.7 would cut the curve of e.txt, which "
                         "reaches 999.50004, and a picture cannot clip it"))
      << cut.err;
}

// Five dialects of input go through the whole tool. The expected note is part of each case,
// because a guess about the file that changes how it is read has to be told to the user.
TEST(ZarnFitTest, RealDataFilesAsZarnPointsReadsThem) {
  // A spreadsheet export, a descending cooling curve, missing values and
  // dates: each read as zarn-points reads it, then fitted.
  std::string comma = "t;T\n", cooling = "time,temp\n", missing = "x,y\n",
              dates = "date,co2\n";
  char line[80];
  for (int i = 0; i < 200; ++i) {
    const double t = i / 10.0;
    std::snprintf(line, sizeof line, "%.1f;%.4f\n", t,
                  20 + 60 * std::exp(-t / 5));
    // Turns the line printed with points into one with decimal commas. The fields are parted by a
    // semicolon, so the replacement cannot merge them.
    for (char* c = line; *c; ++c) {
      if (*c == '.') *c = ',';
    }
    comma += line;
    // Runs from 20.0 down to 0.1, so a first x of 0.1 in the point file shows that the rows were
    // turned round into ascending order.
    std::snprintf(line, sizeof line, "%.1f,%.4f\n", 20 - t,
                  20 + 60 * std::exp(-t / 5));
    cooling += line;
    // Hits i = 5, 22, 39 and so on to 192, twelve rows, which leaves the 188 points expected. The
    // odd ones hold NA and the even ones an empty field, so both ways of marking a missing value
    // occur.
    if (i % 17 == 5) {
      missing += std::to_string(i) + (i % 2 ? ",NA\n" : ",\n");
    } else {
      std::snprintf(line, sizeof line, "%d,%.6f\n", i, std::sin(i / 20.0));
      missing += line;
    }
    // Days stay within 1 to 28, so the date exists in whatever month it falls; the last row, i =
    // 199, is the fourth of August.
    std::snprintf(line, sizeof line, "2024-%02d-%02d,%.2f\n", 1 + i / 28,
                  1 + i % 28, 420 + 3 * std::sin(i / 30.0));
    dates += line;
  }
  struct Case {
    std::string what, text;
    std::vector<std::string> args;
    std::size_t points;
    std::string first_x;  // of the point file
    std::string note;     // the start of the note on standard error, or ""
  } cases[] = {
      {"decimal commas",
       comma,
       {},
       200,
       "0",
       "zarn-fit: data.csv: note: read as semicolon-separated with decimal "
       "commas\n"},
      {"descending x",
       cooling,
       {},
       200,
       "0.1",
       "zarn-fit: data.csv: note: x descends"},
      {"missing values", missing, {}, 188, "0", "zarn-fit: data.csv: note: "},
      {"dates", dates, {"--x-date"}, 200, "2024", ""},
      {"dates told from the file",
       dates,
       {},
       200,
       "2024",
       "zarn-fit: data.csv: note: column 1 (x) holds ISO 8601 dates, read as "
       "decimal years\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    testing_support::write_file(dir.file("data.csv"), c.text);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--axes", "none", "-o", "f", "data.csv"});
    const ToolRun run = zarn_fit(dir, args);
    EXPECT_EQ(0, run.exit_code) << run.err;
    EXPECT_EQ(0u, run.err.find(c.note)) << run.err;
    // A note that ends in a line break is meant as the whole of standard error and is compared in
    // full; the others give just the start. With no note expected the search above succeeds on
    // anything, so this comparison is what demands silence.
    if (c.note.empty() || c.note.back() == '\n') {
      EXPECT_EQ(c.note, run.err);
    }
    const Drawn d = read_run(dir, "f");
    ASSERT_EQ(c.points, d.data.size());
    // The second line of the point file is its first row, and the expected x is matched as a
    // prefix: "2024" accepts a decimal year with any fraction.
    EXPECT_EQ(0u,
              lines_of(testing_support::read_file(dir.file("f.dat")))[1].find(
                  c.first_x));
    fit_run::expect_both_ways_within(d, fit_run::units(0.25));
  }
}

// The axes are labelled with the whole names of the chosen columns, as the
// header gives them in the file's own dialect, quotes removed and escaped
// for TeX.
TEST(ZarnFitTest, LabelsAreTheHeadersWholeNames) {
  // The cases put the names behind a preamble, in quotes, after a comment sign or in a semicolon
  // file with decimal commas. The degree sign's literal is closed before the C on purpose: C is a
  // hexadecimal digit and would otherwise be read as part of the \xB0 escape.
  const struct {
    std::string what, text;
    std::vector<std::string> args;
    std::string x_name, y_name;
  } cases[] = {
      {"an instrument export",
       "Instrument,DSO-X 2014A\nSerial,MY52160123\n\ntime [s],voltage "
       "[mV],current [A]\n0.0,1.5,3\n0.1,2.5,2\n0.2,2.0,1\n0.3,1.0,0\n",
       {},
       "time [s]",
       "voltage [mV]"},
      {"a spreadsheet export, y by name",
       "Temperatur (\xC2\xB0"
       "C);Strom (mA);Widerstand (Ohm)\n-20,0;1;92,160\n-10,0;2;96,090\n"
       "0,0;3;100,000\n10,0;4;103,900\n",
       {"-y", "Widerstand (Ohm)"},
       "Temperatur (\xC2\xB0"
       "C)",
       "Widerstand (Ohm)"},
      {"quoted names",
       "\"YEAR\",\"SUNACTIVITY\"\n1700,5\n1701,11\n1702,16\n",
       {},
       "YEAR",
       "SUNACTIVITY"},
      {"numpy's comment header",
       "# wavelength_nm absorbance\n4.000000000000000000e+02 "
       "1.0e-01\n4.01e+02 1.5e-01\n4.02e+02 1.2e-01\n",
       {},
       "wavelength_nm",
       "absorbance"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    testing_support::write_file(dir.file("data.csv"), c.text);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", "f", "data.csv"});
    const ToolRun run = zarn_fit(dir, args);
    ASSERT_EQ(0, run.exit_code) << run.err;
    const std::string figure =
        testing_support::read_file(dir.file("f-figure.tex"));
    // The anchors tell the axes apart, [t] for the x label and [b] for the y label, so swapped
    // names fail. The local string named figure does not get in the way of figure::tex_escaped, as
    // a name before :: is looked up without regard to variables.
    EXPECT_NE(std::string::npos,
              figure.find("[t]{" + figure::tex_escaped(c.x_name) + "}}"))
        << figure;
    EXPECT_NE(std::string::npos,
              figure.find("[b]{" + figure::tex_escaped(c.y_name) + "}}"))
        << figure;
  }
}

TEST(ZarnFitTest, SmoothingFollowsTheCurveUnderTheNoise) {
  // 5000 rows of a sine with noise of sigma 0.05 (fixed seed).
  const NoisyRows data = noisy_rows(
      4242, 5000, 6.283185307179586, [](double x) { return std::sin(x); }, 0.05,
      9);
  ScratchDir dir;
  testing_support::write_file(dir.file("data.csv"), data.text);
  // The unsmoothed run comes first to show that the data need smoothing: over the height of the
  // frame, noise of 0.05 is roughly 5 units, against a tolerance of 1.
  const ToolRun plain = zarn_fit(dir, {"--axes", "none", "data.csv"});
  EXPECT_EQ(1, plain.exit_code);
  EXPECT_NE(std::string::npos, plain.err.find("try --smooth")) << plain.err;

  const ToolRun run = zarn_fit(dir, {"--axes", "none", "--smooth", "data.csv"});
  EXPECT_EQ(0, run.exit_code) << run.err;
  EXPECT_EQ(0u, summary_line(run.out, "smoothing: ").find("smoothing: "));
  const Drawn d = read_run(dir, "data");
  ASSERT_EQ(2001u, d.data.size());
  // The raw rows at the smoothed points' x: their residuals are the noise.
  const std::vector<P> raw = rows_at(data.rows, d.data);
  ASSERT_EQ(d.data.size(), raw.size());
  double sum = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    sum += (raw[i].y - d.data[i].y) * (raw[i].y - d.data[i].y);
  }
  const double rms = std::sqrt(sum / static_cast<double>(raw.size()));
  // The residuals must match the noise from both sides. A much smaller RMS would mean that the
  // curve still follows the noise, a much larger one that the smoothing has bent it away from the
  // sine.
  EXPECT_NEAR(0.05, rms, 0.005);
  fit_run::expect_both_ways_within(d, fit_run::units(0.25));
}

TEST(ZarnFitTest, ShownPointsAreTheRowsBeforeSmoothing) {
  // 3000 noisy rows: 2001 of them kept, and with --smooth the point file
  // holds the smoothed values at those rows' x while the circles stay at
  // the rows themselves.
  const NoisyRows data = noisy_rows(
      977, 3000, 6, [](double x) { return std::cos(x); }, 0.1, 6);
  // The diameters expected in the figure: 1.2mm is 4.8 units of 0.25mm. 6pt is 6 / 72.27 inch, or
  // 2.109mm, which makes 8.43 units; TeX's point is 1/72.27 inch and not 1/72.
  const struct {
    bool smooth;
    const char* mark_size;
    double diameter;  // in units
  } cases[] = {{false, "1.2mm", fit_run::units(1.2)},
               {true, "6pt", fit_run::units(6 / 72.27 * 25.4)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.smooth ? "smoothed" : "as read");
    ScratchDir dir;
    testing_support::write_file(dir.file("data.csv"), data.text);
    // A fixed plan of 20 segments is enough, since the circles depend on the rows and the
    // placement and not on the curve. Whether that plan meets the tolerance is of no concern, so
    // status 0 and 1 both pass.
    std::vector<std::string> args = {"--option",      "20",
                                     "--show-points", "--mark-size",
                                     c.mark_size,     "data.csv"};
    if (c.smooth) args.insert(args.begin(), "--smooth");
    const ToolRun run = zarn_fit(dir, args);
    ASSERT_TRUE(run.exit_code == 0 || run.exit_code == 1) << run.err;
    const Drawn d = read_run(dir, "data");
    std::vector<std::array<double, 3>> circles;
    for (const std::string& l :
         lines_of(testing_support::read_file(dir.file("data-figure.tex")))) {
      std::array<double, 3> v;
      // Keeps a line only when all three numbers were read, so v is not used half filled.
      if (std::sscanf(l.c_str(), "\\put(%lf,%lf){\\circle{%lf}}", &v[0], &v[1],
                      &v[2]) == 3) {
        circles.push_back(v);
      }
    }
    ASSERT_EQ(2001u, d.data.size());
    ASSERT_EQ(d.data.size(), circles.size());
    const std::vector<P> raw = rows_at(data.rows, d.data);
    ASSERT_EQ(d.data.size(), raw.size());
    double moved = 0;  // the largest |raw - point file| in y
    for (std::size_t i = 0; i < circles.size(); ++i) {
      // Fields of two decimals.
      EXPECT_NEAR(d.xmult * raw[i].x + d.shift, circles[i][0], 0.0051) << i;
      EXPECT_NEAR(d.ymult * raw[i].y, circles[i][1], 0.0051) << i;
      EXPECT_NEAR(c.diameter, circles[i][2], 0.0051);
      // Tells the two cases apart. As read, the point file must hold the rows exactly; smoothed,
      // at least one row must lie more than 0.2, twice the noise's sigma, from its smoothed value.
      // Without this the circles could be drawn at the smoothed points unnoticed.
      moved = std::max(moved, std::fabs(raw[i].y - d.data[i].y));
    }
    if (c.smooth) {
      EXPECT_GT(moved, 0.2);  // the noise, which the smoothing took out
    } else {
      EXPECT_EQ(0, moved);
    }
  }
}

TEST(ZarnFitTest, SharpCornersAreRoundedBySmoothing) {
  // |sin| of 1000 rows over 40 units: twelve corners that no tangents
  // follow; every plan strays there until the corners are rounded.
  ScratchDir dir;
  testing_support::write_file(
      dir.file("data.csv"),
      data_file(
          1000, 0, 39.96, [](double x) { return std::fabs(std::sin(x)); }, 5));
  const ToolRun sharp = zarn_fit(dir, {"--axes", "none", "data.csv"});
  EXPECT_EQ(1, sharp.exit_code);
  EXPECT_NE(std::string::npos,
            sharp.err.find("no plan of up to 2000 segments stays that near "
                           "both ways: allow a larger --tolerance, or round "
                           "sharp corners with --smooth=LAMBDA"))
      << sharp.err;
  // Measured before the next run, which writes its files under the same name.
  EXPECT_TRUE(fit_run::misses(read_run(dir, "data"), fit_run::units(0.25)));

  const ToolRun rounded =
      zarn_fit(dir, {"--axes", "none", "--smooth=1e-4", "data.csv"});
  EXPECT_EQ(0, rounded.exit_code) << rounded.err;
  fit_run::expect_both_ways_within(read_run(dir, "data"), fit_run::units(0.25));

  // Three corners in 2001 rows over 9 units: enough segments keep the
  // curve within the tolerance of the corners both ways, where the
  // control points spike harmlessly, far below the tolerance.
  testing_support::write_file(
      dir.file("few.csv"),
      data_file(
          2001, 0, 9, [](double x) { return std::fabs(std::sin(x)); }, 6));
  const ToolRun few =
      zarn_fit(dir, {"--axes", "none", "--size", "120x62mm", "few.csv"});
  EXPECT_EQ(0, few.exit_code) << few.err;
  const Drawn best = read_run(dir, "few");
  // Shows that spikes() does find some in an accepted picture. The verdict therefore rests on the
  // distance from the data and not on the shape of the control legs.
  EXPECT_GT(spikes(best), 0);
  fit_run::expect_both_ways_within(best, fit_run::units(0.25));
}

TEST(ZarnFitTest, PlainTakesNoSegmentOfTooFewDots) {
  // At 0.2mm the fewest segments near the Gaussian have legs that plain
  // LaTeX draws with too few dots; --plain takes more segments, none of
  // which zarn-check finds short of dots.
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "--plain" : "pict2e");
    ScratchDir dir;
    testing_support::write_file(
        dir.file("data.csv"),
        data_file(
            2001, -5, 5, [](double x) { return std::exp(-x * x / 2); }, 6));
    std::vector<std::string> args = {"--axes", "none", "--unitlength", "0.2mm",
                                     "data.csv"};
    if (plain) args.insert(args.begin(), "--plain");
    const ToolRun run = zarn_fit(dir, args);
    EXPECT_EQ(0, run.exit_code) << run.err;
    // zarn-check is given the same unit length as the fit, because the length of a leg on paper,
    // and with it the number of dots it needs, depends on the unit.
    const ToolRun check = testing_support::run_tool(
        ZARN_CHECK_BINARY,
        {"--replies", "data.replies", "--unitlength", "0.2mm", "data.tex"},
        dir.path(), "");
    const bool few_dots =
        check.out.find("draws it with too few dots") != std::string::npos;
    // Both directions count: without --plain the warning must appear, or else the data would no
    // longer put the option to the test.
    EXPECT_EQ(!plain, few_dots) << check.out;
    const Drawn d = read_run(dir, "data");
    // With a unit of 0.2mm the tolerance is 0.25 / 0.2 = 1.25 units; fit_run::units() reckons with
    // 0.25mm and would give 1.
    fit_run::expect_both_ways_within(d, 1.25);  // 0.25mm
  }
}

// A quarter turn lets x and y each fill one side, so the box is held to both. For 60x90mm that is
// 240 by 360 units, with the slacks of 2 and 3 that expect_fills allows.
TEST(ZarnFitTest, TurnedPicturesFitTheSizeToo) {
  struct Case {
    const char* angle;
    const char* size;
    long w, h;  // mm
  } cases[] = {{"90", "60x90mm", 60, 90},
               {"-90", "60x90mm", 60, 90},
               {"30", "100x62mm", 100, 62},
               {"135", "80x80mm", 80, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    ScratchDir dir;
    testing_support::write_file(
        dir.file("data.csv"),
        data_file(400, 0, 4, [](double x) { return x * x * (4 - x); }));
    const ToolRun run = zarn_fit(dir, {"--axes", "none", "--angle", c.angle,
                                       "--size", c.size, "data.csv"});
    EXPECT_EQ(0, run.exit_code) << run.err;
    const Drawn d = read_run(dir, "data");
    EXPECT_EQ(std::strtod(c.angle, nullptr), d.angle);
    const Box b = box_of(d);
    const auto w = static_cast<long>(fit_run::units(static_cast<double>(c.w)));
    const auto h = static_cast<long>(fit_run::units(static_cast<double>(c.h)));
    if (std::fabs(d.angle) == 90) {
      expect_fills(b, w, h);  // both ways, as at 0 degrees
    } else {
      // Inside the size, and within 2 % of it in the limiting direction.
      EXPECT_EQ(0, b.x0);
      EXPECT_LE(b.w, w);
      EXPECT_LE(b.h, h);
      // The fuller direction decides: a box of 396 by 200 in a room of 400 by 248 reaches 0.99 one
      // way and 0.81 the other, and passes.
      EXPECT_GE(std::max(static_cast<double>(b.w) / static_cast<double>(w),
                         static_cast<double>(b.h) / static_cast<double>(h)),
                0.98);
    }
    fit_run::expect_both_ways_within(d, fit_run::units(0.25));
  }
}

// The file g.csv is not among those written below, so the cases that name it also show that bad
// options and names are reported before the data file is looked for. The whole text of standard
// error is compared, and the hint about --help belongs to errors of usage, not to those about
// files or data.
TEST(ZarnFitTest, BadUsageAndUnreadableFiles) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, "zarn-fit: no data file given\nTry 'zarn-fit --help'.\n"},
      {{"--size", "100mm", "g.csv"},
       "zarn-fit: --size '100mm': a size is WIDTHxHEIGHT with a unit, such "
       "as 100x62mm\nTry 'zarn-fit --help'.\n"},
      {{"--size", "100x62furlong", "g.csv"},
       "zarn-fit: --size '100x62furlong': the height: unknown unit "
       "\"furlong\": use pt, mm, cm, in, bp, pc, dd, cc or sp\nTry 'zarn-fit "
       "--help'.\n"},
      {{"--size", "0x62mm", "g.csv"},
       "zarn-fit: --size '0x62mm': the width: zero: give a positive "
       "length\nTry 'zarn-fit --help'.\n"},
      {{"--tolerance", "0mm", "g.csv"},
       "zarn-fit: --tolerance '0mm': zero: give a positive length\nTry "
       "'zarn-fit --help'.\n"},
      {{"--font-size", "0pt", "g.csv"},
       "zarn-fit: --font-size '0pt': zero: give a positive length\nTry "
       "'zarn-fit --help'.\n"},
      {{"--option", "2001", "g.csv"},
       "zarn-fit: --option needs 0, 1 or a number of segments up to 2000, not "
       "'2001'\nTry 'zarn-fit --help'.\n"},
      {{"--angle", "400", "g.csv"},
       "zarn-fit: --angle needs degrees from -360 to 360, not '400'\nTry "
       "'zarn-fit --help'.\n"},
      {{"--tolerance"},
       "zarn-fit: option --tolerance needs a value\nTry "
       "'zarn-fit --help'.\n"},
      {{"--bogus", "g.csv"},
       "zarn-fit: unknown option '--bogus'\nTry 'zarn-fit --help'.\n"},
      {{"-", "b.csv"},
       "zarn-fit: standard input can be read once, so it gives one curve "
       "only\nTry 'zarn-fit --help'.\n"},
      {{"-y", "2,3", "--angle", "30", "--axes", "none", "g.csv"},
       "zarn-fit: several curves share one level placement, so they need "
       "--angle 0\nTry 'zarn-fit --help'.\n"},
      {{"-y", "2,0", "g.csv"},
       "zarn-fit: -y needs a column number (1 or more) or name, not '0'\nTry "
       "'zarn-fit --help'.\n"},
      {{"--ymin", "1.5", "g.dat", "-o", "f"},
       "zarn-fit: --ymin 1.5 would cut the curve of g.dat, which reaches 1, "
       "and a picture cannot clip it\n"},
      {{"-o", "my fig", "g.csv"},
       "zarn-fit: the name 'my fig' holds characters that TeX or a shell "
       "would take apart; give -o NAME of letters, digits and ._+-/\nTry "
       "'zarn-fit --help'.\n"},
      {{"-o", "out/-x", "g.csv"},
       "zarn-fit: the name 'out/-x' holds characters that TeX or a shell "
       "would take apart; give -o NAME of letters, digits and ._+-/\nTry "
       "'zarn-fit --help'.\n"},
      {{"-o", "out/", "g.csv"},
       "zarn-fit: the name 'out/' ends in '/', which leaves the files no "
       "name; give -o out/NAME\nTry 'zarn-fit --help'.\n"},
      {{"-o", ".", "g.csv"},
       "zarn-fit: the name '.' would make hidden files (..dat, ..tex, ...); "
       "give -o NAME whose last part starts with a letter, a digit, _ or "
       "+\nTry 'zarn-fit --help'.\n"},
      {{"-o", "out/..", "g.csv"},
       "zarn-fit: the name 'out/..' would make hidden files (...dat, ...tex, "
       "...); give -o NAME whose last part starts with a letter, a digit, _ "
       "or +\nTry 'zarn-fit --help'.\n"},
      {{"-o", "fig/.x", "g.csv"},
       "zarn-fit: the name 'fig/.x' would make hidden files (.x.dat, .x.tex, "
       "...); give -o NAME whose last part starts with a letter, a digit, _ "
       "or +\nTry 'zarn-fit --help'.\n"},
      {{"missing.csv"},
       "zarn-fit: cannot read missing.csv: No such file or directory\n"},
      {{"g.dat"},
       "zarn-fit: g.dat would replace the data file; give -o NAME\n"},
      {{"-o", "nodir/f", "g.dat"},
       "zarn-fit: cannot write nodir/f.dat: No such file or directory\n"},
      {{"--smooth", "-o", "f", "wide.dat"},
       "zarn-fit: wide.dat: --smooth cannot fit these rows: the range of x "
       "exceeds the largest number a double holds\n"},
      {{"--smooth", "-o", "f", "far.dat"},
       "zarn-fit: far.dat: --smooth cannot choose lambda for these rows: in "
       "units of x cubed it lies beyond the numbers a double holds; give x in "
       "other units\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    ScratchDir dir;
    testing_support::write_file(dir.file("g.dat"), "0 1\n1 2\n");
    testing_support::write_file(dir.file("wide.dat"),
                                "-1.79e308 1\n0 2\n1.79e308 3\n");
    // Unlike wide.dat, whose span of 3.58e308 is itself too large, this span of 2e300 fits a
    // double, but its cube, near 1e901, does not. The two files reach different refusals.
    testing_support::write_file(dir.file("far.dat"),
                                "-1e300 1\n0 2\n1e300 3\n");
    const ToolRun run = zarn_fit(dir, c.args);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(c.err, run.err);
    EXPECT_EQ(2, run.exit_code);
    // Read back after each case, because several of them come close to writing over g.dat, above
    // all the one that gives no -o.
    EXPECT_EQ("0 1\n1 2\n", testing_support::read_file(dir.file("g.dat")));
  }
}

TEST(ZarnFitTest, HelpAndVersion) {
  ScratchDir dir;
  const ToolRun help = zarn_fit(dir, {"--help"});
  EXPECT_EQ(0, help.exit_code);
  EXPECT_EQ(0u, help.out.find("Usage: zarn-fit [options] DATA...\n"));
  EXPECT_NE(std::string::npos, help.out.find("\nExit status: 0 when"));
  const ToolRun version = zarn_fit(dir, {"--version"});
  // ZARN_VERSION is joined to the text by the compiler as adjacent string literals, so the macro
  // has to be a quoted string.
  EXPECT_EQ("zarn-fit (zarn) " ZARN_VERSION "\n" +
                std::string(testing_support::kVersionNotice),
            version.out);
  EXPECT_EQ(0, version.exit_code);
}

}  // namespace
