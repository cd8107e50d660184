#include "figure/date_ticks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "datafile/date.h"
#include "figure/text_width.h"

namespace figure {
namespace {

using datafile::CalendarTime;

// The places of the calendar that ticks stand at: kHalfMonth the 1st and
// the 15th of each month, kWeek the Mondays.
enum class Unit {
  kYear,
  kMonth,
  kHalfMonth,
  kWeek,
  kDay,
  kHour,
  kMinute,
  kSecond
};

// The least room between two neighbouring labels, in em: a gap that reads
// as one between two dates, not as a space within one.
constexpr double kLabelsApart = 1.0;

// The whole days from 1970-01-01 to y-m-d (the proleptic Gregorian
// calendar), which weeks count from.
long days_from_epoch(int y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Moves t to the same time of the next day.
void advance_a_day(CalendarTime& t) {
  if (++t.day > datafile::days_in_month(t.year, t.month)) {
    t.day = 1;
    if (++t.month > 12) t.month = 1, ++t.year;
  }
}

bool same_day(const CalendarTime& a, const CalendarTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Whether a tick `step` units of `unit` apart stands on the day t: every
// day, every second or fifth day from each month's 1st (a day less than
// `step` before the next 1st left out: the 31st of every second day, the
// 31st or February's 26th of every fifth), the 1st and the 15th, or Mondays
// (1970-01-05 was one).
bool tick_day(Unit unit, long step, const CalendarTime& t) {
  switch (unit) {
    case Unit::kHalfMonth:
      return t.day == 1 || t.day == 15;
    case Unit::kWeek:
      return ((days_from_epoch(t.year, t.month, t.day) - 4) % 7 + 7) % 7 == 0;
    default:
      return step == 1 ||
             ((t.day - 1) % step == 0 &&
              datafile::days_in_month(t.year, t.month) + 1 - t.day >= step);
  }
}

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A day as hand ticks write it: "2025-03-14".
std::string date_text(const CalendarTime& t) {
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  return text;
}

// A day of a year told elsewhere: "Mar 14".
std::string day_text(const CalendarTime& t) {
  return std::string(kMonths[t.month - 1]) + " " + std::to_string(t.day);
}

// A day with its year: "Mar 14, 2025".
std::string day_and_year(const CalendarTime& t) {
  return day_text(t) + ", " + std::to_string(t.year);
}

std::string time_text(Unit unit, const CalendarTime& t) {
  char text[24];
  const int s = static_cast<int>(std::lround(t.seconds));
  if (unit == Unit::kSecond) {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60,
                  s % 60);
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d", s / 3600, s / 60 % 60);
  }
  return text;
}

// The label of an automatic tick: the year, a month's name (January's
// tick the year), a day of its month ("14"), or a time.
std::string label(Unit unit, const CalendarTime& t) {
  switch (unit) {
    case Unit::kYear:
      return std::to_string(t.year);
    case Unit::kMonth:
      return t.month == 1 ? std::to_string(t.year) : kMonths[t.month - 1];
    case Unit::kHalfMonth:
    case Unit::kWeek:
    case Unit::kDay:
      return std::to_string(t.day);
    default:
      return time_text(unit, t);
  }
}

// The label of a tick given by hand, which says all of its date, since
// hand ticks may lie far apart: "1960", "1980-06", "1999-03-14",
// "2025-03-01 12:30".
std::string hand_label(Unit unit, const CalendarTime& t) {
  char text[24];
  switch (unit) {
    case Unit::kYear:
      return std::to_string(t.year);
    case Unit::kMonth:
      std::snprintf(text, sizeof text, "%04d-%02d", t.year, t.month);
      return text;
    case Unit::kHalfMonth:
    case Unit::kWeek:
    case Unit::kDay:
      return date_text(t);
    default:
      return date_text(t) + " " + time_text(unit, t);
  }
}

// The places of `step` units within [lo, hi], at most `most` of them (one
// more tells that there are too many).
std::vector<CalendarTime> places(Unit unit, long step, double lo, double hi,
                                 std::size_t most) {
  std::vector<CalendarTime> out;
  const CalendarTime from = datafile::calendar_time(lo);
  const auto add = [&](const CalendarTime& t) {
    const double v = datafile::decimal_year_of(t);
    if (v >= lo && v <= hi) out.push_back(t);
    return v <= hi && out.size() <= most;
  };
  switch (unit) {
    case Unit::kYear: {
      long y =
          static_cast<long>(std::ceil(lo / static_cast<double>(step))) * step;
      for (; add({static_cast<int>(y), 1, 1, 0.0}); y += step) {
      }
      break;
    }
    case Unit::kMonth: {
      int y = from.year, m = 1;
      while (add({y, m, 1, 0.0})) {
        m += static_cast<int>(step);
        if (m > 12) m -= 12, ++y;
      }
      break;
    }
    case Unit::kHalfMonth:
    case Unit::kWeek:
    case Unit::kDay: {
      CalendarTime t{from.year, from.month, from.day, 0.0};
      for (int n = 0; n < 400; ++n) {
        if (tick_day(unit, step, t) && !add(t)) break;
        advance_a_day(t);
      }
      break;
    }
    default: {
      const double size =
          static_cast<double>(step) * (unit == Unit::kHour     ? 3600
                                       : unit == Unit::kMinute ? 60
                                                               : 1);
      CalendarTime t{from.year, from.month, from.day, 0.0};
      for (int n = 0; n < 8; ++n) {  // the days of the span, at most 8
        for (double s = n == 0 ? std::ceil(from.seconds / size - 1e-6) * size
                               : 0;
             s < 86400.0; s += size) {
          t.seconds = s;
          if (!add(t)) return out;
        }
        advance_a_day(t);
      }
      break;
    }
  }
  return out;
}

// The year of the days labelled "Mar 14" among `at` (`days`: which are),
// told once: with the axis's label where they are of one year, else in
// full ("Jan 6, 2025") at the first of each year after the first.
void tell_the_year(const std::vector<CalendarTime>& at,
                   const std::vector<bool>& days, DateTicks& d) {
  int first = 0, last = 0;
  bool any = false;
  for (std::size_t i = 0; i < at.size(); ++i) {
    if (!days[i]) continue;
    if (!any) first = at[i].year;
    last = at[i].year;
    any = true;
  }
  if (!any) return;
  if (first == last) {
    d.told_once = std::to_string(first);
    return;
  }
  int year = first;
  for (std::size_t i = 0; i < at.size(); ++i) {
    if (!days[i] || at[i].year == year) continue;
    year = at[i].year;
    d.numbers.texts[i] = day_and_year(at[i]);
  }
}

// The automatic ticks at `at`, each with its label in `unit`. A label
// gives what changes from tick to tick, the rest told once: months by
// name, the year where it begins, or once with the axis's label where no
// tick says it; days as "14", the month's name at the first tick and
// where it changes ("Mar 14"), their year once or in full at the first day
// of a new year; times of one day with that day ("Mar 1, 2025") once,
// times across days with the day in place of 00:00.
DateTicks label_ticks(Unit unit, const std::vector<CalendarTime>& at) {
  DateTicks d;
  for (const CalendarTime& t : at) {
    d.places.push_back(datafile::decimal_year_of(t));
    d.numbers.texts.push_back(label(unit, t));
  }
  if (unit == Unit::kYear || at.empty()) return d;
  if (unit == Unit::kMonth) {
    bool one_year = true, january = false;
    for (const CalendarTime& t : at) {
      one_year = one_year && t.year == at.front().year;
      january = january || t.month == 1;
    }
    if (one_year && !january) d.told_once = std::to_string(at.front().year);
    return d;
  }
  if (unit <= Unit::kDay) {
    // The month at the first tick and where it changes.
    for (std::size_t i = 0; i < at.size(); ++i) {
      if (i == 0 || at[i].month != at[i - 1].month) {
        d.numbers.texts[i] = day_text(at[i]);
      }
    }
    tell_the_year(at, std::vector<bool>(at.size(), true), d);
    return d;
  }
  bool one_day = true, midnights = true;
  std::vector<bool> days(at.size(), false);
  for (std::size_t i = 1; i < at.size(); ++i) {
    if (same_day(at[i - 1], at[i])) continue;
    one_day = false;
    // The first tick of a later day must be its midnight.
    midnights = midnights && at[i].seconds == 0.0;
  }
  if (one_day) {
    d.told_once = day_and_year(at.front());
    return d;
  }
  for (std::size_t i = 0; i < at.size(); ++i) {
    std::string& text = d.numbers.texts[i];
    if (!midnights) {
      text = hand_label(unit, at[i]);
    } else if (at[i].seconds == 0.0) {
      text = day_text(at[i]);
      days[i] = true;
    }
  }
  if (midnights) tell_the_year(at, days, d);
  return d;
}

// True when the labels of `d`, centred at their places along an axis of
// `length_em` over [lo, hi], leave kLabelsApart between neighbours.
bool read_apart(const DateTicks& d, double lo, double hi, double length_em) {
  const double per_year = length_em / (hi - lo);
  for (std::size_t i = 1; i < d.places.size(); ++i) {
    const double apart = (d.places[i] - d.places[i - 1]) * per_year;
    const double half_widths =
        (number_em(d.numbers.texts[i - 1]) + number_em(d.numbers.texts[i])) / 2;
    if (apart < half_widths + kLabelsApart) return false;
  }
  return true;
}

}  // namespace

DateTicks date_ticks(double lo, double hi, double length_em) {
  if (!(lo < hi) || !(lo >= -9999.0) || !(hi < 10000.0)) return {};
  struct Step {
    Unit unit;
    long step;
    // Taken only where no step before gives 4 to 8 ticks: every fifth day
    // fills the spans of three to six weeks, which hold two or three
    // Mondays and 1sts or 15ths, without standing in for the Mondays
    // elsewhere.
    bool filler = false;
  };
  std::vector<Step> steps;
  for (long power = 1; power <= 1000; power *= 10) {
    for (long m : {1L, 2L, 5L}) steps.push_back({Unit::kYear, m * power});
    steps.push_back({Unit::kYear, 25 * power});
  }
  for (long m : {1L, 2L, 3L, 4L, 6L}) steps.push_back({Unit::kMonth, m});
  steps.push_back({Unit::kHalfMonth, 1});
  steps.push_back({Unit::kWeek, 1});
  for (long d : {1L, 2L}) steps.push_back({Unit::kDay, d});
  steps.push_back({Unit::kDay, 5, true});
  for (long h : {1L, 2L, 3L, 6L, 12L}) steps.push_back({Unit::kHour, h});
  for (long m : {1L, 2L, 5L, 10L, 15L, 30L}) {
    steps.push_back({Unit::kMinute, m});
  }
  for (long s : {1L, 2L, 5L, 10L, 15L, 30L}) {
    steps.push_back({Unit::kSecond, s});
  }
  const double span_days = (hi - lo) * 365.25;
  // The best of 4 to 8 ticks that read apart, the nearest 6; else the most
  // of 2 or 3 that do; the coarser unit first at equal counts.
  long best_miss = 1000;
  DateTicks best;
  for (const Step& s : steps) {
    // Units far finer than the span are never the step: their count alone
    // would take too long.
    if (s.unit >= Unit::kWeek && s.unit <= Unit::kDay && span_days > 8 * 7 + 2)
      continue;
    if (s.unit >= Unit::kHour && span_days > 8) continue;
    if (s.unit == Unit::kYear && (hi - lo) / static_cast<double>(s.step) > 9) {
      continue;
    }
    if (s.filler && best_miss <= 2) continue;
    const std::vector<CalendarTime> at = places(s.unit, s.step, lo, hi, 8);
    const long n = static_cast<long>(at.size());
    if (n < 2 || n > 8) continue;
    const long miss = n >= 4 ? std::labs(n - 6) : 10 - n;
    if (miss >= best_miss) continue;
    DateTicks d = label_ticks(s.unit, at);
    if (!read_apart(d, lo, hi, length_em)) continue;
    best_miss = miss;
    best = std::move(d);
  }
  return best;
}

DateTicks date_hand_ticks(const std::vector<double>& values) {
  const Unit units[] = {Unit::kYear, Unit::kMonth, Unit::kDay, Unit::kMinute,
                        Unit::kSecond};
  for (Unit unit : units) {
    std::vector<CalendarTime> at;
    for (double v : values) {
      CalendarTime t = datafile::calendar_time(v);
      if (unit == Unit::kYear) t.month = 1;
      if (unit <= Unit::kMonth) t.day = 1;
      if (unit <= Unit::kDay) t.seconds = 0.0;
      if (unit == Unit::kMinute) t.seconds = 60 * std::round(t.seconds / 60);
      if (unit == Unit::kSecond) t.seconds = std::round(t.seconds);
      if (datafile::decimal_year_of(t) != v) break;
      at.push_back(t);
    }
    if (at.size() != values.size()) continue;
    DateTicks d;
    for (const CalendarTime& t : at) {
      d.places.push_back(datafile::decimal_year_of(t));
      d.numbers.texts.push_back(hand_label(unit, t));
    }
    return d;
  }
  DateTicks d;
  d.places = values;
  d.numbers = axis_numbers(values);
  return d;
}

}  // namespace figure
