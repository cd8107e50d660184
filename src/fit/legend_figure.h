// The legend of zarn-fit's figure: each curve's text and style, and the
// boxes of what is drawn, which a legend placed by itself keeps clear of.
#pragma once

#include <string>
#include <vector>

#include "figure/legend.h"
#include "fit/axes_figure.h"
#include "fit/figure_options.h"
#include "tex/picture_file.h"

namespace fit {

/// What names a curve: its data file, and its y column's header name
/// (empty for none) and number.
struct CurveName {
  std::string file, column_name;
  int column = 0;
};

/// The legend's texts by default: the columns' header names where every
/// curve has one and they differ, else the files' names where they differ,
/// else each file's name with its column; escaped for TeX.
///   {{"a.csv", "volt", 2}, {"a.csv", "amp", 3}} -> {"volt", "amp"}
std::vector<std::string> legend_texts(const std::vector<CurveName>& curves);

/// The style of curve i: --styles' (again from its first when it names
/// fewer) or the default order.
figure::LineStyle curve_style(const FigureOptions& f, std::size_t i);

/// The colour command of curve i with --color, else "".
std::string curve_colour(const FigureOptions& f, std::size_t i);

/// The boxes of every drawn segment of `pictures` (ends and control point,
/// and the line's half width of 0.2 units around them), of every marker
/// disc and of every circle of `parts`; a segment with a field that is not
/// a number has none. Never fails.
std::vector<figure::Rect> drawn_boxes(
    const std::vector<const tex::Picture*>& pictures, const FigureParts& parts);

}  // namespace fit
