// A data file read as a tool's data options say.
#pragma once

#include <string>
#include <string_view>

#include "datafile/data_set.h"
#include "datafile/options.h"

namespace datafile {

/// The points of the data file at `path`, or of standard input for "-"
/// (called "standard input" in the messages), read in pieces so that only
/// two doubles a data row stay in memory. Fails with "cannot read PATH:
/// reason" and `refused` when the file cannot be opened or read, else
/// as data_from_text.
DataSet load_points(const std::string& path, const DataOptions& options);

/// The points of the data in `text`, read as load_points reads a file, x made
/// ascending when it strictly descends, thinned to `options.max` points, or
/// smoothed with
/// --smooth. Fails, with a one-line message that names `name` and the lines
/// and field at fault (and --decimal-comma where the fault looks like decimal
/// commas), when the text has a bad line after its first data line, no data
/// line, fewer than 2 points, x neither strictly ascending nor strictly
/// descending, or more than nmax points without --max or --smooth.
DataSet data_from_text(std::string_view text, const std::string& name,
                       const DataOptions& options);

}  // namespace datafile
