#include "datafile/reader.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "datafile/date.h"
#include "datafile/number.h"
#include "textio/bytes.h"
#include "textio/chars.h"
#include "textio/digit_words.h"

namespace datafile {
namespace {

// Every integer up to 2^53 and every power of ten up to 10^22 is exact as a
// double, so that their quotient, rounded once, is the nearest double.
constexpr std::uint64_t kExactInteger = std::uint64_t{1} << 53;
constexpr std::size_t kExactPower = 22;
constexpr double kExactPowerOfTen[kExactPower + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

// A number at `p` of at most 15 digits with one point among them and no
// exponent, as most data files write their numbers, an exact double:
// where it ends, or null for any other text, which the standard conversion
// reads.
const char* exact_short_number(const char* p, const char* end, double& value) {
  constexpr std::size_t kMostDigits = 15;
  const bool minus = *p == '-';
  if (minus) ++p;
  // No more digits are taken than may count, so that a longer number costs
  // little before the standard conversion reads it.
  const char* const start = p;
  const char* stop = end - p > 16 ? p + 16 : end;
  std::uint64_t digits = 0;
  while (p < stop && textio::is_digit(*p))
    digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
  const std::size_t whole = static_cast<std::size_t>(p - start);
  std::size_t fraction = 0;
  if (p < stop && *p == '.') {
    const char* const point = ++p;
    while (p < stop && textio::is_digit(*p))
      digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
    fraction = static_cast<std::size_t>(p - point);
  }
  if (whole + fraction == 0 || whole + fraction > kMostDigits ||
      digits > kExactInteger ||
      (p < end &&
       (textio::is_digit(*p) || *p == '.' || *p == 'e' || *p == 'E')))
    return nullptr;
  const double v = static_cast<double>(digits) / kExactPowerOfTen[fraction];
  value = minus ? -v : v;
  return p;
}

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
      // Eight digits in a row after the first eight characters make a
      // number too long for the short number: the standard conversion at
      // once.
      const bool long_number =
          end - p >= 16 && textio::digit_words::leading_digits(
                               textio::bytes::load_word(p + 8)) == 8;
      const char* q = long_number ? nullptr : exact_short_number(p, end, value);
      if (q != nullptr) {
        p = q;
      } else {
        const std::from_chars_result r = std::from_chars(p, end, value);
        if (r.ec != std::errc()) return false;
        p = r.ptr;
      }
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
    if (column == last && reading.fields != 0) {
      if (blanks) return false;
      // The fields after the chosen ones, told by their separators; a
      // quote among them is left to the general way.
      std::size_t count = last;
      for (const char* q = p; q < end; ++q) {
        if (*q == '"') return false;
        if (*q == separator) ++count;
      }
      if (count != reading.fields) return false;
    }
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

LineKind read_data_line(std::string_view line, const LineReading& reading,
                        std::vector<std::string_view>& fields, double& x,
                        double& y, ReadResult& fault) {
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
  // Empty fields after the data's, of separators at the line's end, split
  // no number.
  bool other_fields = reading.fields != 0 && fields.size() < reading.fields;
  for (std::size_t k = reading.fields; reading.fields != 0 && k < fields.size();
       ++k)
    other_fields = other_fields || !fields[k].empty();
  if (other_fields) {
    fault.status = ReadStatus::kOtherFields;
    fault.column = 0;
    fault.field = {};
    return LineKind::kFault;
  }
  return missing ? LineKind::kMissing : LineKind::kPoint;
}

}  // namespace datafile
