// The records of zarn's picture file, each read or recognised on its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "tex/picture_file.h"

namespace tex {

/// A line that starts like a row of the segment table: "% " and an I6
/// field.
bool looks_like_row(std::string_view line);
/// Row j of the segment table: "% ", j as I6, six F10.4 fields.
bool is_row(std::string_view line, int j);
/// "% MM/DD/YYYY  hh:mm:ss  " and the input file's name.
bool is_date_line(std::string_view line);
/// A byte below the blank, or DEL, in the line.
bool has_control(std::string_view line);
/// The settings comment, its four values into `p`; false when it is none.
bool read_settings(std::string_view s, Picture& p);
/// A line that starts as "\qbezier(" or "%qbezier(".
bool is_curve_record(std::string_view line);
/// A curve record in zarn's layout into `c`; false when it is none.
bool read_curve(std::string_view s, Curve& c);
/// A marker record, drawn or a comment, into `m`; false when it is none.
bool read_marker(std::string_view s, Marker& m);

}  // namespace tex
