/*
 * Splits text into lines and lines into fields, and reads an x and a y from the two chosen
 * columns. read_line judges one line, told only whether data has begun; read_data runs it over a
 * whole text, gathers the points with their line numbers and stops at the first fault. Fields are
 * views into the line, so the text must outlive them and the field named in a fault.
 */
#include "datafile/reader.h"

#include "datafile/date.h"
#include "datafile/fields.h"
#include "datafile/number.h"

namespace datafile {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool missing_value(std::string_view field) {
  return field.empty() || field == "NA" || field == "NaN" || field == "nan";
}

// A date and a time that one blank split into two fields become one again.
void join_dates_and_times(std::vector<std::string_view>& fields) {
  std::size_t out = 0;
  // The list is packed in place: out never passes i, so no field is overwritten before it is read.
  for (std::size_t i = 0; i < fields.size(); ++i, ++out) {
    fields[out] = fields[i];
    if (i + 1 == fields.size() || !date_then_time(fields[i], fields[i + 1]))
      continue;
    // Both fields are views into one line, so a view from the start of the first to the end of the
    // second takes in the blank without a copy.
    const char* begin = fields[i].data();
    const char* gap = begin + fields[i].size();
    const char* end = fields[i + 1].data() + fields[i + 1].size();
    // Only a single blank joins. The address test comes first, so gap is read only when a field
    // starts right after it.
    if (fields[i + 1].data() != gap + 1 || *gap != ' ') continue;
    fields[out] =
        std::string_view(begin, static_cast<std::size_t>(end - begin));
    ++i;
  }
  fields.resize(out);
}

}  // namespace

LineKind read_line(std::string_view line, const Columns& columns,
                   bool data_began, std::vector<std::string_view>& fields,
                   double& x, double& y, ReadResult& fault) {
  fields.clear();
  if (skipped_line(line)) return LineKind::kSkipped;
  split_fields(line, columns.decimal_comma, fields);
  if (columns.x_date) join_dates_and_times(fields);
  const char mark = columns.decimal_comma ? ',' : '.';
  const int chosen[2] = {columns.x, columns.y};
  double* values[2] = {&x, &y};
  // A missing column or a non-number makes the line a header (or a fault
  // after the data began), whichever column it is in; a number out of range
  // is a fault only in a line that is data otherwise, and a missing value
  // skips only such a line.
  fault = ReadResult{ReadStatus::kRead, 0, 0, {}, fields.size()};
  // A number out of range waits here while the other column is checked: with columns 1 and 2,
  // "1e400 abc" before the data is still a header, but "1e400 5" is a fault even there.
  ReadResult range = fault;
  bool missing = false;
  for (int k = 0; k < 2 && fault.status == ReadStatus::kRead; ++k) {
    const std::size_t column = static_cast<std::size_t>(chosen[k]);
    fault.column = chosen[k];
    if (column > fields.size()) {
      fault.status = ReadStatus::kNoColumn;
      fault.field = {};
      break;
    }
    fault.field = fields[column - 1];
    // In strict mode a missing y goes on to plain_decimal, which takes none of these texts, and so
    // counts as not a number.
    if (!columns.strict && missing_value(fault.field)) {
      missing = true;
      continue;
    }
    // The column decides, not k, so -x and -y on the same column both read it as a date.
    if (columns.x_date && chosen[k] == columns.x) {
      if (!decimal_year(fault.field, *values[k]))
        fault.status = ReadStatus::kNotADate;
      continue;
    }
    switch (plain_decimal(fault.field, mark, *values[k])) {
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
  if (fault.status != ReadStatus::kRead) {
    return data_began ? LineKind::kFault : LineKind::kHeader;
  }
  fault = range;
  if (fault.status != ReadStatus::kRead) return LineKind::kFault;
  return missing ? LineKind::kMissing : LineKind::kPoint;
}

ReadResult read_data(std::string_view text, const Columns& columns,
                     Points& points) {
  points = Points{};
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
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
    double x = 0.0, y = 0.0;
    ReadResult fault;
    const LineKind kind =
        read_line(line, columns, !points.x.empty(), fields, x, y, fault);
    if (kind == LineKind::kSkipped) continue;
    // Lines count from 1, so 0 means that none has been noted yet; a text without points is
    // reported with this line and its columns.
    if (first.line == 0) {
      first.line = number;
      first.columns = fields.size();
    }
    if (kind == LineKind::kFault) {
      fault.line = number;
      return fault;
    }
    if (kind == LineKind::kPoint) {
      points.x.push_back(x);
      points.y.push_back(y);
      points.line.push_back(number);
    }
  }
  if (points.x.empty()) return first;
  return ReadResult{ReadStatus::kRead, 0, 0, {}, 0};
}

}  // namespace datafile
