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

/// True when `date` is a date YYYY-MM-DD and `time` a time as above: the
/// two halves of one date and time that a blank has split into two fields.
/// Never fails.
bool date_then_time(std::string_view date, std::string_view time);

}  // namespace datafile
