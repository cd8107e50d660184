// What a tool takes from a data file: its points, notes and names, or why
// there are none.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace datafile {

class Smoother;

struct DataSet {
  bool done = false;
  std::vector<double> x, y;        // when done: the points, x ascending
  std::vector<std::string> notes;  // when done: "NAME: note: ...", each
  std::string error;               // when not done: what is wrong and where
  // The error is a file that cannot be read, or not read without doubt (a
  // line too long): the tools' status 2, not that of an error in the data.
  bool refused = false;
  std::string x_name, y_name;  // the header's names of the columns
  bool x_dates = false;        // x holds dates, as decimal years
  std::size_t rows = 0;        // the data rows taken
  bool smoothed = false;       // with --smooth: the fit to all rows
  double lambda = 0.0, rms = 0.0, largest = 0.0;
  // With --smooth: every row, x ascending, to be smoothed again at another
  // lambda (smooth_points.h), and the rows among them that are the points.
  std::shared_ptr<Smoother> smoother;
  std::vector<std::size_t> point_rows;
};

}  // namespace datafile
