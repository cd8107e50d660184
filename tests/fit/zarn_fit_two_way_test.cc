// zarn-fit's figures held both ways by the test's own arithmetic, from the
// files it writes: every data point near the drawn curve, every point of
// the drawn curve near the curve through the data, and no corner at a join
// where the data turn less; a figure whose plan fails framed to its data,
// not to its curve; and zarn-check's measures of the same files equal to
// the summary's.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "drawn_run.h"
#include "gtest/gtest.h"
#include "run_tool.h"
#include "scratch.h"
#include "test_random.h"

namespace {

using fit_run::data_file;
using fit_run::Drawn;
using fit_run::P;
using fit_run::weekly_series;
using fit_run::yearly_cycle;
using testing_support::ScratchDir;
using testing_support::ToolRun;

double peak(double x) {
  return 0.02 + 0.002 * x + std::exp(-(x - 5) * (x - 5) / 0.0064);
}

struct Case {
  const char* what;
  std::string file;  // in examples/ when `text` is empty
  std::string text;
  std::vector<std::string> args;
};

std::vector<Case> cases() {
  return {
      {"a damped wave of 2001 rows",
       "",
       data_file(
           2001, 0, 12,
           [](double x) { return std::exp(-x / 4) * std::cos(2 * x); }, 6),
       {}},
      {"a straight line: a decay from 1e3 to 1e-3 as log10",
       "",
       data_file(
           121, 0, 12, [](double x) { return 3 - x / 2; }, 6),
       {}},
      {"a narrow peak at five decimals",
       "",
       data_file(801, 0, 10, peak, 5),
       {}},
      {"its affine copy",
       "",
       data_file(
           801, 0, 10, [](double x) { return 0.6 * peak(x) + 0.3; }, 5),
       {}},
      {"a Gaussian of 10,000 rows at six decimals", "gaussian.csv", "", {}},
      {"5000 noisy rows", "scope.csv", "", {}},
      {"5000 noisy rows, smoothed", "scope.csv", "", {"--smooth"}},
      {"|sin x| over 40 units, smoothed",
       "",
       data_file(
           1000, 0, 39.96, [](double x) { return std::fabs(std::sin(x)); }, 5),
       {"--smooth"}},
      // At 0.5mm a leg of one unit is 0.5mm long: a join of such a leg
      // turning 7 degrees where the data do not was let pass (rows without
      // a header, whose axis labels would change the frame and the plan).
      {"|sin x| over 20 units, smoothed, at 0.5mm",
       "",
       data_file(
           2001, 0, 20, [](double x) { return std::fabs(std::sin(x)); }, 6)
           .substr(std::string("x,y\n").size()),
       {"--size", "150x90mm", "--unitlength", "0.5mm", "--smooth"}},
      {"a weekly series with dates and missing values",
       "",
       weekly_series(),
       {"--x-date"}},
      {"the weekly series, smoothed",
       "",
       weekly_series(),
       {"--x-date", "--smooth"}},
      {"yearly counts of a cycle", "", yearly_cycle(), {}},
      {"the yearly counts, smoothed", "", yearly_cycle(), {"--smooth"}},
  };
}

// The frame of a figure with --axes box: its left and bottom, right and
// top, from its edges' \put lines.
struct Frame {
  double x0 = NAN, y0 = NAN, x1 = NAN, y1 = NAN;
};

Frame frame_of(const std::string& figure) {
  Frame f;
  double x, y, len;
  for (const std::string& line : fit_run::lines_of(figure)) {
    if (std::sscanf(line.c_str(), "\\put(%lf,%lf){\\line(1,0){%lf}}", &x, &y,
                    &len) == 3) {
      if (std::isnan(f.y0)) {
        f.x0 = x, f.y0 = y, f.x1 = x + len;
      } else if (std::isnan(f.y1)) {
        f.y1 = y;
      }
    }
  }
  return f;
}

// The unit length of the run in mm, from the summary's box line.
double unit_mm(const std::string& out) {
  double mm = 0;
  std::sscanf(fit_run::summary_line(out, "box: ").c_str(),
              "box: \\begin{picture}(%*[^)])(%*[^)]) at \\unitlength %lfmm",
              &mm);
  return mm;
}

TEST(ZarnFitTwoWayTest, EveryFigureHoldsBothWaysOrIsFramedToItsData) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    testing_support::write_file(
        dir.file("data.csv"),
        c.text.empty() ? testing_support::read_file(EXAMPLES_DIR "/" + c.file)
                       : c.text);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", "f", "data.csv"});
    const ToolRun run =
        testing_support::run_tool(ZARN_FIT_BINARY, args, dir.path(), "");
    ASSERT_TRUE(run.exit_code == 0 || run.exit_code == 1) << run.err;
    // A smoothing whose lambda was chosen ends in a plan that passes.
    if (!c.args.empty() && c.args.back() == "--smooth") {
      EXPECT_EQ(0, run.exit_code) << run.err;
    }
    const Drawn d = fit_run::read_run(dir, "f");
    ASSERT_FALSE(d.curves.empty());
    const double tolerance = 0.25 / unit_mm(run.out);  // in units
    const fit_run::TwoWay said = fit_run::summarized(run.out);
    // zarn-check measures the files as the summary does.
    const ToolRun check = testing_support::run_tool(
        ZARN_CHECK_BINARY, {"--replies", "f.replies", "f.tex"}, dir.path(), "");
    double check_data = -1, check_curve = -1;
    for (const std::string& line : fit_run::lines_of(check.out)) {
      std::sscanf(line.c_str(), "largest distance: %lf units", &check_data);
      std::sscanf(line.c_str(), "largest distance of the curve: %lf units",
                  &check_curve);
    }
    EXPECT_NEAR(said.data_to_curve, check_data, 0.0015);
    EXPECT_NEAR(said.curve_to_data, check_curve, 0.0015);
    if (run.exit_code == 0) {
      EXPECT_EQ(std::string::npos, run.err.find(" fails: ")) << run.err;
      const fit_run::TwoWay own = fit_run::two_way(d, tolerance);
      EXPECT_LE(own.data_to_curve, tolerance * 1.02);
      EXPECT_LE(own.curve_to_data, tolerance * 1.02);
      // The summary's distances are the largest: the sampling's come as
      // near as its steps allow.
      EXPECT_NEAR(said.data_to_curve, own.data_to_curve, tolerance / 50);
      EXPECT_NEAR(said.curve_to_data, own.curve_to_data, tolerance / 50);
      // No join of legs 0.5mm or longer turns more than the data do.
      EXPECT_EQ(0, fit_run::corners(d, 0.5 / unit_mm(run.out)));
      continue;
    }
    // A plan that fails: the message says by how much, both ways, and the
    // frame spans the data's x and holds their y, whatever the curve does.
    EXPECT_NE(std::string::npos, run.err.find(", from the data to the curve"))
        << run.err;
    EXPECT_NE(std::string::npos, run.err.find(", from the curve to the data"))
        << run.err;
    EXPECT_TRUE(fit_run::misses(d, tolerance));
    const Frame f =
        frame_of(testing_support::read_file(dir.file("f-figure.tex")));
    double lo_x = HUGE_VAL, hi_x = -HUGE_VAL, lo_y = HUGE_VAL, hi_y = -HUGE_VAL;
    for (const P& p : d.data) {
      const P q = fit_run::place(d, p);
      lo_x = std::min(lo_x, q.x), hi_x = std::max(hi_x, q.x);
      lo_y = std::min(lo_y, q.y), hi_y = std::max(hi_y, q.y);
    }
    EXPECT_NEAR(f.x0, lo_x, 0.1);
    EXPECT_NEAR(f.x1, hi_x, 0.1);
    const double margin = (hi_y - lo_y) / 20;  // 5 % of the range
    EXPECT_NEAR(f.y0, lo_y - margin, 0.02 * (hi_y - lo_y) + 0.1);
    EXPECT_NEAR(f.y1, hi_y + margin, 0.02 * (hi_y - lo_y) + 0.1);
  }
}

}  // namespace

namespace {

TEST(ZarnFitTwoWayTest, AChosenLambdaIsRaisedUntilAPlanPasses) {
  // The yearly counts at the cross-validated lambda leave every plan
  // straying from their sharp minima; zarn-fit raises lambda by powers of
  // two to the least that gives a plan that passes, and says both.
  ScratchDir dir;
  testing_support::write_file(dir.file("data.csv"), yearly_cycle());
  const auto run = [&](const std::string& smooth) {
    return testing_support::run_tool(
        ZARN_FIT_BINARY, {smooth, "-o", "f", "data.csv"}, dir.path(), "");
  };
  const ToolRun chosen = run("--smooth");
  ASSERT_EQ(0, chosen.exit_code) << chosen.err;
  const std::string line = fit_run::summary_line(chosen.out, "smoothing: ");
  double lambda = 0, from = 0, rms = 0, rms_mm = 0, largest = 0, largest_mm = 0;
  int power = 0;
  std::size_t rows = 0;
  ASSERT_EQ(8, std::sscanf(line.c_str(),
                           "smoothing: lambda %lf, 2^%d times the "
                           "cross-validated %lf, the least that gives a plan "
                           "that passes; the %zu rows lie %lf (RMS, %lfmm) "
                           "and at most %lf (%lfmm) from the smoothed curve",
                           &lambda, &power, &from, &rows, &rms, &rms_mm,
                           &largest, &largest_mm))
      << line;
  EXPECT_GE(power, 1);
  EXPECT_NEAR(lambda, std::ldexp(from, power), 1e-5 * lambda);
  EXPECT_EQ(324u, rows);
  // The residuals in mm as the replies place y, at 0.25mm a unit.
  const Drawn d = fit_run::read_run(dir, "f");
  EXPECT_NEAR(rms * d.ymult * fit_run::kUnitMm, rms_mm, 0.005 * rms_mm);
  EXPECT_NEAR(largest * d.ymult * fit_run::kUnitMm, largest_mm,
              0.005 * largest_mm);
  EXPECT_NE(std::string::npos,
            chosen.err.find("note: no plan passed at the cross-validated "
                            "lambda "))
      << chosen.err;
  // The power below fails; the one found, given, passes with the same plan.
  char given[64];
  std::snprintf(given, sizeof given, "--smooth=%.17g",
                std::ldexp(from, power - 1));
  EXPECT_EQ(1, run(given).exit_code);
  std::snprintf(given, sizeof given, "--smooth=%.17g", lambda);
  const ToolRun again = run(given);
  EXPECT_EQ(0, again.exit_code) << again.err;
  EXPECT_EQ(fit_run::summary_line(chosen.out, "plan: "),
            fit_run::summary_line(again.out, "plan: "));
}

}  // namespace

namespace {

TEST(ZarnFitTwoWayTest, ATurnedPlanThatFailsIsFramedToItsData) {
  // Noise at 30 degrees: no plan passes, and the best one's spikes run far
  // out; the figure is the size, set about the data placed, which fill it.
  ScratchDir dir;
  testing_support::write_file(dir.file("data.csv"),
                              fit_run::noisy_rows(
                                  3030, 2001, 6.283185307179586,
                                  [](double x) { return std::sin(x); }, 0.05, 6)
                                  .text);
  const ToolRun run = testing_support::run_tool(
      ZARN_FIT_BINARY, {"--axes", "none", "--angle", "30", "data.csv"},
      dir.path(), "");
  ASSERT_EQ(1, run.exit_code) << run.err;
  const Drawn d = fit_run::read_run(dir, "data");
  EXPECT_EQ(30, d.angle);
  double lo_x = HUGE_VAL, hi_x = -HUGE_VAL, lo_y = HUGE_VAL, hi_y = -HUGE_VAL;
  for (const P& p : d.data) {
    const P q = fit_run::place(d, p);
    lo_x = std::min(lo_x, q.x), hi_x = std::max(hi_x, q.x);
    lo_y = std::min(lo_y, q.y), hi_y = std::max(hi_y, q.y);
  }
  long w = 0, h = 0, x0 = 0, y0 = 0;
  ASSERT_EQ(4,
            std::sscanf(
                testing_support::read_file(dir.file("data-figure.tex")).c_str(),
                "\\setlength{\\unitlength}{%*[^}]}%%\n"
                "\\begin{picture}(%ld,%ld)(%ld,%ld)",
                &w, &h, &x0, &y0));
  EXPECT_EQ(400, w);  // 100x62mm at 0.25mm
  EXPECT_EQ(248, h);
  // The data within the figure, filling it in the limiting direction.
  const auto x0d = static_cast<double>(x0), y0d = static_cast<double>(y0);
  EXPECT_GE(lo_x, x0d - 0.1);
  EXPECT_LE(hi_x, x0d + 400.1);
  EXPECT_GE(lo_y, y0d - 0.1);
  EXPECT_LE(hi_y, y0d + 248.1);
  EXPECT_GE(std::max((hi_x - lo_x) / 400, (hi_y - lo_y) / 248), 0.98);
  // The curve leaves it: the message says the picture does not fit.
  EXPECT_NE(std::string::npos, run.err.find("does not fit --size")) << run.err;
}

TEST(ZarnFitTwoWayTest, ATurnedPlanKeepsTheDataProportions) {
  // A narrow peak on a flat baseline at 30 degrees: a plan of three
  // segments, its breaks all on the baseline, was fitted to the size by its
  // own flat curve, y multiplied by 1.154 against x's 461.8, and passed
  // both ways at exit 0 with the peak 0.2mm high. Every plan is placed as
  // the data's polyline fills the size: the multipliers keep the data's
  // proportions, whatever the plan.
  ScratchDir dir;
  testing_support::write_file(
      dir.file("data.csv"),
      data_file(
          801, 0, 1,
          [](double x) {
            return 0.36 + 0.6 * std::exp(-(x - 0.5) * (x - 0.5) / 1e-4);
          },
          5));
  const ToolRun run = testing_support::run_tool(
      ZARN_FIT_BINARY, {"--axes", "none", "--angle", "30", "data.csv"},
      dir.path(), "");
  ASSERT_TRUE(run.exit_code == 0 || run.exit_code == 1) << run.err;
  const Drawn d = fit_run::read_run(dir, "data");
  double lo_x = HUGE_VAL, hi_x = -HUGE_VAL, lo_y = HUGE_VAL, hi_y = -HUGE_VAL;
  for (const P& p : d.data) {
    lo_x = std::min(lo_x, p.x), hi_x = std::max(hi_x, p.x);
    lo_y = std::min(lo_y, p.y), hi_y = std::max(hi_y, p.y);
  }
  // 400 by 248 units: x fills the width as y the height, before the turn.
  const double proportion = (248 / (hi_y - lo_y)) / (400 / (hi_x - lo_x));
  EXPECT_NEAR(proportion, d.ymult / d.xmult, proportion * 0.01);
  if (run.exit_code == 0) {
    const double tolerance = fit_run::units(0.25);
    const fit_run::TwoWay own = fit_run::two_way(d, tolerance);
    EXPECT_LE(own.data_to_curve, tolerance * 1.02);
    EXPECT_LE(own.curve_to_data, tolerance * 1.02);
  }
}

// Six rows of sin(i): the curve through them peaks near 1 between the
// rows at 0.84 and 0.91, and dips near -1 past the last, -0.96. The frame
// leaves its 5 % beyond that curve (the natural spline through the point
// file, the test's own), not beyond the rows, on which the peak would lie
// on the frame's top line.
TEST(ZarnFitTwoWayTest, TheMarginLiesBeyondTheCurveBetweenTheRows) {
  ScratchDir dir;
  std::string text = "i,v\n";
  for (int i = 0; i <= 5; ++i) {
    text += std::to_string(i) + "," + std::to_string(std::sin(i)) + "\n";
  }
  testing_support::write_file(dir.file("data.csv"), text);
  const ToolRun run = testing_support::run_tool(
      ZARN_FIT_BINARY, {"-o", "f", "data.csv"}, dir.path(), "");
  ASSERT_EQ(0, run.exit_code) << run.err;
  const Drawn d = fit_run::read_run(dir, "f");
  const Frame f =
      frame_of(testing_support::read_file(dir.file("f-figure.tex")));
  const std::vector<double> m =
      testing_support::natural_second_derivatives(d.data);
  double lo = HUGE_VAL, hi = -HUGE_VAL, rows_hi = -HUGE_VAL;
  for (std::size_t i = 0; i + 1 < d.data.size(); ++i) {
    rows_hi = std::max(rows_hi, d.data[i].y);
    for (int k = 0; k <= 1000; ++k) {
      const double x = d.data[i].x + (d.data[i + 1].x - d.data[i].x) * k / 1000;
      const double y = testing_support::natural_value(d.data, m, i, x);
      lo = std::min(lo, y), hi = std::max(hi, y);
    }
  }
  ASSERT_GT(hi - rows_hi, 0.05);  // the peak between the rows
  const double margin = 0.05 * (hi - lo);
  EXPECT_NEAR(d.ymult * (hi + margin), f.y1, 0.02);
  EXPECT_NEAR(d.ymult * (lo - margin), f.y0, 0.02);
}

}  // namespace
