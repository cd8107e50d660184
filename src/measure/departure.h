// How far the drawn curves stray from the curve through the data points:
// the other way of the distance in distance.h, in picture units.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "measure/distance.h"
#include "picture/placement.h"
#include "tex/picture_file.h"

namespace measure {

/// The curve through the data points that a drawn curve is held to: the
/// polyline between neighbouring points and zarn's natural cubic spline
/// through them (its second derivatives `m`, as the spline's fit leaves
/// them), both placed as zarn places its segments. x ascends strictly and
/// every value is finite (see data_curve_fault).
struct DataCurve {
  const double* x = nullptr;
  const double* y = nullptr;
  const double* m = nullptr;
  int n = 0;
  const std::vector<Point>* placed = nullptr;  // the n points placed
  picture::Settings settings;
  picture::Rotation rotation;
  // curl_table(m, n), shared by the placements of one data set, or null:
  // each measure then makes its own.
  const std::vector<double>* curls = nullptr;
};

/// The largest |m[k]| over runs of 2^level knots from knot k, at level * n
/// + k (a run past the end takes what lies within), for the bound of how
/// far the spline between two x bows from its chord. Never fails.
///   m = {1, -3, 2} -> {1, 3, 2,  3, 3, 2}
std::vector<double> curl_table(const double* m, int n);

/// What keeps the data's curve from being measured against ("" for
/// nothing): fewer than two points, x not ascending, a value or a placed
/// point that is not finite.
const char* data_curve_fault(const DataCurve& data);

/// The fault of points whose x do not ascend, which zarn's spline refuses.
extern const char* const kNotAscending;

/// The physical x that the placement takes to a point whose placed x and
/// y are those of q (the placement undone); infinite or nan for xmult 0.
double physical_x(const DataCurve& data, Point q);

/// How exactly departures are found, in units: a distance found lies
/// within this of the exact one.
constexpr double kDepartureError = 1e-4;

/// The point of the drawn curves farthest from the data's curve.
struct Departure {
  bool found = false;  // false: no curve drawn with finite fields
  double distance = 0.0;
  std::size_t curve = 0;  // index into picture.curves
  Point at;               // that point of the curve
};

/// The largest distance from a point of a drawn curve (every point of it)
/// to the nearest point of the data's curve, over every drawn curve whose
/// fields are all numbers, measured on the fields as written; ties go to
/// the first curve. With `limit` finite it stops at the first point found
/// farther than `limit` (the distance then exceeds limit, and is no less
/// than that point's, which is measured only as far as that) and otherwise
/// only shows that none is (the distance is then at most limit, and not
/// the largest); the curves that pass within the limit of `near` (the
/// point where a picture like this one strayed, when given) are taken
/// first, then those whose control legs reach farthest beyond their chords.
/// Never fails; the data's curve must be free of faults.
Departure largest_departure(const tex::Picture& picture, const DataCurve& data,
                            double limit = HUGE_VAL,
                            const Point* near = nullptr);

/// The largest distance as largest_departure without a limit finds it,
/// where that is at most `limit`; else a distance beyond the limit, the
/// search ended at the first point found beyond it. Never fails.
Departure largest_departure_within(const tex::Picture& picture,
                                   const DataCurve& data, double limit);

}  // namespace measure
