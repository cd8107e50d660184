/*
 * Formats doubles as text in fixed-size buffers, by snprintf or to_chars; format_units and
 * format_shortest build on the other functions.
 */
#include "tool/format_number.h"

#include <charconv>
#include <cstdio>

namespace tool {

std::string format_number(double v, int decimals, bool keep_zeros) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  std::string s = buffer;
  // Without the point test, "100" at no decimals would shrink to "1"; "4.000" becomes "4.", then
  // "4".
  if (!keep_zeros && s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  // Tests the rounded text, not v: -0.004 at two decimals is "-0" by now and becomes "0".
  if (s[0] == '-' && s.find_first_of("123456789") == std::string::npos) {
    s.erase(0, 1);
  }
  return s;
}

char* append_shortest(char* p, double v) {
  return std::to_chars(p, p + kShortestRoom, v).ptr;
}

std::string format_shortest(double v) {
  char text[kShortestRoom];
  return std::string(text, append_shortest(text, v));
}

std::string format_significant(double v, int digits) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", digits, v);
  return text;
}

std::string format_units(double units, double number, const std::string& unit) {
  return format_number(units, 3, true) + " units (" +
         format_number(units * number, 3, true) + unit + ")";
}

}  // namespace tool
