/*
 * Prints a number with fixed decimals, then trims the text.
 */
#include "figure/coordinate.h"

#include <cstdio>

namespace figure {

std::string format_coordinate(double value) {
  char text[400];
  // The point stops the zero trimming, so "100.00" becomes "100", not "1".
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

}  // namespace figure
