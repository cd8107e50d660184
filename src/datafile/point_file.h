// The text of a point file: the count, then one x-y pair a line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "curve/spline.h"

namespace datafile {

/// The most points that a point file may hold: zarn's capacity.
constexpr std::size_t nmax = curve::nmax;

/// The shortest decimal text that reads back as exactly `v` (finite), as
/// fixed or exponent form, whichever is shorter. Never fails.
///   0.1 -> "0.1";  -0.0 -> "-0";  1e21 -> "1e+21";  1e-4 -> "1e-04"
///   5e-324 -> "5e-324";  1234.5 -> "1234.5"
std::string shortest(double v);

/// The point file of the pairs (x[i], y[i]): the count on the first line,
/// then "x y" a line, each value in its shortest form. Never fails.
///   {0, 2.5}, {1, -1} -> "2\n0 1\n2.5 -1\n"
std::string point_file(const std::vector<double>& x,
                       const std::vector<double>& y);

}  // namespace datafile
