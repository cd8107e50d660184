// The one bisection of the tree: the first index at which a condition that
// stays true once true holds.
#pragma once

namespace curve {

/// The first k in lo ... hi at which `holds(k)`, for a condition false
/// below some k and true from there on; hi when it holds nowhere below hi,
/// lo when lo >= hi. `holds` is asked of lo ... hi - 1 only, about
/// log2(hi - lo) times.  first_where(0, 10, k >= 7) -> 7
template <typename Index, typename Condition>
Index first_where(Index lo, Index hi, Condition holds) {
  while (lo < hi) {
    const Index mid = lo + (hi - lo) / 2;
    if (holds(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

}  // namespace curve
