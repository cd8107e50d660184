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

/// Whether a record's three points (fields all numbers) lie on one line,
/// as their tenths show exactly, as zarn draws a straight run (often past
/// its end and back); its curve is then the stretch of that line from
/// `from` to `to` that it covers. Never fails.
bool straight_stretch(const tex::Curve& curve, Point& from, Point& to);

/// How far a record's curve (fields all numbers) runs past an end of its
/// chord and back along it, in units: the reach of its projection on the
/// chord past the end (or before the start), where the curve keeps to the
/// chord's line while it does (it strays from the line by at most a tenth
/// of a unit or a twentieth of that reach); 0 else. That stretch is drawn
/// twice, as zarn's construction draws nearly straight runs.
///   (0, 0) (20, 0) (10, 0) -> 10/3: it runs to 13.33 and back to 10
double retrace(const tex::Curve& curve);

/// The distance from p to a record's curve, its fields all numbers: that
/// of a straight stretch as such, else bezier_distance's.
double record_distance(Point p, const tex::Curve& curve);

/// The drawn curves of a picture whose fields are all numbers (commented
/// segments are not drawn), kept for the nearest of them to a point: each
/// filed by the stretch of x its hull spans, so that a point meets only
/// the curves near it.
class DrawnCurves {
 public:
  explicit DrawnCurves(const tex::Picture& picture);
  bool empty() const { return segments_.empty(); }

  struct Nearest {
    double distance = 0.0;
    std::size_t curve = 0;  // index into picture.curves
    std::size_t drawn = 0;  // its place among the drawn curves
  };
  /// The nearest curve to the finite point p, exactly as a comparison with
  /// every curve finds it: ties go to the first curve. Not empty().
  Nearest nearest(Point p) const;
  /// The distance from p to the drawn curve at place `drawn` (a
  /// Nearest's), as nearest() measures it.
  double distance_to(std::size_t drawn, Point p) const;

 private:
  struct Segment {
    Point a, b, c;
    double x_lo, x_hi, y_lo, y_hi;  // the hull of the three points
    std::size_t curve;
    bool straight;   // its three points on one line: it is the stretch from
    Point from, to;  // `from` to `to` of that line
  };
  double lo_ = 0.0, width_ = 0.0;          // the first bucket's x and width
  std::vector<Segment> segments_;          // in the order of the curves
  std::vector<std::size_t> start_, in_;    // bucket k: in_[start_[k]...]
  std::vector<std::size_t> wide_;          // hulls across too many buckets
  mutable std::vector<std::size_t> seen_;  // the query that last met each
  mutable std::size_t query_ = 0;
};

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
