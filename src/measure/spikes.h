// Segments whose control point shoots out of the run between their ends.
#pragma once

#include "tex/picture_file.h"

namespace measure {

/// How far a drawn segment's control point lies from its chord (the
/// segment between its ends), compared with how far apart the ends lie.
struct Spike {
  bool spike = false;
  double off = 0.0;    // control point to the chord (to the ends if they meet)
  double apart = 0.0;  // end to end
};

/// A spike: the control point farther from the chord than the ends lie
/// apart, or off the ends where they coincide. Decided exactly on the
/// fields as written; a record with a field that is not a number is no
/// spike.  Ends (68.9,-3.6), (71.9,0.0), control (58.0,-12.6) -> a spike.
Spike spike(const tex::Curve& curve);

}  // namespace measure
