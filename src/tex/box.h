// The picture box: whole units that hold every placed point.
#pragma once

#include <cstdint>
#include <string>

#include "tex/extent.h"
#include "tex/picture_file.h"

namespace tex {

/// Bounds in whole units, rounded outward from what they hold.
struct Box {
  Extent<std::int64_t> x, y;

  /// True until a point is added; both extents are empty together.
  bool empty() const { return x.empty(); }
  /// Widens the box to hold (px, py); a point that is not finite is left
  /// out.
  void add(double px, double py);
  /// "\begin{picture}(w,h)(x0,y0)"; an empty box gives (0,0)(0,0).
  std::string line() const;
};

/// The box of the drawn curves' finite points, control points included,
/// and of the marker discs drawn (not those written as comments); empty
/// when the file draws nothing finite.
Box picture_box(const Picture& picture);

}  // namespace tex
