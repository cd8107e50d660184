#include "datafile/number.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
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

// Where the parts of a plain decimal lie in its field, and its digits.
struct Parts {
  bool number = false;  // the whole field is a plain decimal
  bool minus = false;
  std::size_t mantissa = 0;  // its first digit or mark, after the sign
  std::size_t point = std::string_view::npos;  // the mark, if any
  std::size_t mantissa_end = 0;
  std::size_t fraction_digits = 0;
  std::size_t all_digits = 0;  // before and after the mark
  std::uint64_t digits = 0;    // their value, when they are 19 at most
  long long exponent = 0;      // saturated at 100000000 or so either way
};

// Skips a run of digits from `i`, taking them into `value` (which wraps
// past 19 digits); returns how many there were.
std::size_t take_digits(std::string_view s, std::size_t& i,
                        std::uint64_t& value) {
  const std::size_t start = i;
  while (i < s.size() && textio::is_digit(s[i])) {
    value = value * 10 + static_cast<std::uint64_t>(s[i] - '0');
    ++i;
  }
  return i - start;
}

Parts parts_of(std::string_view field, char mark) {
  Parts p;
  std::size_t i = 0;
  p.minus = i < field.size() && field[i] == '-';
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
  p.mantissa = i;
  const std::size_t whole_digits = take_digits(field, i, p.digits);
  if (i < field.size() && field[i] == mark) {
    p.point = i++;
    p.fraction_digits = take_digits(field, i, p.digits);
  }
  p.all_digits = whole_digits + p.fraction_digits;
  if (p.all_digits == 0) return p;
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

// Every integer up to 2^53 and every power of ten up to 10^22 is exact as a
// double, so that their product or quotient, rounded once, is the nearest
// double to the number.
constexpr std::uint64_t kExactInteger = std::uint64_t{1} << 53;
constexpr long long kExactPower = 22;
constexpr double kExactPowerOfTen[kExactPower + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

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

}  // namespace

NumberStatus plain_decimal(std::string_view field, char mark, double& value) {
  const Parts p = parts_of(field, mark);
  if (!p.number) return NumberStatus::kNotANumber;
  const long long power =
      p.exponent - static_cast<long long>(p.fraction_digits);
  if (p.all_digits <= 19 && p.digits <= kExactInteger &&
      power >= -kExactPower && power <= kExactPower) {
    const double digits = static_cast<double>(p.digits);
    const double exact =
        power >= 0
            ? digits * kExactPowerOfTen[power]
            : digits / kExactPowerOfTen[static_cast<std::size_t>(-power)];
    value = p.minus ? -exact : exact;
    return NumberStatus::kNumber;
  }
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
