// The axes of a figure as plain picture commands: frame or axis lines,
// ticks, their numbers and the labels, and the room they take.
#pragma once

#include <string>
#include <vector>

#include "figure/numbers.h"

namespace figure {

enum class AxesStyle { kBox, kLeft, kNone };

struct Axis {
  std::vector<double> ticks;  // values in the data's units
  AxisNumbers numbers;        // axis_numbers(ticks)
  std::string label;          // TeX, typeset as it stands; empty for none
  std::vector<double> minor;  // unlabelled ticks, half as long
};

struct Style {
  AxesStyle axes = AxesStyle::kBox;
  double font_pt = 10.0;          // the document's font size
  double unit_pt = 72.27 / 25.4;  // \unitlength
  double mark_radius = 0.0;       // of the data points' circles, in units
};

/// The area inside the axes, in picture units: the drawn x range by the
/// drawn y range.
struct PlotArea {
  double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
};

/// Where zarn puts a value at angle 0: x * xmult + shift, y * ymult.
struct Scaling {
  double xmult = 1.0, ymult = 1.0, shift = 0.0;
};

/// Room in picture units outside the frame on each side.
struct AxesRoom {
  double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
};

/// The room the numbers, labels, arrows and circles need outside a frame
/// `frame_width` units wide, at least as wide as the labels, estimated from
/// their lengths at the font size (the x factor on the label's line where
/// both fit in that width, else on a line below); all zero for kNone
/// without circles. Never fails.
AxesRoom estimate_room(const Style& style, const Axis& x, const Axis& y,
                       double frame_width);

/// The picture commands of the axes, one a line: \put of \line, \vector and
/// \makebox(0,0) only, which plain LaTeX draws at any length since every
/// line is level or upright; each tick where `placement` puts its value;
/// empty for kNone; the minor ticks follow the major ones of each axis; a
/// y number at the lower left corner that would run into the leftmost x
/// number is left out. Never fails.
std::string axes_code(const Style& style, const PlotArea& frame,
                      const Scaling& placement, const Axis& x, const Axis& y);

/// The room a title takes above the room of the axes: a gap and a line.
/// 0 for an empty title. Never fails.
double title_room(const Style& style, const std::string& title);

/// The \put of `title` (TeX as given) centred over the frame, `above`
/// units over its top, where the axes' room ends; "" for an empty title.
std::string title_code(const Style& style, const PlotArea& frame, double above,
                       const std::string& title);

}  // namespace figure
