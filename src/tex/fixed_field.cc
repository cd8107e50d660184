#include "tex/fixed_field.h"

#include <cstddef>

#include "textio/chars.h"

namespace tex {
namespace {

using textio::is_digit;

// An F8.1 field of a placed value.
bool read_coordinate(std::string_view f, Coordinate& c) {
  Fixed x;
  if (!read_fixed(f, 1, x)) return false;
  c.kind = x.kind;
  c.minus = x.minus;
  c.tenths = x.minus ? -x.scaled : x.scaled;
  return true;
}

}  // namespace

bool digits_only(std::string_view s) {
  for (char c : s) {
    if (!is_digit(c)) return false;
  }
  return !s.empty();
}

bool read_fixed(std::string_view f, int decimals, Fixed& out) {
  out = Fixed();
  if (f.find_first_not_of('*') == std::string_view::npos) {
    out.kind = Coordinate::Kind::kAsterisks;
    return true;
  }
  const std::size_t start = f.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  std::string_view t = f.substr(start);
  if (t == "nan") {
    out.kind = Coordinate::Kind::kNotANumber;
    return true;
  }
  if (t[0] == '-') {
    out.minus = true;
    t.remove_prefix(1);
  }
  if (t == "inf") {
    out.kind = Coordinate::Kind::kInfinite;
    return true;
  }
  // The whole part as zarn writes it: digits, with no leading zero but
  // the one of a value under 1.
  const std::size_t point = t.find('.');
  if (point == std::string_view::npos || point == 0 ||
      t.size() - point - 1 != static_cast<std::size_t>(decimals) ||
      !digits_only(t.substr(0, point)) || (point > 1 && t[0] == '0') ||
      (decimals > 0 && !digits_only(t.substr(point + 1)))) {
    return false;
  }
  for (char c : t) {
    if (c != '.') out.scaled = out.scaled * 10 + (c - '0');
  }
  return true;
}

// Consumes `literal` from the front of `s`.
bool take(std::string_view& s, std::string_view literal) {
  if (s.substr(0, literal.size()) != literal) return false;
  s.remove_prefix(literal.size());
  return true;
}

// Consumes one F8.1 coordinate from the front of `s`.
bool take_coordinate(std::string_view& s, Coordinate& c) {
  if (s.size() < 8 || !read_coordinate(s.substr(0, 8), c)) return false;
  s.remove_prefix(8);
  return true;
}

// Consumes one field Fw.d from the front of `s`.
bool take_fixed(std::string_view& s, int w, int decimals, Fixed& x) {
  if (s.size() < static_cast<std::size_t>(w) ||
      !read_fixed(s.substr(0, static_cast<std::size_t>(w)), decimals, x)) {
    return false;
  }
  s.remove_prefix(static_cast<std::size_t>(w));
  return true;
}

}  // namespace tex
