/*
 * Converts between ISO date text, calendar fields and decimal years, and tests which date form a
 * field has. Text passes through date_part and then, if anything follows, time_part; both check
 * digits, separators and ranges before decimal_year_of does the arithmetic. The tests reuse these
 * parsers, so they accept just what the conversion accepts, narrowed by length or dashes.
 */
#include "datafile/date.h"

#include <cmath>
#include <cstddef>

#include "textio/chars.h"

namespace datafile {
namespace {

// The `count` digits of `s` from `at` as a number; false when any is not a
// digit or the text ends first.
bool number(std::string_view s, std::size_t at, std::size_t count, int& n) {
  if (s.size() < at + count) return false;
  n = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!textio::is_digit(s[i])) return false;
    n = n * 10 + (s[i] - '0');
  }
  return true;
}

bool leap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

struct Date {
  int year = 0, month = 0, day = 0;
};

// A date at the start of `s`; `used` is its length.
bool date_part(std::string_view s, Date& d, std::size_t& used) {
  if (!number(s, 0, 4, d.year)) return false;
  const bool extended = s.size() > 4 && s[4] == '-';
  const std::size_t month_at = extended ? 5 : 4;
  const std::size_t day_at = extended ? 8 : 6;
  if (!number(s, month_at, 2, d.month) || !number(s, day_at, 2, d.day))
    return false;
  // The day's digits at 8 and 9 were read above, so s[7] exists here.
  if (extended && s[7] != '-') return false;
  used = day_at + 2;
  return d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= days_in_month(d.year, d.month);
}

// The whole of `s` as hh:mm, hh:mm:ss or hh:mm:ss.fraction, with an
// optional 'Z'; `seconds` counts from midnight.
bool time_part(std::string_view s, double& seconds) {
  if (!s.empty() && s.back() == 'Z') s.remove_suffix(1);
  int hour = 0, minute = 0, second = 0;
  // The length test comes before s[2], because two digits alone satisfy the first check.
  if (!number(s, 0, 2, hour) || s.size() < 5 || s[2] != ':' ||
      !number(s, 3, 2, minute) || hour > 23 || minute > 59) {
    return false;
  }
  double fraction = 0.0;
  if (s.size() > 5) {
    if (s[5] != ':' || !number(s, 6, 2, second) || second > 59) return false;
    if (s.size() > 8) {
      // A point with no digit after it is refused.
      if (s[8] != '.' || s.size() == 9) return false;
      double scale = 0.1;
      for (std::size_t i = 9; i < s.size(); ++i, scale /= 10) {
        if (!textio::is_digit(s[i])) return false;
        fraction += (s[i] - '0') * scale;
      }
    }
  }
  seconds = hour * 3600.0 + minute * 60.0 + second + fraction;
  return true;
}

}  // namespace

bool decimal_year(std::string_view field, double& value) {
  Date d;
  std::size_t used = 0;
  if (!date_part(field, d, used)) return false;
  double seconds = 0.0;
  if (used < field.size()) {
    if (field[used] != 'T' && field[used] != ' ') return false;
    // A separator with nothing after it fails here, since time_part needs at least hh:mm.
    if (!time_part(field.substr(used + 1), seconds)) return false;
  }
  value = decimal_year_of({d.year, d.month, d.day, seconds});
  return true;
}

int days_in_month(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

double decimal_year_of(const CalendarTime& t) {
  // Whole days elapsed before this one: 29 March 2024 gives 28 + 31 + 29 = 88.
  int day_of_year = t.day - 1;
  for (int m = 1; m < t.month; ++m) day_of_year += days_in_month(t.year, m);
  const double year_seconds = (leap(t.year) ? 366 : 365) * 86400.0;
  // In this order: the seconds elapsed, then their fraction of the year.
  return t.year + (day_of_year * 86400.0 + t.seconds) / year_seconds;
}

CalendarTime calendar_time(double decimal_year) {
  CalendarTime t;
  // Negated so that a not-a-number also lands here, before the cast to int.
  if (!(decimal_year >= -9999.0 && decimal_year < 10000.0)) {
    t.year = 0;
    return t;
  }
  t.year = static_cast<int>(std::floor(decimal_year));
  const double year_seconds = (leap(t.year) ? 366 : 365) * 86400.0;
  double seconds = (decimal_year - t.year) * year_seconds;
  t.month = 1;
  // For 2023.5, 15768000 seconds less the 181 days to the end of June leaves 129600, which is 2
  // July at 43200 seconds.
  while (t.month < 12 && seconds >= days_in_month(t.year, t.month) * 86400.0) {
    seconds -= days_in_month(t.year, t.month) * 86400.0;
    ++t.month;
  }
  const double day = std::floor(seconds / 86400.0);
  // Rounding can make the fraction a full year, as for -1e-20; the cap then keeps the day at 31
  // December.
  t.day =
      1 + static_cast<int>(std::fmin(day, days_in_month(t.year, t.month) - 1));
  t.seconds = seconds - (t.day - 1) * 86400.0;
  return t;
}

bool date_then_time(std::string_view date, std::string_view time) {
  Date d;
  std::size_t used = 0;
  double seconds = 0.0;
  // `used` must be 10 too: eight digits with two more characters also have length 10.
  return date.size() == 10 && date_part(date, d, used) && used == 10 &&
         time_part(time, seconds);
}

bool dash_date(std::string_view field) {
  double value = 0.0;
  // The length is tested first so that field[4] can be read.
  return field.size() >= 10 && field[4] == '-' && decimal_year(field, value);
}

bool eight_digit_date(std::string_view field) {
  Date d;
  std::size_t used = 0;
  return field.size() == 8 && date_part(field, d, used) && used == 8;
}

bool time_of_day(std::string_view field) {
  double seconds = 0.0;
  return time_part(field, seconds);
}

}  // namespace datafile
