// Numbers as the tools write them in their messages, summaries and files:
// the one formatter of each form.
#pragma once

#include <cstddef>
#include <string>

namespace tool {

/// v with `decimals` decimals, trailing zeros dropped unless `keep_zeros`;
/// never "-0"; never fails.  format_number(12.50, 2) -> "12.5";
/// format_number(4, 3, true) -> "4.000"
std::string format_number(double v, int decimals, bool keep_zeros = false);

/// The shortest decimal text that reads back as exactly `v` (finite), as
/// fixed or exponent form, whichever is shorter. Never fails.
///   0.1 -> "0.1";  -0.0 -> "-0";  1e21 -> "1e+21";  1e-4 -> "1e-04"
///   5e-324 -> "5e-324";  1234.5 -> "1234.5"
std::string format_shortest(double v);

/// The room that append_shortest may take: "-2.2250738585072014e-308" has
/// 24 characters.
constexpr std::size_t kShortestRoom = 32;

/// Writes format_shortest(v) at `p`, which has kShortestRoom characters of
/// room, without an end; returns the end of what it wrote.
char* append_shortest(char* p, double v);

/// A distance of `units` picture units to three decimals and, in brackets,
/// its length at a unit length of `number` `unit`: how zarn-check and
/// zarn-fit both report a distance. Never fails.
///   format_units(1.5, 0.25, "mm") -> "1.500 units (0.375mm)"
std::string format_units(double units, double number, const std::string& unit);

/// v to `digits` significant digits as printf's %g writes it (trailing
/// zeros dropped, an exponent beyond them); never fails.
///   format_significant(0.000123456, 4) -> "0.0001235";
///   format_significant(1234567, 6) -> "1.23457e+06"
std::string format_significant(double v, int digits);

}  // namespace tool
