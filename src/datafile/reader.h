// The points of a data file's data lines, once its dialect and its columns
// are known.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "datafile/fields.h"

namespace datafile {

struct LineReading {
  Dialect dialect;
  std::size_t x = 1;  // the columns, counted from 1
  std::size_t y = 2;
  bool x_date = false;  // x is an ISO 8601 date or date and time
  bool strict = false;  // a missing value is a fault, not skipped
  // The fields that every data line has, empty ones after them aside; 0 for
  // any number: with commas as the separator, where a decimal comma left
  // unquoted splits a number in two and shifts the columns after it.
  std::size_t fields = 0;
};

enum class ReadStatus {
  kRead,
  kNoColumn,
  kNotANumber,
  kNotADate,
  kOutOfRange,
  kOtherFields,
};

struct ReadResult {
  ReadStatus status = ReadStatus::kRead;
  std::size_t column = 0;   // the chosen column at fault
  std::string_view field;   // its text (kNotANumber, kNotADate, kOutOfRange)
  std::size_t columns = 0;  // how many columns the line has
};

enum class LineKind { kSkipped, kPoint, kMissing, kFault };

/// What one data line (without its line end) holds: nothing (skipped_line),
/// a point (`x`, `y`), a missing value (a chosen field empty, NA, NaN or
/// nan, unless `reading.strict`), or a fault, which `fault` tells: a chosen
/// column lacking or not a number, a number beyond the range of a double,
/// or a line of chosen numbers with other than `reading.fields` fields (of
/// more, some not empty).
/// `fields` holds the line's fields, of a point at least up to the chosen
/// columns.
///   "1;2,5" semicolons, decimal commas -> point (1, 2.5)
///   "1 NA" -> missing;  "1" -> fault kNoColumn, column 2, columns 1
///   "2,5,5" commas, 2 fields -> fault kOtherFields, columns 3;  "2,5,,"
///   -> point (2, 5)
LineKind read_data_line(std::string_view line, const LineReading& reading,
                        std::vector<std::string_view>& fields, double& x,
                        double& y, ReadResult& fault);

}  // namespace datafile
