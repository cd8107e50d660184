// Inside the departure: the stretches that straight drawn curves on one
// line cover together, so that what several of them draw over and over
// (zarn's straight runs often reach far past their ends and back) is
// searched once.
#pragma once

#include <cstddef>
#include <vector>

#include "measure/distance.h"
#include "tex/picture_file.h"

namespace measure {
namespace detail {

/// A stretch of one line that two or more straight curves cover together
/// (their own stretches overlap or touch), from `from` to `to`.
struct SharedStretch {
  Point from, to;
  struct Member {
    std::size_t curve;  // index into picture.curves
    double lo, hi;      // its own stretch, as fractions from `from` to `to`
  };
  std::vector<Member> members;  // in the order of the curves

  /// The first curve whose own stretch holds the point at fraction t of
  /// the way (to within the rounding of the fractions).
  std::size_t curve_at(double t) const;
};

/// The shared stretches of the curves `drawable` (indices into
/// picture.curves of curves drawn with fields all numbers) whose three
/// points lie on one line as their tenths show exactly; a straight curve
/// that shares its stretch with no other is in none. Never fails.
///   (0,0)(10,0)(5,0), (4,0)(20,0)(12,0), (30,0)(40,0)(35,0) -> one:
///   (0,0) to (20,0), curve 0 over 0 to 0.5 and curve 1 over 0.2 to 1
std::vector<SharedStretch> shared_stretches(
    const tex::Picture& picture, const std::vector<std::size_t>& drawable);

}  // namespace detail
}  // namespace measure
