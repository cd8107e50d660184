// Joins of the drawn curves that turn where the data's curve does not: a
// corner that the picture's rounded fields put between two segments whose
// legs should point the same way.
#pragma once

#include <cstddef>

#include "measure/departure.h"
#include "tex/picture_file.h"

namespace measure {

/// A join of two drawn curves: the last leg of one (its control point to
/// its end) and the first leg of the next (its start to its control point).
struct Join {
  std::size_t curve = 0;   // index of the first of the two curves
  double turn = 0.0;       // radians between the lines of the two legs
  double data_turn = 0.0;  // radians the data's curve turns over both
};

struct Corners {
  int count = 0;
  Join first;  // the first join of the picture that is a corner
};

/// The joins between neighbouring drawn curves (sharing their end and
/// start) whose legs are both at least `shortest_leg` units long and turn
/// more than `allowance` radians beyond the total turning of the data's
/// curve between the first curve's start and the second's end; with
/// `first_only` counting stops at the first. The turn of the legs is the
/// angle between their lines (legs pointing back along each other draw a
/// stretch twice, which is no corner), taken from the fields as written.
/// Never fails; the data's curve must be free of faults.
Corners find_corners(const tex::Picture& picture, const DataCurve& data,
                     double shortest_leg, double allowance, bool first_only);

/// The total turning, in radians, of the data's spline between physical
/// x = a and b (a <= b), as placed.
///   Through (0, 0), (1, 1), (2, 0) at multipliers 1: from 0 to 2 the
///   slopes 1.5, 0, -1.5 turn 2 atan(1.5)
double data_turning(const DataCurve& data, double a, double b);

}  // namespace measure
