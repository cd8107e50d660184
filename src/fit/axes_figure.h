// The figure's axes and data points around zarn-fit's picture: worked out
// from the options, the data and the picture as it is placed.
#pragma once

#include <string>
#include <vector>

#include "figure/axes.h"
#include "figure/legend.h"
#include "fit/data_frame.h"
#include "fit/figure_options.h"
#include "fit/sizing.h"
#include "tex/box.h"
#include "tex/length.h"

namespace fit {

/// What the figure draws besides the picture file.
struct FigureParts {
  figure::Style style;
  figure::Axis x, y;
  figure::PlotArea frame;  // the drawn curves and the points shown
  figure::Scaling placement;
  std::vector<double> px, py;         // the points shown, placed
  double mark_units = 0.0;            // their circles' diameter
  std::string title;                  // TeX as given; empty for none
  bool legend_outside = false;        // a legend right of the frame, of
  figure::Rect legend_size;           // this size
  std::vector<std::string> warnings;  // hand ticks left out, names with '?'
};

/// The data the figure is made from: the rows shown with --show-points (in
/// the data's units) and the header's names of the columns, empty for none.
struct FigureData {
  const std::vector<double>* x = nullptr;
  const std::vector<double>* y = nullptr;
  std::string x_name, y_name;
  bool x_dates = false;   // x holds dates as decimal years
  double x_offset = 0.0;  // x holds the values less this (x_offset_for)
  double y_offset = 0.0;  // y holds the values less this (y_offset_for)
};

/// The measures of the axes and the data points' circles at `unitlength`:
/// the font and the unit in points, the circles' radius in units (0
/// without --show-points); never fails.
figure::Style figure_style(const FigureOptions& f,
                           const tex::Length& unitlength);

/// The room in whole units that the axes of data spanning the rows' ranges
/// need, before any picture is placed, in a figure `width` units wide;
/// never fails.
Margins first_margins(const FigureOptions& f, const figure::Style& style,
                      const FigureData& data, std::int64_t width);

/// The parts of the figure of the placed picture `placement`, framed by
/// its drawn curves (a turned picture); never fails.
FigureParts figure_parts(const FigureOptions& f, const figure::Style& style,
                         const Placement& placement, const FigureData& data);

/// The parts of a figure framed as `at` places it, the points of every
/// curve in `shown` drawn; the axes' labels are `names`' (the x name, and
/// the y name, empty where the curves' names differ). Never fails.
FigureParts frame_parts(const FigureOptions& f, const figure::Style& style,
                        const FramePlacement& at,
                        const std::vector<FigureData>& shown,
                        const FigureData& names);

/// The room in whole units the parts need outside their frame; never
/// fails.
Margins frame_margins(const FigureParts& parts);

/// The whole units the parts need around the picture box `box`: the room
/// of their numbers and labels outside the frame, and how far the frame
/// reaches past the box; never fails.
Margins figure_margins(const FigureParts& parts, const tex::Box& box);

/// True when `held` is at least `need` on every side.
bool holds(const Margins& held, const Margins& need);

/// The larger of `a` and `b` on each side.
Margins widest(const Margins& a, const Margins& b);

/// The box of the legend of `size` at `place` around the parts' frame.
figure::Rect legend_box_of(const FigureParts& parts, const figure::Rect& size,
                           figure::LegendPlace place);

/// The picture commands of the axes, one a line ("" for --axes none).
std::string axes_text(const FigureParts& parts);

/// The picture commands of the points shown ("" without --show-points).
std::string points_text(const FigureParts& parts);

}  // namespace fit
