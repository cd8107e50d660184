#include "datafile/order.h"

namespace datafile {

OrderResult x_order(const std::vector<double>& x) {
  const bool ascending = x[0] < x[1];
  for (std::size_t i = 0; i + 1 < x.size(); ++i) {
    if (x[i] == x[i + 1]) return {XOrder::kRepeated, i};
    if ((x[i] < x[i + 1]) != ascending) return {XOrder::kTurns, i};
  }
  return {ascending ? XOrder::kAscending : XOrder::kDescending, 0};
}

}  // namespace datafile
