// Stretches that a plan's picture draws twice: a quadratic whose path runs
// back along the data's x before it goes on, over what the segment before
// it drew or the next will draw, as zarn's curve does where a segment's
// ends lie either side of an inflection (its control point, where the
// tangents meet, then lies behind the start). A thin solid line hides the
// stretch drawn twice; dots, dashes and thick lines show it.
#pragma once

#include "picture/placement.h"
#include "tex/picture_file.h"

namespace fit {

struct Retraces {
  int count = 0;        // drawn curves that run back beyond the limit
  int line = 0;         // the first of them, its line of the picture file
  double length = 0.0;  // how far it runs back, in units
};

/// The drawn curves of `picture` whose path, from its fields as written,
/// reaches beyond the span of its ends along the data's x as `rotation`
/// places it by more than `limit` units. Never fails; a curve with a field
/// that is not a number is left out.
///   (0,0)(-10,5)(20,10) at angle 0, limit 1 -> 1 curve, 2.5 units back
Retraces find_retraces(const tex::Picture& picture,
                       const picture::Rotation& rotation, double limit);

}  // namespace fit
