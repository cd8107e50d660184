// The order of the abscissae of a point set.
#pragma once

#include <cstddef>
#include <vector>

namespace datafile {

enum class XOrder { kAscending, kDescending, kRepeated, kTurns };

/// The order of abscissae taken one at a time, as a file gives them: strictly
/// ascending or strictly descending as the first two set out.
class XOrderCheck {
 public:
  /// Takes the next x. False at the first that equals the one before it
  /// (kRepeated) or turns against the direction of the first two (kTurns);
  /// the check then stays broken and takes nothing more.
  bool take(double x);
  /// kAscending or kDescending while the order holds (kAscending for fewer
  /// than two values), else how it broke.
  XOrder order() const { return order_; }

 private:
  std::size_t taken_ = 0;
  double last_ = 0.0;
  XOrder order_ = XOrder::kAscending;
};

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
