// A coordinate or length as the figure's picture commands hold it.
#pragma once

#include <string>

namespace figure {

/// `value` with at most two decimals, trailing zeros and a lone point
/// dropped, never "-0". Never fails.
///   coordinate(12.5) -> "12.5";  coordinate(-0.001) -> "0";  coordinate(3)
///   -> "3";  coordinate(1.006) -> "1.01"
std::string coordinate(double value);

}  // namespace figure
