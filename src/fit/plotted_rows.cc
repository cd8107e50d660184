/*
 * Thins a curve's rows in place, keeping x and y paired, and words a note from the counts removed.
 * The x limits are compared with x as it stands in the set, so on a log x axis the logs must be
 * taken first.
 */
#include "fit/plotted_rows.h"

#include <cmath>

namespace fit {
namespace {

// Keeps the rows for which keep(x, y) holds, in order; the count left out.
template <typename Keep>
std::size_t keep_rows(datafile::DataSet& set, Keep keep) {
  // kept never passes i, so a write never lands on a row still to be read.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < set.x.size(); ++i) {
    if (!keep(set.x[i], set.y[i])) continue;
    set.x[kept] = set.x[i];
    set.y[kept] = set.y[i];
    ++kept;
  }
  const std::size_t left_out = set.x.size() - kept;
  set.x.resize(kept);
  set.y.resize(kept);
  return left_out;
}

std::string rows(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " row" : " rows");
}

}  // namespace

void take_logs(const FigureOptions& f, datafile::DataSet& set,
               std::size_t& skipped) {
  skipped = 0;
  if (!f.xlog && !f.ylog) return;
  // Both axes are tested before any log is taken, so one bad value removes the whole pair.
  skipped = keep_rows(set, [&](double x, double y) {
    return (!f.xlog || x > 0.0) && (!f.ylog || y > 0.0);
  });
  for (std::size_t i = 0; i < set.x.size(); ++i) {
    if (f.xlog) set.x[i] = std::log10(set.x[i]);
    if (f.ylog) set.y[i] = std::log10(set.y[i]);
  }
}

void keep_x_range(const FigureOptions& f, datafile::DataSet& set,
                  std::size_t& dropped) {
  dropped = 0;
  if (!f.xmin.given && !f.xmax.given) return;
  dropped = keep_rows(set, [&](double x, double) {
    // A row exactly on a limit stays, and so does a NaN x, for which both comparisons are false.
    return !(f.xmin.given && x < f.xmin.value) &&
           !(f.xmax.given && x > f.xmax.value);
  });
}

std::string rows_note(const std::string& data, std::size_t skipped,
                      std::size_t dropped) {
  std::string note;
  if (skipped > 0) {
    note += data + ": note: " + rows(skipped) +
            " at or below 0 on the log axis skipped\n";
  }
  if (dropped > 0) {
    note +=
        data + ": note: " + rows(dropped) + " outside --xmin..--xmax dropped\n";
  }
  return note;
}

}  // namespace fit
