// Dates and times as decimal years.
#pragma once

#include <string_view>

namespace datafile {

/// Reads the whole of `field` as an ISO 8601 date, or a date and time, in
/// UTC: YYYY-MM-DD or YYYYMMDD, then optionally 'T' or one blank and hh:mm,
/// hh:mm:ss or hh:mm:ss.fraction, and optionally 'Z'. The value is the year
/// plus the fraction of that year elapsed. Any other text, or a day or time
/// that does not exist, is false and leaves `value` untouched.
///   "2024-01-01" -> 2024.0;  "2023-07-02T12:00" -> 2023.5
///   "20240329" -> 2024 + 88/366;  "2023-02-29", "2024-3-9" -> false
bool decimal_year(std::string_view field, double& value);

/// True when `field` is a date as decimal_year reads it written with dashes
/// (YYYY-MM-DD, with or without a time), the form that marks a column of
/// dates. Never fails.
///   "2024-03-29", "2024-03-29T12:30" -> true;  "20240329" -> false
bool dash_date(std::string_view field);

/// True when `field` is eight digits that make a date YYYYMMDD. Never fails.
///   "20240329" -> true;  "20241329", "2024032" -> false
bool eight_digit_date(std::string_view field);

/// True when `field` is a time of day as decimal_year reads it after a date
/// (hh:mm, hh:mm:ss or hh:mm:ss.fraction, optionally Z). Never fails.
///   "12:30", "23:59:59.5Z" -> true;  "24:00", "12" -> false
bool time_of_day(std::string_view field);

/// True when `date` is a date YYYY-MM-DD and `time` a time as above: the
/// two halves of one date and time that a blank has split into two fields.
/// Never fails.
bool date_then_time(std::string_view date, std::string_view time);

/// A date and time in UTC.
struct CalendarTime {
  int year = 0, month = 1, day = 1;
  double seconds = 0.0;  // from midnight
};

/// The decimal year of `t`, as decimal_year reads its text: the year plus
/// the fraction of it elapsed.  {2023, 7, 2, 43200} -> 2023.5
double decimal_year_of(const CalendarTime& t);

/// The date and time of a decimal year, its seconds as the fraction gives
/// them; years outside -9999 to 9999 are not dates and give {0, 1, 1, 0}.
///   2023.5 -> {2023, 7, 2, 43200}
CalendarTime calendar_time(double decimal_year);

/// The days of `month` (1 to 12) in `year`.  (2024, 2) -> 29
int days_in_month(int year, int month);

}  // namespace datafile
