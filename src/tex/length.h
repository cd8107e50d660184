// Decimals times a length, and lengths such as "1mm", converted to scaled
// points exactly as TeX scans them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tex/arith.h"

namespace tex {

/// A decimal as written: its sign, whole part and fraction digits.
struct Decimal {
  bool minus = false;
  std::int64_t whole = 0;
  char fraction[17] = {};  // the first 17 digits; TeX ignores the rest
  int digits = 0;
};

/// The decimal of `text`: [-]digits[.digits] or [-].digits; false when the
/// text is anything else or the whole part exceeds 2^31 - 1.
/// parse_decimal("-12.5") -> minus, whole 12, fraction "5"
bool parse_decimal(std::string_view text, Decimal& out);

/// `value` times the length `unit` (sp), as TeX scans "12.5\unitlength":
/// false where TeX says "Dimension too large" (16384pt or more).
/// times_length({false, 0, "1", 1}, 65536) -> 6554
bool times_length(const Decimal& value, Scaled unit, Scaled& out);

/// A positive length in one of TeX's units: pt, pc, in, bp, cm, mm, dd,
/// cc, sp.
struct Length {
  Scaled sp = 0;
  double number = 0.0;  // the decimal as written, for sizes in that unit
  std::string unit;     // "mm"
  std::string text;     // as given: "1mm"

  /// The length in points, sp / 65536.
  double points() const { return static_cast<double>(sp) / 65536.0; }
  /// The length as written, in points, before TeX rounds it to whole
  /// scaled points: 0.25mm -> 0.7113189..., where sp is 46616
  /// (0.7113037pt).
  double written_points() const;
  /// The length in units of `length` (positive), sp / length.sp: 1pt in units
  /// of 0.5pt -> 2; 1mm in units of 1pt -> 2.84526...
  double in_units_of(const Length& length) const {
    return static_cast<double>(sp) / static_cast<double>(length.sp);
  }
};

/// Reads "1mm", "0.5pt", "2.54cm"; on failure returns what is wrong with
/// the text in words that fit any length, "zero: give a positive length",
/// else the empty string.  parse_length("1mm") -> 186467sp
std::string parse_length(std::string_view text, Length& out);

}  // namespace tex
