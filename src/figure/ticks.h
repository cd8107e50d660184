// Tick values of an axis: round ones chosen for a range, or given by hand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace figure {

/// The multiples within [lo, hi] of the step among 1, 2, 2.5 and 5 times a
/// power of ten that gives 4 to 8 of them, nearest 6 (a step of 2.5 only
/// where no other step does as well), each the double nearest its decimal
/// value; {lo} when the range is empty (lo >= hi), {} when it is not
/// finite, and {lo, hi} when no such step is a double or the ends need more
/// than twelve digits beyond the step.
///   round_ticks(0, 10) -> {0, 2, 4, 6, 8, 10}
///   round_ticks(-0.37, 1.2) -> {-0.25, 0, 0.25, 0.5, 0.75, 1}
///   round_ticks(0, 19) -> {0, 5, 10, 15}, not the eight of a step of 2.5
std::vector<double> round_ticks(double lo, double hi);

/// The greatest multiple of 10^p at or below v, as the double nearest its
/// decimal value, or the one just above where v is that multiple but for
/// its own rounding, within four units in its last place: the double 1e45
/// lies below 10^45. Never fails.
///   multiple_below(2024.2390715, -6) -> 2024.239071
///   multiple_below(-7.5, 0) -> -8;  multiple_below(1e45, 32) -> 1e45, not
///   9.999999999999e44
double multiple_below(double v, int p);

/// The most ticks an axis takes by hand: more would not read apart, and
/// thousands stop TeX (its capacity exceeded).
constexpr std::size_t kMostHandTicks = 50;

struct TickList {
  std::vector<double> values;  // in the order given
  std::string error;           // empty when every item is a number
};

/// The comma-separated numbers of `text` (an --xticks or --yticks argument);
/// an empty item or one that is neither a plain decimal nor an ISO 8601
/// date (its decimal year, as --x-date reads it) gives an error naming
/// it, and so do more than kMostHandTicks items.
///   "0,0.5,1" -> {0, 0.5, 1};  "1,,2" -> error "empty item 2 in '1,,2'"
///   51 items -> error "51 ticks given, more than the 50 an axis takes"
TickList parse_ticks(std::string_view text);

}  // namespace figure
