/*
 * Each number is first printed in full by snprintf, any sign, zero or exponent letter the field
 * rules drop is then cut from the text, and right() fits the result to the width last.
 */
#include "field_oracle.h"

#include <cmath>
#include <cstdio>

namespace testing_support {
namespace {

std::string right(const std::string& text, int w) {
  const std::size_t width = static_cast<std::size_t>(w);
  if (text.size() > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string oracle_integer(std::int32_t v, int w) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
  return right(text, w);
}

std::string oracle_fixed(double x, int w, int d) {
  char text[512];
  // The # flag keeps the decimal point even when d is 0, so 3 prints as "3.".
  std::snprintf(text, sizeof text, "%#.*f", d,
                std::isnan(x) ? std::fabs(x) : x);
  std::string body = text;
  bool minus = body[0] == '-';
  if (minus) body.erase(0, 1);
  // Infinity has no digits either, so without the finite test it would lose its minus.
  if (minus && std::isfinite(x) &&
      body.find_first_of("123456789") == std::string::npos) {
    minus = false;  // a value that rounds to zero has no sign
  }
  const std::size_t width = static_cast<std::size_t>(w);
  const std::size_t n = body.size() + (minus ? 1 : 0);
  // For -0.5 in F3.1, "-0.5" is one too long and becomes "-.5".
  if (n > width && body[0] == '0' && n - 1 == width) body.erase(0, 1);
  return right((minus ? "-" : "") + body, w);
}

std::string oracle_exponent(double x, int w, int d) {
  char text[512];
  std::snprintf(text, sizeof text, "%#.*E", d,
                std::isnan(x) ? std::fabs(x) : x);
  std::string s = text;
  if (x == 0.0 && s[0] == '-') s.erase(0, 1);  // zero of either sign
  if (std::isfinite(x)) {
    const std::size_t e = s.find('E');
    // "E+100" is five characters, "E+10" only four.
    if (s.size() - e == 5) s.erase(e, 1);  // E+ddd becomes +ddd
  }
  return right(s, w);
}

}  // namespace testing_support
