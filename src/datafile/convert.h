// From the text of a data file to the text of a point file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "datafile/options.h"

namespace datafile {

struct Conversion {
  bool done = false;
  std::string point_file;          // when done
  std::vector<std::string> notes;  // when done: what was done besides
  std::string error;               // when not done: what is wrong and where
};

/// The point file of the data in `text`, with the notes and the error of
/// data_from_text, which says when it fails.
Conversion convert(std::string_view text, const std::string& name,
                   const DataOptions& options);

}  // namespace datafile
