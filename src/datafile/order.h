// The order of the abscissae of a point set.
#pragma once

#include <cstddef>
#include <vector>

namespace datafile {

enum class XOrder { kAscending, kDescending, kRepeated, kTurns };

struct OrderResult {
  XOrder order;
  std::size_t at;  // kRepeated, kTurns: x[at] and x[at + 1] break the order
};

/// Whether `x` (two values or more) is strictly ascending or strictly
/// descending, as its first two values set out; otherwise the first two
/// neighbours that break it: equal values, or a turn against that direction.
///   {1, 2, 4} -> kAscending;  {3, 2} -> kDescending
///   {1, 2, 2, 1} -> kRepeated at 1;  {1, 2, 0} -> kTurns at 1
OrderResult x_order(const std::vector<double>& x);

}  // namespace datafile
