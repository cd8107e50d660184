#include "datafile/reader.h"

#include "datafile/date.h"
#include "datafile/number.h"

namespace datafile {

LineKind read_line(std::string_view line, const LineReading& reading,
                   std::vector<std::string_view>& fields, double& x, double& y,
                   ReadResult& fault) {
  if (skipped_line(line)) {
    fields.clear();
    return LineKind::kSkipped;
  }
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
