// Segments whose control point shoots out of the run between their ends.
#pragma once

#include "check/picture_file.h"

namespace check {

/// How far a drawn segment's control point lies from the line through its
/// ends, compared with how far apart the ends lie.
struct Spike {
  bool spike = false;
  double off = 0.0;    // control point to the line (to the ends if they meet)
  double apart = 0.0;  // end to end
};

/// A spike: the control point farther from the line through the ends than
/// the ends lie apart, or off the ends where they coincide. Decided exactly
/// on the fields as written; a record with a field that is not a number is
/// no spike.
Spike spike(const Curve& curve);

}  // namespace check
