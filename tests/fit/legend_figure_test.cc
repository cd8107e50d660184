// The legend's texts by default and each curve's style.
#include "fit/legend_figure.h"

#include <gtest/gtest.h>

#include <vector>

#include "fit/records.h"

namespace {

TEST(LegendFigureTest, TextsFromTheColumnsOrTheFiles) {
  using Names = std::vector<fit::CurveName>;
  using Texts = std::vector<std::string>;
  // Header names where every curve has one and they differ.
  EXPECT_EQ(
      (Texts{"volt", "amp\\_A"}),
      fit::legend_texts(Names{{"a.csv", "volt", 2}, {"a.csv", "amp_A", 3}}));
  // Else the files' names, escaped.
  EXPECT_EQ(
      (Texts{"run\\_1.csv", "run\\_2.csv"}),
      fit::legend_texts(Names{{"run_1.csv", "v", 2}, {"run_2.csv", "v", 2}}));
  EXPECT_EQ((Texts{"a.csv", "b.csv"}),
            fit::legend_texts(Names{{"a.csv", "", 2}, {"b.csv", "", 2}}));
  // Else each file with its column.
  EXPECT_EQ((Texts{"a.csv (column 2)", "a.csv (v)"}),
            fit::legend_texts(Names{{"a.csv", "", 2}, {"a.csv", "v", 3}}));
}

TEST(LegendFigureTest, StylesGivenRepeatFromTheirFirst) {
  fit::FigureOptions f;
  EXPECT_EQ(figure::LineStyle::kDotted, fit::curve_style(f, 2));
  f.styles = {figure::LineStyle::kThick, figure::LineStyle::kDashed};
  EXPECT_EQ(figure::LineStyle::kThick, fit::curve_style(f, 2));
  EXPECT_EQ("", fit::curve_colour(f, 1));
  f.color = true;
  EXPECT_EQ("\\color[rgb]{0.1,0.3,0.8}", fit::curve_colour(f, 2));
}

TEST(LegendFigureTest, DrawnBoxesHoldTheInkOfLinesDiscsAndCircles) {
  // A level segment keeps the line's half width above and below it, a
  // marker disc and a circle of a point shown their radius; a segment not
  // drawn or with a field of asterisks has no box.
  tex::Picture picture;
  tex::Curve level, hidden, overflowing;
  const double ends[6] = {10, 5, 20, 5, 30, 5};
  for (int k = 0; k < 6; ++k) {
    level.v[k] = hidden.v[k] = overflowing.v[k] = fit::coordinate(ends[k]);
  }
  hidden.drawn = false;
  overflowing.v[3] = fit::coordinate(1e9);
  picture.curves = {level, hidden, overflowing};
  tex::Marker disc;
  disc.v[0] = fit::coordinate(40);
  disc.v[1] = fit::coordinate(-3);
  disc.diameter = fit::kMarkerDiameter;
  picture.markers = {disc};
  fit::FigureParts parts;
  parts.px = {50};
  parts.py = {60};
  parts.mark_units = 3;
  const std::vector<figure::Rect> boxes = fit::drawn_boxes({&picture}, parts);
  ASSERT_EQ(3u, boxes.size());
  const struct {
    figure::Rect box;
    const char* what;
  } expected[] = {{{10 - 0.2, 5 - 0.2, 30 + 0.2, 5 + 0.2}, "level segment"},
                  {{38, -5, 42, -1}, "marker disc"},
                  {{48.5, 58.5, 51.5, 61.5}, "circle of a point shown"}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].what);
    EXPECT_EQ(expected[i].box.x0, boxes[i].x0);
    EXPECT_EQ(expected[i].box.y0, boxes[i].y0);
    EXPECT_EQ(expected[i].box.x1, boxes[i].x1);
    EXPECT_EQ(expected[i].box.y1, boxes[i].y1);
  }
}

}  // namespace
