// The legend of a figure of several curves: a short sample of each curve's
// style beside its text, in a framed box at a corner of the frame that
// covers no drawn curve, or right of the frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "figure/axes.h"
#include "figure/line_styles.h"

namespace figure {

enum class LegendPlace {
  kAuto,
  kNorthEast,
  kNorthWest,
  kSouthEast,
  kSouthWest,
  kOutside,
  kNone
};

/// "ne", "nw", "se", "sw", "outside" or "none" (--legend-at); false for
/// another text.
bool parse_legend_place(std::string_view text, LegendPlace& place);

struct LegendEntry {
  std::string text;  // TeX, typeset as it stands
  LineStyle style = LineStyle::kSolid;
  std::string colour;  // a colour_command, or ""
};

/// A rectangle in picture units.
struct Rect {
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};

/// The legend's width and height in picture units, its texts measured as
/// label_em measures them at the style's font; never fails.
Rect legend_size(const Style& style, const std::vector<LegendEntry>& entries);

/// The legend's box of `size` at `place` (not kAuto or kNone): inside the
/// frame at that corner, clear of its ticks, or right of it, its top at
/// the frame's top: an em right of the frame, or where it reaches below
/// the frame's bottom, an em right of the x axis's numbers, which reach
/// `axes_right` units past the frame (AxesRoom::right), so
/// that they never meet at that corner.
Rect legend_box(const Style& style, const PlotArea& frame, const Rect& size,
                LegendPlace place, double axes_right);

/// The first corner of ne, nw, se and sw where the legend's box meets
/// none of `drawn` (the boxes of the drawn curves' segments and of the
/// circles shown), else kOutside.
LegendPlace free_corner(const Style& style, const PlotArea& frame,
                        const Rect& size, const std::vector<Rect>& drawn);

/// True when a and b overlap (touching edges do not).
bool overlap(const Rect& a, const Rect& b);

/// The room right of `frame` that a legend outside takes, placed as
/// legend_box places it.
double outside_room(const Style& style, const PlotArea& frame, const Rect& size,
                    double axes_right);

/// The picture commands of the legend in `box`: its frame, and a row for
/// each entry, the sample then the text.
std::string legend_code(const Style& style, const Rect& box,
                        const std::vector<LegendEntry>& entries);

}  // namespace figure
