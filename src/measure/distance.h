// How far the data lie from the drawn curves, in picture units.
#pragma once

#include <cstddef>
#include <vector>

#include "tex/picture_file.h"

namespace measure {

struct Point {
  double x = 0.0, y = 0.0;
};

/// The distance from p to the quadratic Bezier curve from a over b to c
/// (every point of it, ends included); never fails, nan in, nan out.
/// From (10, 0) to (0, 0) (10, 20) (20, 0): sqrt(75) = 8.660254...
double bezier_distance(Point p, Point a, Point b, Point c);

/// The data point whose distance to the nearest drawn curve is largest.
struct Largest {
  bool found = false;  // false: no finite point or no curve drawn
  double distance = 0.0;
  std::size_t point = 0;  // index into the placed points
  std::size_t curve = 0;  // index into picture.curves
};

/// Measures every finite placed point against the drawn curves whose
/// fields are all numbers (commented segments are not drawn); ties go to
/// the first point and the first curve.
Largest largest_distance(const std::vector<Point>& placed,
                         const tex::Picture& picture);

}  // namespace measure
