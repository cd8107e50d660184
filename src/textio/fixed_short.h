// The inline part of Fw.d: the short conversion of the system's own fields,
// which the write walk makes without a call. Not for other callers; fields.h
// is the interface.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "textio/bytes.h"

namespace textio {

namespace fields_internal {

// The short conversion below needs double arithmetic rounded to double at
// every step; where the platform evaluates in a wider type it is not used.
constexpr bool kDoubleArithmetic = FLT_EVAL_METHOD == 0;

// The short conversion takes widths of 8 to 15 and 1 to 5 decimals. Both
// are below 16, which one test of w | d shows before the tables are read.
constexpr int kShortBelow = 16;
constexpr int kShortDecimals = 5;
constexpr int kShortWidth = 8;

// What the short conversion needs for d decimals. The eight digit places of
// a scaled value are the bytes 0 to 7 of a word, the most significant
// lowest; the digit before the point is in byte 7 - d. Eight words, so
// that the look-up is one shift.
struct ShortDecimals {
  // 10^d, exact; a not-a-number for decimals the conversion does not
  // take, so that every value fails the width's limit.
  double scale = std::numeric_limits<double>::quiet_NaN();
  std::uint64_t units = 0;     // the byte of the digit before the point
  std::uint64_t whole = 0;     // where the whole digits go, one byte down
  std::uint64_t point = 0;     // '.' in the byte between them and decimals
  std::uint64_t decimals = 0;  // the last d bytes
  std::uint64_t unused[3] = {};
};

// The tables of the short conversion, in one piece that one address
// reaches.
struct ShortTables {
  ShortDecimals decimals[kShortBelow];
  // The four decimal digits of every number below 10^4 as the values 0 to
  // 9 in the bytes of a 32-bit word, the thousands in the lowest byte: two
  // look-ups give the eight digits of a number below 10^8.
  std::uint32_t digit_groups[10000] = {};
  // The characters to add to the eight digits of a value with `hidden`
  // leading zeros not shown and a sign or none: '0' to every digit, a
  // blank to the hidden ones, and '-' to the last hidden one when the sign
  // is set.
  std::uint64_t bases[2][8] = {};
  // The largest scaled value taken, for each width: at most seven digits,
  // and at most w - 2, leave room for the point and a sign, and keep the
  // first of the eight digit places a leading zero. Zero for the widths
  // the conversion does not take.
  double limit[kShortBelow] = {};
  // The magnitudes below which Iw takes the short conversion: at most
  // w - 1 digits leave room for a sign, and at most seven keep the first
  // digit place a leading zero. Zero for widths below 4.
  std::uint32_t integer_limit[kShortBelow] = {};
};

// Iw takes it for widths of 4 to 15.
inline constexpr int kShortIntegerWidth = 4;

// The tables of the short conversions, built when compiled.
constexpr ShortTables short_tables() {
  ShortTables t{};
  for (std::uint32_t n = 0; n < 10000; ++n) {
    t.digit_groups[n] =
        n / 1000 | (n / 100 % 10) << 8 | (n / 10 % 10) << 16 | (n % 10) << 24;
  }
  for (int sign = 0; sign < 2; ++sign) {
    for (int hidden = 0; hidden < 8; ++hidden) {
      std::uint64_t base = 0;
      for (int i = 0; i < 8; ++i) {
        const std::uint64_t c = i >= hidden                    ? '0'
                                : sign != 0 && i == hidden - 1 ? '-'
                                                               : ' ';
        base |= c << 8 * i;
      }
      t.bases[sign][hidden] = base;
    }
  }
  double scale = 1;
  for (int d = 1; d <= kShortDecimals; ++d) {
    scale *= 10;
    ShortDecimals& f = t.decimals[d];
    const int point_byte = 7 - d;
    f.scale = scale;
    f.units = std::uint64_t{1} << 8 * point_byte;
    f.whole = ~std::uint64_t{0} >> 8 * (d + 1);
    f.point = std::uint64_t{'.'} << 8 * point_byte;
    f.decimals = ~std::uint64_t{0} << 8 * (8 - d);
  }
  for (int w = kShortWidth; w < kShortBelow; ++w) {
    double top = 1;
    for (int k = 0; k < w - 2 && k < 7; ++k) top *= 10;
    t.limit[w] = top - 0.5;
  }
  for (int w = kShortIntegerWidth; w < kShortBelow; ++w) {
    std::uint32_t top = 1;
    for (int k = 0; k < w - 1 && k < 7; ++k) top *= 10;
    t.integer_limit[w] = top;
  }
  return t;
}

// Built when compiled, and seen by every caller, so that a conversion of a
// field whose width and decimals are constants has its entries as
// constants too.
inline constexpr ShortTables kShort = short_tables();

// The eight digit places of n, below 10^8, as the values 0 to 9 in the
// bytes of a word, the most significant lowest. Most values of the
// system's fields have no more than four digits: one look-up.
[[gnu::always_inline]] inline std::uint64_t digit_places(std::uint32_t n) {
  std::uint64_t places;
  if (n < 10000) {
    places = std::uint64_t{kShort.digit_groups[n]} << 32;
  } else {
    const std::uint32_t high = n / 10000;
    places = kShort.digit_groups[high] |
             std::uint64_t{kShort.digit_groups[n - high * 10000]} << 32;
  }
  return places;
}

// Fw.d for the fields of the system and others like them (see the tables
// above). Returns false, having written nothing, for any other field or
// value.
//
// The value is scaled in doubles: y = x * 10^d, rounded once. The exact
// product differs from y by at most half a unit in y's last place, and y's
// distance to the nearest integer, unless it is one half, is at least a
// whole unit of that place away from one half: the product rounds as y
// does. Adding 2^52 to |y| rounds it to an integer, ties to even, in the
// low bits of the sum. A y halfway between two integers has at most one
// bit after its binary point, and below 2^24 its 28 lowest bits are then
// zero: such values, exact ties among them, are left to the exact
// conversion.
//
// The last eight characters of the field (whole digits, point, decimals)
// are built in one word. A wider field is blanked, that word stored at its
// end, and the ninth character from the end, a blank or the sign, set on
// its own.
[[gnu::always_inline]] inline bool fixed_short(double x, int w, int d,
                                               char* field) {
  if (!kDoubleArithmetic) return false;
  if ((static_cast<unsigned>(w) | static_cast<unsigned>(d)) >= kShortBelow) {
    return false;
  }
  const ShortDecimals& f = kShort.decimals[d];
  const double signed_y = x * f.scale;
  const double y = std::fabs(signed_y);
  // Not-a-number and infinity fail this too.
  if (!(y < kShort.limit[w])) return false;
  std::uint64_t y_bits;
  std::memcpy(&y_bits, &y, sizeof y_bits);
  if ((y_bits & 0xFFFFFFF) == 0) return false;
  const double rounded = y + 0x1p52;
  std::uint64_t bits;
  std::memcpy(&bits, &rounded, sizeof bits);
  const std::uint32_t n = static_cast<std::uint32_t>(bits);

  const std::uint64_t digits = digit_places(n);
  // Leading zeros are not shown, but the digit before the point always is.
  const unsigned hidden = bytes::low_zero_bytes(digits | f.units);
  // A small negative value that rounds to zero is written as zero; a
  // negative zero is not below zero. y is not one half: it rounds to zero
  // when below it.
  const bool sign = signed_y < -0.5;
  const std::uint64_t text = digits + kShort.bases[sign][hidden];
  // The whole digits move down one byte to make room for the point.
  const std::uint64_t last =
      ((text >> 8) & f.whole) | f.point | (text & f.decimals);
  // A field of 8 is that word alone.
  if (w > 8) {
    bytes::store_word(0x2020202020202020u, field);
    bytes::store_word(last, field + w - 8);
    field[w - 9] = static_cast<char>(text & 0xFF);
  } else {
    bytes::store_word(last, field);
  }
  return true;
}

// Fw.d for every other field and value.
void fixed_exact(double x, int w, int d, char* field);

}  // namespace fields_internal

}  // namespace textio
