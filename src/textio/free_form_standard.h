// The short way of the free-form scan, for the values that point files are
// made of: numbers in the standard form, which the standard conversion
// reads as they stand. Its first part, inline, takes the values of up to
// nineteen digits with a point among them and an exponent of up to three
// digits or none, without a call; free_form_standard.cc the rest. Not for
// other callers; free_form_scan.h is the interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textio/bytes.h"
#include "textio/decimal.h"
#include "textio/digit_words.h"
#include "textio/free_form_scan.h"

namespace textio {
namespace standard_internal {

// Characters read from the item's start by the inline part, at most: a
// sign, seven whole digits and the point, up to nineteen digits after it
// in words of eight (three words), or up to 21 and an exponent's letter
// and sign before a word of its digits, and the character after the
// value's end.
inline constexpr std::ptrdiff_t kWindow = 1 + 8 + 21 + 8 + 2;

// What a character may be around a plain value, as bits of its entry in
// kClass.
enum Class : unsigned char {
  kPassed = 1,  // blank, tab or line feed: passed before a value
  kBlank = 2,   // blank or tab
  kEnds = 4,    // ends a plain value: blank, tab, line end, comma, slash
  kComma = 8,
};

struct Classes {
  unsigned char of[256];
};

constexpr Classes classes() {
  Classes c{};
  c.of[static_cast<unsigned char>(' ')] = kPassed | kBlank | kEnds;
  c.of[static_cast<unsigned char>('\t')] = kPassed | kBlank | kEnds;
  c.of[static_cast<unsigned char>('\n')] = kPassed | kEnds;
  c.of[static_cast<unsigned char>('\r')] = kEnds;
  c.of[static_cast<unsigned char>(',')] = kComma | kEnds;
  c.of[static_cast<unsigned char>('/')] = kEnds;
  return c;
}

inline constexpr Classes kClass = classes();

inline unsigned class_of(char c) {
  return kClass.of[static_cast<unsigned char>(c)];
}

// The standard form at p, after blanks, that the plain way declined: taken
// when the standard conversion reads the number to a character that ends a
// value, and the number is one the value syntax reads the same way: at most
// 40 digits, an exponent of at most eight digits, within the range of a
// double. Then its separator.
ItemScan scan_rest(const char* p, const char* end, bool stream_end);

}  // namespace standard_internal

/// scan_item for a double item whose value is in the standard form: an
/// optional minus sign, digits with at most one point among them, and an
/// optional exponent of "e" or "E", an optional sign and at most eight
/// digits; at most 40 digits before the exponent, and ended by a blank, tab,
/// line end, comma or slash, with the separator after it inside the text.
/// kDeclined for any other item, and for an integer item: scan_item reads
/// it.
///   "  -12.5 ,3" -> kValue -12.5, next at "3";  "1.5e3/" -> 1500.0;
///   "1.5D3 " -> kDeclined;  "+5. " -> kDeclined
[[gnu::always_inline]] inline ItemScan scan_standard_item(const char* p,
                                                          const char* end,
                                                          bool integer_item,
                                                          bool stream_end) {
  using namespace standard_internal;
  using digit_words::digits_value;
  using digit_words::kPowerOfTen;
  using digit_words::leading_digits;
  if (integer_item) return {p, ScanStatus::kDeclined};
  while (p < end && (class_of(*p) & kPassed) != 0) ++p;
  if (end - p < kWindow) return scan_rest(p, end, stream_end);
  // A minus sign, up to seven digits, a point and digits, nineteen in all
  // at most, and an exponent of up to three digits: their integer, below
  // 10^19 < 2^64, times a power of ten. Up to 2^53 and with the power from
  // 10^-22 to 10^22, one product or quotient of two exact doubles, rounded
  // once, correctly, which is what the standard conversion gives; else in
  // the wider type where that tells the rounding (wide_value).
  const bool minus = *p == '-';
  const char* q = p + (minus ? 1 : 0);
  // Point files have few digits before the point: one at a time.
  const char* const whole = q;
  std::uint64_t m = 0;
  while (bytes::is_digit(*q) && q - whole < 7) {
    m = m * 10 + static_cast<std::uint64_t>(*q++ - '0');
  }
  if (*q != '.') return scan_rest(p, end, stream_end);
  const char* const fraction = q + 1;
  const std::size_t n_whole = static_cast<std::size_t>(q - whole);
  // The fraction's digits, a word of eight at a time: most often one word
  // holds them all.
  const std::uint64_t word = bytes::load_word(fraction);
  const std::size_t n_first = leading_digits(word);
  std::size_t n = n_first;
  m = m * kPowerOfTen[n_first] + digits_value(word, n_first);
  if (n_first == 8) {
    const std::uint64_t second = bytes::load_word(fraction + 8);
    const std::size_t n_second = leading_digits(second);
    n += n_second;
    std::uint64_t third = 0;
    std::size_t n_third = 0;
    if (n_second == 8) {
      third = bytes::load_word(fraction + 16);
      n_third = leading_digits(third);
      n += n_third;
    }
    if (n_whole + n > 19) return scan_rest(p, end, stream_end);
    m = m * kPowerOfTen[n_second] + digits_value(second, n_second);
    if (n_second == 8) {
      m = m * kPowerOfTen[n_third] + digits_value(third, n_third);
    }
  }
  q = fraction + n;
  unsigned ends = class_of(*q);
  if (n == 0 && n_whole == 0) return scan_rest(p, end, stream_end);
  double v;
  using namespace decimal_internal;
  if ((ends & kEnds) != 0 && n_whole + n <= 15) {
    // A plain value: below 10^15 < 2^53, over 10^n.
    v = exact_quotient(m, n);
  } else {
    long long power = -static_cast<long long>(n);
    if ((*q | 0x20) == 'e') {
      const bool negative = q[1] == '-';
      const char* const digits = q + (q[1] == '-' || q[1] == '+' ? 2 : 1);
      const std::size_t length = leading_digits(bytes::load_word(digits));
      if (length == 0 || length > 3) return scan_rest(p, end, stream_end);
      long long exponent = 0;
      for (std::size_t i = 0; i < length; ++i) {
        exponent = exponent * 10 + (digits[i] - '0');
      }
      power += negative ? -exponent : exponent;
      q = digits + length;
      ends = class_of(*q);
    }
    if ((ends & kEnds) == 0) return scan_rest(p, end, stream_end);
    if (m <= kExactInteger && power >= -kExactPower && power <= kExactPower) {
      v = power >= 0 ? static_cast<double>(m) * kExactPowerOfTen[power]
                     : exact_quotient(m, static_cast<std::size_t>(-power));
    } else if (power < -kWidePower || power > kWidePower ||
               !wide_value(m, power, v)) {
      return scan_rest(p, end, stream_end);
    }
  }
  // The separator: blanks and tabs, then at most one comma. One blank or
  // tab before anything but another or a comma is the common case.
  if ((ends & kBlank) != 0) {
    ++q;
    if ((class_of(*q) & (kBlank | kComma)) != 0) {
      while (q < end && (class_of(*q) & kBlank) != 0) ++q;
      if (q == end) return {p, ScanStatus::kDeclined};
      if (*q == ',') ++q;
    }
  } else if ((ends & kComma) != 0) {
    ++q;
  }
  return {q, ScanStatus::kValue, minus ? -v : v};
}

}  // namespace textio
