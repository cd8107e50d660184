// A coordinate or length as the figure's picture commands hold it.
#pragma once

#include <string>

namespace figure {

/// `value` with at most two decimals, trailing zeros and a lone point
/// dropped, never "-0". Never fails.
///   format_coordinate(12.5) -> "12.5";  format_coordinate(-0.001) -> "0";
///   format_coordinate(3)
///   -> "3";  format_coordinate(1.006) -> "1.01"
std::string format_coordinate(double value);

}  // namespace figure
