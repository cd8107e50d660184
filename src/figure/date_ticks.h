// The ticks of an axis of dates (decimal years, as data files' dates are
// read): at round places of the calendar, labelled as dates.
#pragma once

#include <string>
#include <vector>

#include "figure/numbers.h"

namespace figure {

struct DateTicks {
  std::vector<double> places;  // decimal years
  AxisNumbers numbers;         // one a tick: "1960", "2025-03", "12:00"
  // What the labels leave out, told once with the axis's label: the year
  // of months or days, the day of times of one day; or empty.
  std::string told_once;
};

/// The ticks over [lo, hi] (decimal years) along an axis `length_em` long
/// (in em of the document's font) at whole years (every 1, 2, 5, 10, 20,
/// 25, 50, 100, ... years), months (every 1, 2, 3, 4 or 6, from January),
/// the 1st and 15th of each month, Mondays, days (every day, or every
/// second from each month's 1st; every fifth where no other step gives 4
/// to 8), hours (1, 2, 3, 6, 12), minutes (1, 2, 5,
/// 10, 15, 30) or seconds (1, 2, 5, 10, 15, 30): of the steps whose labels,
/// as number_em measures them, stand an em apart or more, the one that
/// gives 4 to 8 ticks nearest 6, else the most of 2 or 3, the coarser unit
/// first at equal counts. Labelled "1960", "Mar" (January's tick "2025"),
/// "14" ("Mar 14" at the first tick and where the month changes), "12:00"
/// or "12:00:30", what the labels leave out told once:
/// the year of months or days (days of a new year "Jan 6, 2025" in full),
/// the day of times of one day ("Mar 1, 2025"); times across days "Mar 2"
/// in place of 00:00. Nothing when no step gives 2 to 8 that read apart (a
/// span of under a second) or the range is not a span of dates. Never
/// fails.
///   date_ticks(1700, 2008, 25) -> 1700, 1750, ..., 2000 labelled "1700",
///   ...
DateTicks date_ticks(double lo, double hi, double length_em);

/// Ticks given by hand as decimal years, labelled in the coarsest unit at
/// whose starts they all stand (years, months, days, minutes, seconds),
/// each with all of its date since they may lie far apart; as numbers
/// where they are no such places. Never fails.
///   {2024, 2025} -> "2024", "2025";  {2024, 2024.5} -> "2024-01-01",
///   "2024-07-02" (half of 366 days);  2024-03-01T12:30 -> "2024-03-01
///   12:30"
DateTicks date_hand_ticks(const std::vector<double>& values);

}  // namespace figure
