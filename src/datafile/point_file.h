// The text of a point file: the count, then one x-y pair a line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "curve/spline.h"

namespace datafile {

/// The most points that a point file may hold: zarn's capacity.
constexpr std::size_t nmax = curve::nmax;

/// The point file of the pairs (x[i], y[i]): the count on the first line,
/// then "x y" a line, each value in its shortest form (tool::format_shortest).
/// Never fails.
///   {0, 2.5}, {1, -1} -> "2\n0 1\n2.5 -1\n"
std::string point_file(const std::vector<double>& x,
                       const std::vector<double>& y);

}  // namespace datafile
