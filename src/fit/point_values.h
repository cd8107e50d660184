// The values of a point file's text, as zarn's free-form reads take them.
#pragma once

#include <string_view>

#include "measure/data_points.h"

namespace fit {

/// Reads the count and the pairs of a point file that datafile::point_file
/// wrote; false when the text holds anything else or a count outside 2 to
/// nmax.  "2\n0 1\n2.5 -1\n" -> npts 2, x {0, 2.5}, y {1, -1}
bool point_values(std::string_view text, measure::PointSet& points);

}  // namespace fit
