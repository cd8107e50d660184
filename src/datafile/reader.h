// The points of a data file: two chosen columns of its data lines.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace datafile {

struct Columns {
  int x = 1;  // columns counted from 1
  int y = 2;
  bool decimal_comma = false;  // ',' is the decimal mark, not a separator
  bool x_date = false;         // x is an ISO 8601 date or date and time
  bool strict = false;         // a missing value is a fault, not skipped
};

struct Points {
  std::vector<double> x, y;
  std::vector<std::size_t> line;  // the line of each point, counted from 1
};

enum class ReadStatus {
  kRead,
  kNoColumn,
  kNotANumber,
  kNotADate,
  kOutOfRange,
  kNoData
};

struct ReadResult {
  ReadStatus status;
  std::size_t line;        // the line at fault; for kNoData the first line
                           // that is not skipped, or 0 when there is none
  int column;              // the chosen column at fault
  std::string_view field;  // its text (kNotANumber, kNotADate, kOutOfRange)
  std::size_t columns;     // how many columns `line` has
};

enum class LineKind { kSkipped, kHeader, kPoint, kMissing, kFault };

/// What one line (without its line end) of a data file holds: nothing
/// (skipped_line), a header (a chosen column lacking or not a number, before
/// any data line), a point (`x`, `y`), a missing value (a chosen field empty,
/// NA, NaN or nan, unless `columns.strict`), or a fault: such a header after
/// the data began, or a number beyond the range of a double anywhere. For a
/// fault, `fault` says where; `fields` holds the line's fields.
LineKind read_line(std::string_view line, const Columns& columns,
                   bool data_began, std::vector<std::string_view>& fields,
                   double& x, double& y, ReadResult& fault);

/// Reads the points of `text` in file order: lines end with a line feed (a
/// carriage return before it belongs to the line end), a byte order mark
/// before the first is dropped, and each line is taken as read_line says,
/// missing values skipped. Fails at the first fault, or when there is no
/// data line; `points` then holds the points before the fault.
ReadResult read_data(std::string_view text, const Columns& columns,
                     Points& points);

}  // namespace datafile
