// The report of zarn-check: the box, the warnings and the distance, in
// that order, as the lines that the tool prints.
#pragma once

#include <string>
#include <vector>

#include "check/advice.h"
#include "check/data_points.h"
#include "check/number.h"
#include "check/picture_file.h"
#include "check/tex_dimen.h"
#include "check/tex_limits.h"

namespace check {

/// What to check beyond the box and the spikes.
struct Request {
  std::string name;  // the picture file as the user named it
  bool tex = false;  // --unitlength given: plain LaTeX's limits
  PlainLatex latex;
  Length unitlength;
  Plan plan;  // from --replies: the advice follows it

  bool points = false;  // --points given
  std::string points_name;
  const PointSet* data = nullptr;
  std::vector<Point> placed;  // the data points placed
  std::string placement;      // where the multipliers, angle, shift came from
};

/// The lines to print, each ended by a line end.
struct Report {
  std::string text;
  bool warned = false;  // a warning among them
};

/// Checks a picture that read_picture accepted; never fails.
Report check_picture(const Picture& picture, const Request& request);

/// The TeX-limit warnings of one \qbezier record, or of none; appended to
/// `out`, each naming `name` and the record's line.
void qbezier_warnings(const Curve& curve, const Request& request,
                      std::string& out);

/// The warning of a marker record (fields all numbers) that stops plain
/// LaTeX, or none.
void marker_warning(const Marker& marker, const Request& request,
                    std::string& out);

/// One warning for each diameter of disc that plain LaTeX draws smaller
/// than asked, at its first record.
void capped_marker_warnings(const Picture& picture, const Request& request,
                            std::string& out);

}  // namespace check
