// The report of zarn-check: the box, the warnings and the distance, in
// that order, as the lines that the tool prints.
#pragma once

#include <string>
#include <vector>

#include "check/request.h"
#include "tex/picture_file.h"
#include "tool/format_number.h"

namespace check {

/// The lines to print, each ended by a line end.
struct Report {
  std::string text;
  bool warned = false;  // a warning among them
};

/// Checks a picture that read_picture accepted; never fails.
Report check_picture(const tex::Picture& picture, const Request& request);

}  // namespace check
