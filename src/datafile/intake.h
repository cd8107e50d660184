// A data file taken line by line, in time linear in its length and memory
// of two doubles a data row.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/data_set.h"
#include "datafile/dialect.h"
#include "datafile/options.h"
#include "datafile/order.h"
#include "datafile/reader.h"

namespace datafile {

/// The longest line, in bytes without its line feed, that a data file may
/// hold: a data line is far shorter, and a longer one is refused.
constexpr std::size_t kLongestLine = std::size_t{1} << 20;

class Intake {
 public:
  /// An intake of the file called `name` in its messages.
  Intake(const DataOptions& options, std::string name);

  /// Takes the next line, without its line feed. False from the first line
  /// at fault on (a line longer than kLongestLine among them, which makes
  /// the data set refused): the lines after it change nothing.
  bool line(std::string_view line);

  /// The points of the lines taken, as the options make them, or the one
  /// error that stops them (see convert).
  DataSet finish();

 private:
  // A line of the first ones, from which the dialect is told; false when
  // telling it failed.
  bool hold(std::string_view line);
  // The dialect, header and columns told from the lines held (`whole`: all
  // the lines of the file), which are then taken; false with the error.
  bool decide(bool whole);
  bool take_header(const Prefix& prefix, const std::vector<SourceLine>& lines);
  // A line from the first data line on.
  bool take(std::string_view line, std::size_t number);
  // False with the error of a row that a log axis cannot show (--strict).
  bool point(std::string_view line, std::size_t number, double x, double y);
  // The row of line `number` in the figure's values (options_.plotting),
  // into x_ and y_ unless it is left out; false as point.
  bool plot(std::size_t number, double x, double y);
  // The one error that stops the points of the lines taken; "" for none.
  std::string fault() const;
  // The smoothed values at the rows `kept` into d; false with d.error.
  bool take_smoothed(const std::vector<std::size_t>& kept, bool descending,
                     DataSet& d);
  std::string smoothing_note(std::size_t rows, const DataSet& d) const;

  DataOptions options_;
  std::string name_;
  std::size_t number_ = 0;  // lines taken
  bool decided_ = false;    // the dialect is told; held_ is spent
  std::string held_;        // the first lines, each ended by '\n'
  // Where the first line of held_ that some dialect reads as data begins.
  std::size_t data_from_ = std::string::npos;
  LineReading reading_;
  std::vector<std::string> notes_;  // of the reading, before the others
  std::vector<std::string_view> fields_;
  std::string error_;         // a fault in a line
  bool refused_ = false;      // error_ is not an error in the data
  std::string order_error_;   // the first break in the order of x
  std::deque<double> x_, y_;  // the points in file order
  XOrderCheck order_;         // of x_, and of the x that broke it
  std::size_t first_point_line_ = 0;
  std::size_t last_point_line_ = 0;
  double last_x_ = 0.0;        // its x, as read
  bool last_comma_ = false;    // a comma between digits on that line
  bool eight_digits_ = false;  // every x so far is a date YYYYMMDD
  std::size_t missing_ = 0;    // rows skipped for a missing value
  std::vector<std::size_t> missing_lines_;  // the first few of them
  std::size_t unplotted_ = 0;  // rows at or below 0 on a log axis, skipped
  std::vector<std::size_t> unplotted_lines_;  // the first few of them
  std::size_t outside_ = 0;                   // rows outside the x range
  std::string x_name_, y_name_;
};

}  // namespace datafile
