// Picture files in zarn's layout for the tests of zarn-check.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace check_test {

/// Six placed values of a segment, in tenths of a unit.
using Tenths = std::array<long, 6>;

/// An F8.1 field of `tenths`: field(-5) -> "    -0.5".
std::string field(long tenths);

/// "\qbezier(...)(...)(...)" of the six values; `drawn` false gives the
/// comment "%qbezier..." of a collapsed segment.
std::string qbezier(const Tenths& v, bool drawn = true);

/// "\put(x,y){\circle*{d}}".
std::string marker(long x, long y, const std::string& diameter = "4");

/// A whole picture file: the segment table (one zero row per curve), the
/// date line, the settings comment, the curves, the markers' comment, the
/// markers and the empty record. Curve j is on line j + 4 + curves.size().
std::string picture_file(const std::vector<std::string>& curves,
                         const std::vector<std::string>& markers,
                         const std::string& settings =
                             "% zarn multipliers     1.00     1.00, "
                             "rotation     0.00, shift     0.00");

/// The example of two segments that zarn writes for the triplets (0, 0),
/// (1, 2), (2, 2) and (2, 2), (3, 2), (4, 0) at multipliers 25 and 20,
/// angle 30, shift 10 (13 records).
extern const char* const kTwoSegments;

}  // namespace check_test
