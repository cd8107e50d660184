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
};

struct Points {
  std::vector<double> x, y;
  std::vector<std::size_t> line;  // the line of each point, counted from 1
};

enum class ReadStatus { kRead, kNoColumn, kNotANumber, kOutOfRange, kNoData };

struct ReadResult {
  ReadStatus status;
  std::size_t line;        // the line at fault; for kNoData the first line
                           // that is not skipped, or 0 when there is none
  int column;              // the chosen column at fault
  std::string_view field;  // its text (kNotANumber, kOutOfRange)
  std::size_t columns;     // how many columns `line` has
};

/// Reads the points of `text` in file order: lines end with a line feed (a
/// carriage return before it belongs to the line end), skipped lines (see
/// skipped_line) are passed over, and so is every line before the first data
/// line that lacks a chosen column or holds a non-number in one (a header).
/// Fails at such a line after the first data line, at a number beyond the
/// range of a double, or when there is no data line; `points` then holds the
/// points before the fault.
ReadResult read_data(std::string_view text, const Columns& columns,
                     Points& points);

}  // namespace datafile
