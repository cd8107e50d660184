// The numbers written at an axis's ticks.
#pragma once

#include <string>
#include <vector>

namespace figure {

struct AxisNumbers {
  std::vector<std::string> texts;  // one a tick, in math mode
  std::string factor;  // "$\times 10^{k}$" once for the axis, or empty
};

/// Each tick written in math mode (so that '-' is a real minus sign) with
/// the same number of decimals, the fewest (up to ten) with which every tick
/// reads as its value to a billionth of the largest, so that no two round
/// ticks read alike; when every tick other than zero would need more
/// than four digits, the ticks divided by 10^k, k the power of ten of the
/// largest, and the factor given once, unless that writes no tick shorter
/// (2024.2 stays, not 2.0242). Never fails.
///   {-1, 0, 1.5} -> {"$-1.0$", "$0.0$", "$1.5$"}, no factor
///   {0, 2e-6, 4e-6} -> {"$0$", "$2$", "$4$"}, "$\times 10^{-6}$"
///   {0, 250000, 500000} -> {"$0.0$", "$2.5$", "$5.0$"}, "$\times 10^{5}$"
AxisNumbers axis_numbers(const std::vector<double>& ticks);

}  // namespace figure
