// The picture box: whole units that hold every placed point.
#pragma once

#include <cstdint>
#include <string>

#include "tex/picture_file.h"

namespace tex {

/// Bounds in whole units, rounded outward from what they hold.
struct Box {
  bool empty = true;
  std::int64_t x_lo = 0, x_hi = 0, y_lo = 0, y_hi = 0;

  /// Widens the box to hold (x, y); a point that is not finite is left out.
  void add(double x, double y);
  /// "\begin{picture}(w,h)(x0,y0)"; an empty box gives (0,0)(0,0).
  std::string line() const;
};

/// The box of the drawn curves' finite points, control points included,
/// and of the marker discs drawn (not those written as comments); empty
/// when the file draws nothing finite.
Box picture_box(const Picture& picture);

}  // namespace tex
