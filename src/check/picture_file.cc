/*
 * Reads a picture file strictly in the order of its parts: two headings, the segment table, the
 * date line, the settings comment, the curves, the markers. The number of table rows fixes how
 * many curves must follow. The first line that departs from the layout ends the reading with its
 * line number and a reason. Coordinate keeps a printed field exactly, including fields that hold
 * no number, and gives it back as a double or as text.
 */
#include "check/picture_file.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "check/lines.h"
#include "check/records.h"
#include "picture/format.h"

namespace check {

using picture::kColumnHeading;
using picture::kMarkersComment;
using picture::kMostSegments;
using picture::kTableHeading;

// The field is kept as whole tenths: 123 gives 12.3. A field of asterisks or "nan" gives NaN, for
// which ordered comparisons are false, so callers must sort it out first.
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

// The sign comes from minus, not from tenths, so it survives where the whole part is zero: tenths
// -5 with minus gives "-0.5", and tenths 0 with minus gives "-0.0".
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

// On failure p keeps what was read up to then and must not be used; error is written only on
// failure.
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
    // The loose test ends the table and the strict one below judges the row, so a damaged row is
    // reported by its number and not as a missing date line. The line that ends the loop is still
    // in `line` and is tested next as the date line.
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
    // With 3 rows but 2 curves, the markers comment arrives here and is reported as a missing
    // curve 3 of 3. A curve too many fails at the markers comment instead.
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
  // Further empty lines are accepted; text after the closing one is not.
  while (lines.next(line)) {
    if (!line.empty()) {
      return fail("text after the empty line that ends the picture file");
    }
  }
  return true;
}

}  // namespace check
