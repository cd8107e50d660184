#include "figure/date_ticks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "datafile/date.h"

namespace figure {
namespace {

using datafile::CalendarTime;

enum class Unit { kYear, kMonth, kDay, kHour, kMinute, kSecond };

// The whole days from 1970-01-01 to y-m-d (the proleptic Gregorian
// calendar), which weeks and steps of days count from.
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

std::string label(Unit unit, const CalendarTime& t) {
  char text[48];
  const int s = static_cast<int>(std::lround(t.seconds));
  switch (unit) {
    case Unit::kYear:
      std::snprintf(text, sizeof text, "%d", t.year);
      break;
    case Unit::kMonth:
      std::snprintf(text, sizeof text, "%04d-%02d", t.year, t.month);
      break;
    case Unit::kDay:
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month,
                    t.day);
      break;
    case Unit::kHour:
    case Unit::kMinute:
      std::snprintf(text, sizeof text, "%02d:%02d", s / 3600, s / 60 % 60);
      break;
    case Unit::kSecond:
      std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60,
                    s % 60);
      break;
  }
  return text;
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
    case Unit::kDay: {
      // Steps of 7 from a Monday (1970-01-05 was one), the others from the
      // first day counted.
      CalendarTime t{from.year, from.month, from.day, 0.0};
      for (int n = 0; n < 400; ++n) {
        const long e =
            days_from_epoch(t.year, t.month, t.day) - (step == 7 ? 4 : 0);
        if (((e % step) + step) % step == 0 && !add(t)) break;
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
        for (double s = std::ceil(n == 0 ? from.seconds / size : 0) * size;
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

// The ticks at `at`, each with its label in `unit`.
DateTicks label_ticks(Unit unit, const std::vector<CalendarTime>& at) {
  DateTicks d;
  for (const CalendarTime& t : at) {
    d.places.push_back(datafile::decimal_year_of(t));
    d.numbers.texts.push_back(label(unit, t));
  }
  return d;
}

}  // namespace

DateTicks date_ticks(double lo, double hi) {
  if (!(lo < hi) || !(lo >= -9999.0) || !(hi < 10000.0)) return {};
  struct Step {
    Unit unit;
    long step;
  };
  std::vector<Step> steps;
  for (long power = 1; power <= 1000; power *= 10) {
    for (long m : {1L, 2L, 5L}) steps.push_back({Unit::kYear, m * power});
    steps.push_back({Unit::kYear, 25 * power});
  }
  for (long m : {1L, 2L, 3L, 4L, 6L}) steps.push_back({Unit::kMonth, m});
  for (long d : {1L, 2L, 7L, 14L}) steps.push_back({Unit::kDay, d});
  for (long h : {1L, 2L, 3L, 6L, 12L}) steps.push_back({Unit::kHour, h});
  for (long m : {1L, 2L, 5L, 10L, 15L, 30L}) {
    steps.push_back({Unit::kMinute, m});
  }
  for (long s : {1L, 2L, 5L, 10L, 15L, 30L}) {
    steps.push_back({Unit::kSecond, s});
  }
  const double span_days = (hi - lo) * 365.25;
  long best_miss = 1000;
  std::vector<CalendarTime> best;
  Unit best_unit = Unit::kYear;
  for (const Step& s : steps) {
    // Units far finer than the span are never the step: their count alone
    // would take too long.
    if (s.unit == Unit::kDay && span_days > 8 * 14 + 2) continue;
    if (s.unit >= Unit::kHour && span_days > 8) continue;
    if (s.unit == Unit::kYear && (hi - lo) / static_cast<double>(s.step) > 9) {
      continue;
    }
    const std::vector<CalendarTime> at = places(s.unit, s.step, lo, hi, 8);
    const long n = static_cast<long>(at.size());
    if (n < 4 || n > 8) continue;
    const long miss = std::labs(n - (s.unit == Unit::kDay ? 4 : 6));
    if (miss < best_miss) {
      best_miss = miss;
      best = at;
      best_unit = s.unit;
    }
  }
  return label_ticks(best_unit, best);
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
    if (at.size() == values.size()) {
      DateTicks d = label_ticks(unit, at);
      if (unit >= Unit::kMinute) {
        // A time alone would not say the day: the date goes before it.
        for (std::size_t i = 0; i < at.size(); ++i) {
          d.numbers.texts[i] =
              label(Unit::kDay, at[i]) + " " + d.numbers.texts[i];
        }
      }
      return d;
    }
  }
  DateTicks d;
  d.places = values;
  d.numbers = axis_numbers(values);
  return d;
}

}  // namespace figure
