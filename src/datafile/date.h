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

}  // namespace datafile
