#include "datafile/number.h"

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>
#include <system_error>

#include "textio/chars.h"

namespace datafile {
namespace {

// Skips a run of digits from `i`; returns how many there were.
std::size_t digits(std::string_view s, std::size_t& i) {
  const std::size_t start = i;
  while (i < s.size() && textio::is_digit(s[i])) ++i;
  return i - start;
}

// Where the parts of a plain decimal lie in its field.
struct Parts {
  bool number = false;  // the whole field is a plain decimal
  bool minus = false;
  std::size_t mantissa = 0;  // its first digit or mark, after the sign
  std::size_t point = std::string_view::npos;  // the mark, if any
  std::size_t mantissa_end = 0;
  long long exponent = 0;  // saturated at 100000000 or so either way
};

Parts parts_of(std::string_view field, char mark) {
  Parts p;
  std::size_t i = 0;
  p.minus = i < field.size() && field[i] == '-';
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
  p.mantissa = i;
  const std::size_t whole_digits = digits(field, i);
  std::size_t fraction_digits = 0;
  if (i < field.size() && field[i] == mark) {
    p.point = i++;
    fraction_digits = digits(field, i);
  }
  if (whole_digits + fraction_digits == 0) return p;
  p.mantissa_end = i;
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
    ++i;
    const bool exponent_minus = i < field.size() && field[i] == '-';
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
    const std::size_t exponent_start = i;
    if (digits(field, i) == 0) return p;
    // Only the order of magnitude matters beyond a few digits: saturate.
    for (std::size_t k = exponent_start; k < i && p.exponent < 100000000; ++k) {
      p.exponent = p.exponent * 10 + (field[k] - '0');
    }
    if (exponent_minus) p.exponent = -p.exponent;
  }
  p.number = i == field.size();
  return p;
}

// The decimal exponent of the leading significant digit, which tells which
// way a value out of range lies.
long long magnitude(std::string_view field, char mark, const Parts& p) {
  long long magnitude = p.exponent;
  std::size_t first = p.mantissa;
  while (first < p.mantissa_end &&
         (field[first] == '0' || field[first] == mark))
    ++first;
  if (p.point == std::string_view::npos || first < p.point) {
    const std::size_t end =
        p.point == std::string_view::npos ? p.mantissa_end : p.point;
    magnitude += static_cast<long long>(end - first);
  } else {
    magnitude -= static_cast<long long>(first - p.point - 1);
  }
  return magnitude;
}

// The standard conversion of the whole field, where it starts as a plain
// decimal does (after a minus, a digit or the mark): its syntax is then the
// same, a plus sign and the mark aside. False for any other field, and for
// a value out of range, which the general way tells.
bool converted_whole(std::string_view field, char mark, double& value) {
  constexpr std::size_t kLongest = 64;
  const char* begin = field.data();
  const char* end = begin + field.size();
  const char* first = begin < end && *begin == '-' ? begin + 1 : begin;
  if (first == end || !(textio::is_digit(*first) || *first == mark))
    return false;
  char copy[kLongest];
  if (mark != '.') {
    // The standard form, its mark a point: where the field has none.
    if (field.size() > kLongest || field.find('.') != std::string_view::npos)
      return false;
    std::memcpy(copy, begin, field.size());
    const std::size_t at = field.find(mark);
    if (at != std::string_view::npos) copy[at] = '.';
    begin = copy;
    end = copy + field.size();
  }
  double converted = 0.0;
  const std::from_chars_result r = std::from_chars(begin, end, converted);
  if (r.ec != std::errc() || r.ptr != end) return false;
  value = converted;
  return true;
}

}  // namespace

NumberStatus plain_decimal(std::string_view field, char mark, double& value) {
  if (converted_whole(field, mark, value)) return NumberStatus::kNumber;
  const Parts p = parts_of(field, mark);
  if (!p.number) return NumberStatus::kNotANumber;
  // The conversion takes the standard form: no plus sign, '.' as the mark;
  // a field in that form already is converted where it stands.
  std::string copy;
  std::string_view text = field.substr(p.minus ? 0 : p.mantissa);
  if (p.point != std::string_view::npos && mark != '.') {
    copy = std::string(text);
    copy[p.point - (p.minus ? 0 : p.mantissa)] = '.';
    text = copy;
  }
  double converted = 0.0;
  const std::from_chars_result r =
      std::from_chars(text.data(), text.data() + text.size(), converted);
  if (r.ec == std::errc()) {
    value = converted;
    return NumberStatus::kNumber;
  }
  // Out of range one way or the other.
  if (magnitude(field, mark, p) > 0) return NumberStatus::kOutOfRange;
  value = p.minus ? -0.0 : 0.0;
  return NumberStatus::kNumber;
}

}  // namespace datafile
