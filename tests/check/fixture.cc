/*
 * Builds picture files as text for the tests, in the fixed columns that zarn writes. Coordinates
 * go in as whole tenths, so that no floating-point rounding comes between the numbers a test names
 * and the digits in the file. One helper formats a single field, two make curve and marker lines
 * out of such fields, and the last joins finished lines into a whole file without checking them,
 * so that a test can pass malformed ones too.
 */
#include "fixture.h"

#include <cstdio>
#include <cstdlib>

namespace check_test {

// The sign is written apart from the digits: -5 / 10 is 0 in integers, which would lose the minus
// of -0.5. Eight is a least width, so -1000000 gives the nine characters of -100000.0, uncut.
std::string field(long tenths) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%ld.%ld", tenths < 0 ? "-" : "",
                std::labs(tenths) / 10, std::labs(tenths) % 10);
  char padded[32];
  std::snprintf(padded, sizeof padded, "%8s", text);
  return padded;
}

std::string qbezier(const Tenths& v, bool drawn) {
  std::string s = drawn ? "\\qbezier" : "%qbezier";
  for (int i = 0; i < 6; i += 2) {
    s += "(" + field(v[i]) + "," + field(v[i + 1]) + " )";
  }
  return s;
}

std::string marker(long x, long y, const std::string& diameter) {
  return "\\put(" + field(x) + "," + field(y) + "){\\circle*{" + diameter +
         "}}";
}

std::string picture_file(const std::vector<std::string>& curves,
                         const std::vector<std::string>& markers,
                         const std::string& settings) {
  std::string s =
      "% Qbezier triplets in physical coordinates before rotating and "
      "shifting\n"
      "% Bezier        Ax        Ay        Bx        By        Cx        Cy\n";
  // The reader expects one curve line for each row of the table, so the rows are counted from the
  // curves; their zeros only fill the columns.
  for (std::size_t j = 1; j <= curves.size(); ++j) {
    char row[80];
    std::snprintf(row, sizeof row, "%% %6zu", j);
    s += row;
    for (int i = 0; i < 6; ++i) s += "    0.0000";
    s += "\n";
  }
  s += "% 03/14/2007  09:05:07  curve.dat\n" + settings + "\n";
  for (const std::string& c : curves) s += c + "\n";
  s += "% Circles to delimit qbeziers\n";
  for (const std::string& m : markers) s += m + "\n";
  return s + "\n";
}

const char* const kTwoSegments =
    "% Qbezier triplets in physical coordinates before rotating and "
    "shifting\n"
    "% Bezier        Ax        Ay        Bx        By        Cx        Cy\n"
    "%      1    0.0000    0.0000    1.0000    2.0000    2.0000    2.0000\n"
    "%      2    2.0000    2.0000    3.0000    2.0000    4.0000    0.0000\n"
    "% 03/14/2007  09:05:07  curve.dat\n"
    "% zarn multipliers    25.00    20.00, rotation    30.00, shift    10.00\n"
    "\\qbezier(    10.0,     0.0 )(    11.7,    47.1 )(    33.3,    59.6 )\n"
    "\\qbezier(    33.3,    59.6 )(    55.0,    72.1 )(    96.6,    50.0 )\n"
    "% Circles to delimit qbeziers\n"
    "\\put(    10.0,     0.0){\\circle*{4}}\n"
    "\\put(    33.3,    59.6){\\circle*{4}}\n"
    "\\put(    96.6,    50.0){\\circle*{4}}\n"
    "\n";

}  // namespace check_test
