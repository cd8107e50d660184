// The fixed fields of zarn's records, Fw.d as zarn writes them, read back
// from the front of a line.
#pragma once

#include <cstdint>
#include <string_view>

#include "tex/picture_file.h"

namespace tex {

/// A field Fw.d: right-justified [-]digits.d-digits, w asterisks, or inf,
/// -inf or nan.
struct Fixed {
  Coordinate::Kind kind = Coordinate::Kind::kNumber;
  bool minus = false;
  std::int64_t scaled = 0;  // the digits without the point
};

/// Digits only, and at least one; never fails.
bool digits_only(std::string_view s);

/// Reads the whole of `f` as a field with `decimals` decimals; false when
/// zarn would not have written it so.  read_fixed("  -12.5", 1) -> -125
bool read_fixed(std::string_view f, int decimals, Fixed& out);

/// Consumes `literal` from the front of `s`; false, leaving it, otherwise.
bool take(std::string_view& s, std::string_view literal);

/// Consumes one field Fw.d from the front of `s`; false when it is none.
bool take_fixed(std::string_view& s, int w, int decimals, Fixed& x);

/// Consumes one F8.1 coordinate from the front of `s`; false when it is
/// none.
bool take_coordinate(std::string_view& s, Coordinate& c);

}  // namespace tex
