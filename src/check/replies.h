// The replies of a zarn run, read from a file as zarn reads them.
#pragma once

#include <cstdint>
#include <string>

#include "picture/placement.h"

namespace check {

/// The six replies: the file names, the option and the placement.
struct Replies {
  std::string points, output;  // names as zarn takes them
  std::int32_t iopt = 0;
  picture::Settings settings;
};

/// Reads the replies file `name` with zarn's own line and free-form reads
/// on unit 1, re-asking as zarn does (an option outside 0 to 2000, an angle
/// outside -360 to 360); returns the empty string, or why it cannot be
/// opened. A reply that zarn cannot read, or the file's end before the
/// shift, ends the process after zarn's own failure report.
std::string read_replies(const char* name, Replies& replies);

}  // namespace check
