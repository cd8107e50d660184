#include "datafile/intake.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "datafile/order.h"
#include "datafile/point_file.h"
#include "datafile/reader.h"
#include "datafile/smooth.h"
#include "datafile/thin.h"
#include "textio/chars.h"

namespace datafile {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kMissingLinesShown = 5;

std::string count(std::size_t n, const char* thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

std::string column(int c, const Columns& columns) {
  const char* axis = c == columns.x ? (c == columns.y ? "x and y" : "x") : "y";
  return "column " + std::to_string(c) + " (" + axis + ")";
}

// A field as it stands, cut short when it is long.
std::string quoted(std::string_view field) {
  constexpr std::size_t kShown = 40;
  if (field.size() <= kShown) return "'" + std::string(field) + "'";
  std::size_t cut = kShown;
  // Not inside a character of several bytes.
  while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80)
    --cut;
  return "'" + std::string(field.substr(0, cut)) + "...'";
}

std::string at_line(const std::string& name, std::size_t line) {
  return name + ":" + std::to_string(line) + ": ";
}

std::string fault_message(const ReadResult& r, const std::string& name,
                          const Columns& columns) {
  const std::string where = at_line(name, r.line) + column(r.column, columns);
  switch (r.status) {
    case ReadStatus::kNoColumn:
      return at_line(name, r.line) + "no " + column(r.column, columns) +
             ": the line has " + count(r.columns, "column");
    case ReadStatus::kNotANumber:
      if (r.field.empty()) return where + " is empty";
      return where + " is not a number: " + quoted(r.field);
    case ReadStatus::kNotADate:
      if (r.field.empty()) return where + " is empty";
      return where + " is not a date: " + quoted(r.field);
    case ReadStatus::kOutOfRange:
      return where + " is beyond the range of a double: " + quoted(r.field);
    case ReadStatus::kNoData:
    case ReadStatus::kRead:
      break;
  }
  return where;
}

std::string no_data_message(const std::string& name, const Columns& columns,
                            std::size_t first_line, std::size_t first_columns,
                            bool empty) {
  std::string message = name + ": no data line with numbers in ";
  if (columns.x == columns.y) {
    message += column(columns.x, columns);
  } else {
    message +=
        column(columns.x, columns) + " and " + column(columns.y, columns);
  }
  if (first_line != 0) {
    return message + "; the first line (line " + std::to_string(first_line) +
           ") has " + count(first_columns, "column");
  }
  return message + (empty ? "; the file is empty"
                          : "; the file holds only empty lines and comments");
}

std::string shown(double v, const Columns& columns) {
  std::string s = shortest(v);
  if (columns.decimal_comma) std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// A comma with a digit on each side, as "0,5" is where ',' is the decimal
// mark.
bool comma_between_digits(std::string_view line) {
  for (std::size_t i = line.find(','); i != std::string_view::npos;
       i = line.find(',', i + 1)) {
    if (i > 0 && i + 1 < line.size() && textio::is_digit(line[i - 1]) &&
        textio::is_digit(line[i + 1]))
      return true;
  }
  return false;
}

std::string shortest_g(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  return text;
}

}  // namespace

Intake::Intake(const DataOptions& options, std::string name)
    : options_(options), name_(std::move(name)) {}

bool Intake::line(std::string_view line) {
  if (!error_.empty()) return false;
  if (line.size() > kLongestLine) {
    error_ = at_line(name_, ++number_) + "the line is longer than " +
             std::to_string(kLongestLine) +
             " bytes, the most that a data line may have";
    refused_ = true;
    return false;
  }
  if (number_++ == 0 &&
      line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    line.remove_prefix(kByteOrderMark.size());
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  double x = 0.0, y = 0.0;
  ReadResult fault;
  const LineKind kind =
      read_line(line, options_.columns, !x_.empty() || first_point_line_ != 0,
                fields_, x, y, fault);
  if (kind == LineKind::kSkipped) return true;
  if (first_line_ == 0) {
    first_line_ = number_;
    first_columns_ = fields_.size();
  }
  switch (kind) {
    case LineKind::kFault:
      fault.line = number_;
      error_ = fault_message(fault, name_, options_.columns);
      return false;
    case LineKind::kHeader: {
      const std::size_t cx = static_cast<std::size_t>(options_.columns.x);
      const std::size_t cy = static_cast<std::size_t>(options_.columns.y);
      if (!named_ && cx <= fields_.size() && cy <= fields_.size()) {
        named_ = true;
        x_name_ = std::string(fields_[cx - 1]);
        y_name_ = std::string(fields_[cy - 1]);
      }
      return true;
    }
    case LineKind::kMissing:
      if (missing_++ < kMissingLinesShown) missing_lines_.push_back(number_);
      return true;
    case LineKind::kPoint:
      point(line, x, y);
      return true;
    case LineKind::kSkipped:
      break;
  }
  return true;
}

void Intake::point(std::string_view line, double x, double y) {
  const bool comma =
      !options_.columns.decimal_comma && comma_between_digits(line);
  if (order_error_.empty() && !order_.take(x)) {
    const double last = x_.back();
    const bool rises = last < x;
    const Columns& c = options_.columns;
    order_error_ = name_ + ": lines " + std::to_string(last_point_line_) +
                   " and " + std::to_string(number_) + ": x ";
    if (order_.order() == XOrder::kRepeated) {
      order_error_ += "is " + shown(x, c) + " on both";
    } else {
      order_error_ += std::string(rises ? "rises" : "falls") + " from " +
                      shown(last, c) + " to " + shown(x, c) +
                      (rises ? " after falling" : " after rising");
    }
    order_error_ += "; x must be strictly ascending or strictly descending";
    if (comma || last_comma_) {
      order_error_ +=
          "; if ',' is the decimal mark in these lines, use --decimal-comma";
    }
  }
  if (first_point_line_ == 0) first_point_line_ = number_;
  last_point_line_ = number_;
  last_comma_ = comma;
  // Once the order is broken the points are of no more use.
  if (!order_error_.empty()) return;
  x_.push_back(x);
  y_.push_back(y);
}

std::string Intake::missing_note() const {
  std::string note = name_ + ": note: " + count(missing_, "row") +
                     " with a missing value (empty, NA or NaN) skipped: " +
                     (missing_ == 1 ? "line " : "lines ");
  for (std::size_t i = 0; i < missing_lines_.size(); ++i) {
    if (i > 0) note += ", ";
    note += std::to_string(missing_lines_[i]);
  }
  if (missing_ > missing_lines_.size()) note += ", ...";
  return note;
}

std::string Intake::fault() const {
  if (!error_.empty()) return error_;
  if (first_point_line_ == 0) {
    return no_data_message(name_, options_.columns, first_line_, first_columns_,
                           number_ == 0);
  }
  if (x_.size() < 2 && order_error_.empty()) {
    return at_line(name_, first_point_line_) +
           "only one data line; a point file needs at least 2 points";
  }
  if (!order_error_.empty()) return order_error_;
  const std::size_t n = x_.size();
  if (options_.max == 0 && !options_.smooth && n > nmax) {
    return name_ + ": " + count(n, "point") + ", more than the " +
           std::to_string(nmax) +
           " that a point file holds; --max N keeps N of them, evenly "
           "spread (N from 2 to " +
           std::to_string(nmax) + ")";
  }
  return "";
}

bool Intake::take_smoothed(const std::vector<std::size_t>& kept,
                           bool descending, DataSet& d) {
  const std::size_t n = x_.size();
  // Fitted to every row in ascending order; the rows kept are still
  // chosen in file order.
  std::vector<double> xs(x_.begin(), x_.end()), ys(y_.begin(), y_.end());
  x_.clear();
  y_.clear();
  if (descending) {
    std::reverse(xs.begin(), xs.end());
    std::reverse(ys.begin(), ys.end());
  }
  const Smoothed s = smooth(xs, ys, options_.lambda);
  if (!s.done) {
    d.error = name_ +
              ": --smooth cannot fit these rows: x values lie too close "
              "together for the range of x";
    return false;
  }
  for (std::size_t i : kept) {
    const std::size_t at = descending ? n - 1 - i : i;
    d.x.push_back(xs[at]);
    d.y.push_back(s.fitted[at]);
  }
  d.smoothed = true;
  d.lambda = s.lambda;
  d.rms = s.rms;
  d.largest = s.largest;
  return true;
}

std::string Intake::smoothing_note(std::size_t n, const DataSet& d) const {
  return name_ + ": note: smoothed " + count(n, "row") + " with lambda " +
         shortest_g(d.lambda) +
         (options_.lambda > 0.0 ? ""
                                : " (chosen by generalised cross-validation)") +
         "; residuals: RMS " + shortest_g(d.rms) + ", largest " +
         shortest_g(d.largest);
}

DataSet Intake::finish() {
  DataSet d;
  d.x_name = x_name_;
  d.y_name = y_name_;
  d.rows = x_.size();
  d.error = fault();
  d.refused = refused_;
  if (!d.error.empty()) return d;

  const std::size_t n = x_.size();
  const bool descending = order_.order() == XOrder::kDescending;
  const std::vector<std::size_t> kept =
      thinned(n, options_.max == 0 ? nmax : options_.max);
  if (options_.smooth) {
    if (!take_smoothed(kept, descending, d)) return d;
  } else {
    for (std::size_t i : kept) {
      d.x.push_back(x_[i]);
      d.y.push_back(y_[i]);
    }
  }
  if (missing_ > 0) d.notes.push_back(missing_note());
  if (descending) {
    std::reverse(d.x.begin(), d.x.end());
    std::reverse(d.y.begin(), d.y.end());
    d.notes.push_back(name_ +
                      ": note: x descends; the points are written in ascending "
                      "order");
  }
  if (d.smoothed) d.notes.push_back(smoothing_note(n, d));
  d.done = true;
  return d;
}

}  // namespace datafile
