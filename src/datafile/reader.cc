#include "datafile/reader.h"

#include <charconv>
#include <system_error>

#include "datafile/date.h"
#include "datafile/number.h"
#include "textio/chars.h"

namespace datafile {
namespace {

// The short way of a line whose fields are plain up to the chosen columns:
// each chosen one a number that the standard conversion reads where it
// stands (a digit or the point first, after a minus, and the mark a point),
// which finds its end too; the others up to them without quotes and,
// between blanks, no date that a time may follow. The values are those that
// plain_decimal gives the fields. False where the line is not so, for the
// general way to read it.
bool standard_point(std::string_view line, const LineReading& reading,
                    std::vector<std::string_view>& fields, double& x,
                    double& y) {
  if (reading.dialect.mark != '.' || reading.x_date) return false;
  fields.clear();
  const bool blanks = reading.dialect.separator == Separator::kBlanks;
  const char separator = reading.dialect.separator == Separator::kComma ? ','
                         : reading.dialect.separator == Separator::kSemicolon
                             ? ';'
                             : '\t';
  auto pad = [blanks, separator](char c) {
    return c == ' ' || (c == '\t' && (blanks || separator != '\t'));
  };
  const char* p = line.data();
  const char* const end = p + line.size();
  const std::size_t last = reading.x > reading.y ? reading.x : reading.y;
  for (std::size_t column = 1; column <= last; ++column) {
    while (p < end && pad(*p)) ++p;
    if (p == end) return false;
    const char* const start = p;
    if (column == reading.x || column == reading.y) {
      const char* const first = *p == '-' ? p + 1 : p;
      if (first == end || !(textio::is_digit(*first) || *first == '.'))
        return false;
      double value = 0.0;
      const std::from_chars_result r = std::from_chars(p, end, value);
      if (r.ec != std::errc()) return false;
      p = r.ptr;
      if (column == reading.x) x = value;
      if (column == reading.y) y = value;
    } else {
      if (*p == '"') return false;
      while (p < end && !(blanks ? pad(*p) : *p == separator)) ++p;
      if (blanks && p - start == 10 && start[4] == '-') return false;
    }
    const char* stop = p;
    while (stop > start && pad(stop[-1])) --stop;
    fields.emplace_back(start, static_cast<std::size_t>(stop - start));
    if (blanks) {
      if (p < end && !pad(*p)) return false;
      continue;
    }
    while (p < end && pad(*p)) ++p;
    if (p == end) continue;
    if (*p != separator) return false;
    ++p;
  }
  return true;
}

}  // namespace

LineKind read_line(std::string_view line, const LineReading& reading,
                   std::vector<std::string_view>& fields, double& x, double& y,
                   ReadResult& fault) {
  if (skipped_line(line)) {
    fields.clear();
    return LineKind::kSkipped;
  }
  if (standard_point(line, reading, fields, x, y)) return LineKind::kPoint;
  split_fields(line, reading.dialect, fields);
  const std::size_t chosen[2] = {reading.x, reading.y};
  double* values[2] = {&x, &y};
  // A missing column or a non-number is a fault whichever column it is in;
  // a number out of range only in a line that is data otherwise, and a
  // missing value skips only such a line.
  fault = ReadResult{ReadStatus::kRead, 0, {}, fields.size()};
  ReadResult range = fault;
  bool missing = false;
  for (int k = 0; k < 2; ++k) {
    const std::size_t column = chosen[k];
    fault.column = column;
    fault.field = {};
    if (column > fields.size()) {
      fault.status = ReadStatus::kNoColumn;
      return LineKind::kFault;
    }
    fault.field = fields[column - 1];
    if (!reading.strict && missing_value(fault.field)) {
      missing = true;
      continue;
    }
    if (reading.x_date && column == reading.x) {
      if (!decimal_year(fault.field, *values[k])) {
        fault.status = ReadStatus::kNotADate;
        return LineKind::kFault;
      }
      continue;
    }
    switch (plain_decimal(fault.field, reading.dialect.mark, *values[k])) {
      case NumberStatus::kNumber:
        break;
      case NumberStatus::kNotANumber:
        fault.status = ReadStatus::kNotANumber;
        return LineKind::kFault;
      case NumberStatus::kOutOfRange:
        if (range.status == ReadStatus::kRead) {
          range.status = ReadStatus::kOutOfRange;
          range.column = fault.column;
          range.field = fault.field;
        }
        break;
    }
  }
  fault = range;
  if (fault.status != ReadStatus::kRead) return LineKind::kFault;
  return missing ? LineKind::kMissing : LineKind::kPoint;
}

}  // namespace datafile
