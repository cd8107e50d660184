// The multipliers and the shift that fit a drawing to the figure's size.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/drawing.h"
#include "measure/data_points.h"
#include "picture/placement.h"
#include "tex/box.h"
#include "tex/extent.h"
#include "tex/picture_file.h"

namespace fit {

/// Room kept free around the picture box, in whole units (axes, numbers).
struct Margins {
  std::int64_t left = 0, right = 0, bottom = 0, top = 0;
};

/// The whole figure in whole units, and the room inside it kept free.
struct Frame {
  std::int64_t width = 0, height = 0;
  Margins margins;
};

/// A value as the replies give it: its text and the double zarn reads.
struct Reply {
  double value = 0.0;
  std::string text;
};

/// The drawing placed in its frame.
struct Placement {
  Reply xmult, ymult, angle, shift;
  picture::Settings settings;  // the values of the replies
  picture::Rotation rotation;
  tex::Picture records;  // as zarn writes them (see build_records)
  tex::Box box;          // zarn-check's box of the records
  bool fits = false;     // the box is inside the frame's free room
};

/// v (positive, finite) rounded down to at most four significant digits,
/// written without an exponent.  four_digits(0.324678) -> "0.3246";
/// four_digits(123456) -> "123400"
Reply four_digits(double v);

/// The next four-digit value below `r`, or `r` times `factor` (at most 1)
/// when that is lower still.  below(1.2, 1) -> 1.199
Reply below(const Reply& r, double factor);

/// The shift of one decimal that puts x at 0 or at most a tenth right of
/// it, never "-0.0".  shift_for(-3.14) -> "3.2"; shift_for(2) -> "-2.0"
Reply shift_for(double x);

/// The placement whose box, with the marker discs when `markers`, fills the
/// frame's free room to within a unit or 1 % in the limiting direction
/// (at 0 and 90 degrees in both), its left edge at x = 0; multipliers of
/// four significant digits and a shift of one decimal. `fits` is false
/// when no such placement was found (a drawing of no width, values too
/// large for the fields). The box is foreseen from the extreme placed
/// values and, with `verify`, held against the records' own box (which
/// leaves out a collapsed curve at an extreme).
Placement fit_size(const dialogue::Drawing& drawing, const Reply& angle,
                   const Frame& frame, bool markers, bool verify);

/// The placement that fits the polyline through the points to the frame as
/// fit_size fits a drawing (the records and box those of the polyline):
/// the placement of a figure framed to its data, whatever its curve does.
Placement fit_points_size(const measure::PointSet& points, const Reply& angle,
                          const Frame& frame);

/// The smallest box that holds a set of points, each way.
struct Extents {
  tex::Extent<double> x, y;
};

/// The extents of the finite values of the points.
Extents points_extent(const measure::PointSet& points);

/// The same as fit_size into `placement`, whose records keep their room
/// for the next plan; with `data` (the data's points_extent), the first
/// multipliers fill the frame with the data's extent, not the drawing's,
/// so that every plan keeps the data's proportions (the box still decides
/// how far they go).
void fit_size(const dialogue::Drawing& drawing, const Reply& angle,
              const Frame& frame, bool markers, bool verify,
              Placement& placement, const Extents* data = nullptr);

}  // namespace fit
