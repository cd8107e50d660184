// The tenths that an F8.1 field of the picture file shows, where the value
// alone tells them without the field's text.
#pragma once

#include <cmath>

namespace picture {

/// The tenths that the F8.1 field of v shows, as a whole number in n, when
/// v alone tells them for sure: v well inside the field's range and v * 10
/// not a whole number plus a half, to within far more than the error of
/// that product (below 2^-33 at these magnitudes); then the product rounded
/// to a whole number is what the field shows. False for anything else: not
/// finite, too wide, or near a tie; the field's text decides those.
/// field_tenths(-0.5604, n) -> n -6; field_tenths(1.25, n) -> false (a tie)
inline bool field_tenths(double v, double& n) {
  if (!(std::fabs(v) < 99999.0)) return false;
  // Adding and taking away 1.5 * 2^52 rounds to a whole number.
  constexpr double kRound = 6755399441055744.0;
  const double t = v * 10.0;
  n = (t + kRound) - kRound;
  return std::fabs(t - n) <= 0.4999;
}

}  // namespace picture
