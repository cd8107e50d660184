#include "tex/picture_file.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "picture/format.h"
#include "tex/lines.h"
#include "tex/records.h"

namespace tex {

using picture::kColumnHeading;
using picture::kMarkersComment;
using picture::kMostSegments;
using picture::kTableHeading;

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

namespace {

// A picture file read line by line; `line` is the one last read.
struct Reading {
  Lines lines;
  std::string_view line;
  ReadError& error;

  bool next() { return lines.next(line); }
  // The reason the file is not zarn's, at the line last read; false.
  bool fail(std::string reason) {
    error.line = lines.number();
    error.reason = std::move(reason);
    return false;
  }
};

bool read_headings(Reading& r) {
  if (!r.next()) return r.fail("the file is empty");
  if (r.line != kTableHeading) {
    return r.fail("the first line is not the heading of zarn's segment table");
  }
  if (!r.next()) return r.fail("the file ends after its first line");
  if (r.line != kColumnHeading) {
    return r.fail(
        "the second line is not the column heading of the segment "
        "table");
  }
  return true;
}

// The rows of the segment table, counted into `rows`; the line after them
// is left in r.line.
bool read_table(Reading& r, int& rows) {
  rows = 0;
  for (;;) {
    if (!r.next()) return r.fail("the file ends inside the segment table");
    if (!looks_like_row(r.line)) break;
    if (rows == kMostSegments) {
      return r.fail("the segment table has more than 2000 rows");
    }
    if (!is_row(r.line, rows + 1)) {
      return r.fail("row " + std::to_string(rows + 1) +
                    " of the segment table is not in zarn's layout");
    }
    ++rows;
  }
  if (rows == 0) return r.fail("the segment table has no row");
  return true;
}

// The date line in r.line, then the settings comment.
bool read_date_and_settings(Reading& r, Picture& p) {
  if (!is_date_line(r.line)) {
    return r.fail("expected the date line after the segment table");
  }
  if (has_control(r.line)) {
    return r.fail(
        "the date line holds a control character, which zarn never "
        "writes");
  }
  if (!r.next()) return r.fail("the file ends before the settings comment");
  if (!read_settings(r.line, p)) {
    return r.fail("expected the settings comment in zarn's layout");
  }
  p.settings_line = r.lines.number();
  return true;
}

// One \qbezier record for each of the table's rows.
bool read_curves(Reading& r, int rows, Picture& p) {
  p.curves.resize(static_cast<std::size_t>(rows));
  for (int j = 0; j < rows; ++j) {
    const std::string count = std::to_string(rows);
    if (!r.next()) {
      return r.fail("the file ends before curve " + std::to_string(j + 1) +
                    " of " + count);
    }
    Curve& c = p.curves[static_cast<std::size_t>(j)];
    c.line = r.lines.number();
    if (!is_curve_record(r.line)) {
      return r.fail("expected curve " + std::to_string(j + 1) + " of " + count +
                    " (one \\qbezier line for each row of the segment table)");
    }
    if (!read_curve(r.line, c)) {
      return r.fail("curve " + std::to_string(j + 1) +
                    " is not in zarn's layout");
    }
  }
  return true;
}

// The markers' comment, the markers and the empty record that ends the
// file, with nothing but empty lines after it.
bool read_markers(Reading& r, Picture& p) {
  if (!r.next()) {
    return r.fail("the file ends before the comment that starts the markers");
  }
  if (r.line != kMarkersComment) {
    return r.fail(
        "expected the comment \"% Circles to delimit qbeziers\" "
        "after the curves");
  }
  // Markers up to the empty record that ends the file: as many as the file
  // holds, since they may be removed or resized by hand, each drawn or a
  // comment.
  while (r.next() && !r.line.empty()) {
    Marker m;
    m.line = r.lines.number();
    if (!read_marker(r.line, m)) {
      return r.fail("not a marker line of zarn's (\\put(x,y){\\circle*{d}})");
    }
    p.markers.push_back(m);
  }
  while (r.next()) {
    if (!r.line.empty()) {
      return r.fail("text after the empty line that ends the picture file");
    }
  }
  return true;
}

}  // namespace

bool read_picture(std::string_view text, Picture& p, ReadError& error) {
  p = Picture();
  Reading r{Lines(text), std::string_view(), error};
  int rows = 0;
  return read_headings(r) && read_table(r, rows) &&
         read_date_and_settings(r, p) && read_curves(r, rows, p) &&
         read_markers(r, p);
}

}  // namespace tex
