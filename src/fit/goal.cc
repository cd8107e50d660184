/*
 * Translates the options into the numbers the search works with, turning lengths into picture
 * units: a tolerance of 0.25mm at a unit of 0.25mm becomes 1. The options must name at least one
 * data file, or the memory share would divide by zero.
 */
#include "fit/goal.h"

#include "tool/format_number.h"

namespace fit {

Goal derive_goal(const Options& o, const FigureData& data) {
  Goal goal;
  goal.unitlength = o.unitlength;
  goal.tolerance = o.tolerance;
  goal.size = o.size.text;
  goal.frame.width = units_in(o.size.width, o.unitlength);
  goal.frame.height = units_in(o.size.height, o.unitlength);
  goal.angle = {o.angle, tool::format_shortest(o.angle)};
  goal.markers = o.markers;
  goal.conditions.tolerance = o.tolerance.in_units_of(o.unitlength);
  goal.conditions.shortest_leg =
      shortest_leg_units(o.unitlength.written_points());
  goal.conditions.latex.unitlength = o.unitlength.sp;
  goal.conditions.plain = o.plain;
  // The figure's pictures lie on one page: its curves share the memory.
  goal.conditions.picture_words =
      tex::kPictureWords / static_cast<std::int64_t>(curve_sources(o).size());
  goal.option = o.option;
  goal.style = figure_style(o.figure, o.unitlength);
  // Needs the style and the frame's width set above, so it comes last.
  goal.frame.margins =
      first_margins(o.figure, goal.style, data, goal.frame.width);
  return goal;
}

}  // namespace fit
