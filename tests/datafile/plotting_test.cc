// The rows as a plotting tool takes them as they are read: log axes and
// the x range, before --max and --smooth.
#include "datafile/plotting.h"

#include <cmath>
#include <string>
#include <vector>

#include "datafile/load.h"
#include "gtest/gtest.h"

namespace {

using datafile::DataOptions;
using datafile::DataSet;
using datafile::PlotFate;
using datafile::Plotting;
using Values = std::vector<double>;

Plotting plotting(bool xlog, bool ylog, double xmin, double xmax,
                  double x_offset = 0, double y_offset = 0) {
  Plotting p;
  p.xlog = xlog;
  p.ylog = ylog;
  p.xmin = xmin;
  p.xmax = xmax;
  p.x_offset = x_offset;
  p.y_offset = y_offset;
  return p;
}

TEST(PlottingTest, RowsTakeTheFiguresValues) {
  const double inf = HUGE_VAL;
  const struct {
    Plotting p;
    double x, y;
    PlotFate fate;
    double px, py;  // for kPlotted
  } cases[] = {
      {plotting(false, true, -inf, inf), 1, 100, PlotFate::kPlotted, 1, 2},
      {plotting(false, true, -inf, inf), -1, 0.001, PlotFate::kPlotted, -1, -3},
      {plotting(false, true, -inf, inf), 1, 0, PlotFate::kYAtOrBelowZero, 0, 0},
      {plotting(false, true, -inf, inf), 1, -5, PlotFate::kYAtOrBelowZero, 0,
       0},
      {plotting(true, true, -inf, inf), 0, 0, PlotFate::kXAtOrBelowZero, 0, 0},
      {plotting(true, false, -inf, inf), 1000, -2, PlotFate::kPlotted, 3, -2},
      // The range is of the plotted x: 10^2.5 lies beyond 2.
      {plotting(true, false, -inf, 2), 316, 1, PlotFate::kOutside, 0, 0},
      {plotting(true, false, -inf, 2), 100, 1, PlotFate::kPlotted, 2, 1},
      // A row outside the range is outside whatever its y.
      {plotting(false, true, 2, 3), 1.5, 0, PlotFate::kOutside, 0, 0},
      {plotting(false, false, 2, 3), 2, -7, PlotFate::kPlotted, 2, -7},
      {plotting(false, false, 2, 3), 3.5, 1, PlotFate::kOutside, 0, 0},
      // The offset off x once in range, which is of the values.
      {plotting(false, false, 1e15 + 1, inf, 1e15), 1e15 + 2, 1,
       PlotFate::kPlotted, 2, 1},
      {plotting(false, false, 1e15 + 1, inf, 1e15), 1e15, 1, PlotFate::kOutside,
       0, 0},
      // The offset off y.
      {plotting(false, false, -inf, inf, 0, 999), 3, 1000.5, PlotFate::kPlotted,
       3, 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
    double x = c.x, y = c.y;
    EXPECT_EQ(c.fate, datafile::plot_row(c.p, x, y));
    if (c.fate != PlotFate::kPlotted) continue;
    EXPECT_EQ(c.px, x);
    EXPECT_EQ(c.py, y);
  }
}

DataOptions log_y() {
  DataOptions o;
  o.plotting.ylog = true;
  return o;
}

// Rows that a log axis cannot show and rows outside the range leave before
// --max chooses its points: the points are spread over the rows drawn.
TEST(PlottingTest, RowsLeaveBeforeThinning) {
  std::string text = "t n\n";
  for (int i = 0; i <= 10; ++i) {
    text += std::to_string(i) + " " +
            (i % 4 == 1 ? "0" : "1e" + std::to_string(i)) + "\n";
  }
  DataOptions o = log_y();
  o.plotting.xmax = 8;
  o.max = 3;
  const DataSet d = datafile::data_from_text(text, "d", o);
  ASSERT_TRUE(d.done) << d.error;
  // Drawn: t = 0, 2, 3, 4, 6, 7, 8; three of them evenly.
  EXPECT_EQ(Values({0, 4, 8}), d.x);
  EXPECT_EQ(Values({0, 4, 8}), d.y);
  EXPECT_EQ(
      std::vector<std::string>(
          {"d: note: 2 rows at or below 0 on the log axis skipped: lines 3, 7",
           "d: note: 2 rows outside --xmin..--xmax dropped"}),
      d.notes);
}

// The smoothing works on the logs: rows of 10^(3 - t), a straight line on
// the log axis, smoothed at any lambda are that line, with residuals 0 in
// decades; smoothed as values and then taken to logs they would bow.
TEST(PlottingTest, SmoothingWorksOnTheLogs) {
  std::string text;
  char line[64];
  for (int i = 0; i <= 60; ++i) {
    std::snprintf(line, sizeof line, "%g %.17g\n", i / 10.0,
                  std::pow(10.0, 3 - i / 10.0));
    text += line;
  }
  for (double lambda : {1e-6, 1.0, 1e6}) {
    SCOPED_TRACE(lambda);
    DataOptions o = log_y();
    o.smooth = true;
    o.lambda = lambda;
    const DataSet d = datafile::data_from_text(text, "d", o);
    ASSERT_TRUE(d.done) << d.error;
    ASSERT_EQ(61u, d.y.size());
    for (std::size_t i = 0; i < d.y.size(); ++i) {
      EXPECT_NEAR(3 - d.x[i], d.y[i], 1e-9) << i;
    }
    EXPECT_LT(d.rms, 1e-9);
  }
}

TEST(PlottingTest, WhatALogAxisCannotShowIsAnErrorWithStrictOrDates) {
  const struct {
    std::string text;
    bool xlog, strict, x_date;
    std::string error;
    bool refused;
  } cases[] = {
      {"t,n\n1,10\n2,-0.5\n3,1\n", false, true, false,
       "d:3: column 2 (y) is '-0.5', at or below 0, which a log axis cannot "
       "show (--strict)",
       false},
      {"t n\n1 10\n0 1\n", true, true, false,
       "d:3: column 1 (x) is '0', at or below 0, which a log axis cannot "
       "show (--strict)",
       false},
      {"t n\n0 10\n1 -1\n2 0\n", false, false, false,
       "d: fewer than 2 rows to draw within the figure's range and axes",
       false},
      {"day,n\n2024-03-01,10\n2024-03-02,11\n", true, false, false,
       "d: --xlog cannot draw column 1 (x), which holds dates: a date axis is "
       "linear in time",
       true},
      {"day n\n20240301 10\n20240302 11\n", true, false, true,
       "d: --xlog cannot draw column 1 (x), which holds dates: a date axis is "
       "linear in time",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DataOptions o = log_y();
    o.plotting.xlog = c.xlog;
    o.strict = c.strict;
    o.x_date = c.x_date;
    const DataSet d = datafile::data_from_text(c.text, "d", o);
    EXPECT_FALSE(d.done);
    EXPECT_EQ(c.error, d.error);
    EXPECT_EQ(c.refused, d.refused);
  }
}

}  // namespace
