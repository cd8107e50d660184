#include "textio/free_form_standard.h"

#include <cstddef>
#include <cstdint>

#include "textio/bytes.h"
#include "textio/decimal.h"
#include "textio/digit_words.h"

namespace textio {
namespace {

using bytes::is_digit;

// Characters read from the number's start by long_number, at most: a sign,
// 19 digits and a point, 24 characters of words of fraction digits, the
// exponent's letter, sign and three digits, and the character after them.
constexpr std::ptrdiff_t kLongWindow = 1 + 20 + 24 + 5 + 1;

// The number at p in the standard form with up to 19 digits and an
// exponent of up to three digits, whose digits times the power of ten
// their place and the exponent give, from 10^-27 to 10^27, is exact or in
// the wider type (decimal_internal::wide_value): where it ends, with its
// value; null for any other text, and where the rounding is not sure.
const char* long_number(const char* p, double& value) {
  using digit_words::digits_value;
  using digit_words::kPowerOfTen;
  using digit_words::leading_digits;
  const bool minus = *p == '-';
  const char* q = p + (minus ? 1 : 0);
  std::uint64_t m = 0;
  std::size_t n = 0;  // digits so far
  while (is_digit(*q) && n < 20) {
    m = m * 10 + static_cast<std::uint64_t>(*q++ - '0');
    ++n;
  }
  std::size_t after_point = 0;
  if (*q == '.') {
    ++q;
    // Eight at a time, up to 20 in all.
    for (;;) {
      const std::uint64_t word = bytes::load_word(q);
      std::size_t k = leading_digits(word);
      if (n + k > 20) k = 20 - n;
      m = m * kPowerOfTen[k] + digits_value(word, k);
      n += k;
      after_point += k;
      q += k;
      if (k < 8 || n == 20) break;
    }
  }
  if (n == 0 || n > 19 || is_digit(*q)) return nullptr;
  long long exponent = 0;
  if (*q == 'e' || *q == 'E') {
    ++q;
    const bool negative = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    const char* const first = q;
    while (is_digit(*q) && q - first < 4) {
      exponent = exponent * 10 + (*q++ - '0');
    }
    if (q == first || q - first > 3) return nullptr;
    if (negative) exponent = -exponent;
  }
  using namespace decimal_internal;
  const long long power = exponent - static_cast<long long>(after_point);
  if (m <= kExactInteger && power >= -kExactPower && power <= kExactPower) {
    value = power >= 0 ? static_cast<double>(m) * kExactPowerOfTen[power]
                       : exact_quotient(m, static_cast<std::size_t>(-power));
  } else if (power < -kWidePower || power > kWidePower ||
             !wide_value(m, power, value)) {
    return nullptr;
  }
  if (minus) value = -value;
  return q;
}

}  // namespace

ItemScan standard_internal::scan_rest(const char* p, const char* end,
                                      bool stream_end) {
  const ItemScan declined = {p, ScanStatus::kDeclined};
  double value;
  const char* q = end - p >= kLongWindow ? long_number(p, value) : nullptr;
  unsigned ends = q != nullptr ? class_of(*q) : 0;
  if ((ends & kEnds) == 0) {
    // Not "inf" or "nan", which the conversion reads too.
    const char* const digits = p < end && *p == '-' ? p + 1 : p;
    if (digits == end || !(is_digit(*digits) || *digits == '.')) {
      return declined;
    }
    q = decimal_internal::standard_number(p, end, value);
    if (q == nullptr ||
        q - p > static_cast<std::ptrdiff_t>(kSignificantDigits)) {
      return declined;
    }
    ends = q == end ? (stream_end ? kEnds : 0) : class_of(*q);
    if ((ends & kEnds) == 0) return declined;
    // An exponent of nine digits or more ends in nine digits, after at
    // least two characters: "1e100000000".
    if (q - p > 10 && is_digit(q[-9]) &&
        digit_words::leading_digits(bytes::load_word(q - 8)) == 8) {
      const char* run = q - 9;
      while (run > p && is_digit(run[-1])) --run;
      const char* before = run - 1;
      if (run > p && (*before == '+' || *before == '-') && before > p) --before;
      if (run > p && (*before == 'e' || *before == 'E')) return declined;
    }
  }
  // The separator: blanks and tabs, then at most one comma. One blank or
  // tab before anything but another or a comma is the common case.
  if ((ends & kBlank) != 0) {
    ++q;
    if (q < end && (class_of(*q) & (kBlank | kComma)) != 0) {
      while (q < end && (class_of(*q) & kBlank) != 0) ++q;
      if (q < end && *q == ',') ++q;
    }
    if (q == end && !stream_end) return declined;
  } else if ((ends & kComma) != 0) {
    ++q;
  }
  return {q, ScanStatus::kValue, value};
}

}  // namespace textio
