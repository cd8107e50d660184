// The numbers written at an axis's ticks.
#pragma once

#include <string>
#include <vector>

namespace figure {

struct AxisNumbers {
  std::vector<std::string> texts;  // one a tick, in math mode
  std::string factor;  // written once for the axis: "$\times 10^{k}$", an
                       // offset "$+2024.239$", both, or empty
};

/// Each tick written in math mode (so that '-' is a real minus sign) with
/// the same number of decimals, the fewest (up to ten) with which every tick
/// reads as its value to a billionth of the largest, and more where ticks
/// that differ would read alike; when every tick other than zero would need
/// more than four digits, the ticks divided by 10^k, k the power of ten of
/// the largest, and the factor given once, unless that writes no tick
/// shorter (2024.2 stays, not 2.0242). Ticks that still need more than
/// eight digits are written as their differences from an offset given once
/// where that is shorter; each tick in its own scientific form where
/// nothing else tells them apart. Distinct ticks always read apart; a tick
/// that is not finite gets an empty text. Never fails.
///   {-1, 0, 1.5} -> {"$-1.0$", "$0.0$", "$1.5$"}, no factor
///   {0, 2e-6, 4e-6} -> {"$0$", "$2$", "$4$"}, "$\times 10^{-6}$"
///   {0, 250000, 500000} -> {"$0.0$", "$2.5$", "$5.0$"}, "$\times 10^{5}$"
///   {1e15, 1e15 + 49} -> {"$0$", "$49$"}, "$+1\times 10^{15}$"
///   {2024.2390715, 2024.239072} -> {"$0.5$", "$1.0$"},
///   "$\times 10^{-6}+2024.239071$"
AxisNumbers axis_numbers(const std::vector<double>& ticks);

}  // namespace figure
