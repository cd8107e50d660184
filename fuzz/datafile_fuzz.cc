// The data file reader of zarn-points and its point file, on arbitrary
// text.
//
// Input: one byte of the dialect (bit 0: a table of the bytes' making, see
// below; bits 1-2: the mark given, none, '.' or ','; bit 3: a separator
// given, bits 4-5 which), one byte of settings (bits 1-2: the x column less
// 1; bits 3-4: the y column less 1; bit 5: x as dates; bit 6: missing values
// are errors; bit 7: smoothed), two bytes of --max (taken modulo 2002; below
// 2 means none), then the data file's text. A run must end in a point file
// or in one message of one line that names the file; a point file must hold
// 2 to 2001 points of the data file with x strictly ascending, the first and
// the last of them included, all of them when they fit, and zarn's own
// intake must read it back to the same doubles. Smoothed, any number of rows
// may give at most 2001 points, whose x's are the data's and whose y's are
// finite. Every field of the first lines is also checked against a model of
// the number syntax and the standard conversion.
//
// With bit 0 of the first byte, the rest of the bytes choose a table in a
// dialect, with metadata, names, quotes and number forms
// (testing_support::random_data_table), which must be read to exactly the
// values and names written into it, or refused.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data_table.h"
#include "datafile/date.h"
#include "datafile/dialect.h"
#include "datafile/fields.h"
#include "datafile/load.h"
#include "datafile/number.h"
#include "datafile/order.h"
#include "datafile/point_file.h"
#include "datafile/reader.h"
#include "dialogue/points.h"
#include "harness.h"
#include "textio/units.h"
#include "tool/format_number.h"

namespace {

using Pair = std::pair<std::uint64_t, std::uint64_t>;

std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

struct Points {
  std::vector<double> x, y;
};

std::string shown(const Points& p, std::size_t i) {
  return tool::format_shortest(p.x[i]) + " " + tool::format_shortest(p.y[i]);
}

// The lines of `text`, numbered from 1, as the reader takes them.
std::vector<datafile::SourceLine> lines_of(std::string_view text) {
  std::vector<datafile::SourceLine> lines;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  for (std::size_t start = 0, number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({number, line});
    start = end + 1;
  }
  return lines;
}

// The points of a data file that the whole of fits in the first lines that
// the dialect is told from: each line from the first data line on, read as
// the dialect and the header say.
Points points_of(std::string_view text, const datafile::DataOptions& o) {
  const std::vector<datafile::SourceLine> lines = lines_of(text);
  const datafile::Prefix p =
      datafile::read_prefix(lines, o.dialect, {o.x, o.y});
  Points points;
  if (p.status != datafile::PrefixStatus::kRead) return points;
  datafile::LineReading reading{
      p.dialect, datafile::pick_column(o.x, p.header.names).column,
      datafile::pick_column(o.y, p.header.names).column, o.x_date, o.strict};
  std::vector<std::string_view> fields;
  for (const datafile::SourceLine& line : lines) {
    if (line.number < p.first_data) continue;
    if (line.number == p.first_data && !reading.x_date) {
      datafile::split_fields(line.text, p.dialect, fields);
      reading.x_date = reading.x <= fields.size() &&
                       datafile::dash_date(fields[reading.x - 1]);
    }
    double x = 0, y = 0;
    datafile::ReadResult fault;
    const datafile::LineKind kind =
        datafile::read_data_line(line.text, reading, fields, x, y, fault);
    if (kind == datafile::LineKind::kFault) break;
    if (kind != datafile::LineKind::kPoint) continue;
    points.x.push_back(x);
    points.y.push_back(y);
  }
  return points;
}

// The number syntax written once more, as a pattern, and the standard
// conversion of the same text with '.' as the mark.
void check_field(std::string_view field, char mark) {
  static const std::regex point(
      R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
  static const std::regex comma(
      R"([+-]?([0-9]+,?[0-9]*|,[0-9]+)([eE][+-]?[0-9]+)?)");
  std::string text(field);
  const bool number = std::regex_match(text, mark == ',' ? comma : point);
  const double untouched = 0x1.5p-3;
  double value = untouched;
  const datafile::NumberStatus status =
      datafile::plain_decimal(field, mark, value);
  if (!number) {
    if (status != datafile::NumberStatus::kNotANumber ||
        bits(value) != bits(untouched)) {
      fuzz::mismatch("a number where the syntax has none", "not a number",
                     text);
    }
    return;
  }
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  const double reference = std::strtod(text.c_str(), nullptr);
  const bool overflow = reference - reference != 0.0;
  if (overflow ? status != datafile::NumberStatus::kOutOfRange ||
                     bits(value) != bits(untouched)
               : status != datafile::NumberStatus::kNumber ||
                     bits(value) != bits(reference)) {
    fuzz::mismatch("the value of a number",
                   tool::format_shortest(reference) + " of " + text,
                   status == datafile::NumberStatus::kNumber
                       ? tool::format_shortest(value)
                       : "no value");
  }
}

void check_fields(std::string_view text, const datafile::Dialect& dialect) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (int line = 0; line < 4 && start < text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    datafile::split_fields(text.substr(start, end - start), dialect, fields);
    for (std::string_view f : fields) {
      // The pattern matcher recurses once a character: short fields only.
      if (f.size() <= 64) check_field(f, dialect.mark);
    }
    start = end + 1;
  }
}

// A table of the bytes' making, read back.
void check_table(fuzz::Bytes& bytes) {
  const testing_support::DataTable table = testing_support::random_data_table(
      [&bytes](std::size_t n) { return std::size_t{bytes.u32()} % n; });
  const datafile::DataSet d = datafile::data_from_text(table.text, "d", {});
  const std::string wrong = testing_support::misread(table, d);
  if (!wrong.empty()) fuzz::mismatch(wrong, table.dialect, table.text);
}

// The point file as zarn reads it, on unit 1.
void read_as_zarn(const std::string& file, std::vector<double>& x,
                  std::vector<double>& y) {
  static fuzz::ScratchFile input;
  static fuzz::ScratchFile console;
  input.fill(file);
  console.fill("");
  input.connect(textio::kInput, "points.dat", textio::Access::kRead);
  console.connect(textio::kStdout, nullptr, textio::Access::kWrite);
  x.assign(datafile::nmax, 0.0);
  y.assign(datafile::nmax, 0.0);
  std::int32_t npts = 0;
  bool accepted = false;
  try {
    accepted = dialogue::read_points(npts, x.data(), y.data());
  } catch (const fuzz::Abandoned&) {
    fuzz::mismatch("zarn's intake failed on a point file", "the points", file);
  }
  fuzz::release_units();
  if (!accepted)
    fuzz::mismatch("zarn's intake refused a point file", "the points", file);
  x.resize(static_cast<std::size_t>(npts));
  y.resize(static_cast<std::size_t>(npts));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  fuzz::throw_on_abnormal_end();
  fuzz::Bytes bytes(data, size);
  const std::uint8_t dialect = bytes.byte();
  if ((dialect & 1) != 0) {
    check_table(bytes);
    return 0;
  }
  const std::uint8_t settings = bytes.byte();
  datafile::DataOptions request;
  const char marks[4] = {0, '.', ',', 0};
  request.dialect.mark = marks[dialect >> 1 & 3];
  request.dialect.separator_given = (dialect >> 3 & 1) != 0;
  request.dialect.separator =
      static_cast<datafile::Separator>(dialect >> 4 & 3);
  request.x = {1 + (settings >> 1 & 3), ""};
  request.y = {1 + (settings >> 3 & 3), ""};
  request.x_date = (settings >> 5 & 1) != 0;
  request.strict = (settings >> 6 & 1) != 0;
  request.smooth = (settings >> 7 & 1) != 0;
  const std::size_t max =
      (std::size_t{bytes.byte()} << 8 | bytes.byte()) % (datafile::nmax + 1);
  request.max = max < 2 ? 0 : max;
  const std::string text = bytes.rest();

  for (const datafile::Separator s :
       {datafile::Separator::kComma, datafile::Separator::kSemicolon,
        datafile::Separator::kTab, datafile::Separator::kBlanks}) {
    check_fields(text, {s, request.dialect.mark == ',' ? ',' : '.'});
  }
  const datafile::DataSet c = datafile::data_from_text(text, "d.txt", request);
  if (!c.done) {
    if (c.error.empty() || c.error.find('\n') != std::string::npos ||
        c.error.compare(0, 5, "d.txt") != 0 || !c.x.empty()) {
      fuzz::mismatch("a failed conversion", "one line that names d.txt",
                     c.error);
    }
    return 0;
  }
  const std::string point_file = datafile::point_file(c.x, c.y);

  const Points source = points_of(text, request);
  bool turned_note = false;
  for (const std::string& note : c.notes) {
    if (note.find('\n') != std::string::npos ||
        note.compare(0, 13, "d.txt: note: ") != 0) {
      fuzz::mismatch("a note", "one line that names d.txt", note);
    }
    turned_note = turned_note || note.find("x descends") != std::string::npos;
  }
  const datafile::DataSet back =
      datafile::data_from_text(point_file, "p", datafile::DataOptions{});
  if (!back.done) {
    fuzz::mismatch("the point file does not read back", "the points",
                   point_file + back.error);
  }
  const Points written{back.x, back.y};
  const std::size_t n = written.x.size();
  const std::size_t keep = request.max != 0 ? request.max
                           : request.smooth ? datafile::nmax
                                            : 0;
  const std::size_t wanted =
      keep == 0 || source.x.size() < keep ? source.x.size() : keep;
  if (point_file.compare(0, point_file.find('\n') + 1,
                         std::to_string(n) + "\n") != 0 ||
      n != wanted || n < 2 || n > datafile::nmax) {
    fuzz::mismatch("the count of a point file", std::to_string(wanted),
                   point_file);
  }
  if (datafile::x_order(written.x).order != datafile::XOrder::kAscending) {
    fuzz::mismatch("x of a point file is not ascending", "ascending",
                   point_file);
  }
  // Smoothed, only the x's are the data's.
  auto y_bits = [&request](double y) {
    return request.smooth ? std::uint64_t{0} : bits(y);
  };
  std::set<Pair> points;
  for (std::size_t i = 0; i < source.x.size(); ++i)
    points.insert({bits(source.x[i]), y_bits(source.y[i])});
  for (std::size_t i = 0; i < n; ++i) {
    if (points.count({bits(written.x[i]), y_bits(written.y[i])}) == 0) {
      fuzz::mismatch("a point that the data file does not hold",
                     "a point of the data", shown(written, i));
    }
  }
  const std::size_t last = source.x.size() - 1;
  const bool turned = source.x[0] > source.x[last];
  const Pair first{bits(written.x[0]), y_bits(written.y[0])};
  const Pair end{bits(written.x[n - 1]), y_bits(written.y[n - 1])};
  if (first != Pair{bits(source.x[turned ? last : 0]),
                    y_bits(source.y[turned ? last : 0])} ||
      end != Pair{bits(source.x[turned ? 0 : last]),
                  y_bits(source.y[turned ? 0 : last])} ||
      turned_note != turned) {
    fuzz::mismatch("the ends of a point file",
                   "the first and last points of the data", point_file);
  }

  std::vector<double> x, y;
  read_as_zarn(point_file, x, y);
  for (std::size_t i = 0; i < n; ++i) {
    if (bits(x[i]) != bits(written.x[i]) || bits(y[i]) != bits(written.y[i])) {
      fuzz::mismatch(
          "zarn reads other doubles", shown(written, i),
          tool::format_shortest(x[i]) + " " + tool::format_shortest(y[i]));
    }
  }
  return 0;
}
