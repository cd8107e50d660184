// From the text of a data file to the text of a point file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "datafile/reader.h"

namespace datafile {

struct Request {
  Columns columns;
  std::size_t max = 0;  // keep at most this many points (2 to nmax); 0: all
};

struct Conversion {
  bool done = false;
  std::string point_file;  // when done
  std::string note;        // when done: what was done besides, or empty
  std::string error;       // when not done: what is wrong and where
};

/// The point file of the data in `text` (see read_data), x made ascending
/// when it strictly descends and thinned to `request.max` points. Fails,
/// with a one-line message that names `name` and the lines and field at
/// fault, when the text has a bad line after its first data line, no data
/// line, fewer than 2 points, x neither strictly ascending nor strictly
/// descending, or more than nmax points without a `max`.
Conversion convert(std::string_view text, std::string_view name,
                   const Request& request);

}  // namespace datafile
