// The picture file writer: segment table, date and settings lines, one curve
// per segment and the circle markers, gathered in the marker file meanwhile.
#pragma once

#include <cstddef>

#include "picture/placement.h"

namespace picture {

/// The characters of a file name's field, inpfil or outfil.
constexpr std::size_t kNameLength = 30;

/// Writes the whole picture file on unit 2 for segments 1..nseg: the curves
/// first, then the markers collected on unit 3 (the marker file), which is
/// then closed, and deleted when the run created it (Unit::connect_own).
/// A curve whose start, control and end point print as the same point is
/// written as a comment, "%qbezier(...", and still gets its markers.
/// When the marker file cannot be cut and rewound the run ends with the
/// "endfile" failure report. inpfil is blank-filled, cdate is yyyymmdd and
/// ctime starts with hhmmss.
void wrpic(int nseg, const double xg[], const double sg[], const double bx[],
           const double by[], const char inpfil[kNameLength],
           const char cdate[8], const char ctime[9], const Settings& settings,
           const Rotation& rotation);

}  // namespace picture
