// The field conversions of fixed-field output: Iw, Fw.d and Ew.d.
//
// Each fills exactly w characters at `field`, right-justified. A value too
// wide for its field gives w asterisks, never an error. Values that are not
// finite are written as the formatted-print conversion spells them, with no
// sign on a not-a-number. A width below 1 or decimals outside 0 to
// kMaxDecimals abort.
#pragma once

#include <cstdint>

#include "textio/fixed_short.h"

namespace textio {

/// Most decimals a fixed or exponent field may have.
constexpr int kMaxDecimals = 99;

/// Iw: the decimal digits of v, "-" before them when negative, never "+".
/// integer(-5, 8) -> "      -5"; integer(12345678, 8) -> "12345678";
/// integer(-12345678, 8) -> "********"; integer(3, 2) -> " 3"
void integer(std::int32_t v, int w, char* field);

/// Fw.d: x rounded to d decimals; a value that rounds to zero has no sign,
/// and a leading 0 is left out when that alone makes the text fit.
/// fixed(-0.04, 8, 1) -> "     0.0"; fixed(1234567.8, 8, 1) -> "********";
/// fixed(-0.55, 8, 1) -> "    -0.6"; fixed(-0.5, 3, 1) -> "-.5";
/// fixed(-HUGE_VAL, 8, 1) -> "    -inf"
inline void fixed(double x, int w, int d, char* field);

/// Ew.d under scale factor 1: one digit before the point, d after it, and a
/// four-character exponent, "E+dd" or, beyond two digits, "+ddd".
/// exponent(-12345.678, 15, 6) -> "  -1.234568E+04";
/// exponent(1.0e100, 15, 6) -> "   1.000000+100";
/// exponent(-1.5, 9, 3) -> "*********";
/// exponent(NAN, 15, 6) -> "            NAN"
void exponent(double x, int w, int d, char* field);

/// The widths and decimals of the system's fixed fields, told once for
/// fields of a layout, so that their conversion is made with them as
/// constants; kOther for any other.
enum class FixedShape : std::uint8_t { kOther, kF8_1, kF9_2, kF10_4 };
constexpr FixedShape fixed_shape(int w, int d) {
  return w == 8 && d == 1    ? FixedShape::kF8_1
         : w == 9 && d == 2  ? FixedShape::kF9_2
         : w == 10 && d == 4 ? FixedShape::kF10_4
                             : FixedShape::kOther;
}

inline void fixed(double x, int w, int d, char* field) {
  if (!fields_internal::fixed_short(x, w, d, field)) {
    fields_internal::fixed_exact(x, w, d, field);
  }
}

}  // namespace textio
