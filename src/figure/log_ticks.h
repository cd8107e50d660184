// The ticks of a logarithmic axis (base 10), whose values are the data's
// log10: major ticks at powers of ten, minor ones between them.
#pragma once

#include <vector>

#include "figure/numbers.h"

namespace figure {

struct LogTicks {
  std::vector<double> major;  // the ticks' places, in decades (log10)
  std::vector<double> minor;  // unlabelled, in decades
  AxisNumbers numbers;        // one a major tick
};

/// The ticks of an axis from 10^lo to 10^hi: where it holds two powers of
/// ten or more, one at each power k (every one where they span up to 8
/// decades, else every 2nd, 5th, 10th, 20th, ... the first step that leaves
/// at most 8), written "$10^{k}$", and minor ticks at k + log10(m), m = 2
/// to 9, within the axis where its powers span at most 6 decades (a decay
/// from 10^3 to 10^-3 framed 10^-3.3 to 10^3.3 has them). Over a narrower axis
/// the major ticks are 1, 2 and 5 times the powers of ten within it (the minor
/// ones the other whole multiples), or where those are fewer than two the round
/// values of round_ticks(10^lo, 10^hi), written as axis_numbers writes them.
/// Empty when lo >= hi or either is not finite or lies beyond 400 decades,
/// farther than any double's log10. Never fails.
///   log_ticks(-3, 3).major -> {-3, -2, -1, 0, 1, 2, 3}, texts "$10^{-3}$",
///   ..., "$10^{3}$"; minor {-3 + log10(2), ..., 2 + log10(9)}
///   log_ticks(-20, 20).major -> {-20, -10, 0, 10, 20}, no minor ticks
///   log_ticks(log10(3), log10(70)).major -> log10 of {5, 10, 20, 50}
LogTicks log_ticks(double lo, double hi);

/// The places (log10) and texts of ticks given by hand as values, each
/// above 0: "$10^{k}$" where every value is a power of ten, placed at k
/// exactly, else the values as axis_numbers writes them. Never fails.
///   log_hand_ticks({0.01, 1, 100}) -> {-2, 0, 2}, "$10^{-2}$", "$10^{0}$",
///   "$10^{2}$";  log_hand_ticks({1, 2, 5}) -> texts "$1$", "$2$", "$5$"
LogTicks log_hand_ticks(const std::vector<double>& values);

}  // namespace figure
