// The ticks of an axis of dates (decimal years, as data files' dates are
// read): at round places of the calendar, labelled as dates.
#pragma once

#include <vector>

#include "figure/numbers.h"

namespace figure {

struct DateTicks {
  std::vector<double> places;  // decimal years
  AxisNumbers numbers;         // one a tick: "1960", "2025-03", "12:00"
};

/// The ticks over [lo, hi] (decimal years) at whole years (every 1, 2, 5,
/// 10, 20, 25, 50, 100, ... years), months (every 1, 2, 3, 4 or 6, from
/// January), days (every 1, 2, 7 from a Monday, or 14), hours (1, 2, 3, 6,
/// 12), minutes (1, 2, 5, 10, 15, 30) or seconds (1, 2, 5, 10, 15, 30), the
/// step that gives 4 to 8 ticks nearest 6 (nearest 4 for days, whose labels
/// are long), the coarser unit first at equal counts; labelled "1960",
/// "2025-03", "2025-03-14", "12:00" or "12:00:30". Nothing when no step
/// gives 4 to 8 (a span of under 4 seconds) or the range is not a span of
/// dates. Never fails.
///   date_ticks(1700, 2008) -> 1700, 1750, ..., 2000 labelled "1700", ...
DateTicks date_ticks(double lo, double hi);

/// Ticks given by hand as decimal years, labelled in the coarsest unit at
/// whose starts they all stand (years, months, days, minutes, seconds);
/// as numbers where they are no such places. Never fails.
///   {2024, 2025} -> "2024", "2025";  {2024, 2024.5} -> "2024-01-01",
///   "2024-07-02" (half of 366 days)
DateTicks date_hand_ticks(const std::vector<double>& values);

}  // namespace figure
