#include "textio/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <system_error>

namespace textio {
namespace {

// A number of leading zeros.
std::size_t zeros_at_start(std::string_view digits) {
  std::size_t k = 0;
  while (k < digits.size() && digits[k] == '0') ++k;
  return k;
}

// The power of ten of the number's first significant digit; the number is
// not zero.
long long leading_power(const DecimalNumber& n) {
  const std::size_t whole_zeros = zeros_at_start(n.whole);
  if (whole_zeros < n.whole.size()) {
    return static_cast<long long>(n.whole.size() - whole_zeros) - 1 +
           n.exponent;
  }
  return -static_cast<long long>(zeros_at_start(n.fraction)) - 1 + n.exponent;
}

// The standard conversion of a text in its form, and of a result beyond the
// range of a double, which it leaves to its caller.
double from_text(std::string_view text, const DecimalNumber& n) {
  double value = 0.0;
  const char* const end = text.data() + text.size();
  if (decimal_internal::standard_number(text.data(), end, value) == end) {
    return value;
  }
  // Rounded to zero, or beyond the largest double: the number is below the
  // smallest one, 10^-324, or above 10^308.
  value = leading_power(n) < 0 ? 0.0 : HUGE_VAL;
  return n.minus ? -value : value;
}

// The number in the standard form, with its first 40 significant digits
// and the exponent that places them: digits, then "e" and the exponent.
double converted_in_standard_form(const DecimalNumber& n) {
  // A sign, the digits, "e", a sign and the 20 digits of a long long.
  char text[1 + kSignificantDigits + 2 + 20];
  char* to = text;
  if (n.minus) *to++ = '-';
  // value = digits × 10^(exponent - digits after the point), leading zeros
  // left out and the digits cut to 40: those cut from the whole part count
  // as zeros, those cut from the fraction are dropped.
  long long exponent = n.exponent;
  std::string_view whole = n.whole.substr(zeros_at_start(n.whole));
  std::string_view fraction = n.fraction;
  if (whole.empty()) {
    const std::size_t zeros = zeros_at_start(fraction);
    fraction = fraction.substr(zeros);
    exponent -= static_cast<long long>(zeros);
  }
  std::size_t room = kSignificantDigits;
  const std::size_t from_whole = whole.size() < room ? whole.size() : room;
  to = std::copy(whole.data(), whole.data() + from_whole, to);
  exponent += static_cast<long long>(whole.size() - from_whole);
  room -= from_whole;
  const std::size_t from_fraction =
      fraction.size() < room ? fraction.size() : room;
  to = std::copy(fraction.data(), fraction.data() + from_fraction, to);
  exponent -= static_cast<long long>(from_fraction);
  if (from_whole + from_fraction == 0) return n.minus ? -0.0 : 0.0;
  *to++ = 'e';
  to = std::to_chars(to, text + sizeof text, exponent).ptr;
  return from_text(std::string_view(text, static_cast<std::size_t>(to - text)),
                   n);
}

}  // namespace

const char* decimal_internal::standard_number(const char* begin,
                                              const char* end, double& value) {
  const std::from_chars_result r = std::from_chars(begin, end, value);
  return r.ec == std::errc() ? r.ptr : nullptr;
}

double decimal_internal::general_value(const DecimalNumber& n) {
  if (!n.standard_text.empty() &&
      n.whole.size() + n.fraction.size() <= kSignificantDigits) {
    return from_text(n.standard_text, n);
  }
  return converted_in_standard_form(n);
}

}  // namespace textio
