/*
 * Settles the direction of x from its first two values and holds later ones to it; x_order runs
 * the same check over a whole vector.
 */
#include "datafile/order.h"

namespace datafile {

bool XOrderCheck::take(double x) {
  if (order_ == XOrder::kRepeated || order_ == XOrder::kTurns) return false;
  if (taken_++ > 0) {
    const bool rises = last_ < x;
    if (x == last_) {
      order_ = XOrder::kRepeated;
    } else if (taken_ == 2) {
      order_ = rises ? XOrder::kAscending : XOrder::kDescending;
    } else if (rises != (order_ == XOrder::kAscending)) {
      order_ = XOrder::kTurns;
    }
  }
  last_ = x;
  return order_ == XOrder::kAscending || order_ == XOrder::kDescending;
}

OrderResult x_order(const std::vector<double>& x) {
  XOrderCheck check;
  for (std::size_t i = 0; i < x.size(); ++i) {
    // The first take returns true, so i is at least 1 here; {1, 2, 0} fails at i = 2 and gives 1.
    if (!check.take(x[i])) return {check.order(), i - 1};
  }
  return {check.order(), 0};
}

}  // namespace datafile
