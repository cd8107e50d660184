#include "datafile/reader.h"

#include "datafile/fields.h"
#include "datafile/number.h"

namespace datafile {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

ReadResult read_data(std::string_view text, const Columns& columns,
                     Points& points) {
  points = Points{};
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  const char mark = columns.decimal_comma ? ',' : '.';
  const int chosen[2] = {columns.x, columns.y};
  ReadResult first{ReadStatus::kNoData, 0, 0, {}, 0};
  std::vector<std::string_view> fields;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (skipped_line(line)) continue;

    split_fields(line, columns.decimal_comma, fields);
    if (first.line == 0) {
      first.line = number;
      first.columns = fields.size();
    }
    // A missing column or a non-number makes the line a header (or a fault
    // after the data began), whichever column it is in; a number out of
    // range is a fault only in a line that is data otherwise.
    ReadResult fault{ReadStatus::kRead, number, 0, {}, fields.size()};
    ReadResult range{ReadStatus::kRead, number, 0, {}, fields.size()};
    double values[2] = {0.0, 0.0};
    for (int k = 0; k < 2 && fault.status == ReadStatus::kRead; ++k) {
      const std::size_t column = static_cast<std::size_t>(chosen[k]);
      fault.column = chosen[k];
      if (column > fields.size()) {
        fault.status = ReadStatus::kNoColumn;
        fault.field = {};
        break;
      }
      fault.field = fields[column - 1];
      switch (plain_decimal(fault.field, mark, values[k])) {
        case NumberStatus::kNumber:
          break;
        case NumberStatus::kNotANumber:
          fault.status = ReadStatus::kNotANumber;
          break;
        case NumberStatus::kOutOfRange:
          if (range.status == ReadStatus::kRead) {
            range.status = ReadStatus::kOutOfRange;
            range.column = fault.column;
            range.field = fault.field;
          }
          break;
      }
    }
    if (fault.status == ReadStatus::kRead) fault = range;
    if (fault.status == ReadStatus::kRead) {
      points.x.push_back(values[0]);
      points.y.push_back(values[1]);
      points.line.push_back(number);
    } else if (fault.status == ReadStatus::kOutOfRange || !points.x.empty()) {
      return fault;
    }
  }
  if (points.x.empty()) return first;
  return ReadResult{ReadStatus::kRead, 0, 0, {}, 0};
}

}  // namespace datafile
