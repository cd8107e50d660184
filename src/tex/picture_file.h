// The reader of the picture files that zarn writes: a pure function over
// the file's text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tex {

/// One fixed field of a placed value (F8.1), as zarn writes it.
struct Coordinate {
  enum class Kind { kNumber, kAsterisks, kInfinite, kNotANumber };
  Kind kind = Kind::kNumber;
  std::int64_t tenths = 0;  // kNumber: the value in tenths of a unit
  bool minus = false;       // written with a "-" (also "-0.0" and "-inf")

  bool finite() const { return kind == Kind::kNumber; }
  /// The value as a double: tenths / 10, or infinity or not-a-number.
  double value() const;
  /// The field without its blanks: "-13.7", "********", "nan", "-inf".
  std::string text() const;
};

/// One `\qbezier` record: start, control and end point, x then y.
struct Curve {
  int line = 0;       // 1-based line of the picture file
  bool drawn = true;  // false for a collapsed segment written as %qbezier
  Coordinate v[6];
};

/// One `\put(x,y){\circle*{d}}` marker record, or the same record as a
/// comment, `%\put(...)`, which LaTeX does not draw.
struct Marker {
  int line = 0;
  bool drawn = true;
  Coordinate v[2];
  std::int64_t diameter = 0;  // d in ten-thousandths of a unit
};

/// One F9.2 value of the settings comment.
struct Setting {
  bool asterisks = false;  // too wide for its field: the value is unknown
  double value = 0.0;      // the decimal as written, or infinity or nan
};

struct Picture {
  std::vector<Curve> curves;  // one per row of the segment table, in order
  std::vector<Marker> markers;
  Setting xmult, ymult, angle, shift;
  int settings_line = 0;
};

/// Where and why a text is not a picture file of zarn's.
struct ReadError {
  int line = 0;
  std::string reason;
};

/// Reads the whole text of a picture file; false, with `error` set, when
/// it is not one that zarn writes.
bool read_picture(std::string_view text, Picture& picture, ReadError& error);

}  // namespace tex
