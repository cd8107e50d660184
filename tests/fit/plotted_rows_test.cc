// A curve's rows as the figure plots them.
#include "fit/plotted_rows.h"

#include <gtest/gtest.h>

namespace {

using Values = std::vector<double>;

datafile::DataSet rows(Values x, Values y) {
  datafile::DataSet s;
  s.x = std::move(x);
  s.y = std::move(y);
  return s;
}

TEST(PlottedRowsTest, LogAxesTakeLogsAndSkipWhatTheyCannotShow) {
  fit::FigureOptions f;
  f.ylog = true;
  datafile::DataSet s = rows({1, 2, 3, 4}, {100, 0, 0.1, -5});
  std::size_t skipped = 0;
  // The logs are to base 10: y = 100 and 0.1 become 2 and -1. The rows with y = 0 and -5 go
  // together with their x, which stays linear here.
  fit::take_logs(f, s, skipped);
  EXPECT_EQ(2u, skipped);
  EXPECT_EQ((Values{1, 3}), s.x);
  EXPECT_EQ((Values{2, -1}), s.y);
  f.xlog = true;
  datafile::DataSet both = rows({0, 10, 1000}, {1, 1e-6, 1});
  fit::take_logs(f, both, skipped);
  // Each call sets the count afresh instead of adding to it: it held 2 before this one.
  EXPECT_EQ(1u, skipped);
  EXPECT_EQ((Values{1, 3}), both.x);
  EXPECT_EQ((Values{-6, 0}), both.y);
  fit::FigureOptions linear;
  datafile::DataSet same = rows({-1, 0}, {-2, 0});
  fit::take_logs(linear, same, skipped);
  EXPECT_EQ(0u, skipped);
  EXPECT_EQ((Values{-2, 0}), same.y);
}

TEST(PlottedRowsTest, RowsOutsideTheXRangeAreDroppedAndNoted) {
  fit::FigureOptions f;
  f.xmin = {true, 2};
  f.xmax = {true, 3.5};
  datafile::DataSet s = rows({1, 2, 3, 3.5, 4}, {10, 20, 30, 35, 40});
  std::size_t dropped = 0;
  fit::keep_x_range(f, s, dropped);
  // Both ends belong to the range: the rows at x = 2 and 3.5 stay, those at 1 and 4 go.
  EXPECT_EQ(2u, dropped);
  EXPECT_EQ((Values{2, 3, 3.5}), s.x);
  EXPECT_EQ((Values{20, 30, 35}), s.y);
  EXPECT_EQ(
      "a.csv: note: 1 row at or below 0 on the log axis skipped\n"
      "a.csv: note: 2 rows outside --xmin..--xmax dropped\n",
      fit::rows_note("a.csv", 1, 2));
  // With nothing skipped or dropped the note is empty, without even a line end.
  EXPECT_EQ("", fit::rows_note("a.csv", 0, 0));
}

}  // namespace
