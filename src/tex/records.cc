#include "tex/records.h"

#include <cstddef>
#include <limits>
#include <string>

#include "tex/fixed_field.h"
#include "textio/chars.h"

namespace tex {
namespace {

using textio::is_digit;

constexpr int kMostDiameterDecimals = 4;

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

}  // namespace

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

bool read_marker(std::string_view s, Marker& m) {
  m.drawn = !take(s, "%");
  if (!take(s, "\\put(") || !take_coordinate(s, m.v[0]) || !take(s, ",") ||
      !take_coordinate(s, m.v[1]) || !take(s, "){\\circle*{") || s.size() < 3 ||
      s.substr(s.size() - 2) != "}}") {
    return false;
  }
  return read_diameter(s.substr(0, s.size() - 2), m.diameter);
}

}  // namespace tex
