// The smallest interval that holds the values added to it: the one min/max
// of placed values, in picture units or in whole units.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace tex {

/// Empty until a value is added: lo above hi (+inf and -inf for doubles,
/// the extremes of an integer type). A double that is not finite is left
/// out.  add(2), add(-1), add(NAN) -> lo -1, hi 2, size 3
template <typename T>
struct Extent {
  static constexpr T kNone = std::numeric_limits<T>::has_infinity
                                 ? std::numeric_limits<T>::infinity()
                                 : std::numeric_limits<T>::max();
  T lo = kNone, hi = -kNone;

  void add(T v) {
    if constexpr (std::is_floating_point_v<T>) {
      if (!std::isfinite(v)) return;
    }
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  bool empty() const { return lo > hi; }
  /// hi - lo, 0 when empty.
  T size() const { return hi > lo ? hi - lo : T(0); }
};

}  // namespace tex
