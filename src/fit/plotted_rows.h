// A curve's rows as the figure plots them: on a log axis their log10, and
// within the x range given.
#pragma once

#include <string>

#include "datafile/data_set.h"
#include "fit/figure_options.h"

namespace fit {

/// The rows of `set` with the values on a log axis taken to their log10;
/// a row with such a value at or below 0 is left out, and `skipped` counts
/// them. Never fails.
///   --ylog, y {100, 0, 0.1} -> y {2, -1}, skipped 1
void take_logs(const FigureOptions& f, datafile::DataSet& set,
               std::size_t& skipped);

/// The rows of `set` whose x lies within --xmin..--xmax (in the figure's
/// units), the others left out and counted in `dropped`. Never fails.
void keep_x_range(const FigureOptions& f, datafile::DataSet& set,
                  std::size_t& dropped);

/// The note of the rows that a log axis or the x range left out of the
/// data file `data`, one line each, or "" when none were.
///   "a.csv: note: 2 rows at or below 0 on the log axis skipped"
std::string rows_note(const std::string& data, std::size_t skipped,
                      std::size_t dropped);

}  // namespace fit
