// The legend's texts by default and each curve's style.
#include "fit/legend_figure.h"

#include <gtest/gtest.h>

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

}  // namespace
