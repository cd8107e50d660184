// The columns a tool takes from a data file: by number or by the header's
// name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace datafile {

struct ColumnChoice {
  int number = 0;    // counted from 1, when chosen by number
  std::string name;  // the header's name, when chosen by name
};

struct ColumnPick {
  std::size_t column = 0;  // counted from 1; 0 when `error` says why not
  std::string error;
};

/// The column that `choice` means among the header's `names` (none when the
/// file has no header): its number, or the one column named exactly so.
/// Fails when no name or more than one matches, with a message that lists
/// the names.
///   {2, ""} -> 2;  {0, "volt"} in {"time", "volt"} -> 2
///   {0, "v"} in {"t", "u"} -> "no column is named 'v'; the names are 't', 'u'"
ColumnPick pick_column(const ColumnChoice& choice,
                       const std::vector<std::string>& names);

}  // namespace datafile
