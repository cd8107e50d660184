// The control points of the quadratic Bezier segments between break points.
#pragma once

#include "curve/breaks.h"

namespace curve {

/// Sets bx(j), by(j), j = 1..nseg, to the meeting point of the spline's
/// tangents at break points j and j+1; where the tangents are parallel (the
/// result would not be finite) the segment is straight and gets the midpoint
/// of its ends. Never fails.
/// Break points (0,0) slope 1 and (2,0) slope -1 -> (1, 1);
/// (0,0) and (1,1), both slope 1 -> (0.5, 0.5)
void control_points(int nseg, const Samples& g, double bx[], double by[]);

}  // namespace curve
