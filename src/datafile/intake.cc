/*
 * Turns the lines of a numeric text file into one set of x, y points or one error. line() holds
 * the first lines until there is enough text to tell the dialect; decide() then tells it, picks
 * the columns and replays the held data lines through take(), where later lines go directly. A row
 * passes from take() to point(), which checks the order of x, and on to plot(), which stores,
 * counts or refuses it. error_ stops the intake at once, while order_error_ lets later lines be
 * read. finish() comes last and once, since smoothing empties the stored rows.
 */
#include "datafile/intake.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "datafile/date.h"
#include "datafile/order.h"
#include "datafile/point_file.h"
#include "datafile/smooth.h"
#include "datafile/smooth_points.h"
#include "datafile/thin.h"
#include "textio/chars.h"
#include "tool/format_number.h"

namespace datafile {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Caps the line numbers kept for rows with a missing value and, separately, for rows a log axis
// cannot show; the counts themselves run on.
constexpr std::size_t kMissingLinesShown = 5;
// Why a comma-separated line may read other than it was written.
constexpr char kQuotedDecimalComma[] =
    "a decimal comma in a comma-separated file must be quoted (\"0,5\")";

std::string count(std::size_t n, const char* thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// Columns count from 1. Any `c` other than r.x is labelled y, so `c` has to be one of the two
// chosen columns.
std::string column(std::size_t c, const LineReading& r) {
  const char* axis = c == r.x ? (c == r.y ? "x and y" : "x") : "y";
  return "column " + std::to_string(c) + " (" + axis + ")";
}

// A column as the options choose it, before the header is known.
std::string chosen(const ColumnChoice& c, const char* axis) {
  const std::string which =
      c.name.empty() ? std::to_string(c.number) : "'" + c.name + "'";
  return "column " + which + " (" + axis + ")";
}

// A field as it stands, cut short when it is long.
std::string quoted(std::string_view field) {
  constexpr std::size_t kShown = 40;
  if (field.size() <= kShown) return "'" + std::string(field) + "'";
  // field[cut] exists here because the field is longer than kShown. With 39 ASCII letters and then
  // a three-byte character, field[40] is a continuation byte, so the cut moves back to 39 and the
  // character is left out whole.
  std::size_t cut = kShown;
  // Not inside a character of several bytes.
  while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80)
    --cut;
  return "'" + std::string(field.substr(0, cut)) + "...'";
}

std::string at_line(const std::string& name, std::size_t line) {
  return name + ":" + std::to_string(line) + ": ";
}

std::string fault_message(const ReadResult& r, std::size_t line,
                          const std::string& name, const LineReading& reading) {
  const std::string where = at_line(name, line) + column(r.column, reading);
  switch (r.status) {
    case ReadStatus::kNoColumn:
      return at_line(name, line) + "no " + column(r.column, reading) +
             ": the line has " + count(r.columns, "column");
    case ReadStatus::kNotANumber:
      if (r.field.empty()) return where + " is empty";
      return where + " is not a number: " + quoted(r.field);
    case ReadStatus::kNotADate:
      if (r.field.empty()) return where + " is empty";
      return where + " is not a date: " + quoted(r.field);
    case ReadStatus::kOutOfRange:
      return where + " is beyond the range of a double: " + quoted(r.field);
    // Names no column, since the count of the whole line is at fault.
    case ReadStatus::kOtherFields:
      return at_line(name, line) + "the line has " + count(r.columns, "field") +
             ", the data lines " + std::to_string(reading.fields) + "; " +
             kQuotedDecimalComma;
    case ReadStatus::kRead:
      break;
  }
  return where;
}

// `told`: how much of the file the dialect was told from, "" for all of it.
std::string no_data_message(const std::string& name, const DataOptions& o,
                            const Prefix& p, bool empty,
                            const std::string& told) {
  std::string message = name + ": no data line with numbers in ";
  // The same number and name for both axes mean one column, which is then named once instead of
  // twice.
  if (o.x.number == o.y.number && o.x.name == o.y.name) {
    message += chosen(o.x, "x and y");
  } else {
    message += chosen(o.x, "x") + " and " + chosen(o.y, "y");
  }
  if (!told.empty())
    return message + " in " + told + ", from which the dialect is told";
  // A first_line of 0 means that no line had any content to count; `empty` then parts a file
  // without lines from one with nothing but blank lines and comments.
  if (p.first_line != 0) {
    return message + "; the first line (line " + std::to_string(p.first_line) +
           ") has " + count(p.first_fields, "column");
  }
  return message + (empty ? "; the file is empty"
                          : "; the file holds only empty lines and comments");
}

// The note of `n` rows skipped for `why`, with the lines of the first few.
std::string skipped_note(const std::string& name, std::size_t n,
                         const std::vector<std::size_t>& lines,
                         const char* why) {
  std::string note = name + ": note: " + count(n, "row") + " " + why +
                     " skipped: " + (n == 1 ? "line " : "lines ");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) note += ", ";
    note += std::to_string(lines[i]);
  }
  // `n` counts all the rows and `lines` stops at kMissingLinesShown, so 7 rows give five line
  // numbers and then ", ...".
  if (n > lines.size()) note += ", ...";
  return note;
}

// Puts the file's own decimal mark into the number, so that 0.5 reads "0,5" in a message about a
// file with decimal commas.
std::string shown(double v, char mark) {
  std::string s = tool::format_shortest(v);
  if (mark == ',') std::replace(s.begin(), s.end(), '.', ',');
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

}  // namespace

Intake::Intake(const DataOptions& options, std::string name)
    : options_(options), name_(std::move(name)) {}

bool Intake::line(std::string_view line) {
  if (!error_.empty()) return false;
  // Measured before the byte order mark and the '\r' come off, so both count towards the limit. A
  // line of exactly kLongestLine bytes still passes.
  if (line.size() > kLongestLine) {
    error_ = at_line(name_, ++number_) + "the line is longer than " +
             std::to_string(kLongestLine) +
             " bytes, the most that a data line may have";
    refused_ = true;
    return false;
  }
  // The increment sits in the first operand so that it runs for each line: the first one sees 0,
  // and afterwards number_ is the line's number counted from 1, as take() and the messages use it.
  if (number_++ == 0 &&
      line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    line.remove_prefix(kByteOrderMark.size());
  }
  // Takes off the '\r' that a CRLF line end leaves, which would otherwise cling to the last field.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (decided_) return take(line, number_);
  return hold(line);
}

// Collects text until the dialect can be told: kDataPrefix bytes counted from the first line that
// looks like data, or kWholePrefix bytes in all while there is no such line. A long preamble
// therefore does not use up the share of the data.
bool Intake::hold(std::string_view line) {
  held_.append(line.data(), line.size());
  held_ += '\n';
  if (data_from_ == std::string::npos && !skipped_line(line) &&
      data_line(line)) {
    // The offset where this line begins, its '\n' taken off as well: "1 2" held after "a b\n"
    // makes 8 bytes, and 8 - 3 - 1 = 4.
    data_from_ = held_.size() - line.size() - 1;
  }
  const bool enough = data_from_ != std::string::npos
                          ? held_.size() - data_from_ >= kDataPrefix
                          : held_.size() >= kWholePrefix;
  return !enough || decide(false);
}

// Runs once, from hold() when enough is held or from finish() when the file ended first. decided_
// is set before anything can fail, so a failure does not lead to a second try.
bool Intake::decide(bool whole) {
  decided_ = true;
  std::string held;
  // `lines` below holds views into this local string, so it must stay alive and unchanged until
  // the replay at the end is done.
  held.swap(held_);
  std::vector<SourceLine> lines;
  for (std::size_t start = 0, number = 1; start < held.size(); ++number) {
    const std::size_t end = held.find('\n', start);
    lines.push_back(
        {number, std::string_view(held).substr(start, end - start)});
    start = end + 1;
  }
  const Prefix p =
      read_prefix(lines, options_.dialect, {options_.x, options_.y});
  if (p.status == PrefixStatus::kInDoubt) {
    error_ = name_ +
             ": cannot tell the separator and the decimal mark: " + p.doubt +
             "; --separator, --decimal-comma or --decimal-point says "
             "which";
    refused_ = true;
    return false;
  }
  // `told` stays empty when the whole file was seen, and the message then makes no mention of a
  // limit. Otherwise it names the stretch that was searched, by the same two limits as in hold().
  if (p.status == PrefixStatus::kNoData) {
    std::string told;
    if (!whole && data_from_ == std::string::npos) {
      told = "the first " + std::to_string(kWholePrefix) + " bytes";
    } else if (!whole) {
      // The lines from the first that some dialect reads as data.
      const std::size_t line =
          1 +
          static_cast<std::size_t>(std::count(
              held.begin(),
              held.begin() + static_cast<std::ptrdiff_t>(data_from_), '\n'));
      told = "the " + std::to_string(kDataPrefix) + " bytes from line " +
             std::to_string(line);
    }
    error_ = no_data_message(name_, options_, p, number_ == 0, told);
    // Data may follow where the dialect was not told from.
    refused_ = !whole;
    return false;
  }
  if (!take_header(p, lines)) return false;
  // Replays the held lines from the first data line on, under their own numbers. It has to follow
  // take_header(), which sets the reading_ that take() works with.
  for (const SourceLine& line : lines) {
    if (line.number >= p.first_data && !take(line.text, line.number))
      return false;
  }
  return true;
}

// Turns what was told from the first lines into reading_, the axis names and the notes. It fails,
// with error_ and refused_ set, when a chosen column cannot be found or a log axis would have to
// show dates.
bool Intake::take_header(const Prefix& p,
                         const std::vector<SourceLine>& lines) {
  // A note of what was told from the file, where it is not the plainest.
  const DialectRequest& given = options_.dialect;
  const bool odd_separator = !given.separator_given &&
                             p.dialect.separator != Separator::kComma &&
                             p.dialect.separator != Separator::kBlanks;
  const bool odd_mark = given.mark == 0 && p.dialect.mark == ',' && p.marked;
  // Semicolons are most often written with decimal commas, where a point
  // in "1.234" may stand for thousands: the note says which mark was read.
  const bool semicolon_points = given.mark == 0 &&
                                p.dialect.separator == Separator::kSemicolon &&
                                p.dialect.mark == '.' && p.marked;
  // semicolon_points is no reason for a note by itself: where the separator was told, a semicolon
  // already sets odd_separator, and where the separator was given, reading points goes
  // unmentioned.
  if (odd_separator || odd_mark) {
    const std::string words =
        given.separator_given
            ? "with decimal commas"
            : "as " + dialect_words(p.dialect, odd_mark || semicolon_points);
    notes_.push_back(name_ + ": note: read " + words);
  }
  const Header& h = p.header;
  if (p.metadata > 0) {
    // Metadata may lie between the header and the data too.
    bool below = false;
    for (const SourceLine& line : lines) {
      below = below || (line.number > h.line && line.number < p.first_data &&
                        h.line != 0 && !skipped_line(line.text));
    }
    const std::string header =
        "the header (line " + std::to_string(h.line) + ")";
    const std::string data =
        "the first data line (line " + std::to_string(p.first_data) + ")";
    notes_.push_back(name_ + ": note: " + count(p.metadata, "line") +
                     (h.line == 0 ? " above " + data
                      : below     ? " other than " + header + " above " + data
                                  : " above " + header) +
                     " skipped");
  }
  if (h.line != 0 && h.names.empty()) {
    notes_.push_back(name_ + ": note: the header (line " +
                     std::to_string(h.line) + ") has " +
                     count(h.fields, "name") + " for " +
                     count(p.fields, "column") + "; its names are not used");
  }
  // Index 0 is x and 1 is y. Column numbers start at 1, so 0 stands for a failed pick; x is tried
  // first, and its error is the one reported when both fail.
  std::size_t picked[2] = {0, 0};
  const ColumnChoice* choices[2] = {&options_.x, &options_.y};
  for (int k = 0; k < 2; ++k) {
    const ColumnPick pick = pick_column(*choices[k], h.names);
    if (pick.column != 0) {
      picked[k] = pick.column;
      continue;
    }
    // The names were dropped because their count does not fit the columns, so the error gives both
    // counts instead of the plain pick error.
    if (h.line != 0 && h.names.empty()) {
      error_ = at_line(name_, h.line) + "no column is named '" +
               choices[k]->name + "': the header has " +
               count(h.fields, "name") + " for " + count(p.fields, "column");
    } else {
      error_ = name_ + ": " + pick.error;
    }
    refused_ = true;
    return false;
  }
  // Must be set before the calls of column() below, which take the axis label from it.
  reading_ = LineReading{p.dialect, picked[0], picked[1], options_.x_date,
                         options_.strict};
  // Kept for comma-separated files alone, where an unquoted decimal comma adds a field: "0,5,7"
  // splits into 3 fields where the data lines have 2. fault_message() prints this count beside
  // that of the line.
  if (p.dialect.separator == Separator::kComma) reading_.fields = p.fields;
  if (!h.names.empty()) {
    // A column may be chosen by a number beyond the names; its axis name then stays empty.
    if (picked[0] <= h.names.size()) x_name_ = h.names[picked[0] - 1];
    if (picked[1] <= h.names.size()) y_name_ = h.names[picked[1] - 1];
  }
  // Without --x-date, the x field of the first data line decides for the whole file. Later lines
  // are then read as dates too, and one that is not a date becomes a fault.
  if (!reading_.x_date) {
    std::vector<std::string_view> fields;
    for (const SourceLine& line : lines) {
      if (line.number != p.first_data) continue;
      split_fields(line.text, p.dialect, fields);
      if (picked[0] <= fields.size() && dash_date(fields[picked[0] - 1])) {
        reading_.x_date = true;
        notes_.push_back(name_ + ": note: " + column(picked[0], reading_) +
                         " holds ISO 8601 dates, read as decimal years");
      }
    }
  }
  // Tested after the dates are told, so it catches dates found in the data as well as those asked
  // for with --x-date.
  if (reading_.x_date && options_.plotting.xlog) {
    error_ = name_ + ": --xlog cannot draw " + column(picked[0], reading_) +
             ", which holds dates: a date axis is linear in time";
    refused_ = true;
    return false;
  }
  // Starts true so that take() can clear it at the first x that is not such a date; from then on
  // it stays false. Where x is already read as dates the hint has no use.
  eight_digits_ = !reading_.x_date;
  return true;
}

// `number` is passed in because number_ already stands at the last held line while decide()
// replays the earlier ones.
bool Intake::take(std::string_view line, std::size_t number) {
  if (!error_.empty()) return false;
  double x = 0.0, y = 0.0;
  ReadResult fault;
  switch (read_data_line(line, reading_, fields_, x, y, fault)) {
    case LineKind::kSkipped:
      return true;
    case LineKind::kFault:
      error_ = fault_message(fault, number, name_, reading_);
      return false;
    case LineKind::kMissing:
      // The count before the increment is compared, so the first five numbers are kept. Such a row
      // returns here and takes no part in the order check.
      if (missing_++ < kMissingLinesShown) missing_lines_.push_back(number);
      return true;
    case LineKind::kPoint:
      if (eight_digits_) {
        eight_digits_ = eight_digit_date(fields_[reading_.x - 1]);
      }
      return point(line, number, x, y);
  }
  return true;
}

// Checks the order of x on each row with both values, including rows that plot() will leave out. A
// break is recorded and the result is still true, so that a fault in a later line can be found and
// take precedence in fault().
bool Intake::point(std::string_view line, std::size_t number, double x,
                   double y) {
  const bool comma = reading_.dialect.mark == '.' && comma_between_digits(line);
  if (order_error_.empty() && !order_.take(x)) {
    const double last = last_x_;
    // For x of 1, 3, 2 the last value is 3 and the new one 2, so the message reads "falls from 3
    // to 2 after rising".
    const bool rises = last < x;
    const char mark = reading_.dialect.mark;
    order_error_ = name_ + ": lines " + std::to_string(last_point_line_) +
                   " and " + std::to_string(number) + ": x ";
    if (order_.order() == XOrder::kRepeated) {
      order_error_ += "is " + shown(x, mark) + " on both";
    } else {
      order_error_ += std::string(rises ? "rises" : "falls") + " from " +
                      shown(last, mark) + " to " + shown(x, mark) +
                      (rises ? " after falling" : " after rising");
    }
    order_error_ += "; x must be strictly ascending or strictly descending";
    // Either of the two lines may hold the misread number, so a comma in one is enough. This is
    // only a hint added to an error that already stands, since "1,2" with a plain separator
    // matches too.
    if ((comma || last_comma_) &&
        reading_.dialect.separator == Separator::kComma) {
      order_error_ += "; " + std::string(kQuotedDecimalComma);
    } else if (comma || last_comma_) {
      order_error_ +=
          "; if ',' is the decimal mark in these lines, use --decimal-comma";
    }
  }
  // Line numbers start at 1, so 0 means that no row with both values has come yet; fault() relies
  // on this.
  if (first_point_line_ == 0) first_point_line_ = number;
  last_point_line_ = number;
  last_x_ = x;
  last_comma_ = comma;
  // Once the order is broken the points are of no more use.
  if (!order_error_.empty()) return true;
  return plot(number, x, y);
}

// Decides what becomes of a row whose x is in order. Rows outside the range are dropped and
// counted even with --strict, which turns only values at or below 0 on a log axis into an error.
bool Intake::plot(std::size_t number, double x, double y) {
  const PlotFate fate = plot_row(options_.plotting, x, y);
  if (fate == PlotFate::kOutside) {
    ++outside_;
    return true;
  }
  if (fate != PlotFate::kPlotted) {
    const std::size_t c =
        fate == PlotFate::kXAtOrBelowZero ? reading_.x : reading_.y;
    if (options_.strict) {
      // Quotes the field as the file has it; fields_ still holds the split of this very line.
      error_ = at_line(name_, number) + column(c, reading_) + " is " +
               quoted(fields_[c - 1]) +
               ", at or below 0, which a log axis cannot show (--strict)";
      return false;
    }
    if (unplotted_++ < kMissingLinesShown) unplotted_lines_.push_back(number);
    return true;
  }
  x_.push_back(x);
  y_.push_back(y);
  return true;
}

// Picks the one error to report, by rank: a fault in a line, no complete row, too few rows, a
// broken order, too many points. reading_ may be used once error_ is empty, since decide() has
// then succeeded.
std::string Intake::fault() const {
  if (!error_.empty()) return error_;
  if (first_point_line_ == 0) {
    return name_ + ": no data line with numbers in " +
           (reading_.x == reading_.y ? column(reading_.x, reading_)
                                     : column(reading_.x, reading_) + " and " +
                                           column(reading_.y, reading_)) +
           "; every data line misses a value";
  }
  // The order is asked about because point() stores nothing after a break: x of 1 and 1 leaves one
  // stored row although two were read, and a message about too few rows would mislead.
  if (x_.size() < 2 && order_error_.empty() && unplotted_ + outside_ > 0) {
    return name_ + ": fewer than 2 rows to draw within the figure's range " +
           "and axes";
  }
  if (x_.size() < 2 && order_error_.empty()) {
    return at_line(name_, first_point_line_) +
           "only one data line; a point file needs at least 2 points";
  }
  if (!order_error_.empty()) return order_error_;
  const std::size_t n = x_.size();
  // The limit stands as an error only when nothing else reduces the points; with --max or
  // --smooth, finish() thins them.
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
  // The stored rows are given up once copied, which is why finish() takes their count before it
  // calls this.
  x_.clear();
  y_.clear();
  if (descending) {
    std::reverse(xs.begin(), xs.end());
    std::reverse(ys.begin(), ys.end());
  }
  d.smoother = std::make_shared<Smoother>(std::move(xs), std::move(ys));
  for (std::size_t i : kept) {
    // Row i in file order is row n - 1 - i in ascending order. With n = 5, the kept rows 0, 1, 4
    // become 4, 3, 0, and the reversal below makes them 0, 3, 4.
    d.point_rows.push_back(descending ? n - 1 - i : i);
  }
  if (descending) std::reverse(d.point_rows.begin(), d.point_rows.end());
  // Gets its input through `d`, so the smoother and point_rows have to be in place first.
  const SmoothStatus status = smooth_points(d, options_.lambda);
  if (status != SmoothStatus::kFitted) {
    d.error = name_ + ": " + smoothing_failure(status);
    d.smoother.reset();
    return false;
  }
  return true;
}

// `n` is the number of rows fitted, not of points kept. The lambda shown is the one in `d`; an
// option that is not above 0 means it was chosen from the data.
std::string Intake::smoothing_note(std::size_t n, const DataSet& d) const {
  return name_ + ": note: smoothed " + count(n, "row") + " with lambda " +
         tool::format_significant(d.lambda, 4) +
         (options_.lambda > 0.0 ? ""
                                : " (chosen by generalised cross-validation)") +
         "; residuals: RMS " + tool::format_significant(d.rms, 4) +
         ", largest " + tool::format_significant(d.largest, 4);
}

DataSet Intake::finish() {
  // A line refused before the dialect was told stands: the lines held
  // before it would only say that no data line came.
  if (!decided_ && error_.empty()) decide(true);
  DataSet d;
  d.x_name = x_name_;
  d.y_name = y_name_;
  d.x_dates = reading_.x_date;
  d.rows = x_.size();
  d.error = fault();
  d.refused = refused_;
  // An error returns without the notes, which are added further down.
  if (!d.error.empty()) return d;

  const std::size_t n = x_.size();
  const bool descending = order_.order() == XOrder::kDescending;
  // Without --max the cap is nmax. fault() has already turned away longer data that is not
  // smoothed, so this default thins only with --smooth.
  const std::vector<std::size_t> kept =
      thinned(n, options_.max == 0 ? nmax : options_.max);
  if (options_.smooth) {
    if (!take_smoothed(kept, descending, d)) return d;
  } else {
    for (std::size_t i : kept) {
      d.x.push_back(x_[i]);
      d.y.push_back(y_[i]);
    }
    // The rows were picked in file order; turning both columns round together keeps each y with
    // its x.
    if (descending) {
      std::reverse(d.x.begin(), d.x.end());
      std::reverse(d.y.begin(), d.y.end());
    }
  }
  // The notes on how the file was read come first, and those on rows left out or rearranged
  // follow.
  d.notes = notes_;
  if (eight_digits_ && n > 0) {
    d.notes.push_back(name_ + ": note: " + column(reading_.x, reading_) +
                      " holds eight-digit numbers that are all dates "
                      "YYYYMMDD: read as numbers; --x-date reads them as "
                      "dates");
  }
  if (missing_ > 0) {
    d.notes.push_back(skipped_note(name_, missing_, missing_lines_,
                                   "with a missing value (empty, NA or NaN)"));
  }
  if (unplotted_ > 0) {
    d.notes.push_back(skipped_note(name_, unplotted_, unplotted_lines_,
                                   "at or below 0 on the log axis"));
  }
  if (outside_ > 0) {
    d.notes.push_back(name_ + ": note: " + count(outside_, "row") +
                      " outside --xmin..--xmax dropped");
  }
  if (descending) {
    d.notes.push_back(name_ +
                      ": note: x descends; the points are written in ascending "
                      "order");
  }
  if (d.smoothed) d.notes.push_back(smoothing_note(n, d));
  // Reached only without an error; the early returns above, a failed smoothing among them, skip
  // it.
  d.done = true;
  return d;
}

}  // namespace datafile
