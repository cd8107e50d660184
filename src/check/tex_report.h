// The warnings about plain LaTeX's limits, one per record that meets one.
#pragma once

#include <string>

#include "check/request.h"
#include "tex/picture_file.h"

namespace check {

/// The TeX-limit warnings of one \qbezier record (with pict2e, only its
/// coordinates), or of none; appended to `out`, each naming the picture
/// file and the record's line.
void qbezier_warnings(const tex::Curve& curve, const Request& request,
                      std::string& out);

/// The warning of a marker record (fields all numbers) that stops plain
/// LaTeX, or none.
void marker_warning(const tex::Marker& marker, const Request& request,
                    std::string& out);

/// One warning for each diameter of disc that plain LaTeX draws smaller
/// than asked, at its first record; none with pict2e.
void capped_marker_warnings(const tex::Picture& picture, const Request& request,
                            std::string& out);

/// The warning of a picture whose dots and discs take more of plain
/// LaTeX's main memory than one picture may (tex::kPictureWords), which
/// stops latex; none with pict2e, which draws no dots.
void memory_warning(const tex::Picture& picture, const Request& request,
                    std::string& out);

}  // namespace check
