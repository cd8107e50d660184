// The frame of a figure at angle 0 placed from the data's ranges, not from
// a plan's curves: every curve of the figure is placed alike, whatever its
// plan, and the frame spans the data's x exactly and leaves a margin of
// 5 % of the y range above and below (or the ranges given).
#pragma once

#include <cmath>
#include <cstdint>

#include "dialogue/drawing.h"
#include "figure/axes.h"
#include "fit/sizing.h"
#include "tex/extent.h"
#include "tex/length.h"

namespace fit {

/// The y range with the figure's margin of 5 % of it above and below (a
/// range of one value: 5 % of that value, or 1 for 0).
///   with_margin({0, 10}) -> {-0.5, 10.5}
tex::Extent<double> with_margin(const tex::Extent<double>& y);

/// The offset that x values spanning `x` are written less, so that the
/// point file and zarn's grid of the spline keep their digits: 0 where the
/// spacing of doubles at them is at most a millionth of their span, else a
/// round value at or near x.lo, a multiple of the least power of ten at or
/// above the span.
///   {1e15, 1e15 + 98} -> 1e15;  {1e15 + 150, 1e15 + 250} -> 1e15 + 100
///   {1700, 2008} -> 0
double x_offset_for(const tex::Extent<double>& x);

/// The offset that y values spanning `y` are written less, so that placed
/// to fill the frame (about the frame's height over the span as their
/// multiplier) they stay within what the picture holds: 0 where the largest
/// |y| is at most `reach` times their span, else a round value at or below
/// y.lo, a multiple of the least power of ten at or above the span.
///   reach 80: {999.5, 1000.5} -> 999;  {-1000.5, -999.5} -> -1001;
///   {417, 423} -> 0
double y_offset_for(const tex::Extent<double>& y, double reach);

/// How many of the frame's heights from zero the placed y may lie: 0.9 of
/// the least of what TeX holds (16383.99998pt) and what zarn's fields of
/// eight characters write (99999.9 units), over the height. 83.6 for a
/// height of 62mm at 0.25mm.
double y_reach(const tex::Length& height, const tex::Length& unitlength);

/// An end of the frame's range given by hand, in the data's units.
struct Bound {
  bool given = false;
  double value = 0.0;
};

/// What the frame is made to hold.
struct FrameRequest {
  tex::Extent<double> x, y;      // the data's ranges
  Bound xmin, xmax, ymin, ymax;  // the ends given
  double pad = 0.0;  // the units kept past the data where no end is given
};

/// Where the frame is placed and how the data are placed in it.
struct FramePlacement {
  Reply xmult, ymult, shift;
  figure::PlotArea frame;       // in picture units
  tex::Extent<double> x, y;     // the frame's ends in the data's units
  std::int64_t x0 = 0, y0 = 0;  // the figure's lower left corner
  std::int64_t width = 0, height = 0;
  bool found = false;  // false for a room too small or ranges of no width
};

/// The placement that maps the request's x onto the frame's width and its
/// y onto its height inside `figure`'s room (its size less its margins):
/// each end at the value given, else x at the data's ends and y at
/// with_margin's, the frame reaching `pad` units past the data there. The
/// multipliers have four digits, the shift one decimal, the frame's left
/// edge lies at x 0 to 0.1.
FramePlacement place_frame(const FrameRequest& r, const Frame& figure);

/// The drawing placed as `at` says into `placement`, its records as zarn
/// writes them (in the room its records had); it fits when every drawn
/// curve and disc lies within the figure. Without `whole`, a drawing whose
/// placed values surely leave the figure gets no records, only fits false.
void place_at(const dialogue::Drawing& drawing, const FramePlacement& at,
              bool markers, bool whole, Placement& placement);

}  // namespace fit
