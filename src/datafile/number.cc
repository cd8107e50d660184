#include "datafile/number.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

#include "tool/chars.h"

namespace datafile {
namespace {

// Skips a run of digits from `i`; returns how many there were.
std::size_t digits(std::string_view s, std::size_t& i) {
  const std::size_t start = i;
  while (i < s.size() && tool::is_digit(s[i])) ++i;
  return i - start;
}

}  // namespace

NumberStatus plain_decimal(std::string_view field, char mark, double& value) {
  std::size_t i = 0;
  const bool minus = i < field.size() && field[i] == '-';
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
  const std::size_t mantissa = i;
  const std::size_t whole_digits = digits(field, i);
  std::size_t point = std::string_view::npos;
  std::size_t fraction_digits = 0;
  if (i < field.size() && field[i] == mark) {
    point = i++;
    fraction_digits = digits(field, i);
  }
  if (whole_digits + fraction_digits == 0) return NumberStatus::kNotANumber;
  const std::size_t mantissa_end = i;
  long long exponent = 0;
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
    ++i;
    const bool exponent_minus = i < field.size() && field[i] == '-';
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
    const std::size_t exponent_start = i;
    if (digits(field, i) == 0) return NumberStatus::kNotANumber;
    // Only the order of magnitude matters beyond a few digits: saturate.
    for (std::size_t k = exponent_start; k < i && exponent < 100000000; ++k) {
      exponent = exponent * 10 + (field[k] - '0');
    }
    if (exponent_minus) exponent = -exponent;
  }
  if (i != field.size()) return NumberStatus::kNotANumber;

  // The conversion takes the standard form: no plus sign, '.' as the mark;
  // a field in that form already is converted where it stands.
  std::string copy;
  std::string_view text = field.substr(minus ? 0 : mantissa);
  if (point != std::string_view::npos && mark != '.') {
    copy = std::string(text);
    copy[point - (minus ? 0 : mantissa)] = '.';
    text = copy;
  }
  double converted = 0.0;
  const std::from_chars_result r =
      std::from_chars(text.data(), text.data() + text.size(), converted);
  if (r.ec == std::errc()) {
    value = converted;
    return NumberStatus::kNumber;
  }
  // Out of range one way or the other: the decimal exponent of the leading
  // significant digit tells which.
  long long magnitude = exponent;
  std::size_t first = mantissa;
  while (first < mantissa_end && (field[first] == '0' || field[first] == mark))
    ++first;
  if (point == std::string_view::npos || first < point) {
    const std::size_t end =
        point == std::string_view::npos ? mantissa_end : point;
    magnitude += static_cast<long long>(end - first);
  } else {
    magnitude -= static_cast<long long>(first - point - 1);
  }
  if (magnitude > 0) return NumberStatus::kOutOfRange;
  value = minus ? -0.0 : 0.0;
  return NumberStatus::kNumber;
}

}  // namespace datafile
