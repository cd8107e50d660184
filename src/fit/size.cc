/*
 * Splits a size at its first x into two lengths, and counts whole picture units in scaled points.
 */
#include "fit/size.h"

#include "textio/chars.h"

namespace fit {

std::string parse_size(std::string_view text, Size& out) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos || x == 0 || x + 1 == text.size()) {
    return "a size is WIDTHxHEIGHT with a unit, such as 100x62mm";
  }
  std::string_view width = text.substr(0, x);
  const std::string_view height = text.substr(x + 1);
  // The height is read first because its unit may be lent to the width: the 100 of 100x62mm
  // becomes 100mm.
  std::string problem = parse_length(height, out.height);
  if (!problem.empty()) return "the height: " + problem;
  std::string w(width);
  // A width of digits alone takes the height's unit.
  if (!w.empty() && (textio::is_digit(w.back()) || w.back() == '.')) {
    w += out.height.unit;
  }
  problem = parse_length(w, out.width);
  if (!problem.empty()) return "the width: " + problem;
  out.text = std::string(text);
  return "";
}

std::int64_t units_in(const tex::Length& length,
                      const tex::Length& unitlength) {
  // Integer division is the floor for positive lengths: 10 sp over 4 sp gives 2. unitlength must
  // not be zero.
  return length.sp / unitlength.sp;
}

}  // namespace fit
