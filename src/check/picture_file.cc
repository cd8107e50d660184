#include "check/picture_file.h"

#include <cstddef>
#include <limits>
#include <utility>

#include "picture/format.h"
#include "tool/chars.h"

namespace check {
namespace {

using picture::kColumnHeading;
using picture::kMarkersComment;
using picture::kMostSegments;
using picture::kTableHeading;

constexpr int kMostDiameterDecimals = 4;

using tool::is_digit;

bool digits_only(std::string_view s) {
  for (char c : s) {
    if (!is_digit(c)) return false;
  }
  return !s.empty();
}

// The lines of a text, numbered from 1; text after the last line end is a
// line too.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}
  bool next(std::string_view& line) {
    if (rest_.empty()) {
      if (!ended_) ++number_;
      ended_ = true;
      return false;
    }
    const std::size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view()
                                          : rest_.substr(end + 1);
    ++number_;
    return true;
  }
  // The line last returned, or the one that would follow at the end.
  int number() const { return number_; }

 private:
  std::string_view rest_;
  int number_ = 0;
  bool ended_ = false;
};

// A field Fw.d as zarn writes it: right-justified [-]digits.d-digits, w
// asterisks, or inf, -inf or nan.
struct Fixed {
  Coordinate::Kind kind = Coordinate::Kind::kNumber;
  bool minus = false;
  std::int64_t scaled = 0;  // the digits without the point
};

bool read_fixed(std::string_view f, int decimals, Fixed& out) {
  out = Fixed();
  if (f.find_first_not_of('*') == std::string_view::npos) {
    out.kind = Coordinate::Kind::kAsterisks;
    return true;
  }
  const std::size_t start = f.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  std::string_view t = f.substr(start);
  if (t == "nan") {
    out.kind = Coordinate::Kind::kNotANumber;
    return true;
  }
  if (t[0] == '-') {
    out.minus = true;
    t.remove_prefix(1);
  }
  if (t == "inf") {
    out.kind = Coordinate::Kind::kInfinite;
    return true;
  }
  // The whole part as zarn writes it: digits, with no leading zero but
  // the one of a value under 1.
  const std::size_t point = t.find('.');
  if (point == std::string_view::npos || point == 0 ||
      t.size() - point - 1 != static_cast<std::size_t>(decimals) ||
      !digits_only(t.substr(0, point)) || (point > 1 && t[0] == '0') ||
      (decimals > 0 && !digits_only(t.substr(point + 1)))) {
    return false;
  }
  for (char c : t) {
    if (c != '.') out.scaled = out.scaled * 10 + (c - '0');
  }
  return true;
}

// An F8.1 field of a placed value.
bool read_coordinate(std::string_view f, Coordinate& c) {
  Fixed x;
  if (!read_fixed(f, 1, x)) return false;
  c.kind = x.kind;
  c.minus = x.minus;
  c.tenths = x.minus ? -x.scaled : x.scaled;
  return true;
}

// Consumes `literal` from the front of `s`.
bool take(std::string_view& s, std::string_view literal) {
  if (s.substr(0, literal.size()) != literal) return false;
  s.remove_prefix(literal.size());
  return true;
}

// Consumes one F8.1 coordinate from the front of `s`.
bool take_coordinate(std::string_view& s, Coordinate& c) {
  if (s.size() < 8 || !read_coordinate(s.substr(0, 8), c)) return false;
  s.remove_prefix(8);
  return true;
}

// Consumes one field Fw.d from the front of `s`.
bool take_fixed(std::string_view& s, int w, int decimals, Fixed& x) {
  if (s.size() < static_cast<std::size_t>(w) ||
      !read_fixed(s.substr(0, static_cast<std::size_t>(w)), decimals, x)) {
    return false;
  }
  s.remove_prefix(static_cast<std::size_t>(w));
  return true;
}

// A row that starts like one of the segment table: "% " and an I6 field.
bool looks_like_row(std::string_view line) {
  if (line.size() < 8 || line.substr(0, 2) != "% ") return false;
  const std::string_view index = line.substr(2, 6);
  const std::size_t start = index.find_first_not_of(' ');
  return start != std::string_view::npos && digits_only(index.substr(start));
}

// Row j of the segment table: "% ", j as I6, six F10.4 fields.
bool is_row(std::string_view line, int j) {
  if (line.size() != 68) return false;
  const std::string_view index = line.substr(2, 6);
  const std::string_view digits = index.substr(index.find_first_not_of(' '));
  if (digits != std::to_string(j)) return false;
  std::string_view rest = line.substr(8);
  Fixed x;
  for (int i = 0; i < 6; ++i) {
    if (!take_fixed(rest, 10, 4, x)) return false;
  }
  return true;
}

// "% MM/DD/YYYY  hh:mm:ss  " and the input file's name.
bool is_date_line(std::string_view line) {
  static constexpr std::string_view kShape = "% 00/00/0000  00:00:00  ";
  if (line.size() <= kShape.size() || line.back() == ' ') return false;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] == '0' ? !is_digit(line[i]) : line[i] != kShape[i]) {
      return false;
    }
  }
  return true;
}

// A byte below the blank, or DEL: zarn shows each as "?" in the file name
// of its date line, and writes none in any other line. A line that holds
// one (a carriage return above all, which ends a line for TeX) is not
// zarn's.
bool has_control(std::string_view line) {
  for (char c : line) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  }
  return false;
}

bool take_setting(std::string_view& s, Setting& setting) {
  Fixed x;
  if (!take_fixed(s, 9, 2, x)) return false;
  setting = Setting();
  switch (x.kind) {
    case Coordinate::Kind::kAsterisks:
      setting.asterisks = true;
      break;
    case Coordinate::Kind::kInfinite:
      setting.value = x.minus ? -std::numeric_limits<double>::infinity()
                              : std::numeric_limits<double>::infinity();
      break;
    case Coordinate::Kind::kNotANumber:
      setting.value = std::numeric_limits<double>::quiet_NaN();
      break;
    case Coordinate::Kind::kNumber:
      // Both operands are exact, so the quotient is the double nearest to
      // the decimal as written.
      setting.value = static_cast<double>(x.scaled) / 100.0;
      if (x.minus) setting.value = -setting.value;
      break;
  }
  return true;
}

bool read_settings(std::string_view s, Picture& p) {
  return s.size() == 71 && take(s, "% zarn multipliers") &&
         take_setting(s, p.xmult) && take_setting(s, p.ymult) &&
         take(s, ", rotation") && take_setting(s, p.angle) &&
         take(s, ", shift") && take_setting(s, p.shift) && s.empty();
}

bool is_curve_record(std::string_view line) {
  return line.size() > 9 && (line[0] == '\\' || line[0] == '%') &&
         line.substr(1, 8) == "qbezier(";
}

bool read_curve(std::string_view s, Curve& c) {
  if (s.size() != 68) return false;
  c.drawn = s[0] == '\\';
  s.remove_prefix(8);
  for (int point = 0; point < 3; ++point) {
    if (!take(s, "(") || !take_coordinate(s, c.v[2 * point]) || !take(s, ",") ||
        !take_coordinate(s, c.v[2 * point + 1]) || !take(s, " )")) {
      return false;
    }
  }
  return true;
}

// The diameter of a marker: digits, with at most four decimals.
bool read_diameter(std::string_view s, std::int64_t& diameter) {
  const std::size_t point = s.find('.');
  const std::string_view whole = s.substr(0, point);
  std::string_view decimals;
  if (point != std::string_view::npos) {
    decimals = s.substr(point + 1);
    if (decimals.size() > kMostDiameterDecimals ||
        (!decimals.empty() && !digits_only(decimals))) {
      return false;
    }
  }
  if (!digits_only(whole) || whole.size() > 9) return false;
  diameter = 0;
  for (char c : whole) diameter = diameter * 10 + (c - '0');
  for (std::size_t i = 0; i < kMostDiameterDecimals; ++i) {
    diameter = diameter * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
  }
  return true;
}

bool read_marker(std::string_view s, Marker& m) {
  m.drawn = !take(s, "%");
  if (!take(s, "\\put(") || !take_coordinate(s, m.v[0]) || !take(s, ",") ||
      !take_coordinate(s, m.v[1]) || !take(s, "){\\circle*{") || s.size() < 3 ||
      s.substr(s.size() - 2) != "}}") {
    return false;
  }
  return read_diameter(s.substr(0, s.size() - 2), m.diameter);
}

}  // namespace

double Coordinate::value() const {
  switch (kind) {
    case Kind::kNumber:
      return static_cast<double>(tenths) / 10.0;
    case Kind::kInfinite:
      return minus ? -std::numeric_limits<double>::infinity()
                   : std::numeric_limits<double>::infinity();
    case Kind::kAsterisks:
    case Kind::kNotANumber:
      break;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

std::string Coordinate::text() const {
  switch (kind) {
    case Kind::kAsterisks:
      return "********";
    case Kind::kNotANumber:
      return "nan";
    case Kind::kInfinite:
      return minus ? "-inf" : "inf";
    case Kind::kNumber:
      break;
  }
  const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
  return (minus ? "-" : "") + std::to_string(magnitude / 10) + "." +
         std::to_string(magnitude % 10);
}

bool read_picture(std::string_view text, Picture& p, ReadError& error) {
  p = Picture();
  Lines lines(text);
  std::string_view line;
  auto fail = [&](std::string reason) {
    error.line = lines.number();
    error.reason = std::move(reason);
    return false;
  };

  if (!lines.next(line)) return fail("the file is empty");
  if (line != kTableHeading) {
    return fail("the first line is not the heading of zarn's segment table");
  }
  if (!lines.next(line)) return fail("the file ends after its first line");
  if (line != kColumnHeading) {
    return fail(
        "the second line is not the column heading of the segment "
        "table");
  }

  int rows = 0;
  for (;;) {
    if (!lines.next(line)) {
      return fail("the file ends inside the segment table");
    }
    if (!looks_like_row(line)) break;
    if (rows == kMostSegments) {
      return fail("the segment table has more than 2000 rows");
    }
    if (!is_row(line, rows + 1)) {
      return fail("row " + std::to_string(rows + 1) +
                  " of the segment table is not in zarn's layout");
    }
    ++rows;
  }
  if (rows == 0) return fail("the segment table has no row");
  if (!is_date_line(line)) {
    return fail("expected the date line after the segment table");
  }
  if (has_control(line)) {
    return fail(
        "the date line holds a control character, which zarn never "
        "writes");
  }
  if (!lines.next(line)) {
    return fail("the file ends before the settings comment");
  }
  if (!read_settings(line, p)) {
    return fail("expected the settings comment in zarn's layout");
  }
  p.settings_line = lines.number();

  p.curves.resize(static_cast<std::size_t>(rows));
  for (int j = 0; j < rows; ++j) {
    const std::string count = std::to_string(rows);
    if (!lines.next(line)) {
      return fail("the file ends before curve " + std::to_string(j + 1) +
                  " of " + count);
    }
    Curve& c = p.curves[static_cast<std::size_t>(j)];
    c.line = lines.number();
    if (!is_curve_record(line)) {
      return fail("expected curve " + std::to_string(j + 1) + " of " + count +
                  " (one \\qbezier line for each row of the segment table)");
    }
    if (!read_curve(line, c)) {
      return fail("curve " + std::to_string(j + 1) +
                  " is not in zarn's layout");
    }
  }
  if (!lines.next(line)) {
    return fail("the file ends before the comment that starts the markers");
  }
  if (line != kMarkersComment) {
    return fail(
        "expected the comment \"% Circles to delimit qbeziers\" "
        "after the curves");
  }
  // Markers up to the empty record that ends the file: as many as the file
  // holds, since they may be removed or resized by hand, each drawn or a
  // comment.
  while (lines.next(line) && !line.empty()) {
    Marker m;
    m.line = lines.number();
    if (!read_marker(line, m)) {
      return fail("not a marker line of zarn's (\\put(x,y){\\circle*{d}})");
    }
    p.markers.push_back(m);
  }
  while (lines.next(line)) {
    if (!line.empty()) {
      return fail("text after the empty line that ends the picture file");
    }
  }
  return true;
}

}  // namespace check
